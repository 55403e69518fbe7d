// The joiner's bytes in every encoding the filter writes: the forms known
// without iconv (ASCII joiners, U+2010) are iconv's own, and other joiners
// still go through iconv, which refuses what has no form.
#include "cp932_forms.h"
#include "joiner_bytes.h"

#include <gtest/gtest.h>

#include <string>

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
