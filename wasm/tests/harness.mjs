// What the module's tests share: the module and the native filter to hold
// it against, both named by the environment, and the text sets they run on.
//
//   ZEMRAK_WASM_DIR       <wasm build>/wasm, holding zemrak.mjs and zemrak-core.wasm
//   ZEMRAK_FILTER         the native zemrak-unfold
//   ZEMRAK_CORPUS_DIR     the folder with labelled/ and labelled-b/ (default:
//                         ../shared/corpus beside the checkout)
//   ZEMRAK_BENCH_UTF8     the benchmark corpus in UTF-8 (tests on it are
//                         skipped without it)
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

export const CHECKOUT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const SAMPLES = path.join(CHECKOUT, 'samples');
const CORPUS_DIR = process.env.ZEMRAK_CORPUS_DIR ?? path.join(CHECKOUT, '../shared/corpus');
export const LABELLED_SETS = ['labelled', 'labelled-b'].map((set) => path.join(CORPUS_DIR, set));
export const BENCH_UTF8 = process.env.ZEMRAK_BENCH_UTF8 ?? null;
const OUTPUT_LIMIT = 1 << 30;

export function required(name) {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set (see wasm/tests/harness.mjs)`);
  return value;
}

export async function loadZemrak(wasmDir = required('ZEMRAK_WASM_DIR')) {
  const wrapper = await import(pathToFileURL(path.join(wasmDir, 'zemrak.mjs')).href);
  const wasmBinary = fs.readFileSync(path.join(wasmDir, 'zemrak-core.wasm'));
  return { zemrak: await wrapper.default({ wasmBinary }), ZemrakError: wrapper.ZemrakError };
}

// The filter's command-line options for the module's options.
export function filterArgs(options = {}) {
  const args = ['--encoding=utf-8', `--rules=${options.rules ?? 'reading'}`];
  if (options.joiner !== undefined && options.joiner !== null) args.push(`--joiner=${options.joiner}`);
  if (options.explain) args.push('--explain');
  if (options.mail) args.push('--mail');
  return args;
}

// The filter's output on input (bytes) or, when input is an array of file
// names, on those files one after the other.
export function runFilter(options, input) {
  const files = Array.isArray(input) ? input : [];
  const run = spawnSync(required('ZEMRAK_FILTER'), [...filterArgs(options), ...files], {
    input: Array.isArray(input) ? undefined : input,
    maxBuffer: OUTPUT_LIMIT,
  });
  if (run.error) throw run.error;
  if (run.status !== 0) throw new Error(`zemrak-unfold ${run.status}: ${run.stderr}`);
  return run.stdout;
}

// The messages of a labelled set, converted from CP932 to UTF-8 as the
// benchmark corpus is (iconv -c), into a folder removed when the process
// ends; null when the set is not there.
export function labelledInUtf8(setDir) {
  if (!fs.existsSync(setDir)) return null;
  const names = fs.readdirSync(setDir).filter((name) => /^\d+\.txt$/.test(name)).sort();
  const out = fs.mkdtempSync(path.join(os.tmpdir(), `zemrak-${path.basename(setDir)}-`));
  process.on('exit', () => fs.rmSync(out, { recursive: true, force: true }));
  const script = 'for f in "$@"; do iconv -c -f CP932 -t UTF-8 "$f" >"$0/${f##*/}" || exit 1; done';
  const convert = spawnSync('sh', ['-c', script, out, ...names.map((name) => path.join(setDir, name))]);
  if (convert.status !== 0) throw new Error(`iconv failed: ${convert.stderr}`);
  return names.map((name) => path.join(out, name));
}

// The option sets every comparison runs through.
export const RULE_MODES = [
  { name: 'reading', options: { rules: 'reading' } },
  { name: 'plugin', options: { rules: 'plugin' } },
  { name: 'reading with a joiner', options: { rules: 'reading', joiner: '‐' } },
  { name: 'plugin without a mark', options: { rules: 'plugin', joiner: '' } },
  { name: 'plugin with a long joiner', options: { rules: 'plugin', joiner: '<<㈱>>' } },
  { name: 'reading, explained', options: { rules: 'reading', explain: true } },
  { name: 'plugin, explained', options: { rules: 'plugin', explain: true } },
];

// The text the verdicts describe: every joined break's cut replaced by its
// mark, every kept break's by "\n"; the last line end, which ends no break,
// is written as "\n" too.
export function applyVerdicts(zemrak, text, records, options) {
  let out = '';
  let at = 0;
  for (const record of records) {
    out += text.slice(at, record.start);
    out += record.join ? zemrak.markText(record.mark, options) : '\n';
    at = record.end;
  }
  return out + text.slice(at).replace(/\r\n$/, '\n');
}

// Fails with the first differing offset and the text around it, not with
// megabytes of output.
export function assertSameBytes(actual, expected) {
  const a = Buffer.from(actual);
  const b = Buffer.from(expected);
  if (a.equals(b)) return;
  let at = 0;
  while (at < a.length && at < b.length && a[at] === b[at]) ++at;
  const around = (bytes) => JSON.stringify(bytes.subarray(Math.max(0, at - 60), at + 60).toString());
  assert.fail(`outputs differ at byte ${at} (module ${a.length} bytes, filter ${b.length}):\n` +
    `  module: ${around(a)}\n  filter: ${around(b)}`);
}
