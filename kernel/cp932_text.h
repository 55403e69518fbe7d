// The facts about Shift-JIS (code page 932) text that the kernel, the join
// driver and the filter share. The verdict codes they share are those of
// zemrak.h, ZEMRAK_VERDICT_*.
#ifndef ZEMRAK_CP932_TEXT_H
#define ZEMRAK_CP932_TEXT_H

#include "zemrak.h"

#include <cstdint>

// The mark written at every joined break: "‐" (hyphen, 0x81 0x5D).
#define ZEMRAK_SJIS_JOINER "\x81\x5D"

// The blanks: space, tab and the ideographic space (0x81 0x40).
#define ZEMRAK_SJIS_IDEOGRAPHIC_SPACE "\x81\x40"
#define ZEMRAK_SJIS_BLANKS " \t" ZEMRAK_SJIS_IDEOGRAPHIC_SPACE

// The lead bytes of code page 932, as pairs of first and last byte ended by
// a zero pair.
constexpr uint8_t CP932_LEAD_RANGES[] = {0x81, 0x9F, 0xE0, 0xFC, 0, 0};

// A lead byte of code page 932.
constexpr bool is_cp932_lead(uint8_t b) {
    return (b >= CP932_LEAD_RANGES[0] && b <= CP932_LEAD_RANGES[1]) ||
           (b >= CP932_LEAD_RANGES[2] && b <= CP932_LEAD_RANGES[3]);
}

#endif
