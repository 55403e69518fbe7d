// Building the byte-class table from a code page description.
#include "byte_class.h"
#include "text.h"

#include <cstring>

// Zeroes the table, then ORs flags in so one byte can carry several; a single-byte code page
// leaves every entry zero.
void build_byte_class_table(uint8_t table[256], const uint8_t* lead_ranges, int max_char_size,
                            unsigned code_page) {
    std::memset(table, 0, 256);
    if (max_char_size <= 1) return;
    for (const uint8_t* range = lead_ranges; range[0] != 0 || range[1] != 0; range += 2) {
        // The int counter lets a range ending at 0xFF finish, where uint8_t would wrap to 0.
        for (int b = range[0]; b <= range[1]; ++b)
            table[b] |= BYTE_LEAD;
    }
    for (int b = 0x01; b <= 0xFE; ++b)
        table[b] |= BYTE_SECOND;
    if (code_page == 932) {
        // Outside the lead ranges, 0xB1 ends as 2 | 4 = 6.
        for (int b = 0xA6; b <= 0xDF; ++b)
            table[b] |= BYTE_KATAKANA;
        for (int b = 0xA1; b <= 0xA5; ++b)
            table[b] |= BYTE_HALFWIDTH_PUNCT;
    }
}
