// The searches of the line features (line_features.h) for the lines that
// need them. Every search starts at its position and runs to the end of the
// line, trailing blanks included.
#include "line_features.h"

#include <cstdint>
#include <cstring>

namespace {

// 1 + the byte offset of code within the class string, or 0 when it is not
// a member. Code 0 finds the class's terminator.
int32_t class_position(CharClass string, ClassBit cls, uint32_t code) {
    if (!in_class(cls, code)) return 0;
    return static_cast<int32_t>(find_char(string, code) - string) + 1;
}

// The code of the member of to_set at the byte position (1-based) that a
// member has in the parallel from_set.
uint32_t partner_at(CharClass to_set, int32_t position) {
    return char_code(to_set + position - 1);
}

// The closing partner of an opening bracket. The two bracket classes are
// parallel: partners start at the same byte offset.
uint32_t matching_closer(uint32_t open_code) {
    const int32_t position = class_position(DEFAULT_OPEN_BRACKETS, OPEN_BRACKETS_BIT, open_code);
    return position != 0 ? partner_at(DEFAULT_CLOSE_BRACKETS, position) : 0;
}

// True when the character at p is the body's last character.
bool ends_body(const ParseResult* r, const char* body, const char* p) {
    return advance_chars(p, 1) == body + r->body_len;
}

int32_t offset_in_body(const char* body, const char* p) {
    return static_cast<int32_t>(p - body);
}

bool in_class_at(ClassBit cls, const char* p) {
    return in_class(cls, char_code(p));
}

// The body starts with an opening bracket and ends with its partner: decide
// whether it is one group or where its first group closes.
void analyze_pair(ParseResult* r, const char* body, uint32_t open_code, uint32_t close_code) {
    const char* first_close = find_char(body, close_code);
    if (ends_body(r, body, first_close)) {
        r->enclosed = 1;
        return;
    }
    r->first_close_at = offset_in_body(body, first_close);
    if (find_char(first_close, open_code) != nullptr) {
        r->last_open_at = r->first_close_at;
        return;
    }
    // Another opening of the same kind before the first close: nested.
    if (find_char(advance_chars(body, 1), open_code) != nullptr) r->enclosed = 1;
}

// The quote class of a separator at or before the first punctuation: a
// quotation may close the body right after it.
int32_t quote_after_separator(const ParseResult* r, const char* body, const char* separator,
                              const char* first_quote) {
    const char* quote = first_quote == nullptr || first_quote >= separator
                            ? first_quote
                            : find_any(separator, OPEN_QUOTES_BIT);
    if (quote == nullptr) return QUOTE_SEPARATOR;
    const uint32_t before_quote = count_chars(separator, static_cast<uint32_t>(quote - separator));
    if (before_quote > QUOTE_MAX_AFTER_SEPARATOR) return QUOTE_SEPARATOR;
    const char* closer = find_char(quote, matching_closer(char_code(quote)));
    return closer != nullptr && ends_body(r, body, closer) ? QUOTE_SEPARATOR_CLOSED
                                                           : QUOTE_SEPARATOR;
}

// The quote class of a bracket quote before any punctuation: never closed,
// or closed by a partner that ends the body.
int32_t quote_in_brackets(const ParseResult* r, const char* body, const char* quote) {
    if (quote == nullptr) return QUOTE_NONE;
    if (r->punct_at != 0 && offset_in_body(body, quote) >= r->punct_at) return QUOTE_NONE;
    const char* closer = find_char(quote, matching_closer(char_code(quote)));
    if (closer == nullptr) return QUOTE_OPEN;
    return ends_body(r, body, closer) ? QUOTE_CLOSED : QUOTE_NONE;
}

// A character of text padded like the scratch copy, as a key that equals
// another character's key when their bytes are equal: a single byte as it
// is, a double-byte character as its two bytes in one load (a lead byte is
// never a single byte's key). Speed: 7 fewer instructions per line than
// comparing codes (1410 to 1403; callgrind, zemrak-unfold on the corpus).
struct PaddedKey {
    uint32_t key;
    uint32_t size;
};
PaddedKey read_padded_key(const char* p) {
    const auto first = static_cast<unsigned char>(p[0]);
    if (!is_lead_byte(first)) return PaddedKey{first, 1};
    uint16_t pair;
    std::memcpy(&pair, p, sizeof pair);
    return PaddedKey{pair, 2};
}

} // namespace

void find_bracket_groups(ParseResult* r, const char* body) {
    const uint32_t first = char_code(r->first_char);
    const uint32_t last = char_code(r->last_char);
    r->open_bracket_pos = class_position(DEFAULT_OPEN_BRACKETS, OPEN_BRACKETS_BIT, first);
    r->close_bracket_pos = class_position(DEFAULT_CLOSE_BRACKETS, CLOSE_BRACKETS_BIT, last);
    if (r->open_bracket_pos != 0 && r->open_bracket_pos == r->close_bracket_pos) {
        analyze_pair(r, body, first, last);
        return;
    }
    if (r->open_bracket_pos != 0) {
        const char* closer =
            find_char(body, partner_at(DEFAULT_CLOSE_BRACKETS, r->open_bracket_pos));
        if (closer != nullptr) r->first_close_at = offset_in_body(body, closer);
    }
    if (r->close_bracket_pos != 0) {
        const char* opener =
            find_char(body, partner_at(DEFAULT_OPEN_BRACKETS, r->close_bracket_pos));
        if (opener != nullptr) r->last_open_at = offset_in_body(body, opener);
    }
}

int32_t classify_numbered(const char* body, const char* punct, uint32_t before_punct) {
    if (skip_any(body, DIGITS_BIT) == punct) {
        // Digits and punctuation: a number when a digit (or the line end,
        // code 0) follows, a numbered item otherwise.
        const bool number = in_class_at(DIGITS_BIT, advance_chars(punct, 1));
        return number ? MARKER_LABEL : MARKER_NUMBERED;
    }
    if (before_punct == LABEL_PREFIX && in_class_at(LABEL_TERMINATORS_BIT, punct))
        return MARKER_LABEL;
    return MARKER_NONE;
}

void find_separator_and_quote(ParseResult* r, const char* body, const LineMarks& marks) {
    const char* separator = marks.separator;
    r->separator_at = separator != nullptr ? offset_in_body(body, separator) : -1;
    r->separator_pos = separator != nullptr ? class_position(DEFAULT_SEPARATORS, SEPARATORS_BIT,
                                                             char_code(separator))
                                            : 0;
    r->quote_class = QUOTE_NONE;
    if (r->open_bracket_pos != 0) return;
    if (separator != nullptr && r->punct_at >= r->separator_at) {
        r->quote_class = quote_after_separator(r, body, separator, marks.open_quote);
    } else {
        r->quote_class = quote_in_brackets(r, body, marks.open_quote);
    }
}

bool ends_alike(const ParseResult* r, const char* body) {
    if (compare_text(r->first_char, r->last_char) == 0) return true;
    return in_class(SYMBOL_MARKS_BIT, char_code(r->last_char)) &&
           in_class_at(SYMBOL_MARKS_BIT, advance_chars(body, 1));
}

// Counted here, and only until the count reaches limit (at least 1), rather
// than in the analysis's walk over every character. Speed: with the walk
// that keeps no codes, 57 fewer instructions per line; testing the count
// only at a change, 16 more (1505 to 1489; callgrind, zemrak-unfold on the
// corpus).
bool has_fewer_changes(const char* from, const char* to, uint32_t limit) {
    uint32_t changes = 0;
    PaddedKey c = read_padded_key(from);
    for (const char* p = from + c.size; p < to; p += c.size) {
        const uint32_t previous = c.key;
        c = read_padded_key(p);
        if (c.key != previous && ++changes == limit) return false;
    }
    return true;
}
