// --output-encoding: every input encoding written in every output encoding,
// the same characters as without the option; bytes that are no character
// and characters without a form replaced and reported; ISO-2022-JP output
// valid.
#include "cp932_forms.h"
#include "iso2022.h"
#include "iso2022_check.h"
#include "run_program.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Picks the directory by the name's start: rfind with position 0 matches only a leading
// "samples/". That prefix has eight characters and substr(7) keeps its slash, so
// "samples/mail.utf8.txt" is read from ZEMRAK_SAMPLES + "/mail.utf8.txt".
std::string data(const std::string& name) {
    if (name.rfind("samples/", 0) == 0)
        return read_file(std::string(ZEMRAK_SAMPLES) + name.substr(7));
    return read_file(std::string(ZEMRAK_TEST_DATA) + "/" + name);
}

// One encoding under two names: the tests convert their texts with iconv_name, while the filter is
// given option.
struct Form {
    const char* iconv_name;
    const char* option;
};

// ISO-2022-JP-3 also has "～"; EUC-JP-MS and CP932 the NEC specials.
const Form FORMS[] = {{"CP932", "cp932"},
                      {"EUC-JP-MS", "euc-jp"},
                      {"ISO-2022-JP-3", "iso-2022-jp"},
                      {"UTF-8", "utf-8"}};

struct TextCase {
    const char* what;
    std::vector<std::string> args;
    const char* input; // data file, UTF-8
};

// No case names an input encoding, so the filter gets no hint when the same text arrives in
// another encoding.
const TextCase TEXT_CASES[] = {
    {"reading rules", {}, "prose.utf8.txt"},
    {"plug-in rules", {"--rules=plugin"}, "prose.utf8.txt"},
    {"explained", {"--explain"}, "prose.utf8.txt"},
    {"plug-in rules explained", {"--rules=plugin", "--explain"}, "prose.utf8.txt"},
    {"mail", {"--mail"}, "samples/mail.utf8.txt"},
    {"mail, plug-in rules", {"--mail", "--rules=plugin"}, "samples/mail.utf8.txt"},
};

// A failed conversion is recorded but does not stop the caller, which goes on with whatever is in
// out.
std::string converted(const std::string& text, const char* from, const char* to) {
    std::string out;
    EXPECT_TRUE(convert_text(text, from, to, out)) << from << " to " << to;
    return out;
}

// ISO-2022-JP read as the Microsoft mail programs read it (0x2141 the
// fullwidth tilde, row 13 the NEC specials): shifted into EUC-JP-MS.
std::string iso_as_euc(const std::string& text) {
    std::string euc;
    // The set stays in force until the next designation, across line ends too. Designations
    // themselves add nothing to the EUC text.
    IsoSet state = IsoSet::ascii;
    for (size_t i = 0; i < text.size();) {
        IsoSet set;
        const uint32_t n =
            match_designation(text.data() + i, static_cast<uint32_t>(text.size() - i), set);
        if (n > 0) {
            state = set;
            i += n;
            continue;
        }
        const char c = text[i++];
        if (state == IsoSet::kana) euc += '\x8E';
        if (state == IsoSet::jisx0212) euc += '\x8F';
        // Setting the high bit turns the JIS X 0208 pair 0x24 0x22 into 0xA4 0xA2, and kana 0x31
        // into 0xB1 behind its 0x8E. Spaces and line ends are not above 0x20, so they stay as they
        // are in any set.
        const bool shifted = state != IsoSet::ascii && state != IsoSet::roman && c > 0x20;
        euc += shifted ? static_cast<char>(c | 0x80) : c;
    }
    return euc;
}

// ISO-2022-JP goes by way of EUC, where 0x2141 becomes 0xA1 0xC1 and is read as the fullwidth
// tilde. Its iconv_name therefore serves only to make input.
std::string as_utf8(const std::string& text, const Form& form) {
    if (std::string(form.option) == "iso-2022-jp")
        return converted(iso_as_euc(text), "EUC-JP-MS", "UTF-8");
    return converted(text, form.iconv_name, "UTF-8");
}

// The run on the UTF-8 text without the option is the reference. Each other output is brought back
// to UTF-8 and must equal it, so the comparison is of characters and not of bytes.
TEST(OutputEncoding, EveryPairWritesTheSameCharacters) {
    for (const TextCase& c : TEXT_CASES) {
        const ProgramResult plain = run_filter(c.args, data(c.input));
        ASSERT_EQ(plain.status, 0) << plain.err;
        for (const Form& from : FORMS) {
            const std::string input = converted(data(c.input), "UTF-8", from.iconv_name);
            for (const Form& to : FORMS) {
                SCOPED_TRACE(std::string(c.what) + ": " + from.option + " to " + to.option);
                std::vector<std::string> args = c.args;
                args.push_back(std::string("--output-encoding=") + to.option);
                const ProgramResult r = run_filter(args, input);
                EXPECT_EQ(r.status, 0) << r.err;
                EXPECT_EQ(r.err, "");
                // Both loops walk FORMS by reference, so equal addresses mean the same entry;
                // copies would never match. Here the bytes themselves must agree with a run
                // without the option.
                if (&from == &to) // named as the input's: its bytes as they are
                    EXPECT_EQ(r.out, run_filter(c.args, input).out);
                else
                    EXPECT_EQ(as_utf8(r.out, to), plain.out);
            }
        }
    }
}

// Characters outside the fixture: half-width katakana, an NEC special, a
// JIS X 0212 kanji, the fullwidth tilde (CP932's wave dash).
TEST(OutputEncoding, RarerCharactersRoundTrip) {
    const std::string text =
        "\xEF\xBD\xB1\xEF\xBD\xB2 \xE2\x91\xA0 \xE4\xB8\x82 \xEF\xBD\x9E end\n";
    // CP932 is left out because it has no form for the JIS X 0212 kanji.
    for (const char* middle : {"euc-jp", "iso-2022-jp"}) {
        SCOPED_TRACE(middle);
        const ProgramResult there =
            run_filter({"-e", "utf-8", std::string("--output-encoding=") + middle}, text);
        EXPECT_EQ(there.status, 0) << there.err;
        const ProgramResult back = run_filter({"-e", middle, "--output-encoding=utf-8"}, there.out);
        EXPECT_EQ(back.status, 0) << back.err;
        EXPECT_EQ(back.out, text);
    }
}

struct ReplacementCase {
    const char* what;
    const char* from;
    const char* to;
    std::string input;
    // The mark depends on the output: U+FFFD in UTF-8, and the geta mark elsewhere, which is
    // 0x81AC in CP932, 0xA2AE in EUC-JP and 0x222E in ISO-2022-JP.
    std::string expected;
};

// How much one mark covers differs. For the CP932 pair 0x85 0x40 only the lead byte is replaced
// and 0x40 is read again as "@", while the JIS X 0208 pair 0x2F21 gives one mark for both bytes,
// which keeps the following pair aligned. Some literals are split because a "b" right after \xFF
// would be taken as another hex digit.
const ReplacementCase REPLACEMENT_CASES[] = {
    {"a byte no CP932 character may hold", "cp932", "utf-8",
     "a\xFF"
     "b\n",
     "a\xEF\xBF\xBD"
     "b\n"},
    {"a CP932 lead byte cut by the line end", "cp932", "utf-8", "a\x82\n", "a\xEF\xBF\xBD\n"},
    {"a CP932 lead byte at the very end", "cp932", "utf-8", "a\x82", "a\xEF\xBF\xBD"},
    {"an unassigned CP932 pair", "cp932", "utf-8", "\x85\x40z\n", "\xEF\xBF\xBD@z\n"},
    {"a stray EUC-JP byte", "euc-jp", "cp932", "\xA4\xA2\x80\n", "\x82\xA0\x81\xAC\n"},
    {"invalid UTF-8", "utf-8", "euc-jp", "x\xC3(\n", "x\xA2\xAE(\n"},
    {"an 8-bit byte in ISO-2022-JP", "iso-2022-jp", "utf-8", "\x1B$B$\"\x1B(B\xE9\n",
     "\xE3\x81\x82\xEF\xBF\xBD\n"},
    {"an unassigned JIS X 0208 pair skipped whole", "iso-2022-jp", "utf-8",
     "\x1B$B\x2F\x21$\"\x1B(B\n", "\xEF\xBF\xBD\xE3\x81\x82\n"},
    {"a character CP932 has no form for", "utf-8", "cp932", "\xE2\x98\x83!\n", "\x81\xAC!\n"},
    {"a character ISO-2022-JP has no form for", "utf-8", "iso-2022-jp", "\xF0\x9F\x98\x80\n",
     "\x1B$B\".\x1B(B\n"},
};

TEST(OutputEncoding, ReplacementsAreWrittenAndReported) {
    for (const ReplacementCase& c : REPLACEMENT_CASES) {
        SCOPED_TRACE(c.what);
        const ProgramResult r =
            run_filter({"-e", c.from, std::string("--output-encoding=") + c.to}, c.input);
        // Status 1 does not mean the output was abandoned: the whole text is still written, and
        // the report is a single line.
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("replaced"), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_EQ(r.out, c.expected);
    }
}

TEST(OutputEncoding, IsoOutputIsValid) {
    // The third text ends without a line end, right after a character outside ASCII, and the last
    // holds a byte that is never valid in UTF-8. The status is not checked, since a replaced byte
    // makes it 1.
    const std::string inputs[] = {data("prose.utf8.txt"), data("samples/mail.utf8.txt"),
                                  "\xEF\xBD\xB1\xE4\xB8\x82\xE3\x81\x82\n\xE2\x91\xA0",
                                  "\xE3\x81\x82\xFF\n"};
    for (const std::string& input : inputs) {
        for (const char* args : {"", "--explain", "--rules=plugin"}) {
            SCOPED_TRACE(args);
            std::vector<std::string> list = {"--output-encoding=iso-2022-jp"};
            // The empty string stands for no further option and must not reach the filter as an
            // argument.
            if (*args) list.push_back(args);
            const ProgramResult r = run_filter(list, input);
            EXPECT_TRUE(valid_iso_2022_jp(r.out));
        }
    }
}

TEST(OutputEncoding, BadNamesAndCombinations) {
    const ProgramResult unknown = run_filter({"--output-encoding=latin1"}, "a\n");
    EXPECT_EQ(unknown.status, 1);
    EXPECT_NE(unknown.err.find("unknown output encoding"), std::string::npos);
    // "auto" is refused as an output encoding, with the same status as an unknown name.
    EXPECT_EQ(run_filter({"--output-encoding=auto"}, "a\n").status, 1);
    EXPECT_EQ(run_filter({"--variant=almail", "--output-encoding=utf-8"}, "a\n").status, 2);
    // A joiner without a form in the output encoding is refused with status 2, even though this
    // text has nothing to join. Characters of the text are replaced instead, with status 1.
    const ProgramResult joiner =
        run_filter({"-j", "\xF0\x9F\x98\x80", "--output-encoding=cp932"}, "a\n");
    EXPECT_EQ(joiner.status, 2);
}

} // namespace
