// The API of zemrak.mjs (and zemrak-node.mjs): joins the soft-wrapped lines
// of hard-wrapped Japanese text.

export interface UnfoldOptions {
  /** 'reading' (default): nearly every soft wrap joined; 'plugin': the mail client plug-ins' rules. */
  rules?: 'reading' | 'plugin';
  /** Marks every join; null or absent: the rules' own (nothing, or "‐" for the plug-in rules). */
  joiner?: string | null;
  /** Keep every break and start each line with its reason. */
  explain?: boolean;
  /** The text is a whole mail: its header passes as it is. */
  mail?: boolean;
}

/** One line break of a text. */
export interface Verdict {
  /** The line the break ends, from 0. */
  line: number;
  /** UTF-16 indices: a joined break replaces text.slice(start, end) by its mark; a kept break's slice is its line end. */
  start: number;
  end: number;
  join: boolean;
  /** A reason code; reasonName says it in a few words, as --explain does. */
  reason: number;
  reasonName: string;
  /** What a join writes: nothing, one space, or the joiner. */
  mark: 'none' | 'space' | 'joiner';
}

export interface Zemrak {
  /** The joined text. */
  unfold(text: string, options?: UnfoldOptions): string;
  /** The joined text of UTF-8 bytes, as UTF-8 bytes. */
  unfoldBytes(bytes: Uint8Array, options?: UnfoldOptions): Uint8Array;
  /** One record per line break followed by more text, in order. */
  verdicts(text: string, options?: UnfoldOptions): Verdict[];
  /** The text a joined break writes for a record's mark under these options. */
  markText(mark: Verdict['mark'], options?: UnfoldOptions): string;
}

/** Thrown for bad options and failed calls; code is the library's error code. */
export class ZemrakError extends Error {
  code: number;
}

export interface ModuleSettings {
  /** The bytes of zemrak-core.wasm, where the module cannot load it itself. */
  wasmBinary?: ArrayBuffer | Uint8Array;
  /** Where to find zemrak-core.wasm. */
  locateFile?: (path: string, prefix: string) => string;
}

export default function createZemrak(settings?: ModuleSettings): Promise<Zemrak>;
