/*
 * Folds the character lists into one table of flag bits while compiling, so that the inline tests
 * in the header cost one lookup. Item number ends and closing brackets have no bit there and are
 * searched for in their lists at each call.
 */
#include "char_kinds.h"

#include "char_tables.h"

#include <algorithm>
#include <iterator>

namespace reading {

namespace {

bool in_list(const uint16_t* codes, size_t count, uint16_t c) {
    return std::find(codes, codes + count, c) != codes + count;
}

template <size_t N> bool in_list(const uint16_t (&codes)[N], uint16_t c) {
    return in_list(codes, N, c);
}

struct TableMaker {
    char_flags::Table t{};

    // Codes past the rows share the last entry: 0x8840 masks to 0x0840, above UNLISTED (0x0800),
    // and lands there. Marking one such code would flag them all.
    constexpr uint8_t& at(uint16_t c) { return t.flags[char_flags::entry(c)]; }
    template <size_t N> constexpr void mark(const uint16_t (&codes)[N], uint8_t flag) {
        // Or-ed in, since a character may be in several lists.
        for (uint16_t c : codes)
            at(c) |= flag;
    }
    template <size_t N> constexpr void mark(const CodeRange (&ranges)[N], uint8_t flag) {
        // Ranges include their last code; the 32-bit counter cannot wrap at 0xFFFF.
        for (const CodeRange& r : ranges)
            for (uint32_t c = r.first; c <= r.last; ++c)
                at(static_cast<uint16_t>(c)) |= flag;
    }
};

constexpr char_flags::Table make_flag_table() {
    using namespace char_flags;
    TableMaker m;
    m.mark(NO_LINE_START, NO_START);
    m.mark(NO_LINE_END, NO_END);
    m.mark(HANGING_PUNCTUATION, HANG);
    m.mark(SENTENCE_ENDS, SENTENCE_END);
    m.mark(AMBIGUOUS_SYMBOLS, AMBIGUOUS);
    m.mark(AMBIGUOUS_RANGES, AMBIGUOUS);
    m.mark(LIST_MARKS, LIST_MARK);
    for (uint16_t c = 0; c < 0x80; ++c)
        if (is_ascii_graphic(c) && !is_ascii_alnum(c)) m.at(c) |= RULE_SYMBOL;
    m.mark(SYMBOL_ROW, RULE_SYMBOL);
    m.mark(BOX_DRAWING_RANGES, RULE_SYMBOL);
    for (const BracketPair& pair : BRACKET_PAIRS)
        m.at(pair.open) |= OPENS_GROUP;
    return m.t;
}

} // namespace

// Made by the compiler, not at start-up: the WebAssembly module 106,146 ->
// 105,303 bytes (there the link's evaluation of start-up code stopped at its
// copy).
constexpr char_flags::Table char_flags::TABLE = make_flag_table();

bool is_item_number_end(uint16_t c) {
    return in_list(ITEM_NUMBER_ENDS, c);
}
uint16_t closing_bracket(uint16_t c) {
    for (const BracketPair& pair : BRACKET_PAIRS)
        if (pair.open == c) return pair.close;
    // No bracket closes with 0, as read_char refuses NUL.
    return 0;
}
bool is_closing_bracket(uint16_t c) {
    return std::any_of(std::begin(BRACKET_PAIRS), std::end(BRACKET_PAIRS),
                       [c](const BracketPair& pair) { return pair.close == c; });
}

} // namespace reading
