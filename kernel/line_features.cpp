// Line features: brackets at the ends of the body, list markers, separators
// and bracket quotes, ruled and ornamental lines. Every search starts at its
// position and runs to the end of the line, trailing blanks included.
#include "analysis.h"
#include "text.h"

#include <cstdint>

namespace {

// 1 + the byte offset of code within cls, or 0 when it is not a member. Code
// 0 finds the class's terminator.
int32_t class_position(CharClass cls, ClassBit usual, uint32_t code) {
    if (!is_member(cls, usual, code)) return 0;
    return static_cast<int32_t>(find_char(cls, code) - cls) + 1;
}

// The code of the member of to_set at the byte position (1-based) that a
// member has in the parallel from_set.
uint32_t partner_at(CharClass to_set, int32_t position) {
    return char_code(to_set + position - 1);
}

// The closing partner of an opening bracket. open_set and close_set are
// parallel: partners start at the same byte offset.
uint32_t matching_closer(uint32_t open_code, CharClass open_set, CharClass close_set) {
    int32_t position = class_position(open_set, OPEN_BRACKETS_BIT, open_code);
    return position != 0 ? partner_at(close_set, position) : 0;
}

// True when the character at p is the body's last character.
bool ends_body(const ParseResult* r, const char* body, const char* p) {
    return advance_chars(p, 1) == body + r->body_len;
}

int32_t offset_in_body(const char* body, const char* p) {
    return static_cast<int32_t>(p - body);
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

bool is_member_at(CharClass cls, ClassBit usual, const char* p) {
    return is_member(cls, usual, char_code(p));
}

// Steps 4 and on of classify_quote for a separator at or before the first
// punctuation: a quotation closes the body right after the separator.
int32_t quote_after_separator(const Unfolder* u, const ParseResult* r, const char* body,
                              const char* separator, const char* first_quote) {
    const char* quote = first_quote == nullptr || first_quote >= separator
                            ? first_quote
                            : find_any(separator, u->open_quotes);
    if (quote == nullptr) return 3;
    if (count_chars(separator, static_cast<uint32_t>(quote - separator)) > 2) return 3;
    const char* closer =
        find_char(quote, matching_closer(char_code(quote), u->open_brackets, u->close_brackets));
    return closer != nullptr && ends_body(r, body, closer) ? 4 : 3;
}

// A bracket quote before any punctuation: never closed (1), or its first
// closing partner ends the body (2).
int32_t quote_in_brackets(const Unfolder* u, const ParseResult* r, const char* body,
                          const char* quote) {
    if (quote == nullptr) return 0;
    if (r->punct_at != 0 && offset_in_body(body, quote) >= r->punct_at) return 0;
    const char* closer =
        find_char(quote, matching_closer(char_code(quote), u->open_brackets, u->close_brackets));
    if (closer == nullptr) return 1;
    return ends_body(r, body, closer) ? 2 : 0;
}

// The code of the character at p as compare_chars reads it (a lone lead
// byte reads as 0), and the bytes it takes (1 for a lone lead byte).
uint32_t compared_code(const char* p, uint32_t& size) {
    const unsigned char first = static_cast<unsigned char>(p[0]);
    size = 1;
    if (!is_lead_byte(first)) return first;
    const unsigned char second = static_cast<unsigned char>(p[1]);
    if (second == 0) return 0;
    size = 2;
    return first * 256u + second;
}

// The changes between neighbouring characters of the body.
uint32_t count_changes(const ParseResult* r, const char* body) {
    const char* end = body + r->body_len;
    uint32_t changes = 0;
    // A lead byte at the end of the line counts as one character of one
    // byte, so the walk ends with it instead of standing still.
    uint32_t size = 0;
    uint32_t code = compared_code(body, size);
    for (const char* next = body + size; next < end; next += size) {
        const uint32_t next_code = compared_code(next, size);
        if (next_code != code) ++changes;
        code = next_code;
    }
    return changes;
}

} // namespace

void analyze_brackets(ParseResult* r, const char* body, CharClass open_set, CharClass close_set) {
    uint32_t first = char_code(r->first_char);
    uint32_t last = char_code(r->last_char);
    r->open_bracket_pos = class_position(open_set, OPEN_BRACKETS_BIT, first);
    r->close_bracket_pos = class_position(close_set, CLOSE_BRACKETS_BIT, last);
    r->first_close_at = 0;
    r->last_open_at = 0;
    r->enclosed = 0;

    if (r->open_bracket_pos != 0 && r->open_bracket_pos == r->close_bracket_pos) {
        analyze_pair(r, body, first, last);
        return;
    }
    if (r->open_bracket_pos != 0) {
        const char* closer = find_char(body, partner_at(close_set, r->open_bracket_pos));
        if (closer != nullptr) r->first_close_at = offset_in_body(body, closer);
    }
    if (r->close_bracket_pos != 0) {
        const char* opener = find_char(body, partner_at(open_set, r->close_bracket_pos));
        if (opener != nullptr) r->last_open_at = offset_in_body(body, opener);
    }
}

void classify_marker(const Unfolder* u, ParseResult* r, const char* body) {
    uint32_t before = 0;
    if (r->punct_at > 0) {
        // Counting stops after three characters: only up to two matter.
        const uint32_t three = char_bytes(body, 3);
        const uint32_t counted = static_cast<uint32_t>(r->punct_at);
        before = count_chars(body, counted < three ? counted : three);
    }
    classify_marker(u, r, body, before);
}

void classify_marker(const Unfolder* u, ParseResult* r, const char* body, uint32_t before) {
    r->marker_class = 0;
    if (is_member(u->symbol_marks, SYMBOL_MARKS_BIT, char_code(r->first_char))) {
        r->marker_class = 1;
        return;
    }
    if (r->punct_at <= 0 || before > 2) return;
    const char* punct = body + r->punct_at;
    if (skip_any(body, u->digits) == punct) {
        // One or two digits and punctuation: a number when a digit (or the
        // line end, code 0) follows, a numbered item otherwise.
        r->marker_class = is_member_at(u->digits, DIGITS_BIT, advance_chars(punct, 1)) ? 3 : 2;
        return;
    }
    if (before == 1 && is_member_at(u->label_terminators, LABEL_TERMINATORS_BIT, punct))
        r->marker_class = 3;
}

void classify_quote(const Unfolder* u, ParseResult* r, const char* body) {
    classify_quote(u, r, body,
                   QuoteMarks{find_any(body, u->separators), find_any(body, u->open_quotes)});
}

void classify_quote(const Unfolder* u, ParseResult* r, const char* body, const QuoteMarks& marks) {
    const char* separator = marks.separator;
    r->separator_at = separator != nullptr ? offset_in_body(body, separator) : -1;
    r->separator_pos = separator != nullptr
                           ? class_position(u->separators, SEPARATORS_BIT, char_code(separator))
                           : 0;

    r->quote_class = 0;
    if (r->open_bracket_pos != 0) return;
    if (separator != nullptr && r->punct_at >= r->separator_at) {
        r->quote_class = quote_after_separator(u, r, body, separator, marks.quote);
    } else {
        r->quote_class = quote_in_brackets(u, r, body, marks.quote);
    }
}

void detect_ornament(const Unfolder* u, ParseResult* r, const char* body) {
    detect_ornament(u, r, body, count_changes(r, body));
}

void detect_ornament(const Unfolder* u, ParseResult* r, const char* body, uint32_t body_changes) {
    r->ornamental = 0;
    if ((r->body_chars > 3 && r->marker_class == 1) || r->open_bracket_pos != 0) {
        if (compare_text(r->first_char, r->last_char) == 0) {
            r->ornamental = 1;
        } else if (is_member(u->symbol_marks, SYMBOL_MARKS_BIT, char_code(r->last_char)) &&
                   is_member_at(u->symbol_marks, SYMBOL_MARKS_BIT, advance_chars(body, 1))) {
            r->ornamental = 1;
        }
    }
    if (repeats_itself(r->body_chars, body_changes)) r->ornamental = 1;
}
