// Why the reading rules kept or joined a break, and how to say it.
#ifndef ZEMRAK_READING_BREAK_REASON_H
#define ZEMRAK_READING_BREAK_REASON_H

#include <cstdint>

namespace reading {

enum class BreakReason : uint8_t {
    blank_line,          // one of the lines is empty
    bad_bytes,           // one of the lines holds bytes that are no character
    control_codes,       // one of the lines holds terminal codes (a mail reader's markers)
    quote_change,        // the quotation differs: depth, marks, or quoted against plain
    list_item,           // the next line opens a list item
    ruled_line,          // a ruled line on either side
    signature_separator, // "-- " on either side
    table_row,           // columns split by tabs or bars
    bracketed,           // a line that is one bracket group: a heading or marker
    label,               // the next line starts with "key:"
    short_line,          // the line ends short of the width its text was folded at
    lone_fold,           // no width to go by, but the line stops mid-phrase at a
                         // fold's length and the next completes the sentence
    sentence_lines,      // a paragraph written one sentence a line
    signature_block,     // a line of a signature, not quite at the width
    long_line,           // a line too long for any mail program to have folded
    folded,              // the line reaches the width and the next goes on
    folded_again,        // the line was folded a second time at a narrower width
    lone_bracket,        // a bracket alone on a line, pushed there by a fold
    attribution,         // the next line, set in, introduces a quotation
    hand_broken,         // a paragraph broken by hand: a line reaches the width by chance
    set_in,              // set in after a sentence or with a tab: a block of its own
    text_left_out,       // the next line, "..." after a sentence, marks text left out
};

// Inline, where a call was made for each break in every pass: the reading
// rules took 1.3 % fewer instructions. The reasons that join kept as bits of
// one word, a reason told by one shift where four tests were made: the
// reading rules took 0.7 % fewer instructions.
constexpr uint32_t reason_bit(BreakReason reason) {
    return 1u << static_cast<uint32_t>(reason);
}
constexpr uint32_t JOINING_REASONS =
    reason_bit(BreakReason::folded) | reason_bit(BreakReason::folded_again) |
    reason_bit(BreakReason::lone_fold) | reason_bit(BreakReason::lone_bracket);
static_assert(static_cast<uint32_t>(BreakReason::text_left_out) < 32, "a bit for each reason");
inline bool joins(BreakReason reason) {
    return (JOINING_REASONS >> static_cast<uint32_t>(reason)) & 1u;
}

// A few words for --explain's margin, at most margin_width characters.
constexpr int MARGIN_WIDTH = 18;
const char* reason_label(BreakReason reason);

} // namespace reading

#endif
