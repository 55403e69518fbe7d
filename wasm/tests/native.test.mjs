// The module's output (unfoldBytes) holds byte for byte to the native
// filter's (--encoding=utf-8) on the same text with the same options.
import fs from 'node:fs';
import { describe, test } from 'node:test';
import {
  BENCH_UTF8, LABELLED_SETS, RULE_MODES, assertSameBytes, labelledInUtf8, loadZemrak, runFilter,
} from './harness.mjs';
import { TEXTS } from './texts.mjs';

const { zemrak } = await loadZemrak();
const encoder = new TextEncoder();

describe('the module writes what the native filter writes', () => {
  for (const { name, text, options = {} } of TEXTS) {
    test(name, () => {
      const bytes = encoder.encode(text);
      for (const mode of RULE_MODES) {
        const all = { ...mode.options, ...options };
        assertSameBytes(zemrak.unfoldBytes(bytes, all), runFilter(all, bytes));
      }
    });
  }

  test('bytes that are no UTF-8 (a CP932 message read as UTF-8)', () => {
    const bytes = fs.readFileSync(new URL('../../samples/mail.sjis.txt', import.meta.url));
    for (const mode of RULE_MODES) {
      assertSameBytes(zemrak.unfoldBytes(bytes, mode.options), runFilter(mode.options, bytes));
    }
  });
});

describe('labelled mail, message by message', () => {
  for (const setDir of LABELLED_SETS) {
    const files = labelledInUtf8(setDir);
    test(setDir, { skip: files ? false : `no labelled set at ${setDir}` }, () => {
      const messages = files.map((file) => fs.readFileSync(file));
      for (const mode of RULE_MODES) {
        const outputs = messages.map((bytes) => zemrak.unfoldBytes(bytes, mode.options));
        assertSameBytes(Buffer.concat(outputs), runFilter(mode.options, files));
      }
    });
  }
});

describe('the benchmark corpus in UTF-8', () => {
  const present = BENCH_UTF8 && fs.existsSync(BENCH_UTF8);
  const skip = present ? false : 'ZEMRAK_BENCH_UTF8 names no file';
  const corpus = present ? fs.readFileSync(BENCH_UTF8) : null;
  for (const mode of RULE_MODES) {
    test(mode.name, { skip }, () => {
      assertSameBytes(zemrak.unfoldBytes(corpus, mode.options), runFilter(mode.options, [BENCH_UTF8]));
    });
  }
});
