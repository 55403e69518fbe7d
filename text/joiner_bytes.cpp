#include "joiner_bytes.h"

#include "cp932_forms.h"

namespace {

// U+2010, the default joiner, in UTF-8.
const char HYPHEN_UTF8[] = "\xE2\x80\x90";

const char* iconv_name(Encoding encoding) {
    switch (encoding) {
    case Encoding::cp932:
        return "CP932";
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
    return convert_text(joiner, "UTF-8", iconv_name(encoding), bytes);
}
