// Line segmentation: splits a line into leading blanks, body and trailing
// blanks, measures the parts and records the body's first and last characters
// and simple character flags, then hands the body to the line features.
#include "analysis.h"
#include "text.h"

#include <cstdint>
#include <cstring>

namespace {

// The scratch copy holds the line and two NULs; the allocation callback takes
// a signed 32-bit size, so longer lines cannot be copied at all.
constexpr uint32_t MAX_COPYABLE_LENGTH = INT32_MAX - 2;

struct Body {
    const char* start;
    const char* end; // just past the last character that is not a blank
};

// The body of the NUL-terminated text of the given length. For an all-blank
// line the start lies at the end of the line and the end at its start.
Body find_body(const char* text, uint32_t length, CharClass blanks) {
    const char* line_end = text + length;
    const char* start = skip_any(text, blanks);
    if (start == nullptr) start = line_end;

    // Each round steps over one run of non-blanks and the blanks after it,
    // so every byte is visited once.
    const char* end = text;
    const char* position = start;
    while (position != nullptr && *position != '\0') {
        const char* blank = find_any(position, blanks);
        if (blank == nullptr) {
            end = line_end;
            break;
        }
        end = blank;
        position = skip_any(blank, blanks);
    }
    return {start, end};
}

void set_char(char (&buffer)[8], const char* source) {
    std::memset(buffer, 0, sizeof buffer);
    append_chars(buffer, source, 1);
}

int32_t offset_or_zero(const char* found, const char* base) {
    return found != nullptr ? static_cast<int32_t>(found - base) : 0;
}

void analyze_body(const Unfolder* u, ParseResult* r, const char* text, uint32_t length,
                  const Body& body) {
    r->lead_len = static_cast<int32_t>(body.start - text);
    r->body_len = static_cast<int32_t>(body.end - body.start);
    r->trail_len = static_cast<int32_t>(length) - r->lead_len - r->body_len;

    r->lead_chars = static_cast<int32_t>(count_chars(text, r->lead_len));
    r->body_chars = static_cast<int32_t>(count_chars(body.start, r->body_len));

    r->body_column = display_columns(text, r->lead_len, u->tab_width);
    r->body_width = display_columns(text, static_cast<uint32_t>(body.end - text), u->tab_width) -
                    r->body_column;

    // With no counted character (a lone lead byte) the count - 1 wraps to a
    // huge count, which stops at that byte: last_char stays empty too.
    set_char(r->first_char, body.start);
    set_char(r->last_char, advance_chars(body.start, static_cast<uint32_t>(r->body_chars) - 1));

    analyze_brackets(r, body.start, u->open_brackets, u->close_brackets);

    uint32_t first = char_code(r->first_char);
    uint32_t last = char_code(r->last_char);
    r->first_is_digit = is_member(u->digits, first);
    r->last_is_digit = is_member(u->digits, last);
    r->punct_at =
        offset_or_zero(find_any(advance_chars(body.start, 1), u->punctuation), body.start);
    r->last_is_punct = is_member(u->punctuation, last);
    r->first_is_quote = is_member(u->quote_marks, first);

    classify_marker(u, r, body.start);
    classify_quote(u, r, body.start);
    detect_ornament(u, r, body.start);
}

} // namespace

void analyze_line(Unfolder* u, const char* line, uint32_t length) {
    ParseResult* r = u->parse[u->window_size - 1];
    if (line == nullptr) length = 0;
    // A line too long for the callback's size is treated like a failed
    // allocation instead of letting length + 2 wrap to a tiny block.
    if (length > MAX_COPYABLE_LENGTH) return;

    char* scratch = static_cast<char*>(u->alloc(static_cast<int32_t>(length + 2)));
    if (scratch == nullptr) return;

    r->invalid = copy_line(scratch, line, length);
    scratch[length + 1] = '\0';

    Body body = length > 0 ? find_body(scratch, length, u->blanks) : Body{scratch, scratch};
    if (body.start < body.end) {
        analyze_body(u, r, scratch, length, body);
    } else {
        // Empty or all blanks: the blanks count as trailing, and every
        // other field keeps what the record held.
        r->lead_len = 0;
        r->body_len = 0;
        r->trail_len = static_cast<int32_t>(length);
    }
    u->release(scratch);
}

int32_t copy_line(char* dest, const char* line, uint32_t length) {
    int32_t state = 0;
    int32_t invalid = 0;
    for (uint32_t i = 0; i < length; ++i) {
        char byte = line[i] == '\0' ? '\x01' : line[i];
        state = byte_type(static_cast<unsigned char>(byte), state);
        if (state == -1) invalid = 1;
        dest[i] = byte;
    }
    if (state == 1) invalid = 1;
    dest[length] = '\0';
    return invalid;
}

int32_t display_columns(const char* text, uint32_t n, int32_t tab_width) {
    // Counted in 64 bits, so that a very long line of tabs cannot overflow
    // while it is counted; the result is the low 32 bits.
    int64_t column = 0;
    for (uint32_t i = 0; i < n; ++i) {
        if (text[i] == '\t') {
            column = (column / tab_width + 1) * tab_width;
        } else {
            ++column;
        }
    }
    return static_cast<int32_t>(static_cast<uint32_t>(column));
}
