// The page: a message in, its joined text out, with the reason of every
// break. Runs after the module's script, which defines createZemrak.
'use strict';

const page = {
  source: document.getElementById('source'),
  file: document.getElementById('file'),
  encoding: document.getElementById('encoding'),
  settings: document.getElementById('settings'),
  mark: document.getElementById('mark'),
  otherMark: document.getElementById('other-mark'),
  mail: document.getElementById('mail'),
  reasons: document.getElementById('reasons'),
  explain: document.getElementById('explain'),
  status: document.getElementById('status'),
  copy: document.getElementById('copy'),
  output: document.getElementById('output'),
  inputPanel: document.getElementById('input-panel'),
};

// The bytes of the last file read, decoded again when another encoding is
// picked, and its text as it was decoded: the text area turns "\r\n" and
// a lone "\r" into "\n", so it is joined as long as it stands unedited.
let fileBytes = null;
let fileText = null;
// Counts the renders, on the body's data-renders, for whoever waits for one.
let renders = 0;

function sourceText() {
  return fileText ?? page.source.value;
}

function joinerOption() {
  switch (page.mark.value) {
    case 'own': return null;
    case 'none': return '';
    case 'other': return page.otherMark.value;
    default: return page.mark.value;
  }
}

function currentOptions() {
  return {
    rules: new FormData(page.settings).get('rules'),
    joiner: joinerOption(),
    mail: page.mail.checked,
  };
}

function lineElement(reason) {
  const line = document.createElement('span');
  line.className = 'line';
  line.dataset.reason = reason;
  if (reason) line.title = `kept: ${reason}`;
  return line;
}

function joinElement(record, text) {
  const join = document.createElement('span');
  join.className = 'join';
  join.dataset.reason = record.reasonName;
  join.title = `joined: ${record.reasonName}`;
  join.textContent = text;
  return join;
}

// The joined text built from the verdicts, one element per line, so that
// every break can show why it went or stayed. Its text is unfold()'s.
function joinedLines(zemrak, text, options) {
  const records = zemrak.verdicts(text, options);
  const lines = [];
  let line = lineElement('');
  let at = 0;
  for (const record of records) {
    line.append(text.slice(at, record.start));
    if (record.join) {
      line.append(joinElement(record, zemrak.markText(record.mark, options)));
    } else {
      line.append('\n');
      lines.push(line);
      line = lineElement(record.reasonName);
    }
    at = record.end;
  }
  const last = text.slice(at);
  line.append(last.replace(/\r?\n$/, '\n'));
  if (last || records.length) lines.push(line);
  const joined = records.filter((record) => record.join).length;
  return { lines, summary: `${joined} of ${records.length} line breaks joined` };
}

// The text as --explain shows it: every line after the verdict of the break
// before it.
function explainedLines(zemrak, text, options) {
  const explained = zemrak.unfold(text, { ...options, explain: true });
  return { lines: explained ? [explained] : [], summary: 'every break kept, with its verdict' };
}

function render(zemrak) {
  const options = currentOptions();
  page.otherMark.hidden = page.mark.value !== 'other';
  page.output.classList.toggle('with-reasons', page.reasons.checked && !page.explain.checked);
  try {
    const show = page.explain.checked ? explainedLines : joinedLines;
    const text = sourceText();
    const { lines, summary } = show(zemrak, text, options);
    page.output.replaceChildren(...lines);
    page.status.textContent = text ? summary : '';
  } catch (error) {
    page.output.replaceChildren();
    page.status.textContent = `Not joined: ${error.message}`;
  }
  document.body.dataset.renders = String(++renders);
}

function showFile(zemrak) {
  if (!fileBytes) return;
  try {
    fileText = new TextDecoder(page.encoding.value).decode(fileBytes);
    page.source.value = fileText;
  } catch (error) {
    page.status.textContent = `Cannot read the file as ${page.encoding.value}: ${error.message}`;
    return;
  }
  render(zemrak);
}

async function readFile(zemrak, file) {
  if (!file) return;
  fileBytes = new Uint8Array(await file.arrayBuffer());
  showFile(zemrak);
}

function listenForDrops(zemrak) {
  const panel = page.inputPanel;
  panel.addEventListener('dragover', (event) => {
    event.preventDefault();
    panel.classList.add('dropping');
  });
  panel.addEventListener('dragleave', () => panel.classList.remove('dropping'));
  panel.addEventListener('drop', (event) => {
    event.preventDefault();
    panel.classList.remove('dropping');
    readFile(zemrak, event.dataTransfer.files[0]);
  });
}

async function copyJoined(zemrak) {
  const joined = zemrak.unfold(sourceText(), currentOptions());
  try {
    await navigator.clipboard.writeText(joined);
    page.status.textContent = 'Copied.';
  } catch {
    page.status.textContent = 'The browser did not allow copying: select the text instead.';
  }
}

async function start() {
  page.status.textContent = 'Loading…';
  let zemrak;
  try {
    zemrak = await createZemrak();
  } catch (error) {
    page.status.textContent = `zemrak could not start: ${error.message}`;
    return;
  }
  const update = () => render(zemrak);
  page.source.addEventListener('input', () => {
    fileText = null;
    update();
  });
  page.settings.addEventListener('change', update);
  page.otherMark.addEventListener('input', update);
  page.file.addEventListener('change', () => readFile(zemrak, page.file.files[0]));
  page.encoding.addEventListener('change', () => showFile(zemrak));
  page.copy.addEventListener('click', () => copyJoined(zemrak));
  listenForDrops(zemrak);
  update();
  document.body.dataset.ready = 'true';
}

start();
