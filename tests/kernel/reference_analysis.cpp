/*
 * Works out the ParseResult of one line with plain repeated searches on a NUL-terminated scratch
 * copy. analyze trims the blanks, measures lead, body and trail, then hands the body to brackets,
 * marker, quote and ornament. That order matters, because later steps read fields that earlier
 * ones stored: marker and quote need punct_at, quote and ornament need open_bracket_pos, and
 * ornament needs marker_class. The text helpers treat a lead byte without a second byte as the end
 * of the readable characters.
 */
#include "reference_analysis.h"

#include "analysis.h"
#include "text.h"

#include <cstring>
#include <string>

namespace reference {

namespace {

using Bytes = const unsigned char*;

Bytes bytes(const char* s) {
    return reinterpret_cast<Bytes>(s);
}

bool is_lone_lead(Bytes p) {
    return is_lead_byte(p[0]) && p[1] == 0;
}

// The code of the character at *p, a lone lead byte reading as 0; advances *p
// past what it read.
uint32_t read_code(Bytes* p) {
    Bytes q = *p;
    if (is_lead_byte(q[0])) {
        if (q[1] == 0) {
            *p = q + 1;
            return 0;
        }
        *p = q + 2;
        // Lead byte high, second byte low: 0x82 0xA0 gives 130 * 256 + 160 = 33440.
        return q[0] * 256u + q[1];
    }
    *p = q + 1;
    return q[0];
}

// One plus the byte offset of the member in the class string, so a double-byte member takes up two
// positions; 0 means no member.
int32_t class_position(CharClass cls, uint32_t code) {
    const char* found = find_char(cls, code);
    return found != nullptr ? static_cast<int32_t>(found - cls) + 1 : 0;
}

// Works because the opening and closing class strings are parallel byte for byte. position must
// not be 0, which would point before the string.
uint32_t partner_at(CharClass to_set, int32_t position) {
    return char_code(to_set + position - 1);
}

uint32_t matching_closer(uint32_t open_code) {
    const int32_t position = class_position(DEFAULT_OPEN_BRACKETS, open_code);
    return position != 0 ? partner_at(DEFAULT_CLOSE_BRACKETS, position) : 0;
}

// The end is taken from body_len and not from the NUL, since trailing blanks still follow the body
// in the scratch text. p must not be null.
bool ends_body(const ParseResult& r, const char* body, const char* p) {
    return advance_chars(p, 1) == body + r.body_len;
}

int32_t offset(const char* body, const char* p) {
    return static_cast<int32_t>(p - body);
}

void brackets(ParseResult& r, const char* body) {
    const uint32_t first = char_code(r.first_char);
    const uint32_t last = char_code(r.last_char);
    r.open_bracket_pos = class_position(DEFAULT_OPEN_BRACKETS, first);
    r.close_bracket_pos = class_position(DEFAULT_CLOSE_BRACKETS, last);
    r.first_close_at = 0;
    r.last_open_at = 0;
    r.enclosed = 0;
    if (r.open_bracket_pos != 0 && r.open_bracket_pos == r.close_bracket_pos) {
        const char* first_close = find_char(body, last);
        if (ends_body(r, body, first_close)) {
            r.enclosed = 1;
            return;
        }
        r.first_close_at = offset(body, first_close);
        // An opening after the first closer means separate groups: in "(a)b(c)" the closer is at 2
        // and both offsets become 2, with enclosed left 0.
        if (find_char(first_close, first) != nullptr) {
            r.last_open_at = r.first_close_at;
            return;
        }
        // No opening follows the first closer, so one after the first character is nested before
        // it: "(a(b)c)" is enclosed with first_close_at 4, while "(a)b)" is not enclosed.
        if (find_char(advance_chars(body, 1), first) != nullptr) r.enclosed = 1;
        return;
    }
    if (r.open_bracket_pos != 0) {
        const char* closer =
            find_char(body, partner_at(DEFAULT_CLOSE_BRACKETS, r.open_bracket_pos));
        if (closer != nullptr) r.first_close_at = offset(body, closer);
    }
    // An opener found here cannot be at offset 0, as the branch above would have taken that line,
    // so 0 stays free to mean none.
    if (r.close_bracket_pos != 0) {
        const char* opener =
            find_char(body, partner_at(DEFAULT_OPEN_BRACKETS, r.close_bracket_pos));
        if (opener != nullptr) r.last_open_at = offset(body, opener);
    }
}

void marker(ParseResult& r, const char* body) {
    r.marker_class = 0;
    if (is_member(DEFAULT_SYMBOL_MARKS, char_code(r.first_char))) {
        r.marker_class = 1;
        return;
    }
    if (r.punct_at <= 0) return;
    // Counted in characters, so two full-width digits, four bytes long, still pass the limit of 2.
    const uint32_t before = count_chars(body, static_cast<uint32_t>(r.punct_at));
    if (before > 2) return;
    const char* punct = body + r.punct_at;
    if (skip_any(body, DEFAULT_DIGITS) == punct) {
        // The next character may lie past the body: "1. " sees the blank and gives 2, while "1."
        // sees code 0, which counts as a member of every class, and gives 3.
        r.marker_class = is_member(DEFAULT_DIGITS, char_code(advance_chars(punct, 1))) ? 3 : 2;
        return;
    }
    if (before == 1 && is_member(DEFAULT_LABEL_TERMINATORS, char_code(punct))) r.marker_class = 3;
}

void quote(ParseResult& r, const char* body) {
    const char* separator = find_any(body, DEFAULT_SEPARATORS);
    r.separator_at = separator != nullptr ? offset(body, separator) : -1;
    r.separator_pos =
        separator != nullptr ? class_position(DEFAULT_SEPARATORS, char_code(separator)) : 0;
    r.quote_class = 0;
    if (r.open_bracket_pos != 0) return;
    if (separator != nullptr && r.punct_at >= r.separator_at) {
        r.quote_class = 3;
        const char* open = find_any(separator, DEFAULT_OPEN_QUOTES);
        if (open == nullptr) return;
        // The count includes the separator, so at most one character may stand between it and the
        // quote.
        if (count_chars(separator, static_cast<uint32_t>(open - separator)) > 2) return;
        const char* closer = find_char(open, matching_closer(char_code(open)));
        if (closer != nullptr && ends_body(r, body, closer)) r.quote_class = 4;
        return;
    }
    const char* open = find_any(body, DEFAULT_OPEN_QUOTES);
    if (open == nullptr) return;
    if (r.punct_at != 0 && offset(body, open) >= r.punct_at) return;
    const char* closer = find_char(open, matching_closer(char_code(open)));
    if (closer == nullptr) {
        r.quote_class = 1;
        return;
    }
    if (ends_body(r, body, closer)) r.quote_class = 2;
}

// The budget walk over neighbouring characters, one compare_chars per pair.
bool repeats_itself(const ParseResult& r, const char* body) {
    if (r.body_chars <= 3) return false;
    // One change of character is allowed for each full four characters, less one: 4 to 7 allow 0,
    // 8 to 11 allow 1, and 12 allow 2.
    int32_t budget = r.body_chars / 4 - 1;
    const char* end = body + r.body_len;
    for (const char* current = body;;) {
        const uint32_t size = char_bytes(current, 1);
        // A size of 0 would keep the walk on the same byte for good.
        const char* next = current + (size != 0 ? size : 1);
        if (next >= end) break;
        if (compare_chars(current, next, 1) != 0) --budget;
        if (budget < 0) break;
        current = next;
    }
    return budget >= 0;
}

void ornament(ParseResult& r, const char* body) {
    r.ornamental = 0;
    // The length limit applies to symbol marks only; a lone opening bracket equals itself at both
    // ends and is ornamental.
    if ((r.body_chars > 3 && r.marker_class == 1) || r.open_bracket_pos != 0) {
        if (compare_text(r.first_char, r.last_char) == 0) {
            r.ornamental = 1;
        } else if (is_member(DEFAULT_SYMBOL_MARKS, char_code(r.last_char)) &&
                   is_member(DEFAULT_SYMBOL_MARKS, char_code(advance_chars(body, 1)))) {
            r.ornamental = 1;
        }
    }
    if (repeats_itself(r, body)) r.ornamental = 1;
}

void set_char(char (&buffer)[8], const char* source) {
    // append_chars looks for the NUL in the buffer, so the buffer must be cleared first.
    std::memset(buffer, 0, sizeof buffer);
    append_chars(buffer, source, 1);
}

} // namespace

int32_t copy_line(char* dest, const char* line, uint32_t length) {
    int32_t state = 0;
    int32_t invalid = 0;
    for (uint32_t i = 0; i < length; ++i) {
        // Replaced before byte_type sees it, so a NUL after a lead byte is judged as the second
        // byte 0x01.
        char byte = line[i] == '\0' ? '\x01' : line[i];
        state = byte_type(static_cast<unsigned char>(byte), state);
        if (state == -1) invalid = 1;
        dest[i] = byte;
    }
    if (state == 1) invalid = 1;
    dest[length] = '\0';
    return invalid;
}

char* append_chars(char* dest, const char* src, uint32_t n) {
    if (n == 0) return dest;
    unsigned char* end = reinterpret_cast<unsigned char*>(dest);
    int32_t type = -1;
    for (; *end != 0; ++end)
        type = byte_type(*end, type);
    if (type == 1) --end; // a lead byte without its second byte: overwrite it
    Bytes from = bytes(src);
    while (n != 0 && from[0] != 0 && !is_lone_lead(from)) {
        unsigned length = is_lead_byte(from[0]) ? 2 : 1;
        for (unsigned i = 0; i < length; ++i)
            *end++ = *from++;
        --n;
    }
    *end = 0;
    return dest;
}
int32_t compare_chars(const char* a, const char* b, uint32_t n) {
    if (n == 0) return 0;
    Bytes pa = bytes(a);
    Bytes pb = bytes(b);
    for (;;) {
        uint32_t code_a = read_code(&pa);
        uint32_t code_b = read_code(&pb);
        if (code_a != code_b) return code_a < code_b ? -1 : 1;
        if (code_a == 0) return 0;
        if (--n == 0) return 0;
    }
}

uint32_t byte_length(const char* s) {
    return static_cast<uint32_t>(std::strlen(s));
}

bool is_member(CharClass cls, uint32_t code) {
    return find_char(cls, code) != nullptr;
}

const char* find_any(const char* s, CharClass cls) {
    for (const char* p = s; *p != 0 && !is_lone_lead(bytes(p)); p += char_bytes(p, 1)) {
        if (is_member(cls, char_code(p))) return p;
    }
    return nullptr;
}

const char* skip_any(const char* s, CharClass cls) {
    for (const char* p = s; *p != 0; p += char_bytes(p, 1)) {
        if (is_lone_lead(bytes(p)) || !is_member(cls, char_code(p))) return p;
    }
    return nullptr;
}

ParseResult analyze(std::string_view line, int32_t tab_width) {
    ParseResult r{};
    r.body_len = -1;
    const uint32_t length = static_cast<uint32_t>(line.size());
    std::string scratch(length + 2, '\0');
    char* text = scratch.data();
    r.invalid = copy_line(text, line.data(), length);

    const char* start = text + length;
    const char* end = text;
    if (length > 0) {
        start = skip_any(text, DEFAULT_BLANKS);
        if (start == nullptr) start = text + length;
        // Alternates between text and blank runs; end moves to the start of each blank run, so the
        // last one stands and inner blanks stay in the body. "a b " sets end to 1, then to 3.
        for (const char* position = start; position != nullptr && *position != '\0';) {
            const char* blank = find_any(position, DEFAULT_BLANKS);
            if (blank == nullptr) {
                end = text + length;
                break;
            }
            end = blank;
            position = skip_any(blank, DEFAULT_BLANKS);
        }
    }
    if (start >= end) {
        r.lead_len = 0;
        r.body_len = 0;
        r.trail_len = static_cast<int32_t>(length);
        return r;
    }
    r.lead_len = static_cast<int32_t>(start - text);
    r.body_len = static_cast<int32_t>(end - start);
    r.trail_len = static_cast<int32_t>(length) - r.lead_len - r.body_len;
    r.lead_chars = static_cast<int32_t>(count_chars(text, r.lead_len));
    r.body_chars = static_cast<int32_t>(count_chars(start, r.body_len));
    r.body_column = display_columns(text, r.lead_len, tab_width);
    // Measured from the line start because a tab's width depends on its column: with width 8, "
    // a\tb" ends at column 9 and its body starts at 2, which gives 7.
    r.body_width =
        display_columns(text, static_cast<uint32_t>(end - text), tab_width) - r.body_column;
    set_char(r.first_char, start);
    set_char(r.last_char, advance_chars(start, static_cast<uint32_t>(r.body_chars) - 1));
    brackets(r, start);
    const uint32_t first = char_code(r.first_char);
    const uint32_t last = char_code(r.last_char);
    r.first_is_digit = is_member(DEFAULT_DIGITS, first);
    r.last_is_digit = is_member(DEFAULT_DIGITS, last);
    // Starts at the second character, which leaves 0 free to mean no punctuation.
    const char* punct = find_any(advance_chars(start, 1), DEFAULT_PUNCTUATION);
    r.punct_at = punct != nullptr ? static_cast<int32_t>(punct - start) : 0;
    r.last_is_punct = is_member(DEFAULT_PUNCTUATION, last);
    r.first_is_quote = is_member(DEFAULT_QUOTE_MARKS, first);
    marker(r, start);
    quote(r, start);
    ornament(r, start);
    return r;
}

} // namespace reference
