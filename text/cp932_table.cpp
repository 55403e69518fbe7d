#include "cp932_table.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace {

#include "cp932_table.inc"

constexpr uint16_t NO_FORM = 0xFFFF;

template <size_t N> constexpr size_t count_of(const uint16_t (&)[N]) {
    return N;
}

// The CP932 code that is run_offset codes after code.
constexpr uint16_t advance(uint16_t code, uint32_t run_offset) {
    if (code < 0x100) return static_cast<uint16_t>(code + run_offset);
    // Trail bytes 0x40-0x7E and 0x80-0xFC: 188 of them to a lead.
    uint32_t trail = code & 0xFF;
    uint32_t index = (code >> 8) * 188 + trail - (trail >= 0x80 ? 0x41 : 0x40) + run_offset;
    trail = index % 188;
    return static_cast<uint16_t>((index / 188) << 8 | (trail + (trail >= 0x3F ? 0x41 : 0x40)));
}

bool is_lead(uint8_t b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// Leads 0x81-0x9F and 0xE0-0xFC, trails 0x40-0xFC.
constexpr size_t LEADS = 0x1F + 0x1D, TRAILS = 0xFC - 0x40 + 1;
size_t decode_index(uint8_t lead, uint8_t trail) {
    return (lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + 0x1F) * TRAILS + (trail - 0x40);
}

using DecodeTable = std::array<uint16_t, LEADS * TRAILS>;

// The inverse of the forms (the lowest code point of each code), then the
// codes that iconv decodes otherwise.
DecodeTable make_decode_table() {
    DecodeTable table;
    table.fill(NO_FORM);
    auto put = [&](uint16_t code, uint16_t point) {
        uint16_t& slot =
            table[decode_index(static_cast<uint8_t>(code >> 8), static_cast<uint8_t>(code & 0xFF))];
        if (slot == NO_FORM || point < slot) slot = point;
    };
    for (size_t i = 0; i < count_of(POINTS); ++i)
        if (CODES[i] >= 0x100) put(CODES[i], POINTS[i]);
    for (size_t r = 0; r < count_of(RUN_POINTS); ++r)
        if (RUN_CODES[r] >= 0x100)
            for (uint32_t k = 0; k < RUN_LENGTHS[r]; ++k)
                put(advance(RUN_CODES[r], k), static_cast<uint16_t>(RUN_POINTS[r] + k));
    for (size_t i = 0; i < count_of(DECODE_CODES); ++i)
        table[decode_index(static_cast<uint8_t>(DECODE_CODES[i] >> 8),
                           static_cast<uint8_t>(DECODE_CODES[i] & 0xFF))] = DECODE_POINTS[i];
    return table;
}

#ifndef __EMSCRIPTEN__
using FormTable = std::array<uint16_t, 0x10000>;

// The same answers as cp932_form's searches: the runs first, as the search
// takes a code point of its own before a run.
constexpr FormTable make_form_table() {
    FormTable table{};
    for (uint32_t point = 0; point < table.size(); ++point)
        table[point] = point < 0x80 ? static_cast<uint16_t>(point) : NO_FORM;
    for (size_t r = 0; r < count_of(RUN_POINTS); ++r)
        for (uint32_t k = 0; k < RUN_LENGTHS[r]; ++k)
            table[RUN_POINTS[r] + k] = advance(RUN_CODES[r], k);
    for (size_t i = 0; i < count_of(POINTS); ++i)
        table[POINTS[i]] = CODES[i];
    return table;
}

constexpr FormTable FORM_TABLE = make_form_table();
#endif

} // namespace

const uint16_t* cp932_form_table() {
#ifndef __EMSCRIPTEN__
    return FORM_TABLE.data();
#else
    return nullptr;
#endif
}

uint16_t cp932_form(uint32_t code_point) {
    if (code_point < 0x80) return static_cast<uint16_t>(code_point);
    if (code_point > 0xFFFF) return NO_FORM;
    const uint16_t point = static_cast<uint16_t>(code_point);
    const uint16_t* const points_end = POINTS + count_of(POINTS);
    const uint16_t* found = std::lower_bound(POINTS, points_end, point);
    if (found != points_end && *found == point) return CODES[found - POINTS];
    // The last run that starts at or before the code point.
    const uint16_t* const runs_end = RUN_POINTS + count_of(RUN_POINTS);
    const uint16_t* run = std::upper_bound(RUN_POINTS, runs_end, point);
    if (run == RUN_POINTS) return NO_FORM;
    const size_t r = static_cast<size_t>(run - RUN_POINTS) - 1;
    const uint32_t offset = point - RUN_POINTS[r];
    if (offset >= RUN_LENGTHS[r]) return NO_FORM;
    return advance(RUN_CODES[r], offset);
}

uint16_t cp932_code_point(uint8_t lead, uint8_t trail) {
    if (!is_lead(lead) || trail < 0x40 || trail > 0xFC) return NO_FORM;
    static const DecodeTable table = make_decode_table();
    return table[decode_index(lead, trail)];
}
