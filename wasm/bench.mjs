// How fast the WebAssembly module is in Node, next to the native filter:
//
//   node wasm/bench.mjs WASM-DIR ZEMRAK-UNFOLD [CORPUS-UTF8]
//
// WASM-DIR is <wasm build>/wasm; CORPUS-UTF8 the benchmark corpus converted
// to UTF-8 (zcat bench-mail.sjis.gz | iconv -c -f CP932 -t UTF-8), without
// which the corpus figures are left out. Prints the module's size, its load
// time, the time to join a 3 KB message, and CPU times on the corpus: the
// module's (its first call left out) against the filter's whole run.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { performance } from 'node:perf_hooks';
import { pathToFileURL } from 'node:url';
import { gzipSync } from 'node:zlib';

const [wasmDir, filter, corpusPath] = process.argv.slice(2);
if (!wasmDir || !filter) {
  console.error('usage: node wasm/bench.mjs WASM-DIR ZEMRAK-UNFOLD [CORPUS-UTF8]');
  process.exit(2);
}
const LOADS = 7;
const MESSAGE_RUNS = 200;
const CORPUS_RUNS = 5;
const MESSAGE_BYTES = 3 * 1024;
const RULES = ['reading', 'plugin'];

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const ms = (value) => `${value.toFixed(value < 10 ? 2 : 0)} ms`;

function cpuMs(run) {
  const start = process.cpuUsage();
  run();
  const used = process.cpuUsage(start);
  return (used.user + used.system) / 1000;
}

// The filter's CPU time (user + system) on the file, from the shell's times.
function filterCpuMs(args, file) {
  const script = '"$@" >/dev/null || exit 1; times';
  const run = spawnSync('bash', ['-c', script, 'bash', filter, ...args, file], { encoding: 'utf8' });
  if (run.status !== 0) throw new Error(`${filter} failed: ${run.stderr}`);
  const children = run.stdout.trim().split('\n').pop().split(/\s+/);
  const seconds = (text) => {
    const [, minutes, secs] = text.match(/(\d+)m([\d.]+)s/);
    return Number(minutes) * 60 + Number(secs);
  };
  return (seconds(children[0]) + seconds(children[1])) * 1000;
}

// A message of about 3 KB: the lines of the sample mail's body, repeated.
function message() {
  const sample = fs.readFileSync(new URL('../samples/mail.utf8.txt', import.meta.url), 'utf8');
  const lines = sample.slice(sample.indexOf('\n\n') + 2).split(/(?<=\n)/);
  let text = '';
  for (let k = 0; Buffer.byteLength(text) < MESSAGE_BYTES; ++k) text += lines[k % lines.length];
  return text;
}

const wasmFile = path.join(wasmDir, 'zemrak-core.wasm');
const wasmBinary = fs.readFileSync(wasmFile);
const { default: createZemrak } = await import(pathToFileURL(path.join(wasmDir, 'zemrak.mjs')).href);
const gzipped = gzipSync(wasmBinary, { level: 9 }).length;
console.log(`module: ${wasmBinary.length} bytes of wasm (${gzipped} gzipped)`);

const loads = [];
let zemrak;
for (let k = 0; k < LOADS; ++k) {
  const start = performance.now();
  zemrak = await createZemrak({ wasmBinary });
  loads.push(performance.now() - start);
}
console.log(`load (compile and instantiate): first ${ms(loads[0])}, median of ${LOADS} ${ms(median(loads))}`);

{
  const text = message();
  const fresh = await createZemrak({ wasmBinary });
  let start = performance.now();
  fresh.unfold(text);
  const first = performance.now() - start;
  const times = [];
  for (let k = 0; k < MESSAGE_RUNS; ++k) {
    start = performance.now();
    zemrak.unfold(text);
    times.push(performance.now() - start);
  }
  console.log(`a ${Buffer.byteLength(text)}-byte message, unfold(): first call after load ${ms(first)}, ` +
    `then median ${ms(median(times))}`);
}

if (!corpusPath || !fs.existsSync(corpusPath)) {
  console.log('corpus: no UTF-8 corpus given, left out');
  process.exit(0);
}
const corpus = fs.readFileSync(corpusPath);
const megabytes = corpus.length / 1e6;
console.log(`corpus: ${megabytes.toFixed(1)} MB of UTF-8; CPU time, median of ${CORPUS_RUNS}`);
for (const rules of RULES) {
  zemrak.unfoldBytes(corpus, { rules }); // the first call grows the memory and warms up
  const module = median(Array.from({ length: CORPUS_RUNS }, () =>
    cpuMs(() => zemrak.unfoldBytes(corpus, { rules }))));
  const native = median(Array.from({ length: CORPUS_RUNS }, () =>
    filterCpuMs(['--encoding=utf-8', `--rules=${rules}`], corpusPath)));
  const rate = (time) => `${(megabytes / (time / 1000)).toFixed(0)} MB/s`;
  console.log(`  --rules=${rules}: module ${ms(module)} (${rate(module)}), ` +
    `filter ${ms(native)} (${rate(native)}), module/filter ${(module / native).toFixed(2)}`);
}
