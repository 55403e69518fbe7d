// Hostile inputs through the built filter: ten million empty lines and a
// thousand lines of 100 KB in bounded memory, texts of nothing but carriage
// returns, and NUL bytes in every encoding. None of these lines can be
// joined, so the output is the input with "\r\n" line ends made "\n".
#include "run_program.h"

#include <gtest/gtest.h>

#include <string>

#include <unistd.h>

namespace {

std::string with_bare_line_ends(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
    return out;
}

TEST(HostileInput, TenMillionEmptyLinesInBoundedMemory) {
    const size_t lines = 10'000'000;
    for (const char* line_end : {"\n", "\r\n"}) {
        SCOPED_TRACE(line_end[0] == '\r' ? "CRLF" : "LF");
        const std::string block = [&] {
            std::string b;
            for (int i = 0; i < 4096; ++i)
                b += line_end;
            return b;
        }();
        size_t newlines = 0, others = 0;
        ProgramResult r = run_filter_streams(
            {"--encoding=cp932"},
            [&](int fd) {
                for (size_t fed = 0; fed < lines; fed += 4096)
                    write_all(fd, block.data(), block.size());
            },
            [&](int fd) {
                char buffer[65536];
                ssize_t n;
                while ((n = read(fd, buffer, sizeof buffer)) > 0)
                    for (ssize_t i = 0; i < n; ++i)
                        (buffer[i] == '\n' ? newlines : others) += 1;
            });
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(newlines, (lines + 4095) / 4096 * 4096);
        EXPECT_EQ(others, 0u);
#ifndef ZEMRAK_CHECKED_BUILD // the sanitizer's own memory would swamp the bound
        EXPECT_LT(r.max_rss_kb, 16 * 1024);
#endif
    }
}

// Lines far longer than any fold but under the reader's line bound, each
// after a blank line: however many there are, only the newest few may be
// kept, by either rules.
TEST(HostileInput, HundredKilobyteLinesInBoundedMemory) {
    const size_t lines = 1000;
    std::string block = "\n";
    for (int i = 0; i < 10000; ++i)
        block += "\x82\xA0\x82\xA2\x82\xA4\x82\xA6\x82\xA8"; // あいうえお
    block += "\n";
    for (const char* rules : {"--rules=reading", "--rules=plugin"}) {
        SCOPED_TRACE(rules);
        size_t bytes = 0, newlines = 0;
        ProgramResult r = run_filter_streams(
            {"--encoding=cp932", rules},
            [&](int fd) {
                for (size_t fed = 0; fed < lines; ++fed)
                    write_all(fd, block.data(), block.size());
            },
            [&](int fd) {
                char buffer[65536];
                ssize_t n;
                while ((n = read(fd, buffer, sizeof buffer)) > 0)
                    for (ssize_t i = 0; i < n; ++i, ++bytes)
                        newlines += buffer[i] == '\n';
            });
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(bytes, lines * block.size());
        EXPECT_EQ(newlines, 2 * lines);
#ifndef ZEMRAK_CHECKED_BUILD // the sanitizer's own memory would swamp the bound
        EXPECT_LT(r.max_rss_kb, 16 * 1024);
#endif
    }
}

TEST(HostileInput, CarriageReturnsAndNulBytesPassUnchanged) {
    const std::string texts[] = {
        "\r",
        "\r\r\r",
        "\r\n",
        "\r\r\n\r",
        "\n\r\n\r\r\n",
        std::string(1000, '\r'),
        std::string("\0", 1),
        std::string("a\0b\n\0\n\0\0\0\r\n", 11),
        std::string("\x82\0\n\0\x82\xa0\n", 7),
        std::string(5000, '\0') + "\n",
    };
    for (const char* encoding : {"cp932", "euc-jp", "iso-2022-jp", "utf-8"}) {
        for (const std::string& text : texts) {
            SCOPED_TRACE(std::string(encoding) + ", " + std::to_string(text.size()) + " bytes");
            ProgramResult r = run_filter({std::string("--encoding=") + encoding}, text);
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(r.out, with_bare_line_ends(text));
        }
    }
}

// A header whose last line ends in designations and no line end: the
// designations are held back until the text ends, and must come out as they
// were, though the line's storage has been reused or moved by then.
TEST(HostileInput, HeaderEndingInHeldDesignations) {
    const std::string texts[] = {
        "\x1b$(P",
        "a\x1b$(O",
        "Subject: x\x1b(B",
        "From: a\r\nTo: b\x1b$B\x1b(B",
        std::string(100, 'x') + "\x1b$B\x1b(J",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.size());
        ProgramResult r = run_filter({"--mail", "--encoding=iso-2022-jp"}, text);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, with_bare_line_ends(text));
    }
}

} // namespace
