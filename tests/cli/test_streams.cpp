// The filter streams: a line of 100 MB passes whole in bounded memory, a
// reader that quits ends it quietly, and a large input, or a gigabyte
// without a line end, runs in bounded memory.
#include "cp932_forms.h"
#include "run_program.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

std::string prose() {
    return read_file(std::string(ZEMRAK_TEST_DATA) + "/prose.utf8.txt");
}

// Writes text repeatedly until total bytes are written (or the reader is gone).
void feed_repeated(int fd, const std::string& text, uint64_t total) {
    std::string block;
    while (block.size() < (1u << 20))
        block += text;
    for (uint64_t written = 0; written < total; written += block.size()) {
        size_t n = static_cast<size_t>(std::min<uint64_t>(block.size(), total - written));
        if (!write_all(fd, block.data(), n)) return;
    }
}

// Between two lines that would be joined to it, a line of 100 MB in each
// encoding: it passes through piece by piece, exactly as it came, the
// breaks on both sides stay, and memory stays small.
TEST(Streams, AHundredMegabyteLinePassesWholeBetweenKeptBreaks) {
    const long bound_kb = 16 * 1024;
    for (const char* encoding : {"cp932", "euc-jp", "iso-2022-jp", "utf-8"}) {
        SCOPED_TRACE(encoding);
        std::string before, unit, after;
        ASSERT_TRUE(convert_text("　この製品をお買い上げいただき、まことにありがとう\n", "UTF-8",
                                 encoding, before));
        ASSERT_TRUE(convert_text("ございます。本書では", "UTF-8", encoding, unit));
        ASSERT_TRUE(
            convert_text("\nと、基本的な操作の手順を説明しています。\n", "UTF-8", encoding, after));
        const uint64_t units = 100u * 1024 * 1024 / unit.size();
        const uint64_t long_end = before.size() + units * unit.size();
        uint64_t received = 0, mismatches = 0;
        ProgramResult r = run_filter_streams(
            {std::string("--encoding=") + encoding},
            [&](int fd) {
                write_all(fd, before.data(), before.size());
                feed_repeated(fd, unit, units * unit.size());
                write_all(fd, after.data(), after.size());
            },
            [&](int fd) {
                char chunk[65536];
                ssize_t n;
                while ((n = read(fd, chunk, sizeof chunk)) > 0) {
                    for (ssize_t i = 0; i < n; ++i, ++received) {
                        const char expected =
                            received < before.size() ? before[received]
                            : received < long_end ? unit[(received - before.size()) % unit.size()]
                            : received - long_end < after.size() ? after[received - long_end]
                                                                 : '\0';
                        if (chunk[i] != expected) ++mismatches;
                    }
                }
            });
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(received, long_end + after.size());
        EXPECT_EQ(mismatches, 0u);
#ifndef ZEMRAK_CHECKED_BUILD
        EXPECT_LT(r.max_rss_kb, bound_kb);
#endif
    }
}

TEST(Streams, AReaderThatQuitsEndsTheFilterQuietly) {
    ProgramResult r = run_filter_streams(
        {}, [](int fd) { feed_repeated(fd, prose(), 64u << 20); },
        [](int fd) {
            char chunk[4096];
            ASSERT_GT(read(fd, chunk, sizeof chunk), 0);
        });
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "");
}

// Hundreds of MB of folded text through a pipe, in two encodings: the peak
// resident memory stays far below the input, bounded by the longest line.
TEST(Streams, MemoryStaysBoundedWhateverTheInputSize) {
    const long bound_kb = 16 * 1024; // measured: about 4 MiB
    struct Run {
        const char* encoding;
        uint64_t megabytes;
    };
    for (const Run& run : {Run{"utf-8", 300}, Run{"iso-2022-jp", 100}}) {
        const char* encoding = run.encoding;
        SCOPED_TRACE(encoding);
        std::string text;
        ASSERT_TRUE(convert_text(prose(), "UTF-8", encoding, text));
        ProgramResult r = run_filter_streams(
            {std::string("--encoding=") + encoding},
            [&](int fd) { feed_repeated(fd, text, run.megabytes << 20); }, nullptr);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_LT(r.max_rss_kb, bound_kb);
        std::printf("peak resident memory for %llu MB of %s: %ld KiB\n",
                    static_cast<unsigned long long>(run.megabytes), encoding, r.max_rss_kb);
    }
    // A gigabyte without a line end.
    ProgramResult r = run_filter_streams(
        {"--encoding=utf-8"}, [&](int fd) { feed_repeated(fd, "あいうえお", 1ull << 30); },
        nullptr);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_LT(r.max_rss_kb, bound_kb);
    std::printf("peak resident memory for 1 GiB without a line end: %ld KiB\n", r.max_rss_kb);
}

} // namespace
