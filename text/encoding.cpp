/*
 * Maps encoding names to values and back to labels, and guesses the encoding of a buffer. The
 * guess tries designation escapes in 7-bit text, then valid UTF-8, then compares the same bytes
 * read as CP932 and as EUC-JP. Those two readers count errors and kana, and neither takes a
 * character cut by the end of the buffer for an error, since the input may go on after it.
 */
#include "encoding.h"

#include "cp932_text.h"
#include "iso2022.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace {

struct EncodingName {
    const char* name;
    Encoding encoding;
};

// Names must be in lower case here, because parse_encoding() lowers its argument and then compares
// exactly.
const EncodingName encoding_names[] = {
    {"auto", Encoding::auto_detect},
    {"cp932", Encoding::cp932},
    {"shift_jis", Encoding::cp932},
    {"shift-jis", Encoding::cp932},
    {"sjis", Encoding::cp932},
    {"windows-31j", Encoding::cp932},
    {"euc-jp", Encoding::euc_jp},
    {"eucjp", Encoding::euc_jp},
    {"iso-2022-jp", Encoding::iso_2022_jp},
    {"utf-8", Encoding::utf_8},
    {"utf8", Encoding::utf_8},
};

std::string lower(std::string text) {
    // The unsigned char parameter matters: tolower() is undefined for negative values other than
    // EOF, which a plain char above 0x7F can give.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

uint8_t byte_at(const char* bytes, size_t i) {
    return static_cast<uint8_t>(bytes[i]);
}

bool has_designation(const char* bytes, size_t length) {
    for (size_t i = 0; i < length; ++i) {
        IsoSet set;
        if (bytes[i] == '\x1b' && match_designation(bytes + i, length - i, set) > 0) return true;
    }
    return false;
}

bool has_eight_bit(const char* bytes, size_t length) {
    for (size_t i = 0; i < length; ++i)
        if (byte_at(bytes, i) >= 0x80) return true;
    return false;
}

// Length of the UTF-8 sequence at i (0 when invalid); a sequence cut by the
// end of the buffer counts as valid.
size_t utf8_sequence(const char* bytes, size_t length, size_t i) {
    uint8_t lead = byte_at(bytes, i);
    if (lead < 0x80) return 1;
    size_t need;
    // Bounds of the second byte, narrowed below for four leads: 0xE0 and 0xF0 would otherwise
    // admit overlong forms, 0xED surrogates, and 0xF4 code points above U+10FFFF.
    uint8_t low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        need = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 2;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 3;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    for (size_t k = 1; k <= need; ++k) {
        // The bytes that are present have passed their checks. Returning what is left brings the
        // loop in valid_utf8() exactly to the end.
        if (i + k >= length) return length - i;
        uint8_t b = byte_at(bytes, i + k);
        if (b < (k == 1 ? low : 0x80) || b > (k == 1 ? high : 0xBF)) return 0;
    }
    return need + 1;
}

bool valid_utf8(const char* bytes, size_t length) {
    for (size_t i = 0; i < length;) {
        size_t n = utf8_sequence(bytes, length, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

// How a text reads in one of the two double-byte encodings: broken
// sequences, and kana characters (the commonest in Japanese prose).
struct Reading {
    size_t errors = 0;
    size_t kana = 0;
};

Reading read_as_cp932(const char* bytes, size_t length) {
    Reading r;
    for (size_t i = 0; i < length;) {
        uint8_t b = byte_at(bytes, i);
        bool lead = is_cp932_lead(b);
        if (!lead) {
            // Other bytes that are no lead pass as single characters, half-width katakana
            // (0xA1-0xDF) included, and do not add to the kana count.
            if (b == 0x80 || b == 0xA0 || b >= 0xFD) ++r.errors;
            ++i;
            continue;
        }
        if (i + 1 >= length) break;
        uint8_t t = byte_at(bytes, i + 1);
        if (t < 0x40 || t == 0x7F || t > 0xFC) {
            ++r.errors;
            // Skips the lead alone, so that the byte after it is read afresh and may itself be
            // ASCII or a lead.
            ++i;
            continue;
        }
        // Hiragana are 0x829F-0x82F1, full-width katakana 0x8340-0x8396.
        if ((b == 0x82 && t >= 0x9F && t <= 0xF1) || (b == 0x83 && t >= 0x40 && t <= 0x96))
            ++r.kana;
        i += 2;
    }
    return r;
}

Reading read_as_euc_jp(const char* bytes, size_t length) {
    Reading r;
    auto in_range = [](uint8_t b) { return b >= 0xA1 && b <= 0xFE; };
    for (size_t i = 0; i < length;) {
        uint8_t b = byte_at(bytes, i);
        if (b < 0x80) {
            ++i;
            continue;
        }
        // 0x8F introduces a three-byte character; the other leads take one more byte.
        size_t need = b == 0x8F ? 2 : 1;
        bool lead = in_range(b) || b == 0x8E || b == 0x8F;
        if (!lead) {
            ++r.errors;
            ++i;
            continue;
        }
        if (i + need >= length) break;
        bool ok = true;
        for (size_t k = 1; k <= need; ++k)
            ok = ok && in_range(byte_at(bytes, i + k));
        // After 0x8E comes a half-width katakana, whose byte ends at 0xDF and not at 0xFE.
        if (b == 0x8E) ok = ok && byte_at(bytes, i + 1) <= 0xDF;
        if (!ok) {
            ++r.errors;
            ++i;
            continue;
        }
        if (b == 0xA4 || b == 0xA5) ++r.kana;
        i += need + 1;
    }
    return r;
}

} // namespace

std::optional<Encoding> parse_encoding(const std::string& name) {
    std::string key = lower(name);
    for (const EncodingName& entry : encoding_names)
        if (key == entry.name) return entry.encoding;
    return std::nullopt;
}

const char* encoding_label(Encoding encoding) {
    switch (encoding) {
    case Encoding::cp932:
        return "CP932";
    case Encoding::euc_jp:
        return "EUC-JP";
    case Encoding::iso_2022_jp:
        return "ISO-2022-JP";
    case Encoding::utf_8:
        return "UTF-8";
    case Encoding::auto_detect:
        break;
    }
    return "auto";
}

Encoding detect_encoding(const char* bytes, size_t length) {
    bool eight_bit = has_eight_bit(bytes, length);
    // Must come before the UTF-8 test, which 7-bit text with escapes would also pass.
    if (!eight_bit && has_designation(bytes, length)) return Encoding::iso_2022_jp;
    if (valid_utf8(bytes, length)) return Encoding::utf_8;
    Reading sjis = read_as_cp932(bytes, length);
    Reading euc = read_as_euc_jp(bytes, length);
    // A reading without errors beats one with errors, whatever the kana counts say.
    if ((sjis.errors == 0) != (euc.errors == 0))
        return sjis.errors == 0 ? Encoding::cp932 : Encoding::euc_jp;
    // Decides texts that are clean in both readings or broken in both. The bytes A4 A2 are two
    // half-width katakana in CP932, which count nothing, but one hiragana in EUC-JP, so EUC-JP
    // wins 1 to 0.
    if (sjis.kana != euc.kana) return sjis.kana > euc.kana ? Encoding::cp932 : Encoding::euc_jp;
    return euc.errors < sjis.errors ? Encoding::euc_jp : Encoding::cp932;
}
