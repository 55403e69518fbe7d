#include "layout_marks.h"

#include "char_kinds.h"

#include <algorithm>

namespace reading {

namespace {

// ０, the first of the wide digits.
constexpr uint16_t FULLWIDTH_ZERO = 0x824F;
// A key longer than this is text, not a label.
constexpr uint32_t LONGEST_LABEL_KEY = 12;
// 注: a note ("注）", "注:") starts as a list item does.
constexpr uint16_t NOTE_MARK = 0x928D;
// The runs of rule symbols around a message's title.
constexpr uint32_t SHORTEST_TITLE_RULE = 3;

// A letter counts only as the first character and outside parentheses: "a." and "(1)" can open an
// item, "ab." and "(a)" cannot.
bool item_number_char(uint16_t c, bool first_of_item, bool in_parens) {
    return is_item_number(c) || (!in_parens && first_of_item && is_item_letter(c));
}

// "No.1 ...", "No.12 ...": an item number after "No." and a blank after it.
bool numbered_item(const uint16_t* codes, uint32_t n) {
    constexpr uint32_t MARK = 3; // "No."
    if (n <= MARK + 1 || codes[1] != 'o' || codes[2] != '.') return false;
    uint32_t k = MARK;
    while (k < n && static_cast<uint16_t>(codes[k] - '0') < 10)
        ++k;
    return k > MARK && k < n && is_blank(codes[k]);
}

} // namespace

bool starts_list_item(const uint16_t* codes, uint32_t n) {
    uint32_t i = 0;
    while (i < n && is_blank(codes[i]))
        ++i;
    if (i >= n) return false;
    uint16_t c = codes[i];
    if (is_circled_number(c)) return true;
    if (c == 'N' && numbered_item(codes + i, n - i)) return true;
    if (is_list_mark(c)) return is_double(c) || (i + 1 < n && codes[i + 1] == ' ');
    if (c == NOTE_MARK)
        return i + 1 < n && (is_closing_paren(codes[i + 1]) || is_colon(codes[i + 1]));
    // 1. 1) (1) （１） １． Ａ．
    bool in_parens = is_opening_paren(c);
    uint32_t j = in_parens ? i + 1 : i;
    uint32_t k = j;
    constexpr uint32_t LONGEST_ITEM_NUMBER = 3;
    while (k < n && k - j < LONGEST_ITEM_NUMBER && item_number_char(codes[k], k == j, in_parens))
        ++k;
    if (k == j || k >= n) return false;
    if (in_parens) return is_closing_paren(codes[k]);
    if (!is_item_number_end(codes[k])) return false;
    // "1.5", "2)x": an ASCII end before more ASCII is no item's; "1.自動" is.
    bool ascii_end = codes[k] == '.' || codes[k] == ')';
    return !(ascii_end && k + 1 < n && !is_blank(codes[k + 1]) && codes[k + 1] < 0x80);
}

bool opens_message_part(const uint16_t* codes, uint32_t n) {
    const uint16_t rule = codes[0];
    if (n < 2 * SHORTEST_TITLE_RULE + 1 || !is_rule_symbol(rule) || codes[n - 1] != rule)
        return false;
    uint32_t from = 0, to = n;
    while (from < n && codes[from] == rule)
        ++from;
    while (to > from && codes[to - 1] == rule)
        --to;
    if (from < SHORTEST_TITLE_RULE || n - to < SHORTEST_TITLE_RULE) return false;
    for (uint32_t k = from; k < to; ++k)
        if (!is_blank(codes[k]) && !is_rule_symbol(codes[k])) return true;
    return false;
}

// Whether SHORTEST_TITLE_RULE copies of one rule symbol start at codes[from].
bool rule_run_at(const uint16_t* codes, uint32_t n, uint32_t from) {
    if (from + SHORTEST_TITLE_RULE > n || !is_rule_symbol(codes[from])) return false;
    for (uint32_t k = 1; k < SHORTEST_TITLE_RULE; ++k)
        if (codes[from + k] != codes[from]) return false;
    return true;
}

bool opens_cut_title(const uint16_t* codes, uint32_t n) {
    return rule_run_at(codes, n, 0) && codes[n - 1] != codes[0];
}

bool closes_cut_title(const uint16_t* codes, uint32_t n) {
    return n > SHORTEST_TITLE_RULE && rule_run_at(codes, n, n - SHORTEST_TITLE_RULE) &&
           codes[0] != codes[n - 1];
}

bool ends_attribution(const uint16_t* codes, uint32_t n) {
    static constexpr uint16_t WROTE[] = {'w', 'r', 'o', 't', 'e'};
    static constexpr uint16_t WRITES[] = {'w', 'r', 'i', 't', 'e', 's'};
    static constexpr uint16_t KAKIMASHITA[] = {0x8F91, 0x82AB, 0x82DC, 0x82B5,
                                               0x82BD}; // 書きました
    if (n < 2 || !is_colon(codes[n - 1])) return false;
    const auto ends_with = [&](const uint16_t* word, uint32_t length) {
        return n - 1 >= length && std::equal(word, word + length, codes + n - 1 - length);
    };
    return ends_with(WROTE, 5) || ends_with(WRITES, 6) || ends_with(KAKIMASHITA, 5);
}

uint16_t attribution_rest_after(const uint16_t* codes, uint32_t n) {
    // Each form ends in a colon: told first, as most lines with a colon end
    // otherwise.
    if (codes[n - 1] != ':' || !std::all_of(codes, codes + n, [](uint16_t c) { return c < 0x80; }))
        return 0;
    // The end of "wrote:" a fold cut off the word: "e:" after "...wrot".
    static constexpr char WROTE[] = "wrote:";
    constexpr uint32_t WROTE_LENGTH = sizeof WROTE - 1;
    if (n < WROTE_LENGTH && std::equal(codes, codes + n, WROTE + WROTE_LENGTH - n))
        return static_cast<uint16_t>(WROTE[WROTE_LENGTH - n - 1]);
    const auto starts_with = [&](const char* word) {
        for (uint32_t k = 0; word[k]; ++k)
            if (k >= n || codes[k] != static_cast<uint16_t>(word[k])) return false;
        return true;
    };
    if (starts_with("On ") || starts_with("At ") || starts_with("In ")) return 0;
    // "<taro@example.jp>:", the address that ends "2019年2月9日(土) 18:35 山田 太郎
    // <taro@example.jp>:", or its end a fold cut from it ("ample.jp>:").
    const bool address = n > 2 && codes[n - 2] == '>' &&
                         (codes[0] == '<' || std::find(codes, codes + n, ' ') == codes + n);
    return address || ends_attribution(codes, n) ? AFTER_ANY_LINE : 0;
}

// Keys padded so that the colons of several labels line up ("日時　　：",
// "Date   :"): blanks from k on, then a colon.
bool padded_key(const uint16_t* codes, uint32_t n, uint32_t k) {
    while (k < n && is_blank(codes[k]))
        ++k;
    return k < n && is_colon(codes[k]);
}

// Whether the line opens a parenthesis that codes[0, k) leaves open: an
// aside ("(例: udev を使用) と…"), whose colon ends no key. Parentheses
// only, told here, and a plain loop: std::find and closing_bracket made the
// WebAssembly module 300 and 100 bytes larger.
bool inside_opened_paren(const uint16_t* codes, uint32_t k) {
    const uint16_t close = codes[0] == '(' ? ')' : codes[0] == 0x8169 ? 0x816A : 0; // （）
    if (close == 0) return false;
    for (uint32_t j = 1; j < k; ++j)
        if (codes[j] == close) return false;
    return true;
}

bool starts_phone_field(const uint16_t* codes, uint32_t n) {
    constexpr uint32_t KEY = PHONE_KEY_LETTERS;
    if (n <= KEY + 1) return false;
    const auto upper = [codes](uint32_t k) { return static_cast<uint16_t>(codes[k] & ~0x20u); };
    const bool key = (upper(0) == 'T' && upper(1) == 'E' && upper(2) == 'L') ||
                     (upper(0) == 'F' && upper(1) == 'A' && upper(2) == 'X');
    if (!key || !is_blank(codes[KEY])) return false;
    uint32_t k = KEY;
    while (k < n && is_blank(codes[k]))
        ++k;
    return k < n && (static_cast<uint16_t>(codes[k] - '0') < 10 ||
                     static_cast<uint16_t>(codes[k] - FULLWIDTH_ZERO) < 10);
}

bool starts_label(const uint16_t* codes, uint32_t n) {
    for (uint32_t k = 0; k < n && k < LONGEST_LABEL_KEY; ++k) {
        uint16_t c = codes[k];
        // Most characters are none of those below: passing them at once took
        // the reading rules 1.3 % fewer instructions.
        if (c > ':' && (c < IDEOGRAPHIC_SPACE || c > 0x8146)) continue;
        if (is_blank(c)) return k > 0 && padded_key(codes, n, k);
        if (c == 0x8141 || c == 0x8142) return false; // 、。
        if (is_colon(c)) {
            if (k == 0 || inside_opened_paren(codes, k)) return false;
            if (c == 0x8146) return true;
        }
        if (c != ':') continue;
        uint16_t next = k + 1 < n ? codes[k + 1] : ' ';
        if (k > 0 && is_blank(next)) return true;
        if (k == 0 || next == '/' || !is_ascii_alnum(next)) return false;
        for (uint32_t j = 0; j < k; ++j) // mailto:name@example.jp, but not http://
            if (!is_ascii_alnum(codes[j]) && codes[j] != '-') return false;
        return true;
    }
    return false;
}

bool closes_group_at_end(const uint16_t* codes, uint32_t n) {
    const uint16_t open = codes[0], close = closing_bracket(open);
    if (close == 0 || codes[n - 1] != close) return false;
    uint32_t depth = 0;
    for (uint32_t k = 0; k < n; ++k) {
        if (codes[k] == open) ++depth;
        if (codes[k] == close && --depth == 0) return k + 1 == n;
    }
    return false;
}

} // namespace reading
