// Line segmentation: splits a line into leading blanks, body and trailing
// blanks, measures the parts and records the body's first and last characters
// and simple character flags, then hands the body to the line features.
#include "analysis.h"
#include "line_features.h"
#include "text.h"

#include <cstdint>
#include <cstring>

namespace {

// The line walk inlined into its callers, natively: see scan_line. Left to
// the compiler in the WebAssembly build: the module 1.4 KB smaller.
#ifdef __EMSCRIPTEN__
#define SCAN_INLINE inline
#else
#define SCAN_INLINE [[gnu::always_inline]] inline
#endif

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
    bool invalid = false;    // a byte that byte_type judges invalid, or a final lead byte
    bool has_tab = false;    // a tab byte anywhere on the line, second bytes included
    uint32_t body_start = 0; // byte offsets; both 0 when the line is all blank
    uint32_t body_end = 0;
    uint32_t lead_chars = 0;
    uint32_t body_chars = 0;     // not counting a final lone lead byte
    const char* last = nullptr;  // the body's last counted character
    const char* punct = nullptr; // the first punctuation after the body's first character
    LineMarks marks = {0, nullptr, nullptr};
    const char* end = nullptr; // the NUL that ended the walk
};

// The class bits of a character.
uint16_t class_bits(uint32_t code) {
    return default_class_masks.of(code);
}

// Where the walk over a line stands: at the character p, counted.
struct Walk {
    const char* p;
    uint32_t size;  // bytes of the character at p
    uint16_t bits;  // its class bits
    uint32_t chars; // characters before p, from the line's start
};

// One character of the scratch copy as the walk reads it: its bytes as
// read_padded_char reads them, and its class bits, END_STEP_BIT at the
// terminator. Speed: one table for the first byte, and one test per
// character for both ways out of the walk: 31 fewer instructions per line
// (1783 to 1752, callgrind, zemrak-unfold on the corpus).
struct Step {
    uint32_t size;
    uint16_t bits;
};
inline Step step_at(const char* p) {
    const ClassMasks& masks = default_class_masks;
    const uint32_t first = static_cast<unsigned char>(p[0]);
    const uint16_t step = masks.first_steps[first];
    if ((step & LEAD_STEP_BIT) == 0) return Step{1, step};
    const uint32_t second = static_cast<unsigned char>(p[1]);
    return Step{2, masks.row_at[first][second]};
}

// Steps the walk on to the next character with one of the noted bits, or to
// the terminator (the bits and size then stay those of the line's last
// character, read again there). The loop keeps no character codes (the
// changes between neighbours are counted apart, has_fewer_changes) and no
// bits or sizes of the characters it passes; it counts only the double-byte
// ones, the characters following from the bytes, and notes where the last
// of them ended. Speed: 57 fewer instructions per line for the codes (1752
// to 1695), 33 for the rest (1667 to 1661 and 1562 to 1536; callgrind,
// zemrak-unfold on the corpus).
SCAN_INLINE void walk_to_noted(Walk& w, uint16_t noted) {
    const ClassMasks& masks = default_class_masks;
    const uint16_t stops = static_cast<uint16_t>(noted | END_STEP_BIT);
    const char* const from = w.p + w.size;
    const char* p = from;
    const char* after_double = w.size == 2 ? from : nullptr; // the end of the last one passed
    uint32_t doubles = 0;
    // The characters in runs of single-byte ones and runs of double-byte
    // ones, each run counted and noted at its end. Speed: 42 fewer
    // instructions per line than at every character (1403 to 1361;
    // callgrind, zemrak-unfold on the corpus).
    const uint16_t ends_singles = static_cast<uint16_t>(stops | LEAD_STEP_BIT);
    uint32_t first = static_cast<unsigned char>(*p);
    uint16_t step = masks.first_steps[first];
    for (;;) {
        while ((step & ends_singles) == 0) {
            first = static_cast<unsigned char>(*++p);
            step = masks.first_steps[first];
        }
        if ((step & LEAD_STEP_BIT) == 0) break;
        const char* const run = p;
        do {
            const uint32_t second = static_cast<unsigned char>(p[1]);
            const uint16_t bits = masks.row_at[first][second];
            if (bits & stops) {
                doubles += static_cast<uint32_t>(p - run) / 2;
                w = Walk{p, 2, bits, w.chars + 1 + static_cast<uint32_t>(p - from) - doubles};
                return;
            }
            p += 2;
            first = static_cast<unsigned char>(*p);
            step = masks.first_steps[first];
        } while (step & LEAD_STEP_BIT);
        doubles += static_cast<uint32_t>(p - run) / 2;
        after_double = p;
    }
    const uint32_t chars = w.chars + 1 + static_cast<uint32_t>(p - from) - doubles;
    if (step & END_STEP_BIT) {
        const Step at_last = step_at(p - (after_double == p ? 2 : 1));
        w = Walk{p, at_last.size, at_last.bits, chars};
    } else {
        w = Walk{p, 1, step, chars};
    }
}

// The body's last character that is not a blank and the body's characters
// before it: the walk for the few lines that end in blanks.
struct BodyEnd {
    const char* last;
    uint32_t chars;
};
BodyEnd find_body_end(const char* body) {
    SjisChar c = read_padded_char(body);
    BodyEnd end{body, 0};
    uint32_t chars = 0;
    for (const char* p = body + c.size; *p != '\0'; p += c.size) {
        ++chars;
        c = read_padded_char(p);
        if ((class_bits(c.code) & BLANKS_BIT) == 0) end = BodyEnd{p, chars};
    }
    return end;
}

// Inlined at both of its calls, the walk too, so that the common one keeps
// its findings in registers (part of the gain at analyze_line's NUL test);
// the WebAssembly build leaves it to the compiler, for size.
SCAN_INLINE LineScan scan_line(const char* text) {
    LineScan s;
    const char* p = text;
    uint32_t chars = 0; // characters before p
    Step c{0, 0};
    uint16_t seen = 0; // every bit of every character
    uint16_t bits = 0;
    for (;; p += c.size, ++chars) { // the leading blanks
        c = step_at(p);
        if (c.bits & END_STEP_BIT) {
            s.invalid = (seen & INVALID_CODE_BIT) != 0;
            s.has_tab = (seen & TAB_BYTE_BIT) != 0;
            s.end = p;
            return s;
        }
        bits = c.bits;
        seen |= bits;
        if ((bits & BLANKS_BIT) == 0) break;
    }
    const char* const body = p;
    s.body_start = static_cast<uint32_t>(p - text);
    s.lead_chars = chars;

    // The searches from the body's start, punctuation from its second
    // character on; and the line-wide bits not seen yet.
    constexpr uint16_t LINE_BITS = INVALID_CODE_BIT | TAB_BYTE_BIT;
    uint16_t wanted = SEPARATORS_BIT | OPEN_QUOTES_BIT;
    auto note = [&](const char* at, uint32_t before) {
        const uint16_t hits = bits & wanted;
        if (hits & PUNCTUATION_BIT) {
            s.punct = at;
            s.marks.before_punct = before - s.lead_chars;
        }
        if (hits & SEPARATORS_BIT) s.marks.separator = at;
        if (hits & OPEN_QUOTES_BIT) s.marks.open_quote = at;
        seen |= bits;
        wanted = static_cast<uint16_t>(wanted & ~hits);
    };
    if (bits & wanted) note(p, chars);
    wanted = static_cast<uint16_t>(wanted | PUNCTUATION_BIT);

    Walk w{p, c.size, bits, chars};
    for (;;) {
        walk_to_noted(w, static_cast<uint16_t>(wanted | (LINE_BITS & ~seen)));
        if (*w.p == '\0') break;
        bits = w.bits;
        note(w.p, w.chars);
    }
    s.end = w.p;

    // The last step went past the line's last character; blanks after the
    // body, rare, are found by walking the body again. Speed: walking every
    // body twice would cost 168M more instructions than the 524M (callgrind,
    // zemrak_bench_stages BM_LineAnalysis).
    const char* last = w.p - w.size;
    uint32_t last_chars = w.chars - 1;
    if ((w.bits & BLANKS_BIT) != 0) {
        const BodyEnd end = find_body_end(body);
        last = end.last;
        last_chars = s.lead_chars + end.chars;
    }

    const SjisChar last_char = read_char(last);
    const bool ends_lone = is_lone_lead(last_char.code, last_char.size);
    s.invalid = (seen & INVALID_CODE_BIT) != 0;
    s.has_tab = (seen & TAB_BYTE_BIT) != 0;
    s.body_end = static_cast<uint32_t>(last - text) + last_char.size;
    s.body_chars = last_chars + 1 - s.lead_chars - (ends_lone ? 1 : 0);
    // Before a final lone lead byte, the last counted character: none when
    // the body is that byte alone.
    s.last = ends_lone ? advance_chars(body, s.body_chars - 1) : last;
    return s;
}

// The line copied, and two NULs after it. Speed: copied whole, 20 fewer
// instructions per line than byte by byte (callgrind, zemrak-unfold on the
// corpus).
void copy_text(char* scratch, const char* line, uint32_t length) {
    if (length != 0) std::memcpy(scratch, line, length);
    scratch[length] = '\0';
    scratch[length + 1] = '\0';
}

// Replaces every NUL of the line's copy by 0x01; true when there was one.
bool replace_nuls(char* scratch, uint32_t length) {
    char* const end = scratch + length;
    bool replaced = false;
    for (char* nul = scratch; (nul = static_cast<char*>(std::memchr(nul, '\0', end - nul)));) {
        *nul++ = '\x01';
        replaced = true;
    }
    return replaced;
}

// The scan again, of the line's copy with every NUL read as 0x01, when the
// line has a NUL.
[[gnu::cold, gnu::noinline]] void rescan_without_nuls(char* scratch, uint32_t length,
                                                      LineScan& scan) {
    if (replace_nuls(scratch, length)) scan = scan_line(scratch);
}

// The character at source as a NUL-terminated string: nothing for the NUL or
// a lone lead byte. Returns its code as char_code reads it from the buffer.
// Speed: the buffer written whole from a local copy, without a call to
// memcpy of a variable size: 7 fewer instructions per line (callgrind,
// zemrak-unfold on the corpus).
uint32_t set_char(char (&buffer)[8], const char* source) {
    const SjisChar c = read_char(source);
    char bytes[8] = {};
    const bool stored = c.code != 0 && !is_lone_lead(c.code, c.size);
    if (stored) {
        bytes[0] = source[0];
        if (c.size == 2) bytes[1] = source[1];
    }
    std::memcpy(buffer, bytes, sizeof bytes);
    return stored ? c.code : 0;
}

// The display columns of the first n bytes of a line without tabs: one per
// byte, under the same limit as display_columns.
int32_t columns_without_tabs(uint32_t n) {
    return static_cast<int32_t>(n < MAX_DISPLAY_COLUMN ? n : MAX_DISPLAY_COLUMN);
}

int32_t offset_or_zero(const char* found, const char* base) {
    return found != nullptr ? static_cast<int32_t>(found - base) : 0;
}

SCAN_INLINE void analyze_body(const Unfolder* u, ParseResult* r, const char* text, uint32_t length,
                              const LineScan& s) {
    const char* body = text + s.body_start;
    r->lead_len = static_cast<int32_t>(s.body_start);
    r->body_len = static_cast<int32_t>(s.body_end - s.body_start);
    r->trail_len = static_cast<int32_t>(length) - r->lead_len - r->body_len;

    r->lead_chars = static_cast<int32_t>(s.lead_chars);
    r->body_chars = static_cast<int32_t>(s.body_chars);

    // Display columns differ from bytes only from the first tab byte on
    // (a second byte of 0x09 counts as a tab too). Speed: counting columns
    // only on lines with a tab saves 20M of 524M instructions (callgrind,
    // zemrak_bench_stages BM_LineAnalysis).
    if (s.has_tab) {
        r->body_column = display_columns(text, s.body_start, u->tab_width);
        r->body_width = display_columns(text, s.body_end, u->tab_width) - r->body_column;
    } else {
        r->body_column = columns_without_tabs(s.body_start);
        r->body_width = columns_without_tabs(s.body_end) - r->body_column;
    }

    // With no counted character (a lone lead byte) last_char stays empty too.
    // The class bits of both are looked up once. Speed: 52 fewer
    // instructions per line than reading the characters for every class
    // (1661 to 1609; callgrind, zemrak-unfold on the corpus).
    const uint16_t first = class_bits(set_char(r->first_char, body));
    const uint16_t last = class_bits(set_char(r->last_char, s.last));

    analyze_brackets(r, body, first, last);
    r->first_is_digit = (first & DIGITS_BIT) != 0;
    r->last_is_digit = (last & DIGITS_BIT) != 0;
    r->punct_at = offset_or_zero(s.punct, body);
    r->last_is_punct = (last & PUNCTUATION_BIT) != 0;
    r->first_is_quote = (first & QUOTE_MARKS_BIT) != 0;
    classify_marker(r, body, s.marks, first);
    classify_quote(r, body, s.marks);
    detect_ornament(r, body);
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

// Fills the record from the scan of a line's text (the line, or its copy,
// followed by two NULs and holding none). Inlined, with analyze_body, into
// both analyses. Speed: 18 fewer instructions per line than one copy of
// them called by both (callgrind, zemrak-unfold on the corpus).
SCAN_INLINE void record_scan(const Unfolder* u, ParseResult* r, const char* text, uint32_t length,
                             const LineScan& scan) {
    r->invalid = scan.invalid ? 1 : 0;
    if (scan.body_start < scan.body_end) {
        analyze_body(u, r, text, length, scan);
    } else {
        // Empty or all blanks: the blanks count as trailing, and every
        // other field keeps what the record held.
        r->lead_len = 0;
        r->body_len = 0;
        r->trail_len = static_cast<int32_t>(length);
    }
}

} // namespace

void analyze_line(Unfolder* u, const char* line, uint32_t length) {
    ParseResult* r = &newest(u, 0);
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
    // A NUL in the line either ends the walk before the line's end or follows
    // a lead byte, which reads as an invalid character; only then is the copy
    // searched for NULs. Speed: 14 fewer instructions per line than searching
    // every line (1424 to 1410; callgrind, zemrak-unfold on the corpus).
    LineScan scan = scan_line(scratch);
    if (scan.end != scratch + length || scan.invalid) rescan_without_nuls(scratch, length, scan);
    record_scan(u, r, scratch, length, scan);
    u->release(scratch);
}

void analyze_terminated_line(Unfolder* u, const char* line, uint32_t length) {
    static const char no_line[2] = {'\0', '\0'};
    if (line == nullptr) {
        line = no_line;
        length = 0;
    }
    if (length > MAX_COPYABLE_LENGTH) {
        analyze_line(u, line, length);
        return;
    }
    const LineScan scan = scan_line(line);
    // As in analyze_line: a walk that ends early or finds the line invalid
    // may have met a NUL of the line, which only the copy can replace.
    if ((scan.end != line + length || scan.invalid) && std::memchr(line, '\0', length)) {
        analyze_line(u, line, length);
        return;
    }
    record_scan(u, &newest(u, 0), line, length, scan);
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
