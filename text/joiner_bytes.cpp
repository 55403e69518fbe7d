#include "joiner_bytes.h"

#include "char_decoder.h"
#include "cp932_forms.h"
#include "cp932_table.h"

namespace {

// U+2010, the default joiner, in UTF-8.
const char HYPHEN_UTF8[] = "\xE2\x80\x90";

// The iconv name of EUC-JP and ISO-2022-JP; CP932 and UTF-8 need no iconv.
const char* iconv_name(Encoding encoding) {
    switch (encoding) {
    case Encoding::euc_jp:
        return "EUC-JP-MS";
    case Encoding::iso_2022_jp:
        return "ISO-2022-JP";
    default:
        return "UTF-8";
    }
}

// U+2010 in encoding.
const char* hyphen_bytes(Encoding encoding) {
    switch (encoding) {
    case Encoding::cp932:
        return "\x81\x5D";
    case Encoding::euc_jp:
        return "\xA1\xBE";
    case Encoding::iso_2022_jp:
        return "\x1B$B\x21\x3E\x1B(B";
    default:
        return HYPHEN_UTF8;
    }
}

bool is_ascii(const std::string& text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) > 0x7F) return false;
    return true;
}

// The code points of UTF-8 text, to each(point) in turn; false when it is not
// UTF-8 (iconv's UTF-8: no surrogates, no overlong or cut forms).
template <typename Each> bool each_code_point(const std::string& text, Each each) {
    CharDecoder decoder(Encoding::utf_8);
    for (size_t i = 0; i < text.size();) {
        const CharDecoder::Step step =
            decoder.next(text.data() + i, static_cast<uint32_t>(text.size() - i), true);
        if (step.status != CharDecoder::Status::text || step.count != 1) return false;
        if (!each(step.points[0])) return false;
        i += step.length;
    }
    return true;
}

// The joiner in CP932 from the CP932 table, as iconv converts it: glibc
// writes nothing for the language tags U+E0000..U+E007F.
bool cp932_joiner(const std::string& joiner, std::string& bytes) {
    std::string out;
    const bool ok = each_code_point(joiner, [&](char32_t point) {
        if (point >= 0xE0000 && point <= 0xE007F) return true;
        const uint16_t code = cp932_form(point);
        if (code == Cp932Forms::NO_FORM) return false;
        if (code >= 0x100) out += static_cast<char>(code >> 8);
        out += static_cast<char>(code & 0xFF);
        return true;
    });
    bytes = ok ? std::move(out) : std::string(); // as convert_text() leaves it
    return ok;
}

// Whether text is UTF-8 as glibc's iconv reads it: Unicode's UTF-8 and also
// the forms of code points beyond U+10FFFF, in up to six bytes (to
// 0x7FFFFFFF), but no surrogates and no overlong forms.
bool is_iconv_utf8(const std::string& text) {
    static const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000, 0x200000, 0x4000000};
    for (size_t i = 0; i < text.size();) {
        const uint8_t lead = static_cast<uint8_t>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        const size_t n = lead >= 0xC0 && lead <= 0xDF   ? 2
                         : lead >= 0xE0 && lead <= 0xEF ? 3
                         : lead >= 0xF0 && lead <= 0xF7 ? 4
                         : lead >= 0xF8 && lead <= 0xFB ? 5
                         : lead >= 0xFC && lead <= 0xFD ? 6
                                                        : 0;
        if (n == 0 || text.size() - i < n) return false;
        uint32_t point = lead & (0x7Fu >> n);
        for (size_t k = 1; k < n; ++k) {
            const uint8_t next = static_cast<uint8_t>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            point = point << 6 | (next & 0x3F);
        }
        if (point < least[n] || (point >= 0xD800 && point <= 0xDFFF)) return false;
        i += n;
    }
    return true;
}

} // namespace

bool joiner_bytes(const std::string& joiner, Encoding encoding, std::string& bytes) {
    // ASCII and U+2010 without iconv, whose first use loads a conversion
    // module. Speed: 39K fewer of the 2.3M instructions of a 3 KB CP932
    // message (cachegrind), and no module mapped.
    if (is_ascii(joiner)) {
        bytes = joiner;
        return true;
    }
    if (joiner == HYPHEN_UTF8) {
        bytes = hyphen_bytes(encoding);
        return true;
    }
    // CP932 and UTF-8 without iconv too, which emscripten's lacks for CP932.
    if (encoding == Encoding::cp932) return cp932_joiner(joiner, bytes);
    if (encoding == Encoding::utf_8) {
        const bool ok = is_iconv_utf8(joiner);
        bytes = ok ? joiner : std::string();
        return ok;
    }
    return convert_text(joiner, "UTF-8", iconv_name(encoding), bytes);
}
