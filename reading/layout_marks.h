// Tests for the layouts a line starts: list items, labels, bracket groups,
// the openings of forwarded messages. They read the line's
// characters after its quote prefix.
#ifndef ZEMRAK_READING_LAYOUT_MARKS_H
#define ZEMRAK_READING_LAYOUT_MARKS_H

#include "char_kinds.h"

#include <cstdint>

namespace reading {

// codes[0, n) is the line after its quote prefix, leading blanks included.
bool starts_list_item(const uint16_t* codes, uint32_t n);
// codes[0, n) is the body: from the first non-blank character.
bool starts_label(const uint16_t* codes, uint32_t n);
// The body is a telephone's field without a colon, "TEL 03-1234-5678",
// "Fax ０３－...": a line of a signature of its own, as a label is.
bool starts_phone_field(const uint16_t* codes, uint32_t n);
// The letters of its key ("TEL", "FAX"), and whether a word of as many
// starts with the first two of one: codes[0, PHONE_KEY_LETTERS) are letters.
constexpr uint32_t PHONE_KEY_LETTERS = 3;
inline bool may_start_phone_key(const uint16_t* codes) {
    const unsigned first = codes[0] | 0x20u, second = codes[1] | 0x20u;
    return (first == 't' && second == 'e') || (first == 'f' && second == 'a');
}
// Whether the bracket codes[0] opens closes at codes[n - 1] and not before.
bool closes_group_at_end(const uint16_t* codes, uint32_t n);
// The body is one bracket group: "【お知らせ】", "[-- Attachment #2 --]".
// Looking the first character up in the table before the pairs took the
// reading rules 0.6 % fewer instructions; inline, where the test was in the
// call, 0.8 % fewer.
inline bool is_bracket_group(const uint16_t* codes, uint32_t n) {
    return n >= 2 && opens_group(codes[0]) && closes_group_at_end(codes, n);
}
// The body opens the text of another message, forwarded or replied to: a
// short title between runs of one rule symbol, "-----Original Message-----",
// "-------- 転送メッセージ --------".
bool opens_message_part(const uint16_t* codes, uint32_t n);
// The body is the start or the end of such a title that a fold cut: a run
// of one rule symbol and text after it, or text and the run after it.
bool opens_cut_title(const uint16_t* codes, uint32_t n);
bool closes_cut_title(const uint16_t* codes, uint32_t n);
// The body ends an attribution, the line that introduces a quotation:
// "... wrote:", "... writes:", "...さんは書きました:".
bool ends_attribution(const uint16_t* codes, uint32_t n);
// The body is the rest of an attribution a fold cut: all ASCII, ending
// "wrote:" or "writes:", not opening one ("On ...", "At ...", "In ..."), or
// an address in angle brackets and a colon: AFTER_ANY_LINE; or the end of
// "wrote:" cut off the word ("e:", "te:", ":"): the letter the line before
// it ends in. 0 for other lines.
constexpr uint16_t AFTER_ANY_LINE = 1;
uint16_t attribution_rest_after(const uint16_t* codes, uint32_t n);
// Whether a fold's first piece, codes [0, n), is an ASCII word, with the
// bracket that opens it: "(bookworm)", "[mailto:...]".
inline bool opens_ascii_word(const uint16_t* codes, uint32_t n) {
    return is_ascii_graphic(codes[0]) &&
           (!cannot_end_line(codes[0]) || (n > 1 && is_ascii_graphic(codes[1])));
}
// The end of the first piece a fold cannot split: an ASCII word, or one
// character with the brackets before it and the kinsoku characters after it.
// Inline, where it was a call: the reading rules took 0.5 % fewer
// instructions.
inline uint32_t first_unit_end(const uint16_t* codes, uint32_t n) {
    if (n == 0) return 0;
    if (opens_ascii_word(codes, n)) {
        uint32_t j = 0;
        while (j < n && is_ascii_graphic(codes[j]))
            ++j;
        return j;
    }
    uint32_t j = 1;
    while (j < n && cannot_end_line(codes[j - 1]))
        ++j;
    while (j < n && cannot_start_line(codes[j]))
        ++j;
    return j;
}

} // namespace reading

#endif
