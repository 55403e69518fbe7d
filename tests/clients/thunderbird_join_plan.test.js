// Where the Thunderbird add-on's joins fall in the text nodes of a message:
// each case lists the text nodes (length, block, kind), the joins the module
// gave ([start, end, mark] in the text they make together) and the edits
// wanted per text node.
"use strict";

const { test } = require("node:test");
const assert = require("node:assert/strict");
const path = require("node:path");
const { KIND, MARK, plan } = require(path.join(__dirname, "../../thunderbird/join_plan.js"));

const plain = (length, block = "pre") => ({ length, block, kind: KIND.PLAIN });
const hidden = (length, block = "pre") => ({ length, block, kind: KIND.HIDDEN });
const fixed = (length, block = "pre") => ({ length, block, kind: KIND.FIXED });

const CASES = [
  {
    name: "a break inside one text node",
    segments: [plain(5)],
    joins: [[2, 3, MARK.NONE]],
    edits: { 0: [[2, 3, MARK.NONE]] },
  },
  {
    name: "several joins in one node, in order",
    segments: [plain(10)],
    joins: [[2, 3, MARK.NONE], [6, 8, MARK.SPACE]],
    edits: { 0: [[2, 3, MARK.NONE], [6, 8, MARK.SPACE]] },
  },
  {
    name: "a cut over two text nodes: the mark goes with the first",
    segments: [plain(3), plain(3)],
    joins: [[2, 4, MARK.JOINER]],
    edits: { 0: [[2, 3, MARK.JOINER]], 1: [[0, 1, null]] },
  },
  {
    name: "a hidden quote marker inside the cut stays in place",
    segments: [plain(3), hidden(2), plain(3)],
    joins: [[2, 5, MARK.NONE]],
    edits: { 0: [[2, 3, MARK.NONE]] },
  },
  {
    name: "a cut that starts in a hidden marker keeps its break",
    segments: [hidden(2), plain(3)],
    joins: [[0, 3, MARK.NONE]],
    edits: {},
  },
  {
    name: "a link or shown quote marker in the cut keeps its break",
    segments: [plain(3), fixed(2), plain(3)],
    joins: [[2, 5, MARK.NONE]],
    edits: {},
  },
  {
    name: "a cut across two blocks keeps its break",
    segments: [plain(3, "pre"), plain(3, "blockquote pre")],
    joins: [[2, 4, MARK.NONE]],
    edits: {},
  },
  {
    name: "an empty element's text node inside the cut is passed over",
    segments: [plain(3), fixed(0), plain(3)],
    joins: [[2, 4, MARK.SPACE]],
    edits: { 0: [[2, 3, MARK.SPACE]], 2: [[0, 1, null]] },
  },
  {
    name: "a link earlier in the block does not stop a later join",
    segments: [plain(3), fixed(4), plain(4)],
    joins: [[1, 2, MARK.NONE], [8, 9, MARK.NONE]],
    edits: { 0: [[1, 2, MARK.NONE]], 2: [[1, 2, MARK.NONE]] },
  },
  {
    name: "joins past the end of the text or empty ones are left out",
    segments: [plain(3)],
    joins: [[1, 1, MARK.NONE], [2, 5, MARK.NONE]],
    edits: {},
  },
];

for (const { name, segments, joins, edits } of CASES) {
  test(name, () => {
    const got = plan(segments, joins.flat());
    const wanted = new Map(Object.entries(edits).map(([index, list]) =>
      [Number(index), list.map(([from, to, mark]) => ({ from, to, mark }))]));
    assert.deepEqual(got, wanted);
  });
}
