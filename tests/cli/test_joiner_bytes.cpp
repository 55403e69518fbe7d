// The joiner's bytes in every encoding the filter writes: the forms known
// without iconv (ASCII joiners, U+2010) are iconv's own, and other joiners
// still go through iconv, which refuses what has no form.
#include "cp932_forms.h"
#include "joiner_bytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Target {
    Encoding encoding;
    const char* iconv_name;
};

const Target targets[] = {
    {Encoding::cp932, "CP932"},
    {Encoding::euc_jp, "EUC-JP-MS"},
    {Encoding::iso_2022_jp, "ISO-2022-JP"},
    {Encoding::utf_8, "UTF-8"},
};

// Every ASCII character alone, and joiners of several characters.
std::string joiner_case(int index) {
    const char* const longer[] = {"",
                                  "\xE2\x80\x90",
                                  "=>",
                                  "\xE2\x80\x90\xE2\x80\x90",
                                  "\xE2\x80\x94",
                                  "\xE3\x80\x9C",
                                  "-\xE2\x80\x90"};
    if (index < 128) return std::string(1, static_cast<char>(index));
    return longer[index - 128];
}
constexpr int JOINER_CASES = 128 + 7;

TEST(JoinerBytes, AreThoseOfIconv) {
    for (const Target& target : targets) {
        for (int index = 0; index < JOINER_CASES; ++index) {
            const std::string joiner = joiner_case(index);
            std::string expected, got;
            const bool converts = convert_text(joiner, "UTF-8", target.iconv_name, expected);
            ASSERT_EQ(joiner_bytes(joiner, target.encoding, got), converts)
                << target.iconv_name << " joiner case " << index;
            if (converts) {
                EXPECT_EQ(got, expected) << target.iconv_name << " case " << index;
            }
        }
    }
}

std::string utf8(uint32_t point) {
    std::string out;
    if (point < 0x80) return std::string(1, static_cast<char>(point));
    const int n = point < 0x800 ? 2 : point < 0x10000 ? 3 : 4;
    out.resize(static_cast<size_t>(n));
    for (int k = n - 1; k > 0; --k) {
        out[static_cast<size_t>(k)] = static_cast<char>(0x80 | (point & 0x3F));
        point >>= 6;
    }
    out[0] = static_cast<char>((0xF00 >> n) | point);
    return out;
}

// CP932 and UTF-8 joiners are made without iconv: every character of the
// BMP and of the language tags, a sample of the other planes, surrogates,
// code points beyond U+10FFFF and broken UTF-8, each after "=", as iconv
// converts them.
TEST(JoinerBytes, CP932AndUtf8AreThoseOfIconv) {
    std::vector<std::string> joiners;
    for (uint32_t point = 0x80; point <= 0x10FFFF; ++point) {
        const bool sample = point <= 0xFFFF || (point >= 0xE0000 && point <= 0xE0080) ||
                            point % 251 == 0 || (point & 0xFFFF) >= 0xFFFE;
        if (sample) joiners.push_back("=" + utf8(point));
    }
    for (uint32_t lead = 0x80; lead <= 0xFF; ++lead) {
        for (uint32_t second = 0; second <= 0xFF; ++second) {
            const std::string pair = {static_cast<char>(lead), static_cast<char>(second)};
            joiners.push_back(pair);
            joiners.push_back(pair + "\x80");
            joiners.push_back(pair + "\x80\x80");
            joiners.push_back(pair + "\xBF\xBF\xBF");
            joiners.push_back(pair + "\x80\x80\x80\x80");
        }
    }
    joiners.push_back("\xF4\x90\x80\x80"); // U+110000
    joiners.push_back("\xFD\xBF\xBF\xBF\xBF\xBF"); // 0x7FFFFFFF
    joiners.push_back("\xFE\xBF\xBF\xBF\xBF\xBF\xBF");
    for (const Target& target : {targets[0], targets[3]}) {
        uint32_t mismatches = 0;
        for (const std::string& joiner : joiners) {
            std::string expected, got;
            const bool converts = convert_text(joiner, "UTF-8", target.iconv_name, expected);
            const bool made = joiner_bytes(joiner, target.encoding, got);
            if ((made != converts || got != expected) && ++mismatches <= 10) {
                std::string hex;
                for (char c : joiner)
                    hex += " " + std::to_string(static_cast<uint8_t>(c));
                ADD_FAILURE() << target.iconv_name << " joiner" << hex << ": " << made << " vs "
                              << converts;
            }
        }
        EXPECT_EQ(mismatches, 0u) << target.iconv_name;
    }
}

// What has no form, or is not UTF-8, is refused as before.
TEST(JoinerBytes, RefuseWhatIconvRefuses) {
    const std::pair<Encoding, const char*> refused[] = {
        {Encoding::cp932, "\xF0\x9F\x98\x80"}, // an emoji
        {Encoding::utf_8, "\xE2\x80"},         // a cut character
        {Encoding::cp932, "\xFF"},
    };
    for (const auto& [encoding, joiner] : refused) {
        std::string bytes;
        EXPECT_FALSE(joiner_bytes(joiner, encoding, bytes)) << joiner;
    }
}

} // namespace
