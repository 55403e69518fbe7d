// Lines cut from a stream through a small buffer: line ends, "\r\n", a last
// line without a line end, and lines longer than the buffer.
#include "line_reader.h"
#include "run_program.h"

#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {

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
        while (reader.next(line, ended))
            lines.emplace_back(line, ended);
        feeder.join();
        close(fds[0]);
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(reader.error(), 0);
    }
}

TEST(LineReader, PeekKeepsTheBytesForTheLines) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    write_all(fds[1], "one\ntwo\n", 8);
    close(fds[1]);
    LineReader reader(fds[0], 16);
    ASSERT_EQ(reader.peek(16), 8u);
    EXPECT_EQ(std::string(reader.buffered(), 8), "one\ntwo\n");
    std::string line;
    bool ended = false;
    ASSERT_TRUE(reader.next(line, ended));
    EXPECT_EQ(line, "one");
    ASSERT_TRUE(reader.next(line, ended));
    EXPECT_EQ(line, "two");
    EXPECT_FALSE(reader.next(line, ended));
    close(fds[0]);
}

} // namespace
