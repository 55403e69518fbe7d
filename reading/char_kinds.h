// Characters of CP932 text as the reading rules see them: one code per
// character (the byte itself, or lead byte * 256 + trail byte) and the
// classes the rules ask about.
#ifndef ZEMRAK_READING_CHAR_KINDS_H
#define ZEMRAK_READING_CHAR_KINDS_H

#include <cstddef>
#include <cstdint>

namespace reading {

// Reads the character at p, n > 0 bytes left. Returns its length in bytes
// (1 or 2), or 0 when the bytes are no character: a NUL, a lone or cut lead
// byte, a stray byte.
int read_char(const unsigned char* p, size_t n, uint16_t& code);

constexpr uint16_t tab = 0x09;
constexpr uint16_t ideographic_space = 0x8140;

inline bool is_double(uint16_t c) {
    return c > 0xFF;
}
inline bool is_blank(uint16_t c) {
    return c == ' ' || c == tab || c == ideographic_space;
}
inline bool is_ascii_alnum(uint16_t c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
inline bool is_ascii_graphic(uint16_t c) {
    return c > ' ' && c < 0x7F;
}

// What kind of word a character belongs to, for telling a fold inside a
// word from a break between phrases.
enum class WordKind { ascii_word, katakana, hiragana, kanji, other };
WordKind word_kind(uint16_t c);

bool cannot_start_line(uint16_t c);  // 、。」ー ゃ ) , …: kinsoku pushes them back
bool cannot_end_line(uint16_t c);    // 「（ ( …: kinsoku pushes them on
bool may_hang(uint16_t c);           // 、。，． may hang past the width
bool ends_sentence(uint16_t c);      // 。！？ ! ?
bool is_ambiguous_width(uint16_t c); // narrow in some terminals: ※ ① ■ ─ α …
bool is_quote_mark(uint16_t c);      // > ＞
bool is_bar(uint16_t c);             // | ｜: a quote mark, or a table's column rule
bool is_list_mark(uint16_t c);       // ・ ※ ● ■ ◆ → ＊ - * + …
bool is_circled_number(uint16_t c);  // ① … ⑳
bool is_opening_paren(uint16_t c);   // ( （
bool is_closing_paren(uint16_t c);   // ) ）
bool is_item_number_end(uint16_t c); // . ) ． ） 、 after an item number
bool is_item_number(uint16_t c);     // 0-9 ０-９
bool is_item_letter(uint16_t c);     // A-Z a-z Ａ-Ｚ
bool is_colon(uint16_t c);           // : ：
bool is_rule_symbol(uint16_t c);     // - = ─ ━ ＊ ～ …: what ruled lines are drawn with

} // namespace reading

#endif
