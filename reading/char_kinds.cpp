#include "char_kinds.h"

#include "char_tables.h"

#include <algorithm>

namespace reading {

namespace {

bool is_lead(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
bool is_trail(unsigned char b) {
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}
bool is_halfwidth_katakana(uint16_t c) {
    return c >= 0xA1 && c <= 0xDF;
}

bool in_ranges(const CodeRange* ranges, size_t count, uint16_t c) {
    return std::any_of(ranges, ranges + count,
                       [c](const CodeRange& r) { return c >= r.first && c <= r.last; });
}

template <size_t N> bool in_ranges(const CodeRange (&ranges)[N], uint16_t c) {
    return in_ranges(ranges, N, c);
}

bool in_list(const uint16_t* codes, size_t count, uint16_t c) {
    return std::find(codes, codes + count, c) != codes + count;
}

template <size_t N> bool in_list(const uint16_t (&codes)[N], uint16_t c) {
    return in_list(codes, N, c);
}

} // namespace

int read_char(const unsigned char* p, size_t n, uint16_t& code) {
    unsigned char b = p[0];
    if (is_lead(b)) {
        if (n < 2 || !is_trail(p[1])) return 0;
        code = static_cast<uint16_t>(b << 8 | p[1]);
        return 2;
    }
    if (b == 0 || (b >= 0x80 && !is_halfwidth_katakana(b))) return 0;
    code = b;
    return 1;
}

WordKind word_kind(uint16_t c) {
    if (is_ascii_alnum(c)) return WordKind::ascii_word;
    if (is_halfwidth_katakana(c) || in_ranges(katakana_ranges, c)) return WordKind::katakana;
    if (in_ranges(hiragana_ranges, c)) return WordKind::hiragana;
    if (in_ranges(kanji_ranges, c)) return WordKind::kanji;
    return WordKind::other;
}

bool cannot_start_line(uint16_t c) {
    return in_list(no_line_start, c);
}
bool cannot_end_line(uint16_t c) {
    return in_list(no_line_end, c);
}
bool may_hang(uint16_t c) {
    return in_list(hanging_punctuation, c);
}
bool ends_sentence(uint16_t c) {
    return in_list(sentence_ends, c);
}
bool is_ambiguous_width(uint16_t c) {
    return in_list(ambiguous_symbols, c) || in_ranges(ambiguous_ranges, c);
}
bool is_quote_mark(uint16_t c) {
    return c == '>' || c == 0x8184;
}
bool is_bar(uint16_t c) {
    return c == '|' || c == 0x8162;
}
bool is_list_mark(uint16_t c) {
    return in_list(list_marks, c);
}
bool is_circled_number(uint16_t c) {
    return c >= 0x8740 && c <= 0x8753;
}
bool is_opening_paren(uint16_t c) {
    return c == '(' || c == 0x8169;
}
bool is_closing_paren(uint16_t c) {
    return c == ')' || c == 0x816A;
}
bool is_item_number_end(uint16_t c) {
    return in_list(item_number_ends, c);
}
bool is_item_number(uint16_t c) {
    return (c >= '0' && c <= '9') || (c >= 0x824F && c <= 0x8258);
}
bool is_item_letter(uint16_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0x8260 && c <= 0x8279);
}
bool is_colon(uint16_t c) {
    return c == ':' || c == 0x8146;
}
bool is_rule_symbol(uint16_t c) {
    if (c < 0x80) return is_ascii_graphic(c) && !is_ascii_alnum(c);
    return (c > 0x8140 && c <= 0x81FC) || in_ranges(box_drawing_ranges, c);
}

} // namespace reading
