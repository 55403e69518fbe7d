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

// Display columns beyond this are counted as this: half the 32-bit range.
constexpr int64_t MAX_DISPLAY_COLUMN = INT32_MAX / 2;

// What one walk over the characters of the scratch copy finds. The body runs
// from the first character that is not a blank to the end of the last one.
// Every search of the line's features that starts at the body and runs to
// the end of the line is done in the same walk.
struct LineScan {
    bool invalid = false;    // as copy_line judges the line
    bool has_tab = false;    // a tab byte anywhere on the line, second bytes included
    uint32_t body_start = 0; // byte offsets; both 0 when the line is all blank
    uint32_t body_end = 0;
    uint32_t lead_chars = 0;
    uint32_t body_chars = 0;     // not counting a final lone lead byte
    uint32_t body_changes = 0;   // neighbouring characters of the body that differ
    const char* last = nullptr;  // the body's last counted character
    const char* punct = nullptr; // the first punctuation after the body's first character
    uint32_t punct_chars = 0;    // the body's characters before it
    QuoteMarks marks = {nullptr, nullptr};
};

// The ClassMasks bits of a character for the handle's classes, by its one
// byte or its two: the load-time table when they are the default ones, else a
// scan of each string.
struct TableMasks {
    const uint16_t* singles = default_class_masks.rows[default_class_masks.row_of[0]];
    uint16_t single(uint32_t byte) const { return singles[byte]; }
    uint16_t pair(uint32_t lead, uint32_t second) const {
        return default_class_masks.rows[default_class_masks.row_of[lead]][second];
    }
};
struct ScannedMasks {
    const Unfolder* u;
    uint16_t single(uint32_t byte) const { return of(byte); }
    uint16_t pair(uint32_t lead, uint32_t second) const { return of(lead * 256 + second); }
    uint16_t of(uint32_t code) const {
        uint16_t bits = is_invalid_code(code) ? INVALID_CODE_BIT : 0;
        if ((code & 0xFF) == '\t') bits |= TAB_BYTE_BIT;
        if (is_member(u->blanks, code)) bits |= BLANKS_BIT;
        if (is_member(u->punctuation, code)) bits |= PUNCTUATION_BIT;
        if (is_member(u->separators, code)) bits |= SEPARATORS_BIT;
        if (is_member(u->open_quotes, code)) bits |= OPEN_QUOTES_BIT;
        return bits;
    }
};

// The code of the character at p, and its size in bytes. A lead byte before
// the terminator is a character of one byte whose code (lead * 256) is in no
// class; like the NUL it ends every search, and it can only be the line's
// last character.
uint32_t read_char(const char* p, uint32_t& size) {
    const unsigned char first = static_cast<unsigned char>(p[0]);
    size = 1;
    if (!is_lead_byte(first)) return first;
    const unsigned char second = static_cast<unsigned char>(p[1]);
    if (second != 0) size = 2;
    return first * 256u + second;
}

// read_char for the walk over the scratch copy, which ends in two NULs: a
// lone lead byte steps onto the second NUL, which ends the walk as well.
// Also gives the character's class bits.
template <typename Masks>
uint32_t step_char(const Masks& masks, const char* p, uint32_t& size, uint16_t& bits) {
    const uint32_t first = static_cast<unsigned char>(p[0]);
    if (!is_lead_byte(static_cast<unsigned char>(first))) {
        size = 1;
        bits = masks.single(first);
        return first;
    }
    const uint32_t second = static_cast<unsigned char>(p[1]);
    size = 2;
    bits = masks.pair(first, second);
    return first * 256u + second;
}

// Where the walk over a line stands: at the character p, counted and compared
// with the one before.
struct Walk {
    const char* p;
    uint32_t size;    // bytes of the character at p
    uint32_t code;    // its code
    uint16_t bits;    // its class bits
    uint32_t chars;   // characters before p, from the line's start
    uint32_t changes; // neighbouring characters that differ, from the body's start to p
};

// Steps the walk on to the next character with one of the noted bits, or to
// the terminator (the bits then stay those of the line's last character).
// The loop works on copies of its few variables, which then stay in
// registers.
template <typename Masks> void walk_to_noted(Walk& w, const Masks masks, uint16_t noted) {
    const char* p = w.p;
    uint32_t size = w.size;
    uint32_t code = w.code;
    uint16_t bits = w.bits;
    uint32_t chars = w.chars;
    uint32_t changes = w.changes;
    for (p += size, ++chars; *p != '\0'; p += size, ++chars) {
        const uint32_t previous = code;
        code = step_char(masks, p, size, bits);
        changes += code != previous ? 1 : 0;
        if (bits & noted) break;
    }
    w = Walk{p, size, code, bits, chars, changes};
}

// The body's last character that is not a blank, the body's characters
// before it and the changes between neighbours up to it: the walk for the
// few lines that end in blanks.
struct BodyEnd {
    const char* last;
    uint32_t chars;
    uint32_t changes;
};
template <typename Masks> BodyEnd find_body_end(const char* body, const Masks& masks) {
    uint32_t size = 0;
    uint16_t bits = 0;
    uint32_t code = step_char(masks, body, size, bits);
    BodyEnd end{body, 0, 0};
    uint32_t chars = 0;
    uint32_t changes = 0;
    for (const char* p = body + size; *p != '\0'; p += size) {
        ++chars;
        const uint32_t previous = code;
        code = step_char(masks, p, size, bits);
        changes += code != previous ? 1 : 0;
        if ((bits & BLANKS_BIT) == 0) end = BodyEnd{p, chars, changes};
    }
    return end;
}

template <typename Masks> LineScan scan_line(const char* text, const Masks& masks) {
    LineScan s;
    const char* p = text;
    uint32_t chars = 0; // characters before p
    uint32_t size = 0;
    uint32_t code = 0;
    uint16_t seen = 0; // every bit of every character
    uint16_t bits = 0;
    for (;; p += size, ++chars) { // the leading blanks
        if (*p == '\0') {
            s.invalid = (seen & INVALID_CODE_BIT) != 0;
            s.has_tab = (seen & TAB_BYTE_BIT) != 0;
            return s;
        }
        code = step_char(masks, p, size, bits);
        seen |= bits;
        if ((bits & BLANKS_BIT) == 0) break;
    }
    const char* const body = p;
    s.body_start = static_cast<uint32_t>(p - text);
    s.lead_chars = chars;

    // The searches from the body's start, punctuation from its second
    // character on; and the line-wide bits not seen yet. Characters with
    // none of these bits, nearly all, are only counted.
    constexpr uint16_t line_bits = INVALID_CODE_BIT | TAB_BYTE_BIT;
    uint16_t wanted = SEPARATORS_BIT | OPEN_QUOTES_BIT;
    auto note = [&](const char* at, uint32_t before) {
        const uint16_t hits = bits & wanted;
        if (hits & PUNCTUATION_BIT) {
            s.punct = at;
            s.punct_chars = before - s.lead_chars;
        }
        if (hits & SEPARATORS_BIT) s.marks.separator = at;
        if (hits & OPEN_QUOTES_BIT) s.marks.quote = at;
        seen |= bits;
        wanted = static_cast<uint16_t>(wanted & ~hits);
    };
    if (bits & wanted) note(p, chars);
    wanted = static_cast<uint16_t>(wanted | PUNCTUATION_BIT);

    Walk w{p, size, code, bits, chars, 0};
    for (;;) {
        walk_to_noted(w, masks, static_cast<uint16_t>(wanted | (line_bits & ~seen)));
        if (*w.p == '\0') break;
        bits = w.bits;
        note(w.p, w.chars);
    }

    // The last step went past the line's last character; blanks after the
    // body, rare, are found by walking the body again.
    const char* last = w.p - w.size;
    uint32_t last_chars = w.chars - 1;
    uint32_t last_changes = w.changes;
    if ((w.bits & BLANKS_BIT) != 0) {
        const BodyEnd end = find_body_end(body, masks);
        last = end.last;
        last_chars = s.lead_chars + end.chars;
        last_changes = end.changes;
    }

    uint32_t last_size = 0;
    const uint32_t last_code = read_char(last, last_size);
    const bool ends_lone = last_size == 1 && last_code > 0xFF;
    s.invalid = (seen & INVALID_CODE_BIT) != 0;
    s.has_tab = (seen & TAB_BYTE_BIT) != 0;
    s.body_end = static_cast<uint32_t>(last - text) + last_size;
    s.body_chars = last_chars + 1 - s.lead_chars - (ends_lone ? 1 : 0);
    s.body_changes = last_changes;
    // Before a final lone lead byte, the last counted character: none when
    // the body is that byte alone.
    s.last = ends_lone ? advance_chars(body, s.body_chars - 1) : last;
    return s;
}

LineScan scan_line(const Unfolder* u, const char* text) {
    const bool default_classes =
        u->blanks == DEFAULT_BLANKS && u->punctuation == DEFAULT_PUNCTUATION &&
        u->separators == DEFAULT_SEPARATORS && u->open_quotes == DEFAULT_OPEN_QUOTES;
    if (default_classes) return scan_line(text, TableMasks{});
    return scan_line(text, ScannedMasks{u});
}

// Eight bytes with 0x01 in each byte that is zero in word and 0 elsewhere.
uint64_t ones_at_zero_bytes(uint64_t word) {
    constexpr uint64_t low7 = 0x7F7F7F7F7F7F7F7Full;
    const uint64_t high_if_nonzero = ((word & low7) + low7) | word;
    return (~high_if_nonzero & ~low7) >> 7;
}

// The line copied with every NUL replaced by 0x01 and two NULs after it,
// eight bytes at a time; the last eight bytes of a longer line are copied
// again from the line, so no short tail is left over.
void copy_text(char* scratch, const char* line, uint32_t length) {
    auto copy_word = [&](uint32_t at) {
        uint64_t word;
        std::memcpy(&word, line + at, 8);
        word |= ones_at_zero_bytes(word);
        std::memcpy(scratch + at, &word, 8);
    };
    if (length >= 8) {
        for (uint32_t at = 0; at + 8 < length; at += 8)
            copy_word(at);
        copy_word(length - 8);
    } else {
        for (uint32_t i = 0; i < length; ++i)
            scratch[i] = line[i] != '\0' ? line[i] : '\x01';
    }
    scratch[length] = '\0';
    scratch[length + 1] = '\0';
}

// The character at source as a NUL-terminated string, as append_chars of one
// character onto an empty buffer writes it: nothing for the NUL or a lone
// lead byte.
void set_char(char (&buffer)[8], const char* source) {
    std::memset(buffer, 0, sizeof buffer);
    uint32_t size = 0;
    if (source[0] == '\0' || (read_char(source, size) > 0xFF && size == 1)) return;
    buffer[0] = source[0];
    if (size == 2) buffer[1] = source[1];
}

// The display columns of the first n bytes of a line without tabs: one per
// byte, under the same limit as display_columns.
int32_t columns_without_tabs(uint32_t n) {
    return static_cast<int32_t>(n < MAX_DISPLAY_COLUMN ? n : MAX_DISPLAY_COLUMN);
}

int32_t offset_or_zero(const char* found, const char* base) {
    return found != nullptr ? static_cast<int32_t>(found - base) : 0;
}

void analyze_body(const Unfolder* u, ParseResult* r, const char* text, uint32_t length,
                  const LineScan& s) {
    const char* body = text + s.body_start;
    r->lead_len = static_cast<int32_t>(s.body_start);
    r->body_len = static_cast<int32_t>(s.body_end - s.body_start);
    r->trail_len = static_cast<int32_t>(length) - r->lead_len - r->body_len;

    r->lead_chars = static_cast<int32_t>(s.lead_chars);
    r->body_chars = static_cast<int32_t>(s.body_chars);

    // Display columns differ from bytes only from the first tab byte on
    // (a second byte of 0x09 counts as a tab too).
    if (s.has_tab) {
        r->body_column = display_columns(text, s.body_start, u->tab_width);
        r->body_width = display_columns(text, s.body_end, u->tab_width) - r->body_column;
    } else {
        r->body_column = columns_without_tabs(s.body_start);
        r->body_width = columns_without_tabs(s.body_end) - r->body_column;
    }

    // With no counted character (a lone lead byte) last_char stays empty too.
    set_char(r->first_char, body);
    set_char(r->last_char, s.last);

    const uint32_t first = char_code(r->first_char);
    const uint32_t last = char_code(r->last_char);

    // Most lines need none of the features' searches: each is run only when
    // its finding can differ from what it gives such a line. Empty first or
    // last characters (code 0) are members of every class, so they always
    // take the full path.
    if (is_member(u->open_brackets, OPEN_BRACKETS_BIT, first) ||
        is_member(u->close_brackets, CLOSE_BRACKETS_BIT, last)) {
        analyze_brackets(r, body, u->open_brackets, u->close_brackets);
    } else {
        r->open_bracket_pos = 0;
        r->close_bracket_pos = 0;
        r->first_close_at = 0;
        r->last_open_at = 0;
        r->enclosed = 0;
    }

    r->first_is_digit = is_member(u->digits, DIGITS_BIT, first);
    r->last_is_digit = is_member(u->digits, DIGITS_BIT, last);
    r->punct_at = offset_or_zero(s.punct, body);
    r->last_is_punct = is_member(u->punctuation, PUNCTUATION_BIT, last);
    r->first_is_quote = is_member(u->quote_marks, QUOTE_MARKS_BIT, first);

    // A marker is a symbol mark first, or punctuation after at most two
    // characters.
    const uint32_t before_punct = s.punct != nullptr ? (s.punct_chars < 3 ? s.punct_chars : 3) : 0;
    if ((r->punct_at > 0 && before_punct <= 2) ||
        is_member(u->symbol_marks, SYMBOL_MARKS_BIT, first)) {
        classify_marker(u, r, body, before_punct);
    } else {
        r->marker_class = 0;
    }

    // Without a separator or an opening quotation mark there is no quote.
    if (s.marks.separator != nullptr || s.marks.quote != nullptr) {
        classify_quote(u, r, body, s.marks);
    } else {
        r->separator_at = -1;
        r->separator_pos = 0;
        r->quote_class = 0;
    }

    // The ends of the body are compared only for a marked or bracketed
    // line; otherwise only a line that repeats itself is ornamental.
    if ((r->body_chars > 3 && r->marker_class == 1) || r->open_bracket_pos != 0) {
        detect_ornament(u, r, body, s.body_changes);
    } else {
        r->ornamental = repeats_itself(r->body_chars, s.body_changes) ? 1 : 0;
    }
}

// A line that cannot be copied is described without looking at it: all
// body, no blanks to cut, invalid, so that the breaks on both sides stay.
// The record then never holds the lengths of the line that used it before.
void describe_unread_line(ParseResult* r, uint32_t length) {
    *r = ParseResult{};
    r->body_len = static_cast<int32_t>(length < INT32_MAX ? length : INT32_MAX);
    r->body_width = static_cast<int32_t>(length < MAX_DISPLAY_COLUMN ? length : MAX_DISPLAY_COLUMN);
    r->separator_at = -1;
    r->invalid = 1;
}

} // namespace

void analyze_line(Unfolder* u, const char* line, uint32_t length) {
    ParseResult* r = u->parse[u->window_size - 1];
    if (line == nullptr) length = 0;
    // A line too long for the callback's size is treated like a failed
    // allocation instead of letting length + 2 wrap to a tiny block.
    char* scratch = length <= MAX_COPYABLE_LENGTH
                        ? static_cast<char*>(u->alloc(static_cast<int32_t>(length + 2)))
                        : nullptr;
    if (scratch == nullptr) {
        describe_unread_line(r, length);
        return;
    }

    copy_text(scratch, line, length);
    LineScan scan = scan_line(u, scratch);
    r->invalid = scan.invalid ? 1 : 0;
    if (scan.body_start < scan.body_end) {
        analyze_body(u, r, scratch, length, scan);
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
    // Every byte before the first tab is one column. Counted in 64 bits, so
    // that a very long line of tabs cannot overflow while it is counted. The
    // result stops at MAX_DISPLAY_COLUMN, so that the rules' sums and
    // differences of columns stay within 32 bits.
    if (n == 0) return 0;
    const void* tab = std::memchr(text, '\t', n);
    uint32_t i = tab != nullptr ? static_cast<uint32_t>(static_cast<const char*>(tab) - text) : n;
    int64_t column = i;
    for (; i < n && column < MAX_DISPLAY_COLUMN; ++i) {
        if (text[i] == '\t') {
            column = (column / tab_width + 1) * tab_width;
        } else {
            ++column;
        }
    }
    return static_cast<int32_t>(column < MAX_DISPLAY_COLUMN ? column : MAX_DISPLAY_COLUMN);
}
