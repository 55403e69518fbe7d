/*
 * Finds a character's terminal columns by binary search in a table of code point ranges, which
 * must be sorted and must not overlap. Controls are settled before the search, and a point in no
 * range takes one column.
 */
#include "display_width.h"

#include <algorithm>
#include <iterator>

namespace {

struct WidthRange {
    char32_t first;
    char32_t last;
    WidthClass kind;
};

const WidthRange WIDTH_RANGES[] = {
#include "east_asian_width_table.inc"
};

} // namespace

unsigned display_width(char32_t point, unsigned ambiguous_width) {
    if (point < 0x20 || (point >= 0x7F && point < 0xA0)) return 0;
    if (point < 0x7F) return 1;
    const WidthRange* end = std::end(WIDTH_RANGES);
    // This is the first range that starts after point, so the one before it is the sole candidate.
    const WidthRange* found =
        std::upper_bound(std::begin(WIDTH_RANGES), end, point,
                         [](char32_t p, const WidthRange& range) { return p < range.first; });
    if (found == std::begin(WIDTH_RANGES)) return 1;
    --found;
    if (point > found->last) return 1;
    switch (found->kind) {
    case WidthClass::zero:
        return 0;
    case WidthClass::wide:
        return 2;
    case WidthClass::ambiguous:
        return ambiguous_width;
    }
    return 1;
}
