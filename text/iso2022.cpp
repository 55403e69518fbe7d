/*
 * Recognises designation escapes and gives the escape for a set, both from one table searched from
 * the top. No escape in it is the start of another, so the order matters just for sets listed
 * twice.
 */
#include "iso2022.h"

#include <cstring>

namespace {

struct Designation {
    const char* escape;
    IsoSet set;
};

// The first entry of each set is the one written out.
const Designation designations[] = {
    {"\x1b(B", IsoSet::ascii},       {"\x1b(J", IsoSet::roman},
    {"\x1b(I", IsoSet::kana},        {"\x1b$@", IsoSet::jis_1978},
    {"\x1b$B", IsoSet::jis_1983},    {"\x1b$(D", IsoSet::jisx0212},
    {"\x1b$(O", IsoSet::jisx0213_1}, {"\x1b$(Q", IsoSet::jisx0213_1b},
    {"\x1b$(P", IsoSet::jisx0213_2}, {"\x1b$(B", IsoSet::jis_1983},
    {"\x1b$(@", IsoSet::jis_1978},
};

} // namespace

uint32_t match_designation(const char* bytes, uint32_t length, IsoSet& set) {
    if (length == 0 || bytes[0] != '\x1b') return 0;
    for (const Designation& d : designations) {
        uint32_t n = static_cast<uint32_t>(std::strlen(d.escape));
        // An escape cut by the end of the bytes does not match; the result is then 0 and set keeps
        // its old value.
        if (n <= length && std::memcmp(bytes, d.escape, n) == 0) {
            set = d.set;
            return n;
        }
    }
    return 0;
}

const char* designation(IsoSet set) {
    for (const Designation& d : designations)
        if (d.set == set) return d.escape;
    return designations[0].escape;
}

// Decided by exclusion, so a set added to IsoSet counts as double-byte unless it is named here.
bool is_double_byte(IsoSet set) {
    return set != IsoSet::ascii && set != IsoSet::roman && set != IsoSet::kana;
}
