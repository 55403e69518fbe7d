// zemrak-unfold run end to end on the data files: joins, margins, mail
// headers, every encoding, line-end variations, the plug-in variants and the
// errors.
#include "break_reason.h"
#include "cp932_forms.h"
#include "join_text.h"
#include "run_program.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

std::string data_path(const std::string& name) {
    // Cutting 7 characters and not 8 keeps the slash: samples/mail.utf8.txt becomes ZEMRAK_SAMPLES
    // followed by /mail.utf8.txt.
    if (name.rfind("samples/", 0) == 0) return std::string(ZEMRAK_SAMPLES) + name.substr(7);
    return std::string(ZEMRAK_TEST_DATA) + "/" + name;
}

std::string data(const std::string& name) {
    return read_file(data_path(name));
}

std::string replace_all(std::string text, const std::string& from, const std::string& to) {
    // The search goes on behind the text just put in. With "\n" replaced by "\r\n", a search from
    // the same place would find the new "\n" again and never end. An empty replacement goes on at
    // the same position, and from must not be empty, as it would match everywhere.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// These cases hold the plug-ins' joins: the filter runs with their rules.
ProgramResult run_plugin_rules(std::vector<std::string> args, const std::string& input) {
    args.insert(args.begin(), "--rules=plugin");
    return run_filter(args, input);
}

struct JoinCase {
    const char* what;
    std::vector<std::string> args;
    const char* input;    // data file, UTF-8
    const char* expected; // data file, UTF-8
};

// The first entry is also the base of the variations below, which take it by its index, so it has
// to stay in front.
const JoinCase join_cases[] = {
    {"folded paragraphs, a list and a quote", {}, "prose.utf8.txt", "prose.joined.txt"},
    {"verdict margins instead of joins", {"--explain"}, "prose.utf8.txt", "prose.explain.txt"},
    {"mail: the header passes, the body is unfolded",
     {"--mail"},
     "samples/mail.utf8.txt",
     "mail.joined.txt"},
};

TEST(Filter, JoinsTheDataTexts) {
    for (const JoinCase& c : join_cases) {
        SCOPED_TRACE(c.what);
        ProgramResult r = run_plugin_rules(c.args, data(c.input));
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, data(c.expected));
    }
}

// The same texts in every encoding, detected and named: the same joins, the
// output in the input's encoding (and valid in it).
TEST(Filter, JoinsTheSameInEveryEncoding) {
    // The same encoding under two names: the one iconv converts with, and the one given to
    // --encoding.
    struct Form {
        const char* iconv_name;
        const char* option;
    };
    const Form forms[] = {{"CP932", "cp932"},
                          {"EUC-JP", "euc-jp"},
                          {"ISO-2022-JP-3", "iso-2022-jp"}, // also has "～"
                          {"UTF-8", "utf-8"}};
    for (const JoinCase& c : join_cases) {
        for (const Form& f : forms) {
            // Without the option the filter has to detect the encoding from the converted bytes;
            // with it, detection is left out of the result.
            for (bool named : {false, true}) {
                SCOPED_TRACE(std::string(c.what) + " in " + f.iconv_name + (named ? " named" : ""));
                std::string input;
                ASSERT_TRUE(convert_text(data(c.input), "UTF-8", f.iconv_name, input));
                std::vector<std::string> args = c.args;
                if (named) args.push_back(std::string("--encoding=") + f.option);
                ProgramResult r = run_plugin_rules(args, input);
                EXPECT_EQ(r.status, 0) << r.err;
                std::string output;
                // Converting back is also the check that the output is valid, as it fails on bytes
                // the encoding doesn't have. It brings the output to UTF-8 too, so one expected
                // file serves all the encodings.
                EXPECT_TRUE(convert_text(r.out, f.iconv_name, "UTF-8", output));
                EXPECT_EQ(output, data(c.expected));
            }
        }
    }
}

// Changes made to the input of the first case and to its expected output.
struct Variation {
    const char* what;
    std::vector<std::string> args;
    // Both functions start from the base case's data: input from its input file, expected from its
    // expected output.
    std::function<std::string(const std::string&)> input;
    std::function<std::string(const std::string&)> expected;
};

std::string same(const std::string& text) {
    return text;
}
std::string without_final_line_end(const std::string& text) {
    // Takes off one byte, so the text must end in a bare "\n", not in "\r\n".
    return text.substr(0, text.size() - 1);
}

// Line ends are the exception to keeping the text: CRLF input is expected back with "\n" alone,
// which is why that case changes only its input. The joiner cases change only the expected text,
// and the last case puts the same character into both, so the joins must fall in the same places.
const Variation variations[] = {
    {"no line end after the last line", {}, without_final_line_end, without_final_line_end},
    {"CRLF line ends", {}, [](const std::string& t) { return replace_all(t, "\n", "\r\n"); }, same},
    {"a joiner of one's own",
     {"--joiner=<>"},
     same,
     [](const std::string& t) { return replace_all(t, "‐", "<>"); }},
    {"an empty joiner",
     {"--joiner="},
     same,
     [](const std::string& t) { return replace_all(t, "‐", ""); }},
    {"a character without a CP932 form joins like any other",
     {},
     [](const std::string& t) { return replace_all(t, "製", "😀"); },
     [](const std::string& t) { return replace_all(t, "製", "😀"); }},
};

TEST(Filter, VariationsOfTheInputKeepTheJoins) {
    const JoinCase& base = join_cases[0];
    for (const Variation& v : variations) {
        SCOPED_TRACE(v.what);
        ProgramResult r = run_plugin_rules(v.args, v.input(data(base.input)));
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, v.expected(data(base.expected)));
    }
}

struct InlineCase {
    const char* what;
    std::vector<std::string> args;
    std::string input;
    std::string expected;
};

// Input and expected output are written out where a byte matters. "a\n\n" is two lines, so
// --explain gives two margins, the second with nothing behind it; empty input has no line and gets
// none. A "\r" is dropped only as part of "\r\n", so the one that ends "abc\r" stays. The byte FF
// occurs nowhere in UTF-8, and its line is joined neither to the one before nor to the one after.
const InlineCase inline_cases[] = {
    {"empty input gives empty output", {}, "", ""},
    {"one empty line", {}, "\n", "\n"},
    {"empty input has no margin", {"--explain"}, "", ""},
    {"an empty last line keeps its margin", {"--explain"}, "a\n\n", "HARD     | a\nHARD     | \n"},
    {"a final \\r without \\n stays", {}, "abc\r", "abc\r"},
    {"undecodable bytes keep the breaks around their line",
     {"--encoding=utf-8"},
     "折り返された文章がここで途切れて\n次の行\xFF"
     "に続いていきますがその途中\n"
     "にある行も同じように扱われます\n",
     "折り返された文章がここで途切れて\n次の行\xFF"
     "に続いていきますがその途中\n"
     "にある行も同じように扱われます\n"},
    {"mail without a body",
     {"--mail"},
     "From: a@example.com\r\nSubject: x\r\n",
     "From: a@example.com\nSubject: x\n"},
};

TEST(Filter, EdgesOfTheInput) {
    for (const InlineCase& c : inline_cases) {
        SCOPED_TRACE(c.what);
        ProgramResult r = run_plugin_rules(c.args, c.input);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, c.expected);
    }
}

// What the plug-ins would hand their hosts, byte for byte.
TEST(Filter, VariantsPrintWhatThePlugInsHandOver) {
    struct VariantCase {
        std::vector<std::string> args;
        JoinKind kind;
        bool display_mode;
    };
    const VariantCase cases[] = {
        {{"--variant=almail"}, JoinKind::almail, false},
        {{"--variant=almail", "--display-mode"}, JoinKind::almail, true},
        {{"--variant=becky"}, JoinKind::becky, false},
        {{"--variant=becky", "--encoding=sjis"}, JoinKind::becky, false},
    };
    // The sample is in the variants' encoding already and goes in as it is; the prose is UTF-8 and
    // is converted first.
    for (const char* input : {"samples/mail.sjis.txt", "prose.utf8.txt"}) {
        std::string text = data(input);
        if (std::string(input) == "prose.utf8.txt") {
            ASSERT_TRUE(convert_text(data(input), "UTF-8", "CP932", text));
        }
        for (const VariantCase& c : cases) {
            SCOPED_TRACE(std::string(input) + " " + c.args[0]);
            std::string expected;
            // The expected text comes from calling the join in this process, not from a data file,
            // so the test holds the program to the library whatever the joins are. The text is
            // passed without a length, so the data must hold no NUL byte.
            ASSERT_TRUE(join_to_string(text.c_str(), c.kind, c.display_mode, expected));
            // Run without --rules=plugin, unlike the other join tests: the variant alone has to
            // bring the plug-ins' result.
            ProgramResult r = run_filter(c.args, text);
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(r.out, expected);
        }
    }
}

struct ErrorCase {
    const char* what;
    std::vector<std::string> args;
    int status;
    const char* err_contains;
};

// Status 1 goes with an encoding name that isn't known and with paths that can't be read, status 2
// with options or joiners that can't be used. The test below asks different things of the two.
const ErrorCase error_cases[] = {
    {"unknown encoding", {"--encoding=latin9"}, 1, "'latin9'"},
    {"joiner without a form in the encoding", {"--encoding=cp932", "--joiner=😀"}, 2, "joiner"},
    {"joiner that is not UTF-8", {"--joiner=\xff"}, 2, "UTF-8"},
    {"unreadable file", {"/nonexistent/zemrak"}, 1, "/nonexistent/zemrak"},
    {"a directory", {"/"}, 1, "/: "},
    {"unknown option", {"--frobnicate"}, 2, "frobnicate"},
    {"unknown short option", {"-q"}, 2, "'q'"},
    {"missing value", {"--encoding"}, 2, "--encoding"},
    {"unknown variant", {"--variant=outlook"}, 2, "outlook"},
    {"display mode without the almail variant", {"--display-mode"}, 2, "--display-mode"},
    {"variant of another encoding", {"--variant=becky", "--encoding=euc-jp"}, 2, "CP932"},
    {"variant with margins", {"--variant=becky", "--explain"}, 2, "--variant"},
};

TEST(Filter, ErrorsNameTheirCauseAndSetTheStatus) {
    for (const ErrorCase& c : error_cases) {
        SCOPED_TRACE(c.what);
        ProgramResult r = run_filter(c.args, "abc\n");
        EXPECT_EQ(r.status, c.status);
        EXPECT_NE(r.err.find(c.err_contains), std::string::npos) << r.err;
        if (c.status == 1) {
            // The first line end has to be the last byte, which allows exactly one. Empty error
            // text would pass here, as both sides are then npos, but the search for the cause
            // above has already failed on it.
            EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
        } else {
            EXPECT_TRUE(r.out.empty());
        }
    }
}

TEST(Filter, AnUnreadableFileLeavesTheOthersProcessed) {
    std::string file = data_path("prose.utf8.txt");
    // The readable file stands on both sides of the missing one, and "-" takes standard input in
    // between, so the output shows that the run goes on after the error and keeps the order of the
    // arguments. The status still reports the failure.
    ProgramResult r = run_plugin_rules({file, "/nonexistent/zemrak", "-", file}, "stdin\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, data("prose.joined.txt") + "stdin\n" + data("prose.joined.txt"));
}

TEST(Filter, HelpAndVersionGoToStandardOutput) {
    ProgramResult help = run_filter({"--help"}, "");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Usage: zemrak-unfold"), std::string::npos);
    ProgramResult version = run_filter({"--version"}, "");
    EXPECT_EQ(version.status, 0);
    EXPECT_NE(version.out.find("zemrak-unfold (zemrak) "), std::string::npos);
}

TEST(Filter, HelpAndVersionToAFailedOutputSayWhy) {
    for (const char* option : {"--help", "--version"}) {
        SCOPED_TRACE(option);
        // /dev/full can be opened but refuses each write for lack of space. The second run has no
        // descriptor 1 at all, so there even the first write fails.
        ProgramResult full = run_filter_streams({option}, nullptr, nullptr, "/dev/full");
        EXPECT_EQ(full.status, 1);
        EXPECT_NE(full.err.find("write error"), std::string::npos) << full.err;
        ProgramResult closed = run_filter_streams({option}, nullptr, nullptr, nullptr);
        EXPECT_EQ(closed.status, 1);
        EXPECT_NE(closed.err.find("write error"), std::string::npos) << closed.err;
    }
}

// UTF-8 text with line ends, blanks, the ideographic space and the default
// joiner taken out: what joining must keep, in order.
std::string utf8_essence(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        // Both characters are three bytes in UTF-8, E3 80 80 and E2 80 90. Going on byte by byte
        // is enough for the rest, since a lead byte never occurs inside another character. A byte
        // order mark isn't taken out, and the test below relies on that.
        if (text.compare(i, 3, "\u3000") == 0 || text.compare(i, 3, "\u2010") == 0) {
            i += 3;
        } else if (std::string(" \t\r\n").find(text[i]) != std::string::npos) {
            ++i;
        } else {
            out += text[i++];
        }
    }
    return out;
}

// A byte order mark has no CP932 form for the kernel to see, and counts as
// neither text nor blank there: it is written where it was, whatever is cut
// around it, and the joins are those of the text without it.
TEST(Filter, AByteOrderMarkIsWrittenWhereItWas) {
    const std::string bom = "\xEF\xBB\xBF";
    // The first two lines are 31 full-width characters each and break off inside a sentence, as
    // folded lines do. They carry no line end, so that each case can put the mark and blanks at
    // the break itself; the third brings its own.
    const std::string l1 = "　このたびは弊社の製品をお買い上げいただき、まことにありがとう";
    const std::string l2 = "ございます。本書では、製品を安全にお使いいただくための注意事項";
    const std::string l3 = "と、基本的な操作の手順を説明しています。\n";
    const struct {
        const char* what;
        std::string input;
    } cases[] = {
        {"at the start of the text", bom + l1 + "\n" + l2 + "\n" + l3},
        {"alone on the first line", bom + "\r\n" + l1 + "\r\n" + l2 + "\r\n" + l3},
        {"alone on a line inside", l1 + "\n" + bom + "\n" + l2 + "\n" + l3},
        {"alone on the last line, without a line end", l1 + "\n" + l2 + "\n" + l3 + bom},
        {"before a blank at a join", l1 + bom + " \n" + l2 + "\n" + l3},
        {"after a blank at a join", l1 + " " + bom + "\n" + l2 + "\n" + l3},
        {"at the start of an indented joined line", l1 + "\n" + bom + " " + l2 + "\n" + l3},
        {"between blanks at both sides of a join",
         l1 + " " + bom + " \n " + bom + " " + l2 + "\n" + l3},
    };
    // Margins of --explain taken out of every line.
    // Margins of --explain taken out of every line: the verdict's with the
    // plug-in rules, the reason's with the reading rules.
    auto without_margins = [](const std::string& text, size_t margin) {
        std::string out;
        for (size_t at = 0; at < text.size();) {
            // In a last line without "\n" find gives npos, and the minimum makes end the size of
            // the text: for 20 bytes it is min(npos, 19) + 1 = 20, which also ends the loop.
            size_t end = std::min(text.find('\n', at), text.size() - 1) + 1;
            out.append(text, at + margin, end - std::min(end, at + margin));
            at = end;
        }
        return out;
    };
    for (const auto& c : cases) {
        for (std::vector<std::string> args :
             {std::vector<std::string>{}, {"--encoding=utf-8"}, {"--explain"}, {"--mail"}}) {
            for (const char* rules : {"--rules=plugin", "--rules=reading"}) {
                // Character 8 is the first one behind "--rules=", p for plugin or r for reading.
                // The plug-in margin is the 11 characters of "HARD     | "; the other follows the
                // library's constant, so a change of its width needs none here.
                const size_t margin =
                    rules[8] == 'p' ? 11 : static_cast<size_t>(reading::MARGIN_WIDTH) + 2;
                SCOPED_TRACE(std::string(c.what) + (args.empty() ? "" : " " + args[0]) + " " +
                             rules);
                const bool explain = !args.empty() && args[0] == "--explain";
                // With --mail the text needs a header and an empty line before it, so that it is
                // the body. The mark of the first case then stands at the start of the body, not
                // of the input.
                const std::string input =
                    (args.empty() || args[0] != "--mail" ? "" : "To: a\n\n") + c.input;
                std::vector<std::string> with_rules = args;
                with_rules.insert(with_rules.begin(), rules);
                ProgramResult r = run_filter(with_rules, input);
                EXPECT_EQ(r.status, 0) << r.err;
                const std::string out = explain ? without_margins(r.out, margin) : r.out;
                // First check: no character is lost, added or moved. The mark is still in both
                // texts, so it is compared with its place among the others.
                EXPECT_EQ(utf8_essence(out), utf8_essence(input));
                // Second check: the breaks are the same as without the mark. A second run gets the
                // input with the mark removed, and the first run's output has it removed
                // afterwards. Margins are cut from both, so with --explain the line breaks are
                // compared and not the verdicts.
                ProgramResult plain = run_filter(with_rules, replace_all(input, bom, ""));
                EXPECT_EQ(replace_all(out, bom, ""),
                          explain ? without_margins(plain.out, margin) : plain.out);
            }
        }
    }
}

TEST(Filter, AFullDiskIsAWriteError) {
    // The file is named as an argument and there is no feed, so standard input is empty and the
    // failure can come only from writing.
    ProgramResult r =
        run_filter_streams({data_path("prose.utf8.txt")}, nullptr, nullptr, "/dev/full");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("write error"), std::string::npos) << r.err;
}

} // namespace
