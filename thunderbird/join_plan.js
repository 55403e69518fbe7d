// Where the joins of one text fall in the text nodes that hold it.
//
// The text of a message part is the text of its text nodes, one after the
// other. Each node is a segment: its length, the block element it sits in and
// its kind. A join replaces the characters [start, end) of the text by its
// mark; it is made only when every segment it touches is in one block and is
// PLAIN (a text node right inside its block, free to edit) or HIDDEN (a quote
// marker the reader does not see, which stays where it is), and when it starts
// in a PLAIN one, where the mark goes. A join that touches anything else — a
// link, a shown quote marker, another block — keeps its break.
"use strict";

var zemrakJoinPlan = (() => {
  const KIND = Object.freeze({ PLAIN: 0, HIDDEN: 1, FIXED: 2 });
  const MARK = Object.freeze({ NONE: 0, SPACE: 1, JOINER: 2 });

  // segmentIndexAt(starts, position, from): the segment holding position,
  // searched forward from segment from (joins come in text order).
  function segmentIndexAt(starts, lengths, position, from) {
    let index = from;
    while (index < lengths.length && starts[index] + lengths[index] <= position) index++;
    return index;
  }

  function joinFits(segments, first, last) {
    if (segments[first].kind !== KIND.PLAIN) return false;
    for (let index = first; index <= last; index++) {
      const segment = segments[index];
      if (segment.block !== segments[first].block) return false;
      if (segment.length > 0 && segment.kind === KIND.FIXED) return false;
    }
    return true;
  }

  // plan(segments, joins): joins is a flat array [start, end, mark, ...] in
  // text order. Returns a Map from segment index to its edits, each
  // { from, to, mark } in the segment's own offsets, in order; the mark of a
  // join rides on its first edit, the others carry null.
  function plan(segments, joins) {
    const starts = new Array(segments.length);
    const lengths = segments.map((segment) => segment.length);
    let offset = 0;
    segments.forEach((segment, index) => {
      starts[index] = offset;
      offset += segment.length;
    });
    const edits = new Map();
    let first = 0;
    for (let at = 0; at + 2 < joins.length; at += 3) {
      const [start, end, mark] = [joins[at], joins[at + 1], joins[at + 2]];
      if (end <= start || end > offset) continue;
      first = segmentIndexAt(starts, lengths, start, first);
      const last = segmentIndexAt(starts, lengths, end - 1, first);
      if (!joinFits(segments, first, last)) continue;
      for (let index = first; index <= last; index++) {
        if (segments[index].kind !== KIND.PLAIN) continue;
        const from = Math.max(start, starts[index]) - starts[index];
        const to = Math.min(end, starts[index] + lengths[index]) - starts[index];
        if (!edits.has(index)) edits.set(index, []);
        edits.get(index).push({ from, to, mark: index === first ? mark : null });
      }
    }
    return edits;
  }

  return { KIND, MARK, plan };
})();

if (typeof module !== "undefined") module.exports = zemrakJoinPlan;
