// Encoding names and the guess made from the start of an input.
#include "cp932_forms.h"
#include "encoding.h"

#include <gtest/gtest.h>

namespace {

struct NameCase {
    const char* name;
    std::optional<Encoding> expected;
};

// Case doesn't matter in the spellings tried here, and UTF8 does without its hyphen. The empty
// name is refused, not taken as auto.
const NameCase name_cases[] = {
    {"auto", Encoding::auto_detect},
    {"cp932", Encoding::cp932},
    {"CP932", Encoding::cp932},
    {"shift_jis", Encoding::cp932},
    {"Shift_JIS", Encoding::cp932},
    {"sjis", Encoding::cp932},
    {"euc-jp", Encoding::euc_jp},
    {"EUC-JP", Encoding::euc_jp},
    {"iso-2022-jp", Encoding::iso_2022_jp},
    {"utf-8", Encoding::utf_8},
    {"UTF8", Encoding::utf_8},
    {"latin1", std::nullopt},
    {"", std::nullopt},
    {"utf-16", std::nullopt},
};

TEST(EncodingNames, ParseKnownNamesAndAliasesOnly) {
    for (const NameCase& c : name_cases)
        EXPECT_EQ(parse_encoding(c.name), c.expected) << c.name;
}

// Texts given in UTF-8 and converted with iconv into the encoding to detect.
struct DetectCase {
    const char* what;
    const char* utf8;
    const char* iconv_name;
    Encoding expected;
};

// EUC-JP is the hard case: い is A4 A4 there, and CP932 reads each A4 as a half-width character, so
// bytes that decode without error don't settle the encoding.
const DetectCase detect_cases[] = {
    {"pure ASCII reads as UTF-8", "Hello,\nworld.\n", "UTF-8", Encoding::utf_8},
    {"Japanese UTF-8", "いつもお世話になっております。\n", "UTF-8", Encoding::utf_8},
    {"CP932 prose", "いつもお世話になっております。\n", "CP932", Encoding::cp932},
    {"EUC-JP prose (also valid CP932 bytes)", "いつもお世話になっております。\n", "EUC-JP",
     Encoding::euc_jp},
    {"EUC-JP katakana and kanji", "システム導入のスケジュール\n", "EUC-JP", Encoding::euc_jp},
    {"CP932 katakana and kanji", "システム導入のスケジュール\n", "CP932", Encoding::cp932},
    {"CP932 with half-width kana", "ｱｲｳｴｵ とカタカナ\n", "CP932", Encoding::cp932},
    {"ISO-2022-JP", "いつもお世話になっております。\n", "ISO-2022-JP", Encoding::iso_2022_jp},
};

TEST(EncodingDetection, GuessesTheEncodingOfJapaneseText) {
    for (const DetectCase& c : detect_cases) {
        std::string bytes;
        ASSERT_TRUE(convert_text(c.utf8, "UTF-8", c.iconv_name, bytes)) << c.what;
        EXPECT_EQ(detect_encoding(bytes.data(), bytes.size()), c.expected) << c.what;
    }
}

TEST(EncodingDetection, UtfEightCharacterCutAtTheEndOfThePrefixStaysUtfEight) {
    // し, the last character, is the three bytes E3 81 97. Cut by one or two, the text ends in E3
    // 81 or in E3 alone, which has to count as unfinished and not as invalid UTF-8.
    std::string text = "折り返し";
    EXPECT_EQ(detect_encoding(text.data(), text.size() - 1), Encoding::utf_8);
    EXPECT_EQ(detect_encoding(text.data(), text.size() - 2), Encoding::utf_8);
}

TEST(EncodingDetection, EscapesWithEightBitBytesAreNotIsoTwoThousandTwentyTwo) {
    // ESC $ B, two double-byte pairs and ESC ( B are all 7-bit. The CP932 bytes appended below, 82
    // B1 first, have the high bit set, which ISO-2022-JP can't hold, so the escapes alone must not
    // decide.
    std::string text = "\x1b$B$3$s\x1b(B";
    EXPECT_EQ(detect_encoding(text.data(), text.size()), Encoding::iso_2022_jp);
    std::string sjis;
    ASSERT_TRUE(convert_text("こんにちは", "UTF-8", "CP932", sjis));
    text += sjis;
    EXPECT_EQ(detect_encoding(text.data(), text.size()), Encoding::cp932);
}

} // namespace
