// The joined-text format, byte for byte, through both variants and both
// AL-Mail32 headers, with verdicts scripted per line.
#include "join_text.h"
#include "scripted_kernel.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A macro, so that it can be pasted between string literals. The separate literals also end the
// hex escape: in one literal, \x5D followed by DEF would be read as a single longer escape.
#define JOINER "\x81\x5D"
#define WIDE_SPACE "\x81\x40"
const std::string display_mode_header =
    "[[\x95\xcf\x8a\xb7\x95\x5c\x8e\xa6\x83\x82\x81\x5b\x83\x68]]\n";
const std::string converted_header = "[[\x95\xcf\x8a\xb7\x8d\xcf\x82\xdd]]\n";
const std::string becky_footer = "\n[[EOT]]\n\n[[\x88\xc8\x89\xba"
                                 "original message]]\n";

struct FormatCase {
    const char* name;
    std::string text;
    // Numbers count from 1 and name the later line of a break: {2} joins the second line to the
    // first.
    std::set<uint32_t> joined_lines;
    std::string joined; // without header and footer
};

// Puts end between lines only: 1 to 3 with "\n" gives "L1\nL2\nL3".
std::string numbered_lines(int from, int to, const char* end) {
    std::string text;
    for (int i = from; i <= to; ++i)
        text += "L" + std::to_string(i) + (i < to ? end : "");
    return text;
}

// A kept break becomes "\n" and the last line gets one too, so "A\n" counts as two lines and gives
// "A\n\n". A "\r" is dropped only directly before "\n". A join removes the blanks on both sides of
// its own break and nowhere else: "a\n b \nc" with {2} keeps the blank after b, because the break
// behind it is kept.
const FormatCase format_cases[] = {
    {"empty text", "", {}, "\n"},
    {"one line without a line end", "A", {}, "A\n"},
    {"final line end gives an empty last line", "A\n", {}, "A\n\n"},
    {"crlf line ends", "A\r\nB\r\n", {}, "A\nB\n\n"},
    {"join trims and skips blanks", "ABC  \r\n  DEF", {2}, "ABC" JOINER "DEF\n"},
    {"join trims and skips wide blanks",
     "\x82\xa0" WIDE_SPACE "\t\n" WIDE_SPACE " \x82\xa2",
     {2},
     "\x82\xa0" JOINER "\x82\xa2\n"},
    {"last line keeps its cr", "XYZ\r", {}, "XYZ\r\n"},
    {"cr alone after the last line end", "A\n\r", {}, "A\n\r\n"},
    {"first byte is a line end", "\nA", {}, "\nA\n"},
    {"crlf at the start", "\r\nA", {}, "\nA\n"},
    {"only line ends", "\n\r\n\n", {}, "\n\n\n\n"},
    {"cr inside a line stays", "A\rB\nC", {}, "A\rB\nC\n"},
    {"final separator after a joined last line", "AB\nCD", {2}, "AB" JOINER "CD\n"},
    {"joined last line keeps its cr", "AB\nCD\r", {2}, "AB" JOINER "CD\r\n"},
    {"join at crlf", "AB\r\nCD\r\nEF", {2, 3}, "AB" JOINER "CD" JOINER "EF\n"},
    {"chain of joins", "a \n b \n c", {2, 3}, "a" JOINER "b" JOINER "c\n"},
    {"first line keeps its leading blanks", "  a  \n  b", {2}, "  a" JOINER "b\n"},
    {"kept breaks keep the blanks", "a  \n  b  ", {}, "a  \n  b  \n"},
    {"kept break after a joined line keeps its trailing blanks",
     "a\n b \nc",
     {2},
     "a" JOINER "b \nc\n"},
    {"more lines than the window",
     numbered_lines(1, 12, "\n"),
     {3, 7, 12},
     "L1\nL2" JOINER "L3\nL4\nL5\nL6" JOINER "L7\nL8\nL9\nL10\nL11" JOINER "L12\n"},
    {"more lines than the window, crlf and a final line end",
     numbered_lines(1, 9, "\r\n") + "\r\n",
     {2, 9},
     "L1" JOINER "L2\nL3\nL4\nL5\nL6\nL7\nL8" JOINER "L9\n\n"},
};

class Format : public testing::TestWithParam<std::tuple<FormatCase, int32_t>> {
  protected:
    void SetUp() override {
        const FormatCase& c = std::get<0>(GetParam());
        kernel.window_size = std::get<1>(GetParam());
        kernel.joined_lines = c.joined_lines;
        scripted = &kernel;
    }

    // Runs one variant on a fresh stand-in and checks the kernel calls: the
    // window filled once, then one decision per line.
    std::string run(JoinKind kind, bool display_mode) {
        ScriptedKernel fresh;
        fresh.window_size = kernel.window_size;
        fresh.joined_lines = kernel.joined_lines;
        // Assigning in place clears the counters of an earlier run and keeps scripted valid, since
        // it points at this member.
        kernel = fresh;
        const std::string& text = std::get<0>(GetParam()).text;
        std::string out;
        // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
        EXPECT_TRUE(join_to_string(text.c_str(), kind, display_mode, out, &scripted_calls()));
        // Does not depend on the text: with a window of 8, seven prereads are expected even for
        // the empty text.
        EXPECT_EQ(kernel.prereads, kernel.window_size - 1);
        // The last line has a decision too, though no line follows it: "A\nB" has one line end and
        // two decisions.
        EXPECT_EQ(kernel.decisions, std::count(text.begin(), text.end(), '\n') + 1);
        EXPECT_EQ(kernel.closes, 1);
        return out;
    }

    ScriptedKernel kernel;
};

TEST_P(Format, AlmailConvertedHeader) {
    EXPECT_EQ(run(JoinKind::almail, false), converted_header + std::get<0>(GetParam()).joined);
}

TEST_P(Format, AlmailDisplayModeHeader) {
    EXPECT_EQ(run(JoinKind::almail, true), display_mode_header + std::get<0>(GetParam()).joined);
}

TEST_P(Format, BeckyFooter) {
    EXPECT_EQ(run(JoinKind::becky, false), std::get<0>(GetParam()).joined + becky_footer);
}

// The 12-line case is longer than every one of these windows, while a single line fits even the
// window of 2.
INSTANTIATE_TEST_SUITE_P(Cases, Format,
                         testing::Combine(testing::ValuesIn(format_cases),
                                          testing::Values(5, 2, 8)),
                         [](const testing::TestParamInfo<Format::ParamType>& info) {
                             std::string name = std::get<0>(info.param).name;
                             // Test names may hold only letters, digits and underscores and must
                             // be unique, so two cases must not differ in punctuation alone.
                             std::replace_if(
                                 name.begin(), name.end(), [](char c) { return !isalnum(c); }, '_');
                             return name + "_window" + std::to_string(std::get<1>(info.param));
                         });

// The kernel never joins past the end of the text, but the text still ends
// in "\n" when it answers "join" to every decision.
TEST(FormatEnd, FinalSeparatorIgnoresAJoinAfterTheEnd) {
    ScriptedKernel kernel;
    kernel.join_everything = true;
    scripted = &kernel;
    std::string out;
    ASSERT_TRUE(join_to_string("a\nb", JoinKind::becky, false, out, &scripted_calls()));
    // The join answered after a takes effect. The one answered after b has no line to join, so
    // "\n" is written there and no joiner.
    EXPECT_EQ(out, "a" JOINER "b\n" + becky_footer);
}

} // namespace
