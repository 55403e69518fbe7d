// The text library's C interface: the same joined text as the filter, break
// records that rebuild it, and clear errors for bad calls.
#include "apply_breaks.h"
#include "run_program.h"
#include "zemrak_text.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Binary mode keeps "\r\n" and the Shift-JIS bytes as they are stored; on Windows, text mode would
// turn "\r\n" into "\n" and change what the tests compare.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

const char HYPHEN[] = "\xE2\x80\x90"; // U+2010, the plug-ins' join mark

// One input text with the settings it is read under; options_for and filter_args turn the same
// Case into library options and into filter arguments.
struct Case {
    const char* name;
    std::string text;
    // A ZEMRAK_TEXT_ENCODING_* value, which filter_args also uses as an index into its list of
    // names.
    int32_t encoding;
    bool mail;
};

// Folded Japanese, an ASCII word cut by a fold, a quoted reply, CRLF line
// ends, a NUL, bytes that are no UTF-8, a byte order mark, ①～㈱.
std::vector<Case> cases() {
    // Holds two line ends, one at the fold and one at the end. Each character before the fold
    // takes 3 bytes in UTF-8, so the cut at byte 90 in the "quoted" case falls cleanly after the
    // 30th character.
    const std::string folded = "いつもお世話になっております。先日お送りした資料の件で、ご確認"
                               "いただきたい\n点がございます。お手数ですがよろしくお願いいたし"
                               "ます。\n";
    // Tests pick the "folded" case as cases()[3], so a new case must not go before it. The text
    // with the NUL passes its length, 27 bytes, because a plain literal would end at the NUL: 9 +
    // 1 + 6 + 1 up to the first line end, 2 + 1 for the bad bytes, 6 + 1 for the last line.
    return {
        {"mail_utf8", read_file(ZEMRAK_SAMPLES "/mail.utf8.txt"), ZEMRAK_TEXT_ENCODING_UTF8, true},
        {"mail_sjis", read_file(ZEMRAK_SAMPLES "/mail.sjis.txt"), ZEMRAK_TEXT_ENCODING_CP932, true},
        {"mail_auto", read_file(ZEMRAK_SAMPLES "/mail.sjis.txt"), ZEMRAK_TEXT_ENCODING_AUTO, false},
        {"folded", folded + "\n" + folded, ZEMRAK_TEXT_ENCODING_UTF8, false},
        {"ascii_words",
         "Please run the install script with the option\n--prefix and then "
         "restart the\nservice.\n",
         ZEMRAK_TEXT_ENCODING_UTF8, false},
        {"quoted", "> " + folded.substr(0, 90) + "\n> " + folded.substr(90) + "\nはい。\n",
         ZEMRAK_TEXT_ENCODING_UTF8, false},
        {"crlf", "一行目の文章がここで折り返されて次の行\r\nへ続きます。①～㈱\r\n\r\n終わり",
         ZEMRAK_TEXT_ENCODING_UTF8, false},
        {"nul_and_bad_bytes", std::string("前の行\0です\n\xFF\xFE\n後ろ\n", 27),
         ZEMRAK_TEXT_ENCODING_UTF8, false},
        {"bom", "\xEF\xBB\xBF" + folded, ZEMRAK_TEXT_ENCODING_UTF8, false},
        {"empty", "", ZEMRAK_TEXT_ENCODING_UTF8, false},
    };
}

// One choice of rules and join mark, tried with the cases. A null joiner leaves the choice to the
// rules, while "" asks for joins without a mark.
struct Variant {
    const char* name;
    int32_t rules;
    const char* joiner; // null: the rules' own
};

// Tests also pick entries by position: [0] for the reading rules and [2] for the plug-in rules,
// both with a null joiner.
const Variant VARIANTS[] = {
    {"reading", ZEMRAK_TEXT_RULES_READING, nullptr},
    {"reading_marked", ZEMRAK_TEXT_RULES_READING, HYPHEN},
    {"plugin", ZEMRAK_TEXT_RULES_PLUGIN, nullptr},
    {"plugin_unmarked", ZEMRAK_TEXT_RULES_PLUGIN, ""},
};

// The result borrows v.joiner without copying it, so that string must outlive the options.
zemrak_text_options options_for(const Case& c, const Variant& v, bool explain = false) {
    zemrak_text_options options;
    // The defaults go in first, so that a field not set below still has a valid value.
    zemrak_text_default_options(&options);
    options.rules = v.rules;
    options.encoding = c.encoding;
    options.joiner = v.joiner;
    // A null joiner needs length 0, as a length without a joiner is an argument error. HYPHEN
    // gives 3, its count of bytes.
    options.joiner_length = v.joiner ? std::char_traits<char>::length(v.joiner) : 0;
    options.mail = c.mail;
    options.explain = explain;
    return options;
}

// Asks the filter for the same thing options_for asks of the library; a setting added to one must
// be added to the other, or the two outputs are no longer comparable.
std::vector<std::string> filter_args(const Case& c, const Variant& v, bool explain) {
    // Indexed by the public encoding code, so the order must follow those constants.
    const char* encodings[] = {"utf-8", "auto", "cp932", "euc-jp", "iso-2022-jp"};
    std::vector<std::string> args = {v.rules == ZEMRAK_TEXT_RULES_PLUGIN ? "--rules=plugin"
                                                                         : "--rules=reading",
                                     std::string("--encoding=") + encodings[c.encoding]};
    // A null joiner leaves the argument out; "" still sends "--joiner=", which asks for no mark.
    if (v.joiner) args.push_back(std::string("--joiner=") + v.joiner);
    if (c.mail) args.push_back("--mail");
    if (explain) args.push_back("--explain");
    return args;
}

std::string unfolded(const std::string& text, const zemrak_text_options& options) {
    char* output = nullptr;
    size_t length = 0;
    EXPECT_EQ(zemrak_text_unfold(text.data(), text.size(), &options, &output, &length),
              ZEMRAK_TEXT_OK);
    // Takes ownership before the checks below, so the library's own free function runs on each way
    // out.
    std::unique_ptr<char, decltype(&zemrak_text_free)> owned(output, zemrak_text_free);
    if (!output) return "";
    // The library ends the text with a NUL that length does not count. The copy below goes by
    // length, since the text may hold NULs of its own.
    EXPECT_EQ(output[length], '\0');
    return std::string(output, length);
}

std::vector<zemrak_text_break> breaks_of(const std::string& text,
                                         const zemrak_text_options& options) {
    zemrak_text_break* breaks = nullptr;
    size_t count = 0;
    EXPECT_EQ(zemrak_text_breaks(text.data(), text.size(), &options, &breaks, &count),
              ZEMRAK_TEXT_OK);
    // The records are copied before the library's array is freed, so callers own what they get.
    // Null and 0 would make a valid empty range.
    std::vector<zemrak_text_break> copy(breaks, breaks + count);
    zemrak_text_free(breaks);
    return copy;
}

size_t line_ends_before_end(const std::string& text) {
    size_t count = 0;
    // Leaves out the last byte, since a line end there has no line after it to join: "a\nb\n"
    // counts 1. Writing k + 1 < size() keeps an empty text from wrapping size() - 1 around.
    for (size_t k = 0; k + 1 < text.size(); ++k)
        count += text[k] == '\n';
    return count;
}

TEST(TextApi, JoinsAsTheFilterDoesInEveryMode) {
    for (const Case& c : cases())
        for (const Variant& v : VARIANTS)
            for (bool explain : {false, true}) {
                SCOPED_TRACE(std::string(c.name) + " " + v.name + (explain ? " explain" : ""));
                // The explain flag goes to both sides, so the explained output is compared too,
                // not just the joined text.
                ProgramResult filter = run_filter(filter_args(c, v, explain), c.text);
                ASSERT_EQ(filter.status, 0) << filter.err;
                EXPECT_EQ(unfolded(c.text, options_for(c, v, explain)), filter.out);
            }
}

TEST(TextApi, BreakRecordsRebuildTheJoinedText) {
    for (const Case& c : cases())
        for (const Variant& v : VARIANTS) {
            SCOPED_TRACE(std::string(c.name) + " " + v.name);
            const zemrak_text_options options = options_for(c, v);
            std::vector<zemrak_text_break> breaks = breaks_of(c.text, options);
            // Kept breaks have records as well as joined ones. A wrong count ends the test here,
            // before the records are used to rebuild the text.
            ASSERT_EQ(breaks.size(), line_ends_before_end(c.text));
            for (size_t k = 0; k < breaks.size(); ++k) {
                // Line numbers start at 0 and follow the order of the records, with none skipped.
                EXPECT_EQ(breaks[k].line, k);
                EXPECT_LE(breaks[k].cut_start, breaks[k].cut_end);
                if (k > 0) {
                    // Cuts must not overlap: apply_breaks copies cut_start - at bytes, and that
                    // unsigned difference would wrap if a cut began before the last one ended.
                    EXPECT_LE(breaks[k - 1].cut_end, breaks[k].cut_start);
                }
                EXPECT_NE(zemrak_text_reason_name(breaks[k].reason), nullptr);
                if (!breaks[k].join) {
                    // apply_breaks writes a mark even after a kept line end, so a mark here would
                    // add text to the rebuilt result.
                    EXPECT_EQ(breaks[k].mark, ZEMRAK_TEXT_MARK_NONE);
                }
            }
            // The plug-in rules mark joins with U+2010 unless told otherwise.
            std::string joiner = v.joiner ? v.joiner : HYPHEN;
            // Covers the automatic encoding as well, because its one case reads the Shift-JIS
            // sample.
            if (c.encoding != ZEMRAK_TEXT_ENCODING_UTF8) joiner = "\x81\x5D"; // U+2010 in CP932
            // Comes last because the line above would put a mark back for a variant that asked for
            // none.
            if (v.joiner && !*v.joiner) joiner.clear();
            EXPECT_EQ(apply_breaks(c.text, breaks, joiner), unfolded(c.text, options));
        }
}

// Everything but blanks and line ends, in order.
std::string without_blanks(const std::string& text) {
    std::string out;
    for (size_t k = 0; k < text.size(); ++k) {
        // U+3000 is the one blank here of more than one byte. Its first byte only ever starts a
        // UTF-8 character, so stepping by bytes cannot match it inside another one.
        if (text.compare(k, 3, "\xE3\x80\x80") == 0) { // U+3000
            // Two bytes here and one from the loop make the three of U+3000.
            k += 2;
            continue;
        }
        if (text[k] != ' ' && text[k] != '\t' && text[k] != '\r' && text[k] != '\n') out += text[k];
    }
    return out;
}

// A byte order mark among the blanks at a fold is not seen by the rules: the
// joined text writes it, and an edit in place must keep it too.
TEST(TextApi, BreakRecordsKeepByteOrderMarksAtAFold) {
    // One byte order mark stands between spaces before the first line end and another right after
    // it, so a cut around that fold could swallow either. Of the three line ends the last closes
    // the text, which leaves two breaks.
    const std::string text =
        "\xE3\x80\x80このたびは弊社の製品をお買い上げいただき、まことにありがとう"
        " \xEF\xBB\xBF \n\xEF\xBB\xBFございます。本書では、製品を安全にお使い"
        "いただくための注意事項\nと、基本的な操作の手順を説明しています。\n";
    for (const Variant& v : VARIANTS) {
        SCOPED_TRACE(v.name);
        const Case c{"formless", text, ZEMRAK_TEXT_ENCODING_UTF8, false};
        const std::vector<zemrak_text_break> breaks = breaks_of(text, options_for(c, v));
        ASSERT_EQ(breaks.size(), 2u);
        // The plug-in rules must join here, so that the comparison below covers a real cut; the
        // reading rules may settle it either way.
        if (v.rules == ZEMRAK_TEXT_RULES_PLUGIN) {
            EXPECT_TRUE(breaks[0].join);
        }
        // An empty joiner keeps join marks out of the comparison, and without_blanks drops any
        // space a join adds. Byte order marks are not blanks to it, so a lost one shows.
        std::string rebuilt = apply_breaks(text, breaks, "");
        EXPECT_EQ(without_blanks(rebuilt), without_blanks(text));
    }
}

TEST(TextApi, BreakReasonsSayWhy) {
    const Case c = cases()[3]; // two folded paragraphs
    std::vector<zemrak_text_break> reading = breaks_of(c.text, options_for(c, VARIANTS[0]));
    // The text has five line ends and the last one closes it. Record 0 is the fold in the first
    // paragraph, 1 the end of that paragraph, 2 the blank line, 3 the second fold.
    ASSERT_EQ(reading.size(), 4u);
    EXPECT_TRUE(reading[0].join);
    EXPECT_FALSE(reading[1].join);
    EXPECT_EQ(reading[1].reason, ZEMRAK_TEXT_REASON_BLANK_LINE);
    EXPECT_EQ(std::string(zemrak_text_reason_name(reading[1].reason)), "blank line");
    std::vector<zemrak_text_break> plugin = breaks_of(c.text, options_for(c, VARIANTS[2]));
    ASSERT_EQ(plugin.size(), 4u);
    EXPECT_EQ(plugin[0].reason, ZEMRAK_TEXT_REASON_JOIN);
    EXPECT_EQ(plugin[0].mark, ZEMRAK_TEXT_MARK_JOINER);
    // The plug-in rules give the kernel's verdict for the same break that the reading rules call a
    // blank line.
    EXPECT_EQ(plugin[1].reason, ZEMRAK_TEXT_REASON_HARD);
}

TEST(TextApi, CallerBufferTakesTheResultOrSaysHowMuchIsNeeded) {
    const std::string text = cases()[3].text;
    const std::string expected = unfolded(text, options_for(cases()[3], VARIANTS[0]));
    size_t needed = 0;
    // A null buffer with capacity 0 asks for the size: the status is the space error and needed is
    // still set. Null options must act like the reading variant that made expected.
    EXPECT_EQ(zemrak_text_unfold_into(text.data(), text.size(), nullptr, nullptr, 0, &needed),
              ZEMRAK_TEXT_ERROR_SPACE);
    EXPECT_EQ(needed, expected.size());
    // One byte short must be refused, not filled with a shortened text.
    std::string buffer(needed - 1, '\0');
    EXPECT_EQ(zemrak_text_unfold_into(text.data(), text.size(), nullptr, &buffer[0], buffer.size(),
                                      &needed),
              ZEMRAK_TEXT_ERROR_SPACE);
    // Exactly needed bytes are enough, so the size counts no closing NUL.
    buffer.assign(needed, '\0');
    size_t length = 0;
    EXPECT_EQ(zemrak_text_unfold_into(text.data(), text.size(), nullptr, &buffer[0], buffer.size(),
                                      &length),
              ZEMRAK_TEXT_OK);
    EXPECT_EQ(buffer.substr(0, length), expected);
}

TEST(TextApi, BadCallsGiveAnErrorCode) {
    char* output = nullptr;
    size_t length = 0;
    zemrak_text_break* breaks = nullptr;
    zemrak_text_options options;
    // Resets the one shared options object, applies a single change and returns its address. Each
    // call in the table finishes before the next entry resets it, so changes do not add up.
    auto with = [&](void (*change)(zemrak_text_options&)) {
        zemrak_text_default_options(&options);
        change(options);
        return &options;
    };
    struct Bad {
        const char* name;
        int32_t status;
        int32_t expected;
    };
    // The calls run while this table is being built; the loop below only compares the statuses
    // they returned.
    const Bad bad[] = {
        {"null text with a length", zemrak_text_unfold(nullptr, 3, nullptr, &output, &length),
         ZEMRAK_TEXT_ERROR_ARGUMENT},
        {"no output pointer", zemrak_text_unfold("a", 1, nullptr, nullptr, &length),
         ZEMRAK_TEXT_ERROR_ARGUMENT},
        {"unknown rules",
         zemrak_text_unfold("a", 1, with([](zemrak_text_options& o) { o.rules = 2; }), &output,
                            &length),
         ZEMRAK_TEXT_ERROR_ARGUMENT},
        {"unknown encoding",
         zemrak_text_unfold("a", 1, with([](zemrak_text_options& o) { o.encoding = 9; }), &output,
                            &length),
         ZEMRAK_TEXT_ERROR_ARGUMENT},
        {"joiner length without joiner",
         zemrak_text_unfold("a", 1, with([](zemrak_text_options& o) { o.joiner_length = 2; }),
                            &output, &length),
         ZEMRAK_TEXT_ERROR_ARGUMENT},
        {"joiner not UTF-8",
         zemrak_text_unfold("a", 1, with([](zemrak_text_options& o) {
                                // 0xFF occurs nowhere in valid UTF-8.
                                o.joiner = "\xFF";
                                o.joiner_length = 1;
                            }),
                            &output, &length),
         ZEMRAK_TEXT_ERROR_JOINER},
        {"joiner without a CP932 form",
         zemrak_text_unfold("a", 1, with([](zemrak_text_options& o) {
                                o.encoding = ZEMRAK_TEXT_ENCODING_CP932;
                                // Valid UTF-8, so what fails is writing it in the chosen code
                                // page.
                                o.joiner = "\xF0\x9F\x98\x80";
                                o.joiner_length = 4;
                            }),
                            &output, &length),
         ZEMRAK_TEXT_ERROR_JOINER},
        {"breaks without a count", zemrak_text_breaks("a", 1, nullptr, &breaks, nullptr),
         ZEMRAK_TEXT_ERROR_ARGUMENT},
        {"buffer null with a capacity",
         zemrak_text_unfold_into("a", 1, nullptr, nullptr, 5, &length), ZEMRAK_TEXT_ERROR_ARGUMENT},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.name);
        EXPECT_EQ(b.status, b.expected);
        EXPECT_STRNE(zemrak_text_error_message(b.status), "unknown error");
    }
    // No failed call may hand out memory, which is also why nothing is freed here.
    EXPECT_EQ(output, nullptr);
    EXPECT_EQ(breaks, nullptr);
    EXPECT_STREQ(zemrak_text_error_message(42), "unknown error");
}

TEST(TextApi, EveryReasonHasAName) {
    for (int32_t code = ZEMRAK_TEXT_REASON_PASSED; code <= ZEMRAK_TEXT_REASON_LAST; ++code) {
        const char* name = zemrak_text_reason_name(code);
        // Must stop the test on null, since the std::string below cannot be built from it.
        ASSERT_NE(name, nullptr) << code;
        EXPECT_LE(std::string(name).size(), 18u) << code;
    }
    EXPECT_EQ(zemrak_text_reason_name(-1), nullptr);
    EXPECT_EQ(zemrak_text_reason_name(ZEMRAK_TEXT_REASON_LAST + 1), nullptr);
}

// A text far beyond any mail, and a line beyond the longest the rules judge:
// nothing is lost or cut short.
TEST(HostileTextApi, HundredMegabytesComeOutWhole) {
    const std::string paragraph = cases()[3].text;
    std::string text;
    text.reserve(100u << 20);
    // Stopping one paragraph early keeps the text within the reserved 104,857,600 bytes; the long
    // line added next goes beyond them. The paragraph ends in "\n", so that line starts on its
    // own.
    while (text.size() < (100u << 20) - paragraph.size())
        text += paragraph;
    text += std::string(3u << 20, 'x') + "\n" + paragraph;
    const zemrak_text_options options = options_for(cases()[3], VARIANTS[0]);
    std::vector<zemrak_text_break> breaks = breaks_of(text, options);
    ASSERT_EQ(breaks.size(), line_ends_before_end(text));
    // Comparing with the rebuilt text checks both calls at this size. The empty joiner fits
    // because this variant sets no mark of its own.
    EXPECT_EQ(unfolded(text, options), apply_breaks(text, breaks, ""));
}

} // namespace
