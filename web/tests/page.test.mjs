// The single-file page in headless Chromium, opened from file://: what it
// shows is what the native filter writes, for texts pasted or read from a
// file, as the rules and the join mark are switched; and every break shows
// the reason --explain gives it.
//
//   ZEMRAK_PAGE     <wasm build>/web/zemrak.html
//   ZEMRAK_FILTER   the native zemrak-unfold
//   ZEMRAK_CHROMIUM the browser (default /usr/bin/chromium)
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { pathToFileURL } from 'node:url';
import { SAMPLES, required, runFilter } from '../../wasm/tests/harness.mjs';
import { TEXTS } from '../../wasm/tests/texts.mjs';
import { launchChromium, openPage } from './chromium.mjs';

const TIMEOUT_MS = 120_000; // a hung browser fails the run instead of stalling it

// The page's settings and the options they stand for.
const SETTINGS = [
  { rules: 'reading', mark: 'own', options: { rules: 'reading' } },
  { rules: 'plugin', mark: 'own', options: { rules: 'plugin' } },
  { rules: 'reading', mark: '‐', options: { rules: 'reading', joiner: '‐' } },
  { rules: 'plugin', mark: 'none', options: { rules: 'plugin', joiner: '' } },
  { rules: 'plugin', mark: 'other', other: '⏎', options: { rules: 'plugin', joiner: '⏎' } },
];

const native = (text, options) => runFilter(options, Buffer.from(text)).toString('utf8');

// The margins --explain writes before each line after the first: the
// reason of each break, in order.
function explainedReasons(text, options) {
  const lines = native(text, { ...options, explain: true }).split('\n');
  return lines.slice(1, -1).map((line) => line.slice(0, line.indexOf('| ')).trimEnd());
}

let browser;
let tab;

// Runs action (a script in the page) and waits until the page has shown
// the result, also when the work runs after the action returns (a file read).
async function act(action) {
  const renders = await tab.evaluate('Number(document.body.dataset.renders)');
  await action();
  await tab.evaluate(`new Promise((done) => {
    const check = () => Number(document.body.dataset.renders) > ${renders} ? done() : setTimeout(check, 10);
    check();
  })`);
}

const paste = (text) => act(async () => {
  await tab.evaluate(`(() => {
    const source = document.getElementById('source');
    source.focus();
    source.select();
    document.execCommand('delete');
    source.dispatchEvent(new Event('input'));
  })()`);
  if (text) await tab.send('Input.insertText', { text });
});

const loadFile = (file, encoding) => act(async () => {
  await tab.evaluate(`document.getElementById('encoding').value = ${JSON.stringify(encoding)}`);
  await tab.setFileInput('#file', file);
});

// Picks the settings as a reader would: a click on the rules, a choice of mark.
const choose = ({ rules, mark, other = '', mail = false, explain = false }) => tab.evaluate(`(() => {
  const click = (box, on) => { if (box.checked !== on) box.click(); };
  document.querySelector('input[name=rules][value=${rules}]').click();
  document.getElementById('other-mark').value = ${JSON.stringify(other)};
  const mark = document.getElementById('mark');
  mark.value = ${JSON.stringify(mark)};
  mark.dispatchEvent(new Event('change', { bubbles: true }));
  click(document.getElementById('mail'), ${mail});
  click(document.getElementById('explain'), ${explain});
})()`);

const shownText = () => tab.evaluate("document.getElementById('output').textContent");

// Every break's reason where the page shows it: the margin of each line
// after the first (the lines' ::before) and the title of each join.
const shownReasons = () => tab.evaluate(`[...document.querySelectorAll('#output .line, #output .join')]
  .slice(1).map((element) => {
    if (element.classList.contains('join')) return element.title.replace(/^joined: /, '');
    const margin = getComputedStyle(element, '::before').content;
    return margin === 'none' ? null : JSON.parse(margin);
  })`);

describe('the page in Chromium', { timeout: TIMEOUT_MS }, () => {
  before(async () => {
    const url = pathToFileURL(required('ZEMRAK_PAGE')).href;
    browser = await launchChromium();
    tab = await openPage(browser, url);
    await tab.evaluate(`new Promise((done) => {
      const check = () => document.body.dataset.ready ? done() : setTimeout(check, 10);
      check();
    })`);
  });
  after(() => browser?.close());

  for (const { name, text, options = {} } of TEXTS) {
    test(`pasted: ${name}, through every setting`, async () => {
      await choose({ ...SETTINGS[0], mail: Boolean(options.mail) });
      await paste(text);
      // The text area keeps line ends as "\n" whatever was pasted.
      const pasted = text.replace(/\r\n?/g, '\n');
      assert.equal(await tab.evaluate("document.getElementById('source').value"), pasted);
      for (const setting of SETTINGS) {
        await choose({ ...setting, mail: Boolean(options.mail) });
        const all = { ...setting.options, ...options };
        assert.equal(await shownText(), native(pasted, all), `${setting.rules}, mark ${setting.mark}`);
        if (!options.mail) assert.deepEqual(await shownReasons(), explainedReasons(pasted, all));
      }
      await choose({ ...SETTINGS[0], mail: Boolean(options.mail), explain: true });
      assert.equal(await shownText(), native(pasted, { ...options, explain: true }));
    });
  }

  test('a UTF-8 file with CRLF line ends is joined as the filter joins it', async () => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zemrak-page-'));
    const file = path.join(dir, 'crlf.txt');
    const { text } = TEXTS.find((entry) => entry.name === 'the sample body with CRLF line ends');
    fs.writeFileSync(file, text);
    await choose(SETTINGS[1]);
    await loadFile(file, 'utf-8');
    assert.equal(await shownText(), native(text, SETTINGS[1].options));
    assert.deepEqual(await shownReasons(), explainedReasons(text, SETTINGS[1].options));
    fs.rmSync(dir, { recursive: true });
  });

  test('a Shift_JIS file, read as Shift_JIS', async () => {
    await choose({ ...SETTINGS[0], mail: true });
    await loadFile(path.join(SAMPLES, 'mail.sjis.txt'), 'shift_jis');
    const decoded = await tab.evaluate("document.getElementById('source').value");
    const body = (mail) => mail.slice(mail.indexOf('\n\n'));
    assert.equal(body(decoded), body(fs.readFileSync(path.join(SAMPLES, 'mail.utf8.txt'), 'utf8')));
    assert.equal(await shownText(), native(decoded, { mail: true }));
  });

  test('the reasons leave the margin when switched off, and come back', async () => {
    await choose(SETTINGS[0]);
    await paste(TEXTS[1].text);
    const reasons = await shownReasons();
    assert.ok(reasons.includes('blank line') && reasons.includes('JOIN folded'), String(reasons));
    const margins = async (on) => {
      await tab.evaluate(`(() => { const box = document.getElementById('reasons');
        if (box.checked !== ${on}) box.click(); })()`);
      return (await shownReasons()).filter((reason) => reason !== null && !reason.startsWith('JOIN'));
    };
    assert.deepEqual(await margins(false), []);
    assert.deepEqual(await margins(true), reasons.filter((reason) => !reason.startsWith('JOIN')));
  });
});
