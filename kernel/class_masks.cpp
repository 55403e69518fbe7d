// Building the class tables from the default class strings.
#include "class_masks.h"
#include "text.h"

#include <algorithm>
#include <iterator>

namespace {

// Sets bit in row for every code with the given high byte that find_char
// finds in cls: each character read as find_char reads it, a lone lead byte
// finding only the terminator.
void add_members(uint16_t (&row)[256], uint32_t high, CharClass cls, uint16_t bit) {
    for (const char* p = cls;;) {
        const SjisChar c = read_char(p);
        const bool lone = is_lone_lead(c.code, c.size);
        const uint32_t code = lone ? 0 : c.code;
        if ((code >> 8) == high) row[code & 0xFF] |= bit;
        if (code == 0) return;
        p += c.size;
    }
}

// The index of a row equal to row among those stored, storing it first when
// there is none.
uint8_t stored_row(ClassMasks& masks, const uint16_t (&row)[256]) {
    uint32_t index = 0;
    while (index < masks.row_count &&
           !std::equal(std::begin(row), std::end(row), std::begin(masks.rows[index])))
        ++index;
    if (index == masks.row_count) {
        std::copy(std::begin(row), std::end(row), std::begin(masks.rows[index]));
        ++masks.row_count;
    }
    return static_cast<uint8_t>(index);
}

} // namespace

const CharClass DEFAULT_CLASSES[10] = {
    DEFAULT_OPEN_BRACKETS,     DEFAULT_CLOSE_BRACKETS, DEFAULT_SYMBOL_MARKS,
    DEFAULT_PUNCTUATION,       DEFAULT_BLANKS,         DEFAULT_DIGITS,
    DEFAULT_QUOTE_MARKS,       DEFAULT_SEPARATORS,     DEFAULT_OPEN_QUOTES,
    DEFAULT_LABEL_TERMINATORS,
};

void build_class_masks(ClassMasks& masks) {
    masks.row_count = 0;
    for (uint32_t high = 0; high <= 0xFF; ++high) {
        uint16_t row[256];
        for (uint32_t low = 0; low <= 0xFF; ++low) {
            const uint32_t code = high * 256 + low;
            row[low] = is_invalid_code(code) ? INVALID_CODE_BIT : 0;
            if (low == '\t') row[low] |= TAB_BYTE_BIT;
        }
        uint16_t bit = 1;
        for (CharClass cls : DEFAULT_CLASSES) {
            add_members(row, high, cls, bit);
            bit = static_cast<uint16_t>(bit << 1);
        }
        masks.row_of[high] = stored_row(masks, row);
    }
    for (uint32_t high = 0; high <= 0xFF; ++high)
        masks.row_at[high] = masks.rows[masks.row_of[high]];
    for (uint32_t first = 0; first <= 0xFF; ++first) {
        const bool lead = is_lead_byte(static_cast<unsigned char>(first));
        const uint16_t end = first == 0 ? uint16_t{END_STEP_BIT} : uint16_t{0};
        masks.first_steps[first] =
            lead ? uint16_t{LEAD_STEP_BIT} : static_cast<uint16_t>(masks.of(first) | end);
    }
}
