// The byte-class table, built while the library loads.
#include "byte_class.h"
#include "cp932_text.h"
#include "text.h"

#include <cstring>

#ifdef _WIN32
#include <windows.h>
#endif

uint8_t byte_class_table[256];

void build_byte_class_table(uint8_t table[256], const uint8_t* lead_ranges, int max_char_size,
                            unsigned code_page) {
    std::memset(table, 0, 256);
    if (max_char_size <= 1) return;
    for (const uint8_t* range = lead_ranges; range[0] != 0 || range[1] != 0; range += 2) {
        for (int b = range[0]; b <= range[1]; ++b)
            table[b] |= BYTE_LEAD;
    }
    for (int b = 0x01; b <= 0xFE; ++b)
        table[b] |= BYTE_SECOND;
    if (code_page == 932) {
        for (int b = 0xA6; b <= 0xDF; ++b)
            table[b] |= BYTE_KATAKANA;
        for (int b = 0xA1; b <= 0xA5; ++b)
            table[b] |= BYTE_HALFWIDTH_PUNCT;
    }
}

namespace {

#ifdef _WIN32
// The table follows the system's ANSI code page. The lead-byte list is copied
// into a buffer with room for a closing zero pair, so a full list still ends.
void build_system_table() {
    CPINFO info;
    UINT code_page = GetACP();
    if (!GetCPInfo(code_page, &info)) {
        build_byte_class_table(byte_class_table, nullptr, 0, code_page);
        return;
    }
    uint8_t ranges[MAX_LEADBYTES + 2] = {};
    std::memcpy(ranges, info.LeadByte, MAX_LEADBYTES);
    build_byte_class_table(byte_class_table, ranges, static_cast<int>(info.MaxCharSize), code_page);
}
#else
// Without a system ANSI code page the text is taken as code page 932.
void build_system_table() {
    build_byte_class_table(byte_class_table, CP932_LEAD_RANGES, 2, 932);
}
#endif

// Fills the table, and the class tables read with it, while the library
// loads, before any export can run.
struct SystemTableBuilder {
    SystemTableBuilder() {
        build_system_table();
        build_class_masks(default_class_masks);
    }
};
const SystemTableBuilder system_table_builder;

} // namespace
