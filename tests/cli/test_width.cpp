// --width: the joined text folded again at a display width. Exact folds on
// a table of cases; on the data texts and the benchmark corpus, checks that
// hold for every fold: no line wider than the width unless it has no place
// to break at all, no line starting or ending with a character kinsoku
// forbids there, no ASCII word cut, the quote prefix repeated, and nothing
// but the folds changed.
#include "iso2022_check.h"
#include "run_program.h"

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cwchar>
#include <gtest/gtest.h>

namespace {

// One exact fold: args holds just the options special to the case, and the test puts the common
// ones in front.
struct FoldCase {
    const char* what;
    std::vector<std::string> args;
    const char* input;
    const char* expected;
};

// In the first case five kana fill all 10 columns, but the comma may not open the next line. So お
// moves down with it, which leaves 8 columns, then 10, then 4. The inputs serve again in
// DataTexts, at other widths and without the expected texts.
const FoldCase FOLD_CASES[] = {
    {"a comma stays on its line",
     {"-w", "10"},
     "あいうえお、かきくけこ\n",
     "あいうえ\nお、かきく\nけこ\n"},
    {"an opening bracket goes to the next line",
     {"-w", "8"},
     "あいう「えお」\n",
     "あいう\n「えお」\n"},
    {"a small kana never starts a line", {"-w", "8"}, "あいうえっか\n", "あいう\nえっか\n"},
    {"the prolonged sound mark never starts a line", {"-w", "4"}, "あメール\n", "あ\nメー\nル\n"},
    {"a closing bracket and a full stop stay", {"-w", "6"}, "あいう」。え\n", "あい\nう」。\nえ\n"},
    {"an opening bracket before a blank", {"-w", "6"}, "ab ( cd\n", "ab\n( cd\n"},
    {"ASCII words are kept whole", {"-w", "8"}, "abc defghij klm\n", "abc\ndefghij\nklm\n"},
    {"a word wider than the line stands alone",
     {"-w", "10"},
     "あ internationalization あ\n",
     "あ\ninternationalization\nあ\n"},
    {"the blanks at a fold are left out", {"-w", "3"}, "ab   cd\n", "ab\ncd\n"},
    {"a break between Japanese and ASCII", {"-w", "6"}, "あいうabc\n", "あいう\nabc\n"},
    {"the quote prefix is repeated",
     {"-w", "10"},
     "> あいうえおかきくけこ\n",
     "> あいうえ\n> おかきく\n> けこ\n"},
    {"a nested prefix is repeated",
     {"-w", "9"},
     "> > あいうえおか\n",
     "> > あい\n> > うえ\n> > おか\n"},
    {"ambiguous characters take one column", {"-w", "4"}, "○○○○○○\n", "○○○○\n○○\n"},
    {"ambiguous characters take two columns",
     {"-w", "4", "--ambiguous-width=2"},
     "○○○○○○\n",
     "○○\n○○\n○○\n"},
    {"terminal colours take no columns",
     {"-w", "4"},
     "あ\x1b[31mい\x1b[mう\n",
     "あ\x1b[31mい\x1b[m\nう\n"},
    {"a mail reader's marker is not broken",
     {"-w", "12"},
     "\x1b]9;x\a[-- 添付 --]\n",
     "\x1b]9;x\a[-- 添付 --]\n"},
    {"lines that fit are left alone", {"-w", "80"}, "あいう\n\nえお", "あいう\n\nえお"},
    {"a tab reaches the next stop", {"-w", "10"}, "a\tあいう\n", "a\tあ\nいう\n"},
};

TEST(Width, FoldsTheCases) {
    for (const FoldCase& c : FOLD_CASES) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = c.args;
        // Inserted at the front, so that an option of the case comes after the common ones on the
        // command line.
        args.insert(args.begin(), {"-e", "utf-8", "--rules=plugin", "-j", ""});
        const ProgramResult r = run_filter(args, c.input);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, c.expected);
    }
}

TEST(Width, AutoTakesColumnsAndBadValuesAreUsageErrors) {
    // The filter inherits this environment. Six columns hold three kana, hence the fold after う.
    setenv("COLUMNS", "6", 1);
    EXPECT_EQ(run_filter({"-e", "utf-8", "-w", "auto"}, "あいうえお\n").out, "あいう\nえお\n");
    // Also clears a value the test run itself was started with, which could otherwise decide the
    // next check. The line there takes 47 columns and has to come back unfolded.
    unsetenv("COLUMNS");
    EXPECT_EQ(run_filter({"-e", "utf-8", "-w", "auto"}, std::string(45, 'a') + " b\n").out,
              std::string(45, 'a') + " b\n");
    for (const char* bad : {"0", "-3", "12x", "", "wide"})
        EXPECT_EQ(run_filter({"-w", bad}, "a\n").status, 2) << bad;
    EXPECT_EQ(run_filter({"--ambiguous-width=3"}, "a\n").status, 2);
    EXPECT_EQ(run_filter({"--variant=becky", "-w", "40"}, "a\n").status, 2);
}

// The checks below read UTF-8 output.
const char32_t NO_LINE_START[] =
    U"、。，．・：；？！‼⁇⁈⁉゛゜ヽヾゝゞ々〻ー‐゠–〜～…‥°′″℃％‰’”）〕］｝〉》」』】〙〗〟｠»"
    U"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶㇰㇱㇲㇳㇴㇵㇶㇷㇸㇹㇺㇻㇼㇽㇾㇿ｡｣､･ｰｧｨｩｪｫｬｭｮ"
    U"ｯﾞﾟ)]},.:;!?%";
// Openers, which must be followed by something on the same line. breakable and check_folds both
// use this list and the one above, so a character added here changes what counts as a legal fold
// in both.
const char32_t NO_LINE_END[] = U"（〔［｛〈《「『【〘〖〝｟«‘“｢([{";

// Decodes by the current LC_CTYPE locale, so it gives characters only after WidthChecks::SetUp has
// chosen a UTF-8 one.
std::u32string decode(const std::string& text) {
    std::u32string out;
    std::mbstate_t state{};
    for (size_t i = 0; i < text.size();) {
        wchar_t c = 0;
        size_t n = std::mbrtowc(&c, text.data() + i, text.size() - i, &state);
        // mbrtowc returns 0 for a NUL character, and without this step the loop would stand still
        // on it.
        if (n == 0) n = 1;
        // The error results are (size_t)-1 and (size_t)-2, both larger than any text. The state is
        // reset because a failed call leaves it unusable. A three-byte character cut after two
        // bytes yields two replacement characters.
        if (n > text.size()) { // not UTF-8: a byte of its own
            out += U'\uFFFD';
            state = {};
            n = 1;
        }
        out += static_cast<char32_t>(c);
        i += n;
    }
    return out;
}

// The string is built up to the list's terminating zero, so a NUL character is never found in it.
bool listed(const char32_t* list, char32_t c) {
    return std::u32string(list).find(c) != std::u32string::npos;
}
bool blank(char32_t c) {
    return c == U' ' || c == U'\t';
}
bool ascii_graphic(char32_t c) {
    return c > 0x20 && c < 0x7F;
}

// Columns of a line (the C library's table; ambiguous characters one
// column), its trailing blanks not counted.
int columns(const std::u32string& line) {
    int total = 0, text_end = 0;
    for (char32_t c : line) {
        // A tab runs to the next multiple of eight: after one column it takes 7. wcwidth gives -1
        // for control characters, which max turns into no columns.
        const int w = c == U'\t' ? 8 - total % 8 : std::max(0, wcwidth(static_cast<wchar_t>(c)));
        total += w;
        if (!blank(c)) text_end = total;
    }
    return text_end;
}

// Length of the quote prefix: up to the last quote mark in the leading run, plus one space after
// it. For "> > あ" that is 4. Leading blanks with no mark after them count as text, so an indented
// line has length 0.
size_t prefix_length(const std::u32string& line) {
    size_t end = 0;
    auto quote = [](char32_t c) { return c == U'>' || c == U'＞'; };
    for (size_t i = 0; i < line.size() && (blank(line[i]) || quote(line[i])); ++i)
        if (quote(line[i])) end = i + 1 < line.size() && line[i + 1] == U' ' ? i + 2 : i + 1;
    return end;
}

// Whether the text could be broken somewhere after its first character:
// not before a blank, inside an ASCII word, before a character that may
// not start a line or after one (blanks between) that may not end it.
// Control characters take no columns and are passed over.
bool breakable(std::u32string text) {
    // Removed first so that neighbours are compared as the reader sees them. Tabs stay, because
    // they are blanks at which a line can break.
    text.erase(std::remove_if(text.begin(), text.end(),
                              [](char32_t c) { return (c < 0x20 && c != U'\t') || c == 0x7F; }),
               text.end());
    for (size_t i = 1; i < text.size(); ++i) {
        // The last character before i that is not a blank. When there is none, only blanks come
        // before, and a fold there would leave an empty line.
        const size_t a_at = text.find_last_not_of(U" \t", i - 1);
        if (a_at == std::u32string::npos) continue;
        const char32_t a = text[a_at], b = text[i];
        if (blank(b) || listed(NO_LINE_START, b) || listed(NO_LINE_END, a)) continue;
        // A word is cut only when the two characters touch. In "ab cd" the b and the c are both
        // ASCII, but the blank between them makes the place a legal break.
        if (a_at + 1 == i && ascii_graphic(a) && ascii_graphic(b)) continue;
        return true;
    }
    return false;
}

// Splits at line ends and keeps empty lines. A last line without an end counts like any other, so
// "a" and "a\n" give the same result.
std::vector<std::u32string> lines_of(const std::string& text) {
    std::vector<std::u32string> lines;
    const std::u32string all = decode(text);
    size_t start = 0;
    for (size_t end; (end = all.find(U'\n', start)) != std::u32string::npos; start = end + 1)
        lines.push_back(all.substr(start, end - start));
    if (start < all.size()) lines.push_back(all.substr(start));
    return lines;
}

// Checks the folded text against the joined one, line by line.
void check_folds(const std::string& joined, const std::string& folded, int width) {
    const std::vector<std::u32string> in = lines_of(joined), out = lines_of(folded);
    // Index of the next folded line. It runs on across all the joined lines, and once a line is
    // taken its value is that line's number counted from one.
    size_t k = 0;
    for (const std::u32string& line : in) {
        const std::u32string prefix = line.substr(0, prefix_length(line));
        // The prefix is expected on later lines only if two more columns fit beside it, room for
        // one full-width character. The two letters also make the prefix's own last space count,
        // which columns would drop as trailing.
        const bool repeated = columns(prefix + U"xx") <= width;
        // What the folded lines still have to account for. Each piece is taken off its front: ">
        // あいうえおか" folded at 10 gives "> あいうえ", which leaves "おか" to match the next line once its
        // prefix is removed.
        std::u32string left = line;
        for (bool first = true;; first = false) {
            ASSERT_LT(k, out.size()) << "lines missing";
            std::u32string piece = out[k++];
            const std::u32string body = piece.substr(prefix.size());
            if (!first && repeated) {
                ASSERT_EQ(piece.substr(0, prefix.size()), prefix);
                piece = body;
            }
            // Measured on the whole output line, since piece may have lost its prefix by now. An
            // overlong line passes only when its text offers no place to break.
            if (columns(out[k - 1]) > width) {
                EXPECT_FALSE(
                    breakable(body.substr(std::min(body.size(), body.find_first_not_of(U" \t")))))
                    << "too wide at line " << k;
            }
            // The rest matches in full, so this was the last piece and no fold follows it to be
            // checked.
            if (piece == left) break;
            ASSERT_EQ(left.compare(0, piece.size(), piece), 0) << "changed at line " << k;
            const char32_t last = piece.back();
            left = left.substr(piece.size());
            // Noted before the blanks are erased, because the word check below must know whether
            // the fold fell at a blank.
            const bool at_blank = blank(left[0]);
            left.erase(0, left.find_first_not_of(U" \t"));
            // A fold has to be followed by text. If just blanks were left, they belonged on the
            // line before.
            ASSERT_FALSE(left.empty());
            EXPECT_FALSE(listed(NO_LINE_END, last)) << "line " << k;
            EXPECT_FALSE(listed(NO_LINE_START, left[0])) << "line " << k + 1;
            EXPECT_FALSE(!at_blank && ascii_graphic(last) && ascii_graphic(left[0]))
                << "word cut at " << k;
        }
    }
    // Folded lines left over would be text that no joined line accounts for.
    EXPECT_EQ(k, out.size());
}

// Runs the filter twice on the same input, without and with a width, and compares the two results,
// so no expected text is needed.
class WidthChecks : public ::testing::Test {
  protected:
    // decode and wcwidth depend on this locale. TearDown puts "C" back for the tests that run
    // later in the same process.
    void SetUp() override { ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr); }
    void TearDown() override { std::setlocale(LC_CTYPE, "C"); }
    static void check(const std::vector<std::string>& args, const std::string& input) {
        const ProgramResult joined = run_filter(args, input);
        for (int width : {16, 40, 72}) {
            SCOPED_TRACE(width);
            std::vector<std::string> folding = args;
            folding.push_back("--width=" + std::to_string(width));
            const ProgramResult folded = run_filter(folding, input);
            EXPECT_EQ(folded.status, joined.status) << folded.err;
            check_folds(joined.out, folded.out, width);
        }
    }
};

std::string data(const std::string& name) {
    return read_file(std::string(ZEMRAK_TEST_DATA) + "/" + name);
}

TEST_F(WidthChecks, DataTexts) {
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{}, {"--rules=plugin"}, {"--explain"}}) {
        check(args, data("prose.utf8.txt"));
        check(args, read_file(std::string(ZEMRAK_SAMPLES) + "/mail.utf8.txt"));
    }
    // With the default rules and widths of 16 and more, many of these short inputs fit, and the
    // check then requires them to be unchanged.
    for (const FoldCase& c : FOLD_CASES)
        check({"-e", "utf-8"}, c.input);
}

TEST_F(WidthChecks, TheFirstMegabyteOfTheCorpus) {
    const std::string command = std::string("gzip -dc '") + ZEMRAK_CORPUS + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string text(1 << 20, '\0');
    text.resize(std::fread(&text[0], 1, text.size(), pipe));
    pclose(pipe);
    // A missing corpus shows up just as empty output, since gzip's messages are discarded and its
    // exit status is not looked at.
    if (text.empty()) GTEST_SKIP() << "no corpus at " << ZEMRAK_CORPUS;
    // Cuts after the last line end, because the megabyte may stop inside a line or a two-byte
    // character. Without any line end, rfind + 1 wraps to 0 and the text becomes empty.
    text.resize(text.rfind('\n') + 1);
    check({"-e", "cp932", "--output-encoding=utf-8"}, text);
}

// The prose is folded once as ISO-2022-JP and once as UTF-8, and both must agree. The conversion
// back is a filter run too, so equality also requires that it joins none of the folded lines
// again.
TEST(Width, IsoOutputStaysValidAcrossFolds) {
    std::string iso =
        run_filter({"-e", "utf-8", "--output-encoding=iso-2022-jp"}, data("prose.utf8.txt")).out;
    const ProgramResult folded = run_filter({"-e", "iso-2022-jp", "-w", "12"}, iso);
    EXPECT_EQ(folded.status, 0) << folded.err;
    EXPECT_TRUE(valid_iso_2022_jp(folded.out));
    const ProgramResult back =
        run_filter({"-e", "iso-2022-jp", "--output-encoding=utf-8"}, folded.out);
    const ProgramResult direct = run_filter({"-e", "utf-8", "-w", "12"}, data("prose.utf8.txt"));
    EXPECT_EQ(back.out, direct.out);
}

} // namespace
