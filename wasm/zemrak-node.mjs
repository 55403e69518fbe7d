// zemrak for Node.js: the module of zemrak.mjs, its wasm read from beside
// this file (Node cannot fetch it from a file: address).
import { readFile } from 'node:fs/promises';
import createWebZemrak from './zemrak.mjs';

export { ZemrakError } from './zemrak.mjs';

export default async function createZemrak(moduleSettings = {}) {
  const wasmBinary =
    moduleSettings.wasmBinary ?? (await readFile(new URL('./zemrak-core.wasm', import.meta.url)));
  return createWebZemrak({ ...moduleSettings, wasmBinary });
}
