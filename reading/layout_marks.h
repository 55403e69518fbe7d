// Tests for the layouts a line starts: list items, labels, bracket groups,
// the openings of forwarded messages. They read the line's
// characters after its quote prefix.
#ifndef ZEMRAK_READING_LAYOUT_MARKS_H
#define ZEMRAK_READING_LAYOUT_MARKS_H

#include <cstdint>

namespace reading {

// codes[0, n) is the line after its quote prefix, leading blanks included.
bool starts_list_item(const uint16_t* codes, uint32_t n);
// codes[0, n) is the body: from the first non-blank character.
bool starts_label(const uint16_t* codes, uint32_t n);
// The body is one bracket group: "【お知らせ】", "[-- Attachment #2 --]".
bool is_bracket_group(const uint16_t* codes, uint32_t n);
// The body opens the text of another message, forwarded or replied to: a
// short title between runs of one rule symbol, "-----Original Message-----",
// "-------- 転送メッセージ --------".
bool opens_message_part(const uint16_t* codes, uint32_t n);
// The body ends an attribution, the line that introduces a quotation:
// "... wrote:", "... writes:", "...さんは書きました:".
bool ends_attribution(const uint16_t* codes, uint32_t n);
// The body is the rest of an attribution a fold cut: all ASCII, ending
// "wrote:" or "writes:", not opening one ("On ...", "At ...", "In ...").
bool is_attribution_rest(const uint16_t* codes, uint32_t n);
// The end of the first piece a fold cannot split: an ASCII word, or one
// character with the brackets before it and the kinsoku characters after it.
uint32_t first_unit_end(const uint16_t* codes, uint32_t n);

} // namespace reading

#endif
