// Characters of CP932 text as the reading rules see them: one code per
// character (the byte itself, or lead byte * 256 + trail byte) and the
// classes the rules ask about.
#ifndef ZEMRAK_READING_CHAR_KINDS_H
#define ZEMRAK_READING_CHAR_KINDS_H

#include "char_tables.h"

#include <cstddef>
#include <cstdint>

namespace reading {

constexpr bool is_lead(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
constexpr bool is_trail(unsigned char b) {
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}
constexpr bool is_halfwidth_katakana(uint16_t c) {
    return c >= 0xA1 && c <= 0xDF;
}

// What each byte may be in CP932 text, looked up in one table where
// read_char tested ranges.
namespace byte_kind {
enum : uint8_t {
    LEAD = 1,     // opens a double-byte character
    TRAIL = 2,    // may close one
    SINGLE = 4,   // a character on its own: ASCII but NUL, half-width katakana
    GRAPHIC = 8,  // printable ASCII
    CONTROL = 16, // C0 controls but the tab, and DEL
    BAR = 32,     // | or <: the line's bars and angle brackets are counted again
    TAB_BYTE = 64,
    COLON = 128,
};
struct Table {
    uint8_t of[0x100];
};
constexpr Table make_table() {
    Table t{};
    for (int b = 0; b < 0x100; ++b) {
        const auto u = static_cast<unsigned char>(b);
        uint8_t k = 0;
        if (is_lead(u)) k |= LEAD;
        if (is_trail(u)) k |= TRAIL;
        if ((b > 0 && b < 0x80) || is_halfwidth_katakana(u)) k |= SINGLE;
        if (b > ' ' && b < 0x7F) k |= GRAPHIC;
        if ((b < ' ' && b != 0x09) || b == 0x7F) k |= CONTROL;
        if (b == '|' || b == '<') k |= BAR;
        if (b == 0x09) k |= TAB_BYTE;
        if (b == ':') k |= COLON;
        t.of[b] = k;
    }
    return t;
}
constexpr Table TABLE = make_table();
} // namespace byte_kind

// Reads the character at p, n > 0 bytes left. Returns its length in bytes
// (1 or 2), or 0 when the bytes are no character: a NUL, a lone or cut lead
// byte, a stray byte.
inline int read_char(const unsigned char* p, size_t n, uint16_t& code) {
    const uint8_t k = byte_kind::TABLE.of[p[0]];
    if (k & byte_kind::LEAD) {
        if (n < 2 || !(byte_kind::TABLE.of[p[1]] & byte_kind::TRAIL)) return 0;
        code = static_cast<uint16_t>(p[0] << 8 | p[1]);
        return 2;
    }
    if (!(k & byte_kind::SINGLE)) return 0;
    code = p[0];
    return 1;
}

// The listed classes of each character (char_tables.h), looked up in one
// table instead of searched in the lists: the reading rules' CPU time fell
// by half.
namespace char_flags {
enum : uint8_t {
    NO_START = 1,
    NO_END = 2,
    HANG = 4,
    SENTENCE_END = 8,
    AMBIGUOUS = 16,
    LIST_MARK = 32,
    RULE_SYMBOL = 64,
    OPENS_GROUP = 128,
};
// Every listed character is single-byte or in the rows 0x81 to 0x87.
constexpr uint16_t FIRST_ROW = 0x8100, ROWS_END = 0x8800;
// The single-byte codes, then the rows, then one entry of no flags for
// every other code.
constexpr uint32_t SINGLE_CODES = 0x100, ROW_CODES = ROWS_END - FIRST_ROW;
constexpr uint32_t UNLISTED = SINGLE_CODES + ROW_CODES;
struct Table {
    uint8_t flags[UNLISTED + 1];
};
extern const Table TABLE;
// A CP932 code is single-byte or has a lead byte of 0x81 or more: without
// its top bit, a code of the rows falls right after the single-byte codes,
// and one past the rows at or past the entry of no flags. One mask and one
// bound, without a branch, where two tests chose the entry and the compiler
// made one of them a branch, which mixed text mispredicted: the reading
// rules took 0.7 % fewer instructions, 1 % less CPU time.
constexpr uint16_t TOP_BIT = 0x8000;
static_assert(FIRST_ROW - TOP_BIT == SINGLE_CODES, "the rows right after the single bytes");
static_assert(ROWS_END - TOP_BIT == UNLISTED, "the codes past the rows at the entry of no flags");
constexpr uint32_t entry(uint16_t c) {
    const uint32_t masked = c & ~uint32_t{TOP_BIT};
    return masked < UNLISTED ? masked : UNLISTED;
}
inline uint8_t of(uint16_t c) {
    return TABLE.flags[entry(c)];
}
inline bool has(uint16_t c, uint8_t flag) {
    return (of(c) & flag) != 0;
}
} // namespace char_flags

constexpr uint16_t TAB = 0x09;
constexpr uint16_t IDEOGRAPHIC_SPACE = 0x8140;

inline bool is_double(uint16_t c) {
    return c > 0xFF;
}
// The three tests made at once, without a branch each: the reading rules
// took 1 % less CPU time.
inline bool is_blank(uint16_t c) {
    return (c == ' ') | (c == TAB) | (c == IDEOGRAPHIC_SPACE);
}
constexpr bool is_ascii_alnum(uint16_t c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
// C0 controls (the tab aside) and DEL: terminal codes, no text.
inline bool is_control(uint16_t c) {
    return (c < ' ' && c != TAB) || c == 0x7F;
}
constexpr bool is_ascii_graphic(uint16_t c) {
    return c > ' ' && c < 0x7F;
}

// What kind of word a character belongs to, for telling a fold inside a
// word from a break between phrases.
enum class WordKind { ascii_word, katakana, hiragana, kanji, other };
// Inline, where it was a call: the reading rules took 1.8 % fewer
// instructions.
inline WordKind word_kind(uint16_t c) {
    const auto in = [c](const auto& ranges) {
        for (const CodeRange& r : ranges)
            if (c >= r.first && c <= r.last) return true;
        return false;
    };
    if (is_ascii_alnum(c)) return WordKind::ascii_word;
    if (is_halfwidth_katakana(c) || in(KATAKANA_RANGES)) return WordKind::katakana;
    if (in(HIRAGANA_RANGES)) return WordKind::hiragana;
    if (in(KANJI_RANGES)) return WordKind::kanji;
    return WordKind::other;
}

// 、。」ー ゃ ) , …: kinsoku pushes them back
inline bool cannot_start_line(uint16_t c) {
    return char_flags::has(c, char_flags::NO_START);
}
// 「（ ( …: kinsoku pushes them on
inline bool cannot_end_line(uint16_t c) {
    return char_flags::has(c, char_flags::NO_END);
}
// 、。，． may hang past the width
inline bool may_hang(uint16_t c) {
    return char_flags::has(c, char_flags::HANG);
}
// These two test both parts without a branch, where the second was tested
// only for a double-byte character: the reading rules took 1 % less CPU
// time for 0.1 % more instructions.
// 、，: a clause ends, the sentence goes on
inline bool ends_clause(uint16_t c) {
    using namespace char_flags;
    return static_cast<unsigned>(is_double(c)) & ((of(c) & (HANG | SENTENCE_END)) == HANG);
}
// 、。，．: a double-byte mark a fold may prefer to break after
inline bool ends_pause(uint16_t c) {
    return static_cast<unsigned>(is_double(c)) & static_cast<unsigned>(may_hang(c));
}
// 。！？ ! ?
inline bool ends_sentence(uint16_t c) {
    return char_flags::has(c, char_flags::SENTENCE_END);
}
// narrow in some terminals: ※ ① ■ ─ α …
inline bool is_ambiguous_width(uint16_t c) {
    return char_flags::has(c, char_flags::AMBIGUOUS);
}
// ・ ※ ● ■ ◆ → ＊ - * + …
inline bool is_list_mark(uint16_t c) {
    return char_flags::has(c, char_flags::LIST_MARK);
}
// Small tests inline, where each was a call: the reading rules took 1.9 %
// fewer instructions.
inline bool is_quote_mark(uint16_t c) { // > ＞
    return c == '>' || c == 0x8184;
}
inline bool is_bar(uint16_t c) { // | ｜: a quote mark, or a table's column rule
    return c == '|' || c == 0x8162;
}
inline bool is_circled_number(uint16_t c) { // ① … ⑳
    return c >= 0x8740 && c <= 0x8753;
}
inline bool is_opening_paren(uint16_t c) { // ( （
    return c == '(' || c == 0x8169;
}
inline bool is_closing_paren(uint16_t c) { // ) ）
    return c == ')' || c == 0x816A;
}
bool is_item_number_end(uint16_t c);     // . ) ． ） 、 after an item number
inline bool is_item_number(uint16_t c) { // 0-9 ０-９
    return (c >= '0' && c <= '9') || (c >= 0x824F && c <= 0x8258);
}
inline bool is_item_letter(uint16_t c) { // A-Z a-z Ａ-Ｚ
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0x8260 && c <= 0x8279);
}
inline bool is_colon(uint16_t c) { // : ：
    return c == ':' || c == 0x8146;
}
// - = ─ ━ ＊ ～ …: what ruled lines are drawn with; a flag of the table where
// ranges were tested: the reading rules took 1 % fewer instructions.
inline bool is_rule_symbol(uint16_t c) {
    return char_flags::has(c, char_flags::RULE_SYMBOL);
}
// ( （ 「 … : opens a bracket group
inline bool opens_group(uint16_t c) {
    return char_flags::has(c, char_flags::OPENS_GROUP);
}
// The bracket that closes the group c opens, or 0 when c opens none.
uint16_t closing_bracket(uint16_t c);
bool is_closing_bracket(uint16_t c); // ) ） 」 】 …

} // namespace reading

#endif
