// The CP932 form the kernel judges, and where each line's body lies in it and
// in the original bytes.
#include "cp932_forms.h"
#include "kernel_view.h"

#include <gtest/gtest.h>

namespace {

const char* iconv_name(Encoding e) {
    switch (e) {
    case Encoding::cp932:
        return "CP932";
    case Encoding::euc_jp:
        return "EUC-JP-MS";
    case Encoding::iso_2022_jp:
        return "ISO-2022-JP-3"; // kana and NEC symbols too
    default:
        return "UTF-8";
    }
}

std::string encode(const std::string& utf8, Encoding e) {
    std::string out;
    EXPECT_TRUE(convert_text(utf8, "UTF-8", iconv_name(e), out)) << utf8;
    return out;
}

const Encoding converted[] = {Encoding::utf_8, Encoding::euc_jp, Encoding::iso_2022_jp};

// Lines whose characters all have a CP932 form: the kernel sees exactly the
// CP932 text, and the body's ends fall on the same characters.
struct ViewCase {
    const char* utf8;
    uint32_t lead_chars; // blanks before the body
    uint32_t body_chars;
};

const ViewCase view_cases[] = {
    {"文章です。", 0, 5},
    {"　　字下げした行", 2, 6},
    {" \t 混在 した空白　 ", 3, 7},
    {"ｱｲｳ half-width kana", 0, 19},
    {"①②③ ～ ＼", 0, 7},
    {"", 0, 0},
    {"　  ", 0, 0},
};

// The first n characters of a UTF-8 text.
std::string utf8_prefix(const std::string& text, uint32_t n) {
    size_t i = 0;
    for (uint32_t k = 0; k < n && i < text.size(); ++k) {
        ++i;
        while (i < text.size() && (static_cast<uint8_t>(text[i]) & 0xC0) == 0x80)
            ++i;
    }
    return text.substr(0, i);
}

// Original bytes read in the given shift state, back in UTF-8.
std::string decode(const std::string& bytes, Encoding e, IsoSet state) {
    std::string in = e == Encoding::iso_2022_jp ? designation(state) + bytes + "\x1b(B" : bytes;
    std::string out;
    EXPECT_TRUE(convert_text(in, iconv_name(e), "UTF-8", out));
    return out;
}

TEST(KernelView, ConvertedLinesShowTheKernelTheirCpNineThreeTwoForm) {
    Cp932Forms forms;
    for (Encoding e : converted) {
        for (const ViewCase& c : view_cases) {
            SCOPED_TRACE(std::string(iconv_name(e)) + ": " + c.utf8);
            LineDecoder decoder(e, forms);
            std::string line = encode(c.utf8, e);
            KernelView view;
            decoder.view(line.data(), static_cast<uint32_t>(line.size()), view);
            std::string expected = encode(c.utf8, Encoding::cp932);
            EXPECT_EQ(std::string(view.bytes, view.length), expected);
            if (c.body_chars == 0) continue;
            std::string lead = utf8_prefix(c.utf8, c.lead_chars);
            std::string through_body = utf8_prefix(c.utf8, c.lead_chars + c.body_chars);
            EXPECT_EQ(view.view_body_start, encode(lead, Encoding::cp932).size());
            EXPECT_EQ(view.view_body_end, encode(through_body, Encoding::cp932).size());
            std::string body =
                line.substr(view.body_start.offset, view.body_end.offset - view.body_start.offset);
            EXPECT_EQ(decode(body, e, view.body_start.state), through_body.substr(lead.size()));
        }
    }
}

// Characters without a CP932 form and bytes that do not decode.
struct OddCase {
    Encoding encoding;
    const char* line;
    const char* expected_view;
};

const OddCase odd_cases[] = {
    {Encoding::utf_8,
     "a\xF0\x9F\x98\x80"
     "b",
     "a\x88\x9F"
     "b"},                                                       // emoji: neutral kanji
    {Encoding::utf_8, "\xC3\xA9t\xC3\xA9", "\x88\x9Ft\x88\x9F"}, // é has no CP932 form
    {Encoding::utf_8,
     "a\xFF"
     "b",
     "a\xFF"
     "b"}, // undecodable byte
    {Encoding::utf_8,
     "\xE3\x81"
     "b",
     "\xFF\xFF"
     "b"},                                                         // cut sequence: each byte
    {Encoding::utf_8, "\xC0\xAF", "\xFF\xFF"},                     // overlong
    {Encoding::utf_8, "\xED\xA0\x80", "\xFF\xFF\xFF"},             // surrogate
    {Encoding::utf_8, "\xEF\xBB\xBFtext", "text"},                 // byte order mark
    {Encoding::utf_8, "a\xEF\xBB\xBF ", "a "},                     // byte order mark inside
    {Encoding::utf_8, "\xE2\x98\x83", "\x88\x9F"},                 // snowman: three bytes, no form
    {Encoding::utf_8, "\xEF\xBD\xB1\xE3\x80\x80", "\xB1\x81\x40"}, // half-width kana, wide space
    // Each again after a known kanji, when its form is remembered.
    {Encoding::utf_8, "\xCE\x91\xE0\x8E\x91", "\x83\x9F\xFF\xFF\xFF"}, // overlong Greek Alpha
    {Encoding::utf_8, "\xE4\xBA\x9C\xE0\x80\xAF\xE0\x80\xAF", "\x88\x9F\xFF\xFF\xFF\xFF\xFF\xFF"},
    {Encoding::utf_8, "\xE4\xBA\x9C\xED\xA0\x80\xED\xA0\x80", "\x88\x9F\xFF\xFF\xFF\xFF\xFF\xFF"},
    {Encoding::utf_8, "\xE4\xBA\x9C\xEF\xBB\xBF\xEF\xBB\xBF", "\x88\x9F"},
    {Encoding::utf_8, "\xE4\xBA\x9C\xE2\x98\x83\xE2\x98\x83", "\x88\x9F\x88\x9F\x88\x9F"},
    {Encoding::utf_8, "\xE4\xBA\x9C\xEF\xBD\xB1\xE3\x80\x80\xEF\xBD\xB1\xE3\x80\x80",
     "\x88\x9F\xB1\x81\x40\xB1\x81\x40"},
    // The edges of the run of known double-byte forms, each remembered.
    {Encoding::utf_8, "\xE4\xBA\x9C\xE3\x80\x81\xE3\x80\x81", "\x88\x9F\x81\x41\x81\x41"},
    {Encoding::utf_8, "\xE4\xBA\x9C\xE0\xA0\x80\xE0\xA0\x80", "\x88\x9F\x88\x9F\x88\x9F"},
    {Encoding::utf_8, "\xE4\xBA\x9C\xF0\x9F\x98\x80\xF0\x9F\x98\x80", "\x88\x9F\x88\x9F\x88\x9F"},
    {Encoding::utf_8, "\xE4\xBA\x9C\xE4\xC0\x9C", "\x88\x9F\xFF\xFF\xFF"}, // bad second byte
    {Encoding::utf_8, "\xE4\xBA\x9C\xE4\xBA", "\x88\x9F\xFF\xFF"},         // cut at the end
    {Encoding::euc_jp, "\xA4\xA2\xA4", "\x82\xA0\xFF"}, // lone lead byte at the end
    {Encoding::euc_jp, "\x80z", "\xFFz"},
    {Encoding::iso_2022_jp, "\x1b$B$\"\x1b(B", "\x82\xA0"}, // designations vanish
    {Encoding::iso_2022_jp, "\x1b$B$\"$", "\x82\xA0\xFF"},  // half a character
    {Encoding::iso_2022_jp,
     "a\xB1"
     "b",
     "a\xFF"
     "b"},                                                               // 8-bit byte
    {Encoding::iso_2022_jp, "\x1b(I1\x1b(B", "\xB1"},                    // JIS X 0201 katakana
    {Encoding::iso_2022_jp, "\x1b$B$\" $\"\x1b(B", "\x82\xA0 \x82\xA0"}, // space in any state
    {Encoding::cp932, "\x82\xA0\xFF\x81", "\x82\xA0\xFF\x81"},           // CP932: as it is
};

TEST(KernelView, OddCharactersKeepTheirPlaceAsNeutralOrInvalidBytes) {
    Cp932Forms forms;
    for (const OddCase& c : odd_cases) {
        LineDecoder decoder(c.encoding, forms);
        std::string line = c.line;
        KernelView view;
        decoder.view(line.data(), static_cast<uint32_t>(line.size()), view);
        EXPECT_EQ(std::string(view.bytes, view.length), std::string(c.expected_view)) << c.line;
    }
}

TEST(KernelView, IsoTwoThousandTwentyTwoStateCarriesAcrossLines) {
    Cp932Forms forms;
    LineDecoder decoder(Encoding::iso_2022_jp, forms);
    std::string first = "\x1b$B$\"", second = "$$\x1b(B";
    KernelView a, b;
    decoder.view(first.data(), static_cast<uint32_t>(first.size()), a);
    decoder.view(second.data(), static_cast<uint32_t>(second.size()), b);
    EXPECT_EQ(std::string(b.bytes, b.length), "\x82\xA2");
    EXPECT_EQ(b.start.state, IsoSet::jis_1983);
    EXPECT_EQ(b.end.state, IsoSet::ascii);
}

// The places of the body's ends in the original bytes, with the shift state
// there: designations before the body's first character and after its last
// belong to neither end.
TEST(KernelView, BodyEndsSkipDesignationsAndBlanks) {
    Cp932Forms forms;
    LineDecoder decoder(Encoding::iso_2022_jp, forms);
    std::string line = "  \x1b$B!!$\"$$!!\x1b(B ";
    KernelView v;
    decoder.view(line.data(), static_cast<uint32_t>(line.size()), v);
    EXPECT_EQ(std::string(v.bytes, v.length), "  \x81\x40\x82\xA0\x82\xA2\x81\x40 ");
    EXPECT_EQ(v.view_body_start, 4u);
    EXPECT_EQ(v.view_body_end, 8u);
    EXPECT_EQ(v.body_start.offset, 7u);
    EXPECT_EQ(v.body_start.state, IsoSet::jis_1983);
    EXPECT_EQ(v.body_end.offset, 11u);
    EXPECT_EQ(v.body_end.state, IsoSet::jis_1983);
    LinePlace p = decoder.locate(line.data(), static_cast<uint32_t>(line.size()), IsoSet::ascii, 4);
    EXPECT_EQ(p.offset, 7u);
}

// The body's ends in UTF-8 lines, where ASCII and kanji are taken in runs:
// blanks (ASCII or wide) inside, before and after runs of every length;
// byte order marks, blanks of no width; broken sequences beside blanks.
struct Utf8BodyCase {
    const char* line;
    uint32_t view_start, view_end, start, end; // in the CP932 form, in the line
};

const Utf8BodyCase utf8_body_cases[] = {
    {"", 0, 0, 0, 0},
    {"   ", 0, 0, 0, 0},
    {"abcdefgh", 0, 8, 0, 8},
    {" abcdefghij ", 1, 11, 1, 11},
    {"abcdefg abcdefgh\t", 0, 16, 0, 16},
    {"\xE3\x80\x80\xE4\xBA\x9C\xE4\xBA\x9C\xE3\x80\x80", 2, 6, 3, 9},
    {"\xE4\xBA\x9C\xE3\x80\x80\xE4\xBA\x9C", 0, 6, 0, 9},
    {"  \xE4\xBA\x9C"
     "abcdefgh\xE4\xBA\x9C \xE3\x80\x80",
     2, 14, 2, 16},
    {"\xEF\xBB\xBF \xE4\xBA\x9C\xEF\xBB\xBF\t", 1, 3, 4, 7},
    {"\xE3\x80\x80\xEF\xBB\xBF\t\xE3\x80\x80", 0, 0, 0, 0},
    {"\xE4\xBA\x9C\xF0\xE3\x80\x80", 0, 3, 0, 4}, // a lead byte with no sequence
    {"\xE4\xBA\x9C\xE3\x80", 0, 4, 0, 5},         // half a wide space
    {"\xE3\x80\x80\x80", 2, 3, 3, 4},             // a stray continuation byte
};

TEST(KernelView, Utf8BodyEndsWhateverTheRuns) {
    Cp932Forms forms;
    LineDecoder decoder(Encoding::utf_8, forms);
    for (int pass = 0; pass < 2; ++pass) { // the second with every form remembered
        for (const Utf8BodyCase& c : utf8_body_cases) {
            SCOPED_TRACE(c.line);
            std::string line = c.line;
            KernelView v;
            decoder.view(line.data(), static_cast<uint32_t>(line.size()), v);
            EXPECT_EQ(v.view_body_start, c.view_start);
            EXPECT_EQ(v.view_body_end, c.view_end);
            EXPECT_EQ(v.body_start.offset, c.start);
            EXPECT_EQ(v.body_end.offset, c.end);
        }
    }
}

} // namespace
