/*
 * Turns the bytes at the caller's position into one step: code points, an invalid stretch to skip,
 * or a request for more bytes. The decoder keeps no input, so the caller advances by the step's
 * length and, after an incomplete step, offers the same bytes again with more behind them. UTF-8
 * and CP932 are decoded directly, while EUC-JP and the double-byte ISO-2022-JP sets go through
 * iconv. ISO-2022-JP also depends on the set designated earlier, so its text must be read in order
 * by one decoder.
 */
#include "char_decoder.h"

#include "cp932_table.h"
#include "cp932_text.h"

namespace {

using Step = CharDecoder::Step;
using Status = CharDecoder::Status;

constexpr char32_t HALF_WIDTH_KANA = 0xFF61; // U+FF61 is JIS X 0201 0x21
constexpr uint32_t LONGEST_DESIGNATION = 4;
constexpr uint16_t NO_POINT = 0xFFFF; // cp932_code_point()'s none

Step text(uint32_t length, char32_t point) {
    Step step;
    step.status = Status::text;
    step.length = length;
    step.count = 1;
    step.points[0] = point;
    return step;
}

// Relies on the defaults of Step, whose status starts as invalid and whose count starts at 0.
Step invalid(uint32_t length) {
    Step step;
    step.length = length;
    return step;
}

Step incomplete() {
    Step step;
    step.status = Status::incomplete;
    return step;
}

bool in_range(uint8_t b, uint8_t low, uint8_t high) {
    return b >= low && b <= high;
}

// The expected length of the UTF-8 sequence led by lead, 0 when none, and
// the range of its second byte.
uint32_t utf8_length(uint8_t lead, uint8_t& low, uint8_t& high) {
    // The narrowed second-byte ranges below shut out overlong forms (after 0xE0 and 0xF0),
    // surrogates (after 0xED) and points above U+10FFFF (after 0xF4).
    low = 0x80;
    high = 0xBF;
    if (in_range(lead, 0xC2, 0xDF)) return 2;
    if (in_range(lead, 0xE0, 0xEF)) {
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
        return 3;
    }
    if (in_range(lead, 0xF0, 0xF4)) {
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
        return 4;
    }
    return 0;
}

} // namespace

CharDecoder::CharDecoder(Encoding encoding) : encoding_(encoding) {}

Step CharDecoder::next(const char* bytes, uint32_t length, bool at_end) {
    const uint8_t* b = reinterpret_cast<const uint8_t*>(bytes);
    // ISO-2022-JP leaves here because it settles the end of the text itself: an escape byte that
    // starts no designation is still a control character there, not an invalid byte.
    if (encoding_ == Encoding::iso_2022_jp) return iso(b, length, at_end);
    Step step;
    if (encoding_ == Encoding::cp932)
        step = cp932(b, length);
    else if (encoding_ == Encoding::euc_jp)
        step = euc(b, length);
    else
        step = utf8(b, length);
    // Just one byte is skipped, so the remaining bytes of the cut character are judged again on
    // their own.
    if (step.status == Status::incomplete && at_end) return invalid(1);
    return step;
}

Step CharDecoder::utf8(const uint8_t* b, uint32_t length) const {
    if (b[0] < 0x80) return text(1, b[0]);
    uint8_t low = 0, high = 0;
    const uint32_t need = utf8_length(b[0], low, high);
    if (need == 0) return invalid(1);
    // The mask drops the length bits of the lead. For E3 81 82, need is 3 and the mask 0x0F,
    // leaving 3; the loop makes 0xC1 and then 0x3042.
    char32_t point = b[0] & (0xFF >> (need + 1));
    for (uint32_t k = 1; k < need; ++k) {
        if (k >= length) return incomplete();
        // Skips the k bytes that fitted and leaves the offending one for the next step: in E3 81
        // 41 two bytes are invalid and 41 is then read as "A".
        if (!in_range(b[k], k == 1 ? low : 0x80, k == 1 ? high : 0xBF)) return invalid(k);
        point = (point << 6) | (b[k] & 0x3F);
    }
    return text(need, point);
}

Step CharDecoder::through(CharIconv& iconv, const uint8_t* b, uint32_t length) {
    const std::string* form = iconv.convert(reinterpret_cast<const char*>(b), length);
    // UTF-32 takes 4 bytes per point and a Step has room for two, hence the limit of 8.
    if (form == nullptr || form->size() % 4 != 0 || form->size() > 8) return invalid(1);
    Step step = text(length, 0);
    step.count = static_cast<uint32_t>(form->size() / 4);
    for (uint32_t k = 0; k < step.count; ++k) {
        const auto* u = reinterpret_cast<const uint8_t*>(form->data() + 4 * k);
        // Assembled byte by byte, since the data is little-endian whatever the machine and may not
        // be aligned for a 32-bit read.
        step.points[k] = static_cast<char32_t>(u[0] | u[1] << 8 | u[2] << 16 | u[3] << 24);
    }
    return step;
}

Step CharDecoder::cp932(const uint8_t* b, uint32_t length) {
    if (b[0] < 0x80) return text(1, b[0]);
    if (in_range(b[0], 0xA1, 0xDF)) return text(1, HALF_WIDTH_KANA + (b[0] - 0xA1));
    if (!is_cp932_lead(b[0])) return invalid(1);
    if (length < 2) return incomplete();
    const uint16_t point = cp932_code_point(b[0], b[1]);
    // An unassigned pair skips the lead alone, so a second byte that is ASCII survives as a
    // character.
    return point == NO_POINT ? invalid(1) : text(2, point);
}

Step CharDecoder::euc(const uint8_t* b, uint32_t length) {
    if (b[0] < 0x80) return text(1, b[0]);
    const uint32_t need = b[0] == 0x8F ? 3 : 2;
    if (b[0] != 0x8E && b[0] != 0x8F && !in_range(b[0], 0xA1, 0xFE)) return invalid(1);
    if (length < need) return incomplete();
    if (b[0] == 0x8E)
        return in_range(b[1], 0xA1, 0xDF) ? text(2, HALF_WIDTH_KANA + (b[1] - 0xA1)) : invalid(1);
    return through(euc_, b, need);
}

Step CharDecoder::iso(const uint8_t* b, uint32_t length, bool at_end) {
    if (b[0] == 0x1B) {
        IsoSet set;
        const uint32_t n = match_designation(reinterpret_cast<const char*>(b), length, set);
        if (n > 0) {
            state_ = set;
            // A designation consumes bytes but yields no character, so the count of 1 set by
            // text() is put back to 0.
            Step step = text(n, 0);
            step.count = 0;
            return step;
        }
        // The bytes so far may be the start of a designation. Once four are present, or the text
        // ends, an unmatched escape falls through and is passed on as a control character.
        if (length < LONGEST_DESIGNATION && !at_end) return incomplete();
    }
    if (b[0] >= 0x80) return invalid(1);
    if (b[0] <= 0x20 || b[0] == 0x7F) return text(1, b[0]); // controls and space, in any set
    switch (state_) {
    case IsoSet::ascii:
        return text(1, b[0]);
    case IsoSet::roman:
        // The Roman set differs from ASCII at two positions: 0x5C is the yen sign and 0x7E the
        // overline.
        return text(1, b[0] == 0x5C ? U'\u00A5' : b[0] == 0x7E ? U'\u203E' : b[0]);
    case IsoSet::kana:
        return b[0] <= 0x5F ? text(1, HALF_WIDTH_KANA + (b[0] - 0x21)) : invalid(1);
    default:
        break;
    }
    if (length < 2) return at_end ? invalid(1) : incomplete();
    return iso_double(b);
}

// A character of a double-byte set, read through its EUC form.
Step CharDecoder::iso_double(const uint8_t* b) {
    // The first byte is already known to lie in 0x21-0x7E. A bad second byte is left unread, so a
    // line end or escape after half a character keeps its effect.
    if (!in_range(b[1], 0x21, 0x7E)) return invalid(1);
    uint8_t form[3];
    uint32_t n = 0;
    const bool plane_2 = state_ == IsoSet::jisx0212 || state_ == IsoSet::jisx0213_2;
    if (plane_2) form[n++] = 0x8F;
    // Setting the high bit turns the 7-bit pair into its EUC form: 24 22 becomes A4 A2, which is
    // U+3042.
    form[n++] = static_cast<uint8_t>(b[0] | 0x80);
    form[n++] = static_cast<uint8_t>(b[1] | 0x80);
    const bool jisx0213 = state_ == IsoSet::jisx0213_1 || state_ == IsoSet::jisx0213_1b ||
                          state_ == IsoSet::jisx0213_2;
    Step step = through(jisx0213 ? jisx0213_ : euc_, form, n);
    step.length = 2; // a pair is read or skipped whole
    return step;
}
