// What the module does with input no mail program sends: a clear
// ZemrakError or a whole result, never a crash or a cut one.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { describe, test } from 'node:test';
import { SAMPLES, applyVerdicts, assertSameBytes, loadZemrak, runFilter } from './harness.mjs';

const { zemrak, ZemrakError } = await loadZemrak();
const BODY = fs.readFileSync(path.join(SAMPLES, 'mail.utf8.txt'), 'utf8').split('\n\n').slice(1).join('\n\n');
const HUGE_BYTES = 100 * 1024 * 1024;

describe('strings that are no Unicode text', () => {
  // Lone surrogates have no UTF-8 form: they are read as U+FFFD.
  const CASES = [
    { name: 'a lone high surrogate', text: BODY.replace(/。/, '。\ud800') },
    { name: 'a lone low surrogate at a line end', text: BODY.replace(/\n/, '\udc00\n') },
    { name: 'a pair cut by a line end', text: BODY.replace(/\n/, '\ud842\n\udfb7') },
    { name: 'NUL characters', text: `\0${BODY.replace(/、/g, '、\0')}\0` },
  ];
  for (const { name, text } of CASES) {
    test(name, () => {
      const wellFormed = text.toWellFormed();
      const joined = zemrak.unfold(text);
      assert.equal(joined, zemrak.unfold(wellFormed));
      assertSameBytes(Buffer.from(joined), runFilter({}, Buffer.from(wellFormed)));
      assert.equal(applyVerdicts(zemrak, text, zemrak.verdicts(text), {}).toWellFormed(), joined);
    });
  }
});

describe('options', () => {
  const REFUSED = [
    { name: 'unknown rules', options: { rules: 'strict' } },
    { name: 'rules not given as a name', options: { rules: 1 } },
    { name: "a name every object has ('toString')", options: { rules: 'toString' } },
  ];
  for (const { name, options } of REFUSED) {
    test(`${name}: a ZemrakError from every call`, () => {
      for (const call of [() => zemrak.unfold(BODY, options), () => zemrak.verdicts(BODY, options),
        () => zemrak.unfoldBytes(new Uint8Array(4), options)]) {
        assert.throws(call, (error) => error instanceof ZemrakError && error.code === -1);
      }
    });
  }

  test('a refused call leaves the module working', () => {
    assert.throws(() => zemrak.unfold(BODY, { rules: 'strict' }), ZemrakError);
    assertSameBytes(zemrak.unfoldBytes(Buffer.from(BODY)), runFilter({}, Buffer.from(BODY)));
  });
});

describe('size', () => {
  test('an empty text gives an empty text', () => {
    assert.equal(zemrak.unfold(''), '');
    assert.equal(zemrak.unfoldBytes(new Uint8Array(0)).length, 0);
    assert.equal(zemrak.unfold('', { rules: 'plugin', explain: true }), '');
  });

  // Either the whole joined text, as the filter writes it, or a ZemrakError.
  test('a text of 100 MB', () => {
    const copies = Math.ceil(HUGE_BYTES / Buffer.byteLength(BODY));
    const bytes = Buffer.from(`${BODY}\n`.repeat(copies));
    let joined;
    try {
      joined = zemrak.unfoldBytes(bytes, { rules: 'plugin' });
    } catch (error) {
      assert.ok(error instanceof ZemrakError, `not a ZemrakError: ${error}`);
      return;
    }
    assertSameBytes(joined, runFilter({ rules: 'plugin' }, bytes));
    // The module's memory has grown: later calls still see it whole.
    assertSameBytes(zemrak.unfoldBytes(Buffer.from(BODY)), runFilter({}, Buffer.from(BODY)));
  });
});
