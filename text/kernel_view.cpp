#include "kernel_view.h"

#include "cp932_text.h"

#include <cstring>

namespace {

bool is_blank(const char* view, uint32_t length) {
    if (length == 1) return view[0] == ' ' || view[0] == '\t';
    return length == 2 && std::memcmp(view, ZEMRAK_SJIS_IDEOGRAPHIC_SPACE, 2) == 0;
}

// The number of bytes below 0x80 at the start of text.
uint32_t ascii_run(const char* text, uint32_t length) {
    uint32_t n = 0;
    while (n < length && static_cast<uint8_t>(text[n]) < 0x80)
        ++n;
    return n;
}

bool in_range(uint8_t b, uint8_t low, uint8_t high) {
    return b >= low && b <= high;
}

// The code point of a well-formed UTF-8 sequence of n (2 to 4) bytes at
// bytes, or -1 when the sequence is malformed, overlong, a surrogate or too
// large. Only characters that no run takes come here, so the loop is kept
// small rather than unrolled.
int32_t utf8_code_point(const uint8_t* bytes, uint32_t n, uint32_t available) {
    if (available < n) return -1;
    uint32_t value = bytes[0] & (0x7Fu >> n);
    for (uint32_t k = 1; k < n; ++k) {
        if ((bytes[k] & 0xC0) != 0x80) return -1;
        value = value << 6 | (bytes[k] & 0x3F);
    }
    const uint32_t smallest = n == 2 ? 0x80 : n == 3 ? 0x800 : 0x10000;
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return -1;
    return static_cast<int32_t>(value);
}

// A blank of a UTF-8 line: a space, a tab, the ideographic space U+3000
// (alone among the code points, its CP932 form is the wide space) or a byte
// order mark, which has no form. No other character's decoding takes in
// these bytes, so they are found from either end of a line.
struct Utf8Blank {
    uint32_t length, view_length; // 0, 0: no blank
};
constexpr char UTF8_IDEOGRAPHIC_SPACE[] = "\xE3\x80\x80", UTF8_BYTE_ORDER_MARK[] = "\xEF\xBB\xBF";

// The blank at line[one], else at the three bytes from line[three] (when
// there is room for them): from a body's start both are the same place,
// from its end not.
Utf8Blank blank_at(const char* line, uint32_t one, uint32_t three, bool room_for_three) {
    if (line[one] == ' ' || line[one] == '\t') return {1, 1};
    if (!room_for_three) return {0, 0};
    if (std::memcmp(line + three, UTF8_IDEOGRAPHIC_SPACE, 3) == 0) return {3, 2};
    if (std::memcmp(line + three, UTF8_BYTE_ORDER_MARK, 3) == 0) return {3, 0};
    return {0, 0};
}

// Converts the three-byte characters at the start of bytes, as long as each
// is well formed and has a known double-byte CP932 form: the bulk of
// Japanese text. Returns the bytes read; p is moved past the forms written.
// Surrogates and the byte order mark need no test of their own: they have no
// form, so the cache never holds one for them. Speed: the checks folded into
// three compares and the cache kept in registers took 139 fewer instructions
// per line in UTF-8 (2245 to 2106); the ideographic space taken too, now
// that the body is found apart, 21 fewer (2008 to 1987; 1.7 % less CPU time).
uint32_t double_byte_run(const uint8_t* bytes, uint32_t length,
                         const Cp932Forms::UnicodeCache& cache, char*& p) {
    const uint16_t* const codes = cache.codes;
    // Code points from U+0800 (shorter ones in three bytes are overlong) to
    // the cache's end; none when it is not made yet.
    constexpr uint32_t shortest = 0x800;
    const uint32_t span = cache.size > shortest ? static_cast<uint32_t>(cache.size) - shortest : 0;
    // Double-byte forms (the lowest is the ideographic space's), below
    // NO_FORM; codes not looked up yet (0) and single-byte forms fall outside.
    constexpr uint32_t lowest_form = 0x8140, forms = Cp932Forms::NO_FORM - lowest_form;
    if (length < 3) return 0;
    char* out = p;
    const uint8_t* at = bytes;
    // The last place where a character of three bytes starts within the line.
    const uint8_t* const last = bytes + length - 3;
    while (at <= last) {
        const uint32_t lead = at[0] - 0xE0u, second = at[1] - 0x80u, third = at[2] - 0x80u;
        if (lead > 0x0F || (second | third) > 0x3F) break;
        const uint32_t value = lead << 12 | second << 6 | third;
        if (value - shortest >= span) break;
        const uint32_t code = codes[value];
        if (code - lowest_form >= forms) break;
        out[0] = static_cast<char>(code >> 8);
        out[1] = static_cast<char>(code & 0xFF);
        out += 2;
        at += 3;
    }
    p = out;
    return static_cast<uint32_t>(at - bytes);
}

} // namespace

LineDecoder::Unit LineDecoder::from_code(uint32_t length, uint16_t code) {
    if (code == Cp932Forms::NO_FORM)
        return {length, 2, {NEUTRAL_CHARACTER[0], NEUTRAL_CHARACTER[1]}};
    if (code < 0x100) return {length, 1, {static_cast<char>(code), 0}};
    return {length, 2, {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)}};
}

LineDecoder::Unit LineDecoder::utf8_unit(const uint8_t* bytes, uint32_t length) {
    uint8_t lead = bytes[0];
    uint32_t n = lead > 0xF4 ? 0 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    const int32_t code_point = n == 0 ? -1 : utf8_code_point(bytes, n, length);
    if (code_point < 0) return {1, 1, {UNDECODABLE_BYTE, 0}};
    if (code_point == 0xFEFF) return {n, 0, {0, 0}}; // byte order mark
    return from_code(n, forms_.of_unicode(static_cast<uint32_t>(code_point)));
}

LineDecoder::Unit LineDecoder::euc_unit(const uint8_t* bytes, uint32_t length) {
    uint8_t lead = bytes[0];
    bool ok = false;
    uint32_t n = 1;
    if (lead == 0x8E) {
        n = 2;
        ok = length >= 2 && in_range(bytes[1], 0xA1, 0xDF);
    } else if (lead == 0x8F) {
        n = 3;
        ok = length >= 3 && in_range(bytes[1], 0xA1, 0xFE) && in_range(bytes[2], 0xA1, 0xFE);
    } else if (in_range(lead, 0xA1, 0xFE)) {
        n = 2;
        ok = length >= 2 && in_range(bytes[1], 0xA1, 0xFE);
    }
    if (!ok) return {1, 1, {UNDECODABLE_BYTE, 0}};
    return from_code(n, forms_.of_euc(bytes, n));
}

LineDecoder::Unit LineDecoder::iso_unit(const uint8_t* bytes, uint32_t length, IsoSet& state) {
    uint8_t b = bytes[0];
    uint32_t escape = match_designation(reinterpret_cast<const char*>(bytes), length, state);
    if (escape > 0) return {escape, 0, {0, 0}};
    if (b >= 0x80) return {1, 1, {UNDECODABLE_BYTE, 0}};
    // Controls and the space are the same bytes in every state.
    if (b <= 0x20 || b == 0x7F || state == IsoSet::ascii || state == IsoSet::roman)
        return {1, 1, {static_cast<char>(b), 0}};
    if (state == IsoSet::kana) {
        if (b > 0x5F) return {1, 1, {UNDECODABLE_BYTE, 0}};
        uint8_t euc[2] = {0x8E, static_cast<uint8_t>(b | 0x80)};
        return from_code(1, forms_.of_euc(euc, 2));
    }
    if (length < 2 || !in_range(bytes[1], 0x21, 0x7E)) return {1, 1, {UNDECODABLE_BYTE, 0}};
    // A double-byte character is looked up in its EUC form.
    uint8_t row = static_cast<uint8_t>(b | 0x80), cell = static_cast<uint8_t>(bytes[1] | 0x80);
    uint8_t plane1[2] = {row, cell}, plane2[3] = {0x8F, row, cell};
    switch (state) {
    case IsoSet::jisx0212:
        return from_code(2, forms_.of_euc(plane2, 3));
    case IsoSet::jisx0213_1:
    case IsoSet::jisx0213_1b:
        return from_code(2, forms_.of_jisx0213(plane1, 2));
    case IsoSet::jisx0213_2:
        return from_code(2, forms_.of_jisx0213(plane2, 3));
    default:
        return from_code(2, forms_.of_euc(plane1, 2));
    }
}

LineDecoder::Unit LineDecoder::next(const char* bytes, uint32_t length, IsoSet& state) {
    const uint8_t* b = reinterpret_cast<const uint8_t*>(bytes);
    if (encoding_ == Encoding::iso_2022_jp) return iso_unit(b, length, state);
    if (b[0] < 0x80) return {1, 1, {bytes[0], 0}};
    if (encoding_ == Encoding::utf_8) return utf8_unit(b, length);
    return euc_unit(b, length);
}

// The UTF-8 form of view(): one pass that takes ASCII and runs of
// three-byte characters with known double-byte forms itself, and leaves
// every other character to utf8_unit(); then the body found from the line's
// two ends. Speed: the body not followed character by character, and ASCII
// taken a byte at a time without a test of eight at once, took 98 fewer
// instructions per line in UTF-8 (2106 to 2008) and 5 % less CPU time.
char* LineDecoder::view_utf8(const char* line, uint32_t length, char* p, KernelView& out) {
    const uint8_t* const bytes = reinterpret_cast<const uint8_t*>(line);
    char* const first = p;
    Cp932Forms::UnicodeCache cache = forms_.unicode_cache();
    for (uint32_t i = 0; i < length;) {
        if (bytes[i] < 0x80) {
            *p++ = line[i++];
        } else if (uint32_t run = double_byte_run(bytes + i, length - i, cache, p)) {
            i += run;
        } else {
            const Unit unit = utf8_unit(bytes + i, length - i);
            cache = forms_.unicode_cache();
            p[0] = unit.view[0];
            p[1] = unit.view[1];
            p += unit.view_length;
            i += unit.length;
        }
    }
    // The body: from the first non-blank character to the end of the last.
    uint32_t start = 0, view_start = 0;
    while (start < length) {
        const Utf8Blank blank = blank_at(line, start, start, length - start >= 3);
        if (blank.length == 0) break;
        start += blank.length;
        view_start += blank.view_length;
    }
    uint32_t end = length, view_end = static_cast<uint32_t>(p - first);
    while (end > start) {
        const Utf8Blank blank = blank_at(line, end - 1, end - 3, end - start >= 3);
        if (blank.length == 0) break;
        end -= blank.length;
        view_end -= blank.view_length;
    }
    if (start == end) { // all blank
        start = end = 0;
        view_start = view_end = 0;
    }
    out.view_body_start = view_start;
    out.view_body_end = view_end;
    out.body_start = {start, IsoSet::ascii};
    out.body_end = {end, IsoSet::ascii};
    return p;
}

void LineDecoder::view_converted(const char* line, uint32_t length, KernelView& out) {
    out.start = {0, state_};
    out.identical = false;
    // No byte becomes more than two bytes of the CP932 form, and the two
    // NULs of TERMINATED_FORMS follow it.
    const size_t room = 2 * static_cast<size_t>(length) + (TERMINATED_FORMS ? 2 : 0);
    if (out.storage.size() < room) out.storage.resize(room);
    char* const first = out.storage.data();
    if (encoding_ == Encoding::utf_8) {
        char* p = view_utf8(line, length, first, out);
        if (TERMINATED_FORMS) p[0] = p[1] = '\0';
        out.end = {length, state_};
        out.bytes = first;
        out.length = static_cast<uint32_t>(p - first);
        return;
    }
    char* p = first;
    bool body = false;
    out.view_body_start = out.view_body_end = 0;
    out.body_start = out.body_end = out.start;
    auto mark_body = [&](uint32_t view_from, uint32_t view_to, uint32_t from, uint32_t to) {
        if (!body) {
            out.view_body_start = view_from;
            out.body_start = {from, state_};
            body = true;
        }
        out.view_body_end = view_to;
        out.body_end = {to, state_};
    };
    for (uint32_t i = 0; i < length;) {
        uint32_t view_at = static_cast<uint32_t>(p - first);
        if (encoding_ != Encoding::iso_2022_jp && static_cast<uint8_t>(line[i]) < 0x80) {
            // A run of ASCII is its own CP932 form.
            uint32_t run = ascii_run(line + i, length - i);
            std::memcpy(p, line + i, run);
            p += run;
            uint32_t lead = 0, trail = run;
            while (lead < run && is_blank(line + i + lead, 1))
                ++lead;
            while (trail > lead && is_blank(line + i + trail - 1, 1))
                --trail;
            if (lead < trail) mark_body(view_at + lead, view_at + trail, i + lead, i + trail);
            i += run;
            continue;
        }
        Unit unit = next(line + i, length - i, state_);
        // Both bytes are stored, whatever the form's length: the storage has
        // room for two bytes per byte still to read.
        p[0] = unit.view[0];
        p[1] = unit.view[1];
        p += unit.view_length;
        if (unit.view_length > 0 && !is_blank(unit.view, unit.view_length))
            mark_body(view_at, view_at + unit.view_length, i, i + unit.length);
        i += unit.length;
    }
    if (TERMINATED_FORMS) p[0] = p[1] = '\0';
    out.end = {length, state_};
    out.bytes = first;
    out.length = static_cast<uint32_t>(p - first);
}

LinePlace LineDecoder::locate(const char* line, uint32_t length, IsoSet state,
                              uint32_t view_offset) {
    if (encoding_ == Encoding::cp932) return {view_offset < length ? view_offset : length, state};
    uint32_t reached = 0, i = 0;
    while (i < length && reached < view_offset) {
        Unit unit = next(line + i, length - i, state);
        reached += unit.view_length;
        i += unit.length;
    }
    return {i, state};
}

void LineDecoder::pass(const char* bytes, uint32_t length) {
    if (encoding_ != Encoding::iso_2022_jp) return;
    const char* end = bytes + length;
    while (const void* found = std::memchr(bytes, '\x1B', static_cast<size_t>(end - bytes))) {
        const char* escape = static_cast<const char*>(found);
        const uint32_t n = match_designation(escape, static_cast<uint32_t>(end - escape), state_);
        bytes = escape + (n > 0 ? n : 1);
    }
}

LineDecoder::Span LineDecoder::next_unseen(const char* line, uint32_t from, uint32_t to) const {
    if (encoding_ != Encoding::utf_8 || from >= to) return {to, 0};
    static const char byte_order_mark[] = "\xEF\xBB\xBF";
    const void* found = memmem(line + from, to - from, byte_order_mark, 3);
    if (found == nullptr) return {to, 0};
    return {static_cast<uint32_t>(static_cast<const char*>(found) - line), 3};
}
