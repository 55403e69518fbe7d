// The byte-class table: for each byte value whether it is a lead byte, a
// possible second byte, or half-width katakana or punctuation. Built when the
// library loads from the ANSI code page on Windows (tables_at_load.cpp), and
// written at build time as code page 932 elsewhere (gen_class_tables.cpp);
// only read afterwards.
#ifndef ZEMRAK_BYTE_CLASS_H
#define ZEMRAK_BYTE_CLASS_H

#include <cstdint>

enum ByteFlag : uint8_t {
    BYTE_LEAD = 1,
    BYTE_SECOND = 2,
    BYTE_KATAKANA = 4,
    BYTE_HALFWIDTH_PUNCT = 8,
};

extern uint8_t byte_class_table[256];

// Fills the table from a code page description: the lead-byte ranges (pairs
// of first and last byte, ended by a zero pair), the maximum character size
// and the code page number. Exposed so tests can build other code pages.
void build_byte_class_table(uint8_t table[256], const uint8_t* lead_ranges, int max_char_size,
                            unsigned code_page);

inline bool is_lead_byte(unsigned char b) {
    return byte_class_table[b] & BYTE_LEAD;
}

#endif
