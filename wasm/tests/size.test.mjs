// The module stays small enough to ship in a page or an add-on: at most
// 120,000 bytes of wasm before compression.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';

const WASM_BYTES_AT_MOST = 120000;

test('zemrak-core.wasm is at most 120,000 bytes', () => {
  const size = fs.statSync(path.join(process.env.ZEMRAK_WASM_DIR, 'zemrak-core.wasm')).size;
  assert.ok(size <= WASM_BYTES_AT_MOST, `${size} bytes`);
});
