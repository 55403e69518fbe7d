#include "cp932_table.h"

#include <array>
#include <cstddef>
#include <iterator>

namespace {

// Codes one after another in CP932's order and the code points they decode
// to: a run of code points one after another from first, or those listed in
// LISTED_POINTS or delta-coded in DELTA_BYTES from index first. Size: two
// bytes a code, where the forms sorted by code point took four, the wasm
// 119,774 -> 106,146 bytes; the deltas of the kanji of the second level and
// the IBM extension, which follow Unicode's order, 102,775 -> 99,696.
enum Cp932PieceKind : uint8_t { RUN, LISTED, DELTAS };
struct Cp932Piece {
    uint16_t code;
    uint16_t length;
    uint16_t first;
    Cp932PieceKind kind;
    // False where iconv writes the code points with other codes (the
    // NEC-selected IBM extension): such codes only decode.
    bool forms;
};

#include "cp932_table.inc"

constexpr uint16_t NO_FORM = 0xFFFF;

// The CP932 code after code: trail bytes 0x40-0x7E and 0x80-0xFC, and after
// 0xFC the next lead's first.
constexpr uint16_t next_code(uint16_t code) {
    if (code < 0x100) return static_cast<uint16_t>(code + 1);
    const uint16_t trail = code & 0xFF;
    if (trail == 0x7E) return static_cast<uint16_t>(code + 2);
    if (trail == 0xFC) return static_cast<uint16_t>((code & 0xFF00) + 0x100 + 0x40);
    return static_cast<uint16_t>(code + 1);
}

// Calls each(code, code point, forms) for every double-byte code iconv
// decodes, in CP932's order.
template <typename Each> constexpr void each_code(Each each) {
    for (const Cp932Piece& piece : PIECES) {
        uint16_t code = piece.code;
        uint16_t point = 0;
        size_t at = piece.first;
        for (uint16_t k = 0; k < piece.length; ++k, code = next_code(code)) {
            if (piece.kind == RUN) {
                point = static_cast<uint16_t>(piece.first + k);
            } else if (piece.kind == LISTED) {
                point = LISTED_POINTS[at++];
            } else if (DELTA_BYTES[at] == DELTA_ESCAPE) {
                point = static_cast<uint16_t>(DELTA_BYTES[at + 1] << 8 | DELTA_BYTES[at + 2]);
                at += 3;
            } else {
                point = static_cast<uint16_t>(point + DELTA_BYTES[at++] - DELTA_BIAS);
            }
            each(code, point, piece.forms);
        }
    }
}

using FormTable = std::array<uint16_t, 0x10000>;

// A code point's form is the first code that decodes to it, but for the
// forms the table lists apart.
constexpr void fill_form_table(FormTable& table) {
    for (uint32_t point = 0; point < table.size(); ++point)
        table[point] = point < 0x80 ? static_cast<uint16_t>(point) : NO_FORM;
    each_code([&](uint16_t code, uint16_t point, bool forms) {
        if (forms && table[point] == NO_FORM) table[point] = code;
    });
    for (size_t r = 0; r < std::size(OTHER_POINTS); ++r) {
        uint16_t code = OTHER_CODES[r];
        for (uint16_t k = 0; k < OTHER_LENGTHS[r]; ++k, code = next_code(code))
            table[OTHER_POINTS[r] + k] = code;
    }
}

#ifndef __EMSCRIPTEN__
constexpr FormTable make_form_table() {
    FormTable table{};
    fill_form_table(table);
    return table;
}

constexpr FormTable FORM_TABLE = make_form_table();

const uint16_t* form_table() {
    return FORM_TABLE.data();
}
#else
// Built at first use: made by the compiler, its 128 KB would double the
// module. As fast in Node as the cache of forms looked up that it replaces
// (the corpus: reading rules 172 -> 171 ms, plugin rules 150 -> 149 ms).
const uint16_t* form_table() {
    static FormTable table;
    static const bool filled = (fill_form_table(table), true);
    (void)filled;
    return table.data();
}
#endif

bool is_lead(uint8_t b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// Leads 0x81-0x9F and 0xE0-0xFC, trails 0x40-0xFC.
constexpr size_t LEADS = 0x1F + 0x1D, TRAILS = 0xFC - 0x40 + 1;
// Unlike advance(), this keeps a slot for trail 0x7F. It checks no ranges, so callers must pass a
// valid lead and trail.
size_t decode_index(uint8_t lead, uint8_t trail) {
    return (lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + 0x1F) * TRAILS + (trail - 0x40);
}

using DecodeTable = std::array<uint16_t, LEADS * TRAILS>;

DecodeTable make_decode_table() {
    DecodeTable table;
    table.fill(NO_FORM);
    each_code([&](uint16_t code, uint16_t point, bool) {
        table[decode_index(static_cast<uint8_t>(code >> 8), static_cast<uint8_t>(code & 0xFF))] =
            point;
    });
    return table;
}

} // namespace

const uint16_t* cp932_form_table() {
    return form_table();
}

uint16_t cp932_form(uint32_t code_point) {
    return code_point > 0xFFFF ? NO_FORM : form_table()[code_point];
}

uint16_t cp932_code_point(uint8_t lead, uint8_t trail) {
    if (!is_lead(lead) || trail < 0x40 || trail > 0xFC) return NO_FORM;
    static const DecodeTable table = make_decode_table();
    return table[decode_index(lead, trail)];
}
