/*
 * Appends characters to the caller's string, choosing the route by encoding: UTF-8 by arithmetic,
 * CP932 by table, and the other two through iconv's EUC-JP form. For ISO-2022-JP the set in force
 * is remembered between calls, so one encoder must write a text in order and finish() must come
 * last. A character without a form leaves both the output and that state untouched, and the caller
 * can then ask for the replacement character.
 */
#include "char_encoder.h"

#include "cp932_table.h"

namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;
constexpr char32_t GETA_MARK = 0x3013;
constexpr char32_t LAST_POINT = 0x10FFFF;

constexpr uint16_t NO_FORM = 0xFFFF; // cp932_form()'s none

void put_utf8(char32_t point, std::string& out) {
    if (point < 0x80) {
        out += static_cast<char>(point);
        return;
    }
    char bytes[4];
    int n = point < 0x800 ? 2 : point < 0x10000 ? 3 : 4;
    // Fills from the last byte backwards, six bits at a time, so that what remains of point
    // belongs in the lead byte.
    for (int k = n - 1; k > 0; --k) {
        bytes[k] = static_cast<char>(0x80 | (point & 0x3F));
        point >>= 6;
    }
    // 0xF00 >> n leaves the length marker in the low eight bits: 0x3C0, 0x1E0 and 0xF0 give C0, E0
    // and F0 for 2, 3 and 4 bytes. The cast drops the rest.
    bytes[0] = static_cast<char>((0xF00 >> n) | point);
    out.append(bytes, static_cast<size_t>(n));
}

// Little-endian to match the "UTF-32LE" conversion: U+3042 becomes 42 30 00 00. The zero bytes
// mean the result must be passed with its size, not as a C string.
std::string utf32(char32_t point) {
    std::string bytes(4, '\0');
    for (int k = 0; k < 4; ++k)
        bytes[static_cast<size_t>(k)] = static_cast<char>((point >> (8 * k)) & 0xFF);
    return bytes;
}

} // namespace

CharEncoder::CharEncoder(Encoding encoding)
    : encoding_(encoding), iconv_("UTF-32LE", "EUC-JP-MS") {} // ISO-2022-JP from EUC

bool CharEncoder::put(char32_t point, std::string& out) {
    // Surrogates and values beyond Unicode are refused before any encoding is tried, as the UTF-8
    // branch would otherwise write them out.
    if (point > LAST_POINT || (point >= 0xD800 && point <= 0xDFFF)) return false;
    if (encoding_ == Encoding::iso_2022_jp) return put_iso(point, out);
    if (encoding_ == Encoding::utf_8) {
        put_utf8(point, out);
        return true;
    }
    if (point < 0x80) {
        out += static_cast<char>(point);
        return true;
    }
    if (encoding_ == Encoding::cp932) {
        const uint16_t code = cp932_form(point);
        if (code == NO_FORM) return false;
        // Codes below 0x100 are single bytes, such as half-width katakana; writing their zero high
        // byte would put a null in the text.
        if (code >= 0x100) out += static_cast<char>(code >> 8);
        out += static_cast<char>(code & 0xFF);
        return true;
    }
    const std::string key = utf32(point);
    const std::string* form = iconv_.convert(key.data(), key.size());
    if (form == nullptr) return false;
    out += *form;
    return true;
}

void CharEncoder::put_replacement(std::string& out) {
    put(encoding_ == Encoding::utf_8 ? REPLACEMENT : GETA_MARK, out);
}

void CharEncoder::enter(IsoSet set, std::string& out) {
    // Without this test each character would carry its own escape sequence.
    if (set == state_) return;
    out += designation(set);
    state_ = set;
}

// The character's EUC-JP form tells its set: two bytes JIS X 0208, 0x8E and
// a byte JIS X 0201 katakana, 0x8F and two bytes JIS X 0212.
bool CharEncoder::put_iso(char32_t point, std::string& out) {
    if (point < 0x80) {
        enter(IsoSet::ascii, out);
        out += static_cast<char>(point);
        return true;
    }
    const std::string key = utf32(point);
    const std::string* form = iconv_.convert(key.data(), key.size());
    // Conversion comes before enter(), so a failure leaves no stray designation behind.
    if (form == nullptr) return false;
    const std::string& euc = *form;
    const uint8_t lead = static_cast<uint8_t>(euc[0]);
    if (euc.size() == 2 && lead == 0x8E) {
        enter(IsoSet::kana, out);
        // Dropping the high bit gives the 7-bit code: U+FF71 is 8E B1 in EUC-JP and is written as
        // 31.
        out += static_cast<char>(euc[1] & 0x7F);
    } else if (euc.size() == 2 && lead >= 0xA1) {
        enter(IsoSet::jis_1983, out);
        out += static_cast<char>(euc[0] & 0x7F);
        out += static_cast<char>(euc[1] & 0x7F);
    } else if (euc.size() == 3 && lead == 0x8F) {
        enter(IsoSet::jisx0212, out);
        out += static_cast<char>(euc[1] & 0x7F);
        out += static_cast<char>(euc[2] & 0x7F);
    } else {
        return false;
    }
    return true;
}

void CharEncoder::finish(std::string& out) {
    if (encoding_ == Encoding::iso_2022_jp) enter(IsoSet::ascii, out);
}
