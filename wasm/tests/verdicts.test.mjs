// verdicts() describes unfold(): its records, applied to the text, give the
// joined text, and their reasons are the words --explain shows.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { describe, test } from 'node:test';
import { LABELLED_SETS, RULE_MODES, applyVerdicts, labelledInUtf8, loadZemrak } from './harness.mjs';
import { TEXTS } from './texts.mjs';

const { zemrak } = await loadZemrak();
const JOINING_MODES = RULE_MODES.filter((mode) => !mode.options.explain);

// The margin of each line that --explain writes, after the first line's.
function explainedMargins(text, options) {
  const lines = zemrak.unfold(text, { ...options, explain: true }).split('\n');
  return lines.slice(1, -1).map((line) => line.slice(0, line.indexOf('| ')).trimEnd());
}

describe('applying the verdicts rebuilds the joined text', () => {
  for (const { name, text, options = {} } of TEXTS) {
    test(name, () => {
      for (const mode of JOINING_MODES) {
        const all = { ...mode.options, ...options };
        assert.equal(applyVerdicts(zemrak, text, zemrak.verdicts(text, all), all),
          zemrak.unfold(text, all), mode.name);
      }
    });
  }

  for (const setDir of LABELLED_SETS) {
    const files = labelledInUtf8(setDir);
    test(path.basename(setDir), { skip: files ? false : `no labelled set at ${setDir}` }, () => {
      for (const file of files) {
        const text = fs.readFileSync(file, 'utf8');
        for (const mode of JOINING_MODES) {
          assert.equal(applyVerdicts(zemrak, text, zemrak.verdicts(text, mode.options), mode.options),
            zemrak.unfold(text, mode.options), `${file}, ${mode.name}`);
        }
      }
    });
  }
});

describe('each record', () => {
  const { text } = TEXTS.find((entry) => entry.name === 'characters beyond the BMP');

  test('names the break --explain names, in the same words', () => {
    for (const rules of ['reading', 'plugin']) {
      const records = zemrak.verdicts(text, { rules });
      assert.deepEqual(records.map((record) => record.reasonName), explainedMargins(text, { rules }));
    }
  });

  test('is one line end, in order, in UTF-16 indices of the text', () => {
    const records = zemrak.verdicts(text);
    assert.equal(records.length, text.replace(/\n$/, '').split('\n').length - 1);
    records.forEach((record, k) => {
      assert.equal(record.line, k);
      if (!record.join) {
        assert.equal(text.slice(record.start, record.end), '\n');
        assert.equal(record.mark, 'none');
      }
    });
  });

  test('of a text without line breaks: none', () => {
    assert.deepEqual(zemrak.verdicts(''), []);
    assert.deepEqual(zemrak.verdicts('一行だけ'), []);
  });
});
