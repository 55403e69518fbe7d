// zemrak in JavaScript: joins the soft-wrapped lines of hard-wrapped
// Japanese text with the text library compiled to WebAssembly.
//
//   import createZemrak from './zemrak.mjs';
//   const zemrak = await createZemrak();
//   zemrak.unfold(text, { rules: 'reading' });   // the joined text
//   zemrak.verdicts(text);                       // one record per line break
//   zemrak.markText(record.mark, options);       // what a joined break writes
//
// Options (all optional):
//   rules    'reading' (the default: nearly every soft wrap joined) or
//            'plugin' (the mail client plug-ins' rules, exactly)
//   joiner   a string that marks every join; null: the rules' own (nothing
//            for the reading rules, "‐" for the plug-in rules)
//   explain  true: keep every break and start each line with its reason
//   mail     true: the text is a whole mail; its header passes as it is
// createZemrak takes the module's settings: wasmBinary (the bytes of
// zemrak-core.wasm, where the module cannot load it itself) or locateFile.
import createZemrakCore from './zemrak-core.mjs';

const RULES = { reading: 0, plugin: 1 };
const ENCODING_UTF8 = 0;
const MARKS = ['none', 'space', 'joiner'];
const WARM_UP_TEXT =
  '> 引用\n\n折り返された文章の一行目がここで終わり、\n次の行へ続きます。\n- 項目\n-- \n署名\n';
// The join mark each rules write when the options name none (zemrak_text.h).
const OWN_JOINERS = { reading: '', plugin: '\u2010' };
// struct zemrak_text_options on wasm32: rules, encoding, joiner, joiner_length,
// explain, mail; four bytes each.
const OPTIONS_SIZE = 24;
// struct zemrak_text_break: line, cut_start, cut_end (8 bytes each), join,
// reason, mark, reserved (4 bytes each).
const BREAK_SIZE = 40;

export class ZemrakError extends Error {
  constructor(code, message) {
    super(message);
    this.name = 'ZemrakError';
    this.code = code;
  }
}

export default async function createZemrak(moduleSettings = {}) {
  const core = await createZemrakCore(moduleSettings);
  const encoder = new TextEncoder();
  const decoder = new TextDecoder('utf-8');

  // Runs call(pointers...) with the bytes copied into the module's memory
  // and frees them after.
  function withBytes(arrays, call) {
    const pointers = arrays.map((bytes) => {
      const pointer = core._malloc(Math.max(bytes.length, 1));
      if (!pointer) throw new ZemrakError(-3, 'out of memory');
      core.HEAPU8.set(bytes, pointer);
      return pointer;
    });
    try {
      return call(...pointers);
    } finally {
      pointers.forEach((pointer) => core._free(pointer));
    }
  }

  function optionBytes(options) {
    const name = options.rules ?? 'reading';
    const rules = Object.hasOwn(RULES, name) ? RULES[name] : undefined;
    if (rules === undefined) throw new ZemrakError(-1, `unknown rules '${options.rules}'`);
    const joiner = options.joiner ?? null;
    return { rules, joiner: joiner === null ? null : encoder.encode(String(joiner)) };
  }

  function writeOptions(pointer, options, rules, joinerPointer, joinerLength) {
    const words = new Int32Array(core.HEAPU8.buffer, pointer, OPTIONS_SIZE / 4);
    words.set([rules, ENCODING_UTF8, joinerPointer, joinerLength, options.explain ? 1 : 0,
      options.mail ? 1 : 0]);
  }

  // Calls run(textPointer, textLength, optionsPointer, outPointer) with the
  // text and options in the module's memory; outPointer has room for two
  // words.
  function call(bytes, options, run) {
    const { rules, joiner } = optionBytes(options);
    const parts = [bytes, joiner ?? new Uint8Array(0), new Uint8Array(OPTIONS_SIZE + 8)];
    return withBytes(parts, (text, joinerPointer, optionsPointer) => {
      writeOptions(optionsPointer, options, rules, joiner ? joinerPointer : 0,
        joiner ? joiner.length : 0);
      const out = optionsPointer + OPTIONS_SIZE;
      const status = run(text, bytes.length, optionsPointer, out);
      if (status !== 0) {
        throw new ZemrakError(status, core.UTF8ToString(core._zemrak_text_error_message(status)));
      }
      return [core.HEAPU32[out / 4], core.HEAPU32[out / 4 + 1]];
    });
  }

  // The joined text of UTF-8 bytes, as bytes.
  function unfoldBytes(bytes, options = {}) {
    const [pointer, length] = call(bytes, options, (text, size, opts, out) =>
      core._zemrak_text_unfold(text, size, opts, out, out + 4));
    try {
      return core.HEAPU8.slice(pointer, pointer + length);
    } finally {
      core._zemrak_text_free(pointer);
    }
  }

  function unfold(text, options = {}) {
    return decoder.decode(unfoldBytes(encoder.encode(text), options));
  }

  // Byte offsets into the UTF-8 form of text, in increasing order, made
  // UTF-16 indices into text.
  function indexFinder(bytes) {
    let byte = 0;
    let index = 0;
    return (offset) => {
      for (; byte < offset; ++byte) {
        const b = bytes[byte];
        if ((b & 0xc0) !== 0x80) index += b >= 0xf0 ? 2 : 1;
      }
      return index;
    };
  }

  function verdicts(text, options = {}) {
    const bytes = encoder.encode(text);
    const [pointer, count] = call(bytes, options, (textPointer, size, opts, out) =>
      core._zemrak_text_breaks(textPointer, size, opts, out, out + 4));
    const records = [];
    try {
      const words = new Uint32Array(core.HEAPU8.buffer, pointer, (count * BREAK_SIZE) / 4);
      const indexOf = indexFinder(bytes);
      for (let k = 0; k < count; ++k) {
        const w = k * (BREAK_SIZE / 4);
        const reason = words[w + 7];
        records.push({
          line: words[w],
          start: indexOf(words[w + 2]),
          end: indexOf(words[w + 4]),
          join: words[w + 6] === 1,
          reason,
          reasonName: core.UTF8ToString(core._zemrak_text_reason_name(reason)),
          mark: MARKS[words[w + 8]],
        });
      }
    } finally {
      core._zemrak_text_free(pointer);
    }
    return records;
  }

  // What a verdict's mark ('none', 'space' or 'joiner') writes in place of
  // its cut under these options.
  function markText(mark, options = {}) {
    if (mark === 'space') return ' ';
    if (mark !== 'joiner') return '';
    return options.joiner ?? OWN_JOINERS[options.rules ?? 'reading'];
  }

  // The engine compiles each function at its first call: one short text
  // through both rules here moves that out of the first message's time.
  for (const rules of Object.keys(RULES)) verdicts(WARM_UP_TEXT, { rules });

  return { unfold, unfoldBytes, verdicts, markText };
}
