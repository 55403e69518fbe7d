// The writer of the joined text: ISO-2022-JP output stays valid at joined
// breaks and margins; other encodings pass bytes unchanged.
#include "cp932_forms.h"
#include "text_writer.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Each value stands for the TextWriter call of the same name, made by run_steps.
enum class Op { piece, joiner, line_end, ascii };

// One call on the writer. state is the character set already in force where bytes begin, and only
// a piece step hands it on, so the other steps can leave it out.
struct Step {
    Op op;
    const char* bytes = "";
    IsoSet state = IsoSet::ascii;
};

struct WriterCase {
    const char* what;
    bool iso;
    std::vector<Step> steps;
    const char* expected;
    const char* expected_utf8; // the ISO-2022-JP output decoded, or null
};

// The joiner's two bytes carry no escape sequence. The set is named beside them, so the writer has
// to add a designation whenever the output is in another set at that point.
const std::vector<JoinerRun> iso_joiner = {{IsoSet::jis_1983, "!>"}}; // "‐"
const std::vector<JoinerRun> utf8_joiner = {{IsoSet::ascii, "\xE2\x80\x90"}};

const WriterCase writer_cases[] = {
    {"kanji on both sides: the designations around the break drop out",
     true,
     {{Op::piece, "\x1b$B$\"\x1b(B"}, {Op::joiner}, {Op::piece, "\x1b$B$$\x1b(B"}, {Op::line_end}},
     "\x1b$B$\"!>$$\x1b(B\n",
     "あ‐い\n"},
    {"ASCII on both sides: the joiner brings its own designations",
     true,
     {{Op::piece, "abc"}, {Op::joiner}, {Op::piece, "def"}, {Op::line_end}},
     "abc\x1b$B!>\x1b(Bdef\n",
     "abc‐def\n"},
    {"kanji before, ASCII after",
     true,
     {{Op::piece, "\x1b$B$\"\x1b(B"}, {Op::joiner}, {Op::piece, "def"}},
     "\x1b$B$\"!>\x1b(Bdef",
     "あ‐def"},
    {"a line read in a state carried from the line before starts with it",
     true,
     {{Op::piece, "$\"", IsoSet::jis_1983}, {Op::piece, "\x1b(B", IsoSet::jis_1983}},
     "\x1b$B$\"\x1b(B",
     "あ"},
    {"a margin returns to ASCII, the line to its own state",
     true,
     {{Op::ascii, "JOIN| "}, {Op::piece, "$\"\x1b(B", IsoSet::jis_1983}, {Op::line_end}},
     "JOIN| \x1b$B$\"\x1b(B\n",
     "JOIN| あ\n"},
    {"line ends keep the designations that ended the line",
     true,
     {{Op::piece, "\x1b$B$\"\x1b(B"}, {Op::line_end}, {Op::piece, "x"}},
     "\x1b$B$\"\x1b(B\nx",
     "あ\nx"},
    {"other encodings pass bytes as they are",
     false,
     {{Op::piece, "\x1b$Ba"}, {Op::joiner}, {Op::piece, "b"}, {Op::line_end}},
     "\x1b$Ba\xE2\x80\x90"
     "b\n",
     nullptr},
};

// Plays the steps into a pipe and returns all that came out. Nothing reads until the writing is
// over, so a case must fit in the pipe's buffer or the write would block for good.
std::string run_steps(const WriterCase& c, const std::vector<JoinerRun>& joiner) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    {
        // The inner scope destroys the writer and then the stream while the descriptor is still
        // open.
        OutputStream out(fds[1]);
        TextWriter writer(out, c.iso, joiner);
        for (const Step& s : c.steps) {
            uint32_t n = static_cast<uint32_t>(std::string(s.bytes).size());
            switch (s.op) {
            case Op::piece:
                writer.piece(s.bytes, n, s.state);
                break;
            case Op::joiner:
                writer.joiner();
                break;
            case Op::line_end:
                writer.line_end();
                break;
            case Op::ascii:
                writer.ascii(s.bytes, n);
                break;
            }
        }
        EXPECT_TRUE(writer.finish());
    }
    // Without this close the read loop below would never see the end of the pipe, since this
    // process would still hold a write end.
    close(fds[1]);
    std::string text;
    char chunk[4096];
    ssize_t n;
    while ((n = read(fds[0], chunk, sizeof chunk)) > 0)
        text.append(chunk, static_cast<size_t>(n));
    close(fds[0]);
    return text;
}

TEST(TextWriter, KeepsIsoTwoThousandTwentyTwoOutputValidAtEveryJoin) {
    for (const WriterCase& c : writer_cases) {
        SCOPED_TRACE(c.what);
        std::string text = run_steps(c, c.iso ? iso_joiner : utf8_joiner);
        EXPECT_EQ(text, c.expected);
        // Only ISO-2022-JP cases have a decoded form. It catches an expected byte string that was
        // itself written wrongly, because a second decoder has to agree with it.
        if (!c.expected_utf8) continue;
        std::string utf8;
        EXPECT_TRUE(convert_text(text, "ISO-2022-JP", "UTF-8", utf8));
        EXPECT_EQ(utf8, c.expected_utf8);
    }
}

TEST(TextWriter, AnEmptyJoinerStillDropsTheDesignationsAroundTheBreak) {
    // The expected field is not read by run_steps, so it stays blank here and the result is
    // compared directly.
    WriterCase c{"empty joiner",
                 true,
                 {{Op::piece, "\x1b$B$\"\x1b(B"}, {Op::joiner}, {Op::piece, "\x1b$B$$\x1b(B"}},
                 "",
                 nullptr};
    // The first piece ends with a return to ASCII and the second opens with a switch to kanji.
    // Both sequences go, and the two characters stand side by side under one designation.
    EXPECT_EQ(run_steps(c, {}), "\x1b$B$\"$$\x1b(B");
}

} // namespace
