// Lines cut from a stream through a small buffer: line ends, "\r\n", a last
// line without a line end, lines longer than the buffer, lines longer than
// the line bound handed out in pieces, and lines kept readable while later
// ones are read.
#include "line_reader.h"
#include "run_program.h"

#include <gtest/gtest.h>
#include <thread>
#include <tuple>
#include <unistd.h>
#include <utility>

namespace {

// The next line as a string, or false at the end of the input.
bool next_line(LineReader& reader, std::string& line, bool& ended) {
    const char* bytes = nullptr;
    size_t length = 0;
    if (!reader.next(bytes, length, ended)) return false;
    line.assign(bytes, length);
    return true;
}

// The read end of a pipe that holds the input, its write end closed; -1
// when there is no pipe or the input would not fit in it.
int pipe_holding(const std::string& input) {
    int fds[2];
    if (input.size() >= 65536 || pipe(fds) != 0) return -1;
    write_all(fds[1], input.data(), input.size());
    close(fds[1]);
    return fds[0];
}

struct ReaderCase {
    const char* input;
    size_t capacity;
    std::vector<std::pair<std::string, bool>> lines; // text, followed by a line end
};

const ReaderCase reader_cases[] = {
    {"", 8, {}},
    {"a", 8, {{"a", false}}},
    {"a\n", 8, {{"a", true}}},
    {"\n\n", 8, {{"", true}, {"", true}}},
    {"a\r\nb\r\n", 8, {{"a", true}, {"b", true}}},
    {"a\rb\n", 8, {{"a\rb", true}}},
    {"xyz\r", 8, {{"xyz\r", false}}},
    {"abcdefghij\r\nk", 4, {{"abcdefghij", true}, {"k", false}}},
    {"abc\r\ndef", 4, {{"abc", true}, {"def", false}}}, // "\r" and "\n" in two reads
    {"ab\n\ncd\n", 1, {{"ab", true}, {"", true}, {"cd", true}}},
};

TEST(LineReader, CutsLinesAtLineEndsWhateverTheBufferSize) {
    for (const ReaderCase& c : reader_cases) {
        SCOPED_TRACE(c.input);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        std::string input = c.input;
        std::thread feeder([&] {
            write_all(fds[1], input.data(), input.size());
            close(fds[1]);
        });
        LineReader reader(fds[0], c.capacity);
        std::vector<std::pair<std::string, bool>> lines;
        std::string line;
        bool ended = false;
        while (next_line(reader, line, ended))
            lines.emplace_back(line, ended);
        feeder.join();
        close(fds[0]);
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(reader.error(), 0);
    }
}

// Two NULs set after each line as it is handed out, over its line end and
// the bytes read next (or past the bytes read, at a buffer's end), leave
// every line as it was. A write beyond a buffer shows under the sanitizers.
TEST(LineReader, NulsSetAfterEachLineChangeNoLine) {
    for (const ReaderCase& c : reader_cases) {
        SCOPED_TRACE(c.input);
        const int fd = pipe_holding(c.input);
        ASSERT_GE(fd, 0);
        LineReader reader(fd, c.capacity);
        ASSERT_TRUE(reader.lines_have_room());
        std::vector<std::pair<std::string, bool>> lines;
        const char* bytes = nullptr;
        size_t length = 0;
        bool ended = false;
        while (reader.next(bytes, length, ended)) {
            const LineReader::Terminated terminated(bytes, length);
            EXPECT_EQ(bytes[length], '\0');
            EXPECT_EQ(bytes[length + 1], '\0');
            lines.emplace_back(std::string(bytes, length), ended);
        }
        close(fd);
        EXPECT_EQ(lines, c.lines);
    }
    const std::string text = "a\nb";
    EXPECT_FALSE(LineReader(text.data(), text.size()).lines_have_room());
}

TEST(LineReader, PeekKeepsTheBytesForTheLines) {
    const int fd = pipe_holding("one\ntwo\n");
    ASSERT_GE(fd, 0);
    LineReader reader(fd, 16);
    ASSERT_EQ(reader.peek(16), 8u);
    EXPECT_EQ(std::string(reader.buffered(), 8), "one\ntwo\n");
    std::string line;
    bool ended = false;
    ASSERT_TRUE(next_line(reader, line, ended));
    EXPECT_EQ(line, "one");
    ASSERT_TRUE(next_line(reader, line, ended));
    EXPECT_EQ(line, "two");
    EXPECT_FALSE(next_line(reader, line, ended));
    close(fd);
}

// Every line handed out must still read the same while the next keep - 1
// lines are read, whatever the line lengths and the buffer size: lines that
// fill buffers, cross them, or are longer than several of them.
TEST(LineReader, KeptLinesStayReadableWhileLaterOnesAreRead) {
    std::string input;
    std::vector<std::string> expected;
    for (size_t i = 0; i < 300; ++i) {
        size_t length = (i * 7919) % 41 + (i % 50 == 0 ? 200 : 0);
        std::string line;
        for (size_t k = 0; k < length; ++k)
            line += static_cast<char>('a' + (i + k) % 26);
        expected.push_back(line);
        input += line + "\n";
    }
    for (size_t capacity : {1u, 7u, 16u, 64u}) {
        for (size_t keep : {1u, 2u, 8u}) {
            SCOPED_TRACE(std::to_string(capacity) + " " + std::to_string(keep));
            const int fd = pipe_holding(input);
            ASSERT_GE(fd, 0);
            LineReader reader(fd, capacity);
            reader.keep_lines(keep);
            std::vector<std::pair<const char*, size_t>> views;
            const char* bytes = nullptr;
            size_t length = 0;
            bool ended = false;
            while (reader.next(bytes, length, ended)) {
                views.emplace_back(bytes, length);
                size_t newest = views.size() - 1;
                for (size_t i = newest >= keep - 1 ? newest - (keep - 1) : 0; i <= newest; ++i)
                    ASSERT_EQ(std::string(views[i].first, views[i].second), expected[i]);
            }
            close(fd);
            EXPECT_EQ(views.size(), expected.size());
        }
    }
}

// A window of lines that grows and is emptied, as the reading rules hold
// lines until their breaks are judged: the count kept is raised before each
// line read and lowered when the window empties, and every line in the
// window still reads the same.
TEST(LineReader, ACountKeptThatChangesKeepsTheLinesItCovers) {
    std::string input;
    std::vector<std::string> expected;
    for (size_t i = 0; i < 400; ++i) {
        std::string line(i * 7919 % 37 + (i % 60 == 0 ? 90 : 0), static_cast<char>('a' + i % 26));
        expected.push_back(line);
        input += line + "\n";
    }
    for (size_t capacity : {1u, 16u, 64u}) {
        SCOPED_TRACE(capacity);
        const int fd = pipe_holding(input);
        ASSERT_GE(fd, 0);
        LineReader reader(fd, capacity);
        std::vector<std::pair<const char*, size_t>> views;
        size_t window = 0; // the newest lines held
        const char* bytes = nullptr;
        size_t length = 0;
        bool ended = false;
        for (;;) {
            reader.keep_lines(window + 1);
            if (!reader.next(bytes, length, ended)) break;
            views.emplace_back(bytes, length);
            ++window;
            for (size_t i = views.size() - window; i < views.size(); ++i)
                ASSERT_EQ(std::string(views[i].first, views[i].second), expected[i]) << i;
            if (views.size() * 31 % 23 == 0) window = 0; // judged and written
        }
        close(fd);
        EXPECT_EQ(views.size(), expected.size());
    }
}

// Pieces of lines over a line bound of 8 bytes: "cut" marks a piece that the
// line goes on from. No piece ends inside a CR LF pair or an escape.
struct PieceCase {
    const char* what;
    std::string input;
    std::vector<std::tuple<std::string, bool, bool>> pieces; // text, ended, cut
};

const PieceCase piece_cases[] = {
    {"a line of the bound is whole", "12345678\n", {{"12345678", true, false}}},
    {"CR LF after the bound", "12345678\r\n", {{"12345678", false, true}, {"", true, false}}},
    {"one byte over", "123456789\n", {{"12345678", false, true}, {"9", true, false}}},
    {"pieces to the end without a line end",
     "1234567812345678123",
     {{"12345678", false, true}, {"12345678", false, true}, {"123", false, false}}},
    {"a CR at the cut stays with its LF",
     "1234567\r\nab\n",
     {{"1234567", true, false}, {"ab", true, false}}},
    {"a lone CR at the cut moves on",
     "1234567\rxyz\n",
     {{"1234567", false, true}, {"\rxyz", true, false}}},
    {"an escape at the cut moves on",
     "123456\x1b$B12\n",
     {{"123456", false, true}, {"\x1b$B12", true, false}}},
    {"an escape cut after its first two bytes moves on",
     "12345\x1b$B12\n",
     {{"12345", false, true}, {"\x1b$B12", true, false}}},
    {"a whole escape before the cut stays",
     "1234\x1b(B12\n",
     {{"1234\x1b(B1", false, true}, {"2", true, false}}},
};

TEST(LineReader, LinesOverTheBoundComeInPieces) {
    for (const PieceCase& c : piece_cases) {
        SCOPED_TRACE(c.what);
        const int fd = pipe_holding(c.input);
        ASSERT_GE(fd, 0);
        LineReader reader(fd, 4, 8);
        std::vector<std::tuple<std::string, bool, bool>> pieces;
        std::string piece;
        bool ended = false;
        while (next_line(reader, piece, ended))
            pieces.emplace_back(piece, ended, reader.cut());
        close(fd);
        EXPECT_EQ(pieces, c.pieces);
    }
}

} // namespace
