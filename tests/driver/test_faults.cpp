// Allocation failures in a Becky! run on the real kernel, where every block
// (the kernel's handle, window and scratch copies, the text, the output and
// the line window) comes from the host's allocator: refusing any one of them
// hands either the whole joined text over or nothing, and every block is
// released exactly once.
#include "join_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace {

// Wrapped paragraphs with blanks around the breaks, an item list, a quote,
// CRLF and bare line ends, an empty line and a final line without an end.
const std::string message = "\x82\xb1\x82\xf1\x82\xc9\x82\xbf\x82\xcd\x81\x41\x8d\xa1\x93\xfa"
                            "\x82\xcd\x82\xa2\x82\xa2\x93\x56\x8b\x43 \r\n"
                            "  \x82\xc5\x82\xb7\x82\xcb\x81\x42\x96\xbe\x93\xfa\x82\xe0\n"
                            "\x90\xb0\x82\xea\x82\xe9\x82\xc6\x82\xa2\x82\xa2\x82\xc5\x82\xb7"
                            "\x82\xcb\x81\x42\n"
                            "\n"
                            "\x82\x50\x81\x44\x81\x40\x8d\x80\x96\xda\x82\xcc\x82\xd0\x82\xc6\n"
                            "\x82\x51\x81\x44\x81\x40\x8d\x80\x96\xda\x82\xcc\x82\xd3\x82\xbd\n"
                            "> \x88\xf8\x97\x70\r\n"
                            "\x82\xa0\x82\xa2\x82\xa4\x82\xa6\x82\xa8\x82\xa9\x82\xab\x82\xad"
                            "\x82\xaf\x82\xb1\x82\xb3\x82\xb5\x82\xb7\x82\xb9\x82\xbb\x82\xbd\n"
                            "\x82\xbf\x82\xc2\x82\xc4\x82\xc6\x81\x42";

// A host heap that refuses its refuse_at-th allocation (1-based; 0 never)
// and keeps every live block, the text included.
struct Host {
    int refuse_at = 0;
    int allocations = 0;
    std::map<void*, int32_t> live;
    int bad_releases = 0;
    int hand_overs = 0;
    std::string handed;
};

Host& host_of(void* context) {
    return *static_cast<Host*>(context);
}

void* host_alloc(void* context, int32_t size) {
    Host& host = host_of(context);
    if (++host.allocations == host.refuse_at) return nullptr;
    void* block = std::malloc(size > 0 ? static_cast<size_t>(size) : 1);
    std::memset(block, 0xA5, size > 0 ? static_cast<size_t>(size) : 1);
    host.live[block] = size;
    return block;
}

void host_release(void* context, void* block) {
    Host& host = host_of(context);
    auto found = host.live.find(block);
    if (found == host.live.end()) {
        ++host.bad_releases;
        return;
    }
    host.live.erase(found);
    std::free(block);
}

char* host_text(void* context, char*, int32_t) {
    char* copy = static_cast<char*>(host_alloc(context, static_cast<int32_t>(message.size() + 1)));
    if (copy) std::memcpy(copy, message.c_str(), message.size() + 1);
    return copy;
}

void host_show(void* context, int32_t, const char* joined) {
    Host& host = host_of(context);
    ++host.hand_overs;
    host.handed = joined;
}

bool run(Host& host) {
    BeckyHooks hooks = {&host, host_alloc, host_release, host_text, host_show};
    return join_text(becky_variant(hooks));
}

TEST(DriverFaults, BeckyRunRefusingEachAllocationInTurn) {
    Host full;
    ASSERT_TRUE(run(full));
    ASSERT_EQ(full.hand_overs, 1);
    ASSERT_NE(full.handed.find("\x81\x5D"), std::string::npos) << "the message joins no break";
    // The kernel's 13 blocks, the text, the output, the line window and one
    // scratch copy per line fed.
    ASSERT_GT(full.allocations, 13 + 3 + 8);

    for (int k = 1; k <= full.allocations; ++k) {
        SCOPED_TRACE("allocation " + std::to_string(k) + " refused");
        Host host;
        host.refuse_at = k;
        bool handed = run(host);
        EXPECT_EQ(host.hand_overs, handed ? 1 : 0);
        if (handed) {
            EXPECT_EQ(host.handed, full.handed);
        }
        EXPECT_TRUE(host.live.empty()) << host.live.size() << " blocks never released";
        EXPECT_EQ(host.bad_releases, 0);
    }
    // An allocation past the last one is never reached: the whole text.
    Host host;
    host.refuse_at = full.allocations + 1;
    EXPECT_TRUE(run(host));
    EXPECT_EQ(host.handed, full.handed);
}

} // namespace
