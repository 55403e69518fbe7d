// The byte-class table and the class tables built while the library loads:
// from the system's ANSI code page in the Windows DLLs, and as code page 932
// in the generator that writes them out for the other builds
// (gen_class_tables.cpp).
#include "byte_class.h"
#include "class_masks.h"
#include "cp932_text.h"

#include <cstring>

#ifdef _WIN32
#include <windows.h>
#endif

uint8_t byte_class_table[256];
ClassMasks default_class_masks;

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
