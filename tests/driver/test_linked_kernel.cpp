// The driver on the real kernel: a whole message, and the Becky! variant's
// memory with every block of the run, the kernel's included, counted.
#include "join_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>

#if !defined(_WIN32)
#include <sys/mman.h>
#endif

namespace {

std::string read_data(const char* name) {
    std::ifstream in(std::string(ZEMRAK_TEST_DATA) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const std::string converted_header = "[[\x95\xcf\x8a\xb7\x8d\xcf\x82\xdd]]\n";
const std::string becky_footer = "\n[[EOT]]\n\n[[\x88\xc8\x89\xba"
                                 "original message]]\n";

// Verdicts of the breaks before lines 2 to 16 of whole_message.txt, and of
// the break before the empty line after its last line end.
const std::vector<int32_t> whole_message_verdicts = {7, 7, 0, 0, 3, 3, 0, 0,
                                                     1, 1, 0, 0, 0, 0, 7, 0};

TEST(LinkedKernel, WholeMessageVerdicts) {
    std::string text = read_data("whole_message.txt");
    Unfolder* handle = zemrak_open();
    ASSERT_NE(handle, nullptr);
    int32_t count = zemrak_end_config(handle);
    ASSERT_EQ(count, 4);
    std::vector<LineView> window(LineJoiner::window_entries(count));
    std::vector<int32_t> verdicts;
    JoinOptions options;
    options.verdict_context = &verdicts;
    options.on_verdict = [](void* context, int32_t verdict) {
        static_cast<std::vector<int32_t>*>(context)->push_back(verdict);
    };
    JoinSink discard = {nullptr, [](void*, const char*, uint32_t) { return true; }};
    LineJoiner joiner(handle, count, window.data(), discard, options);
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        size_t length = end - start;
        if (end < text.size() && length > 0 && text[end - 1] == '\r') --length;
        joiner.push(text.data() + start, static_cast<uint32_t>(length));
        start = end + 1;
    }
    joiner.finish();
    zemrak_close(handle);
    EXPECT_EQ(verdicts, whole_message_verdicts);
}

TEST(LinkedKernel, WholeMessageJoinedText) {
    std::string text = read_data("whole_message.txt");
    std::string joined = read_data("whole_message.joined");
    std::string out;
    ASSERT_TRUE(join_to_string(text.c_str(), JoinKind::almail, false, out));
    EXPECT_EQ(out, converted_header + joined);
    ASSERT_TRUE(join_to_string(text.c_str(), JoinKind::becky, false, out));
    EXPECT_EQ(out, joined + becky_footer);
}

// A Becky! host whose allocator refuses the fail_at-th block.
struct CountingHost {
    int fail_at = 0;
    int allocations = 0;
    std::set<void*> live;
    int bad_releases = 0;
    const char* text = "ab\r\ncd\r\n\r\nef";
    int hand_overs = 0;
};

CountingHost& host_of(void* context) {
    return *static_cast<CountingHost*>(context);
}

BeckyHooks counting_hooks(CountingHost& host) {
    return BeckyHooks{
        &host,
        [](void* c, int32_t size) -> void* {
            CountingHost& h = host_of(c);
            if (++h.allocations == h.fail_at) return nullptr;
            void* block = std::malloc(static_cast<size_t>(size) + 1);
            h.live.insert(block);
            return block;
        },
        [](void* c, void* block) {
            CountingHost& h = host_of(c);
            if (h.live.erase(block) == 0) ++h.bad_releases;
            std::free(block);
        },
        [](void* c, char*, int32_t) {
            CountingHost& h = host_of(c);
            char* copy = static_cast<char*>(std::malloc(std::strlen(h.text) + 1));
            std::strcpy(copy, h.text);
            h.live.insert(copy);
            return copy;
        },
        [](void* c, int32_t, const char*) { ++host_of(c).hand_overs; },
    };
}

TEST(LinkedKernel, BeckyReleasesEveryBlockWhicheverAllocationFails) {
    CountingHost clean;
    BeckyHooks hooks = counting_hooks(clean);
    ASSERT_TRUE(join_text(becky_variant(hooks)));
    EXPECT_TRUE(clean.live.empty());
    EXPECT_EQ(clean.bad_releases, 0);
    ASSERT_GT(clean.allocations, 4);

    for (int k = 1; k <= clean.allocations; ++k) {
        SCOPED_TRACE("failing allocation " + std::to_string(k));
        CountingHost host;
        host.fail_at = k;
        BeckyHooks failing = counting_hooks(host);
        EXPECT_FALSE(join_text(becky_variant(failing)));
        EXPECT_EQ(host.hand_overs, 0);
        EXPECT_TRUE(host.live.empty());
        EXPECT_EQ(host.bad_releases, 0);
    }
}

#if !defined(_WIN32)
// A line longer than a kernel call's 32-bit length, between two lines that
// would be joined to it: the kernel is shown the largest length and keeps
// the line apart, and the driver writes every byte of it, in pieces the sink
// can take. The line is a mapping of untouched pages that nothing reads.
TEST(LinkedKernel, ALineBeyondThirtyTwoBitsIsWrittenWholeAndKeptApart) {
    if (sizeof(size_t) < 8) GTEST_SKIP() << "no such line fits a 32-bit address space";
    const size_t huge = (size_t{1} << 32) + 10;
    void* mapped =
        mmap(nullptr, huge, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(mapped, MAP_FAILED);
    struct Tally {
        size_t bytes = 0, joiners = 0;
    } tally;
    JoinSink sink = {&tally, [](void* context, const char* bytes, uint32_t length) {
                         auto& t = *static_cast<Tally*>(context);
                         if (length == 2 && std::memcmp(bytes, "\x81\x5D", 2) == 0) ++t.joiners;
                         t.bytes += length;
                         return true;
                     }};
    Unfolder* handle = zemrak_open();
    ASSERT_NE(handle, nullptr);
    int32_t count = zemrak_end_config(handle);
    std::vector<LineView> window(LineJoiner::window_entries(count));
    LineJoiner joiner(handle, count, window.data(), sink, JoinOptions{});
    const std::string before = "\x82\xa0\x82\xa2\x82\xa4", after = "\x82\xa6\x82\xa8";
    joiner.push(before.data(), before.size());
    joiner.push(static_cast<const char*>(mapped), huge);
    joiner.push(after.data(), after.size());
    joiner.finish();
    zemrak_close(handle);
    munmap(mapped, huge);
    EXPECT_EQ(tally.joiners, 0u);
    EXPECT_EQ(tally.bytes, before.size() + huge + after.size() + 3); // three line ends
}
#endif

} // namespace
