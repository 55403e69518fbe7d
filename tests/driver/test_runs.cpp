// How a run ends: what is handed over, what is released and in which order,
// when the kernel, the host or the memory fails or the kernel reports odd
// blank lengths.
#include "join_text.h"
#include "scripted_kernel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>

namespace {

#define JOINER "\x81\x5D"

// A host with a counting allocator that refuses the fail_at-th block (1-based;
// 0 never), an event log and the text it hands out from its own memory.
struct Host {
    std::string text = "ab  \n  cd\r\nef";
    bool null_text = false;
    int fail_at = 0;
    int allocations = 0;
    std::map<void*, std::string> live; // block -> its name in the log
    std::vector<std::string> bad_releases;
    std::vector<std::string>* events;
    std::string handed;
    int hand_overs = 0;
    int text_asks = 0;

    void* alloc(size_t size) {
        ++allocations;
        if (allocations == fail_at) return nullptr;
        void* block = std::malloc(size ? size : 1);
        live[block] = "block" + std::to_string(allocations) + "/" + std::to_string(size);
        return block;
    }
    void release(void* block) {
        auto it = live.find(block);
        if (it == live.end()) {
            bad_releases.push_back("unknown block");
            return;
        }
        events->push_back("free " + it->second);
        live.erase(it);
        std::free(block);
    }
    // The host's own copy of the text: not counted, never refused.
    char* give_text() {
        ++text_asks;
        if (null_text) return nullptr;
        char* copy = static_cast<char*>(std::malloc(text.size() + 1));
        std::memcpy(copy, text.c_str(), text.size() + 1);
        live[copy] = "text";
        return copy;
    }
    void take(const char* joined) {
        ++hand_overs;
        handed = joined;
        events->push_back("hand over");
    }
};

Host& host_of(void* context) {
    return *static_cast<Host*>(context);
}

const BeckyHooks becky_hooks_template = {
    nullptr,
    [](void* c, int32_t size) { return host_of(c).alloc(static_cast<size_t>(size)); },
    [](void* c, void* block) { host_of(c).release(block); },
    [](void* c, char*, int32_t size) {
        EXPECT_EQ(size, 80);
        return host_of(c).give_text();
    },
    [](void* c, int32_t mode, const char* joined) {
        EXPECT_EQ(mode, -2);
        host_of(c).take(joined);
    },
};

const AlmailHooks almail_hooks_template = {
    nullptr,
    [](void* c) -> const char* {
        Host& host = host_of(c);
        ++host.text_asks;
        return host.null_text ? nullptr : host.text.c_str();
    },
    [](void* c, const char* joined) { host_of(c).take(joined); },
};

JoinMemory counting_memory(Host& host) {
    return JoinMemory{&host, [](void* c, size_t size) { return host_of(c).alloc(size); },
                      [](void* c, void* block) { host_of(c).release(block); }};
}

const std::string becky_footer = "\n[[EOT]]\n\n[[\x88\xc8\x89\xba"
                                 "original message]]\n";
const std::string converted_header = "[[\x95\xcf\x8a\xb7\x8d\xcf\x82\xdd]]\n";

class Runs : public testing::Test {
  protected:
    void SetUp() override {
        kernel.joined_lines = {2};
        scripted = &kernel;
        host.events = &kernel.events;
    }

    bool run_becky() {
        BeckyHooks hooks = becky_hooks_template;
        hooks.context = &host;
        JoinVariant variant = becky_variant(hooks);
        variant.kernel = &scripted_calls();
        return join_text(variant);
    }

    bool run_almail() {
        AlmailHooks hooks = almail_hooks_template;
        hooks.context = &host;
        JoinVariant variant = almail_variant(false, hooks);
        variant.memory = counting_memory(host);
        variant.kernel = &scripted_calls();
        return join_text(variant);
    }

    void expect_nothing_handed_and_all_released(bool handed) {
        EXPECT_FALSE(handed);
        EXPECT_EQ(host.hand_overs, 0);
        EXPECT_TRUE(host.live.empty());
        EXPECT_TRUE(host.bad_releases.empty());
        EXPECT_LE(kernel.closes, 1);
    }

    ScriptedKernel kernel;
    Host host;
};

TEST_F(Runs, BeckyHandsOverAndReleasesInItsOrder) {
    ASSERT_TRUE(run_becky());
    EXPECT_EQ(host.handed, "ab" JOINER "cd\nef\n" + becky_footer);
    EXPECT_TRUE(host.live.empty());
    EXPECT_TRUE(host.bad_releases.empty());
    // blocks: the kernel's handle and window, the driver's output buffer and
    // line window, then the kernel's scratch copies of the lines.
    int output = 3, window = 4;
    std::vector<std::string> ending(kernel.events.end() - 5, kernel.events.end());
    uint64_t capacity = becky_capacity(host.text.size(), 0, 0);
    EXPECT_EQ(ending, (std::vector<std::string>{
                          "close",
                          "free block" + std::to_string(window) + "/" +
                              std::to_string(LineJoiner::window_entries(4) * sizeof(LineView)),
                          "free text",
                          "hand over",
                          "free block" + std::to_string(output) + "/" + std::to_string(capacity),
                      }));
}

TEST_F(Runs, AlmailHandsOverAndReleasesInItsOrder) {
    ASSERT_TRUE(run_almail());
    EXPECT_EQ(host.handed, converted_header + "ab" JOINER "cd\nef\n");
    EXPECT_TRUE(host.live.empty());
    uint64_t capacity = almail_capacity(host.text.size(), 13, 0);
    EXPECT_EQ(kernel.events,
              (std::vector<std::string>{
                  "close",
                  "hand over",
                  "free block2/" + std::to_string(LineJoiner::window_entries(4) * sizeof(LineView)),
                  "free block1/" + std::to_string(capacity),
              }));
}

// Every block is released exactly once whichever allocation fails, and a run
// in which any failed hands nothing over.
TEST_F(Runs, BeckyFailingEachAllocationHandsNothingOver) {
    ASSERT_TRUE(run_becky());
    int total = host.allocations;
    for (int k = 1; k <= total; ++k) {
        SCOPED_TRACE("failing allocation " + std::to_string(k));
        kernel = ScriptedKernel{};
        kernel.joined_lines = {2};
        host = Host{};
        host.events = &kernel.events;
        host.fail_at = k;
        expect_nothing_handed_and_all_released(run_becky());
    }
}

TEST_F(Runs, AlmailFailingEachAllocationHandsNothingOver) {
    for (int k = 1; k <= 2; ++k) {
        SCOPED_TRACE("failing allocation " + std::to_string(k));
        host.fail_at = k;
        expect_nothing_handed_and_all_released(run_almail());
        EXPECT_EQ(kernel.closes, 1);
        kernel.closes = 0;
        host.allocations = 0;
    }
}

struct FailureCase {
    const char* name;
    void (*arrange)(ScriptedKernel& kernel, Host& host);
    bool text_asked;
};

const FailureCase failure_cases[] = {
    {"no handle", [](ScriptedKernel& k, Host&) { k.open_fails = true; }, false},
    {"no window", [](ScriptedKernel& k, Host&) { k.end_config_result = 0; }, false},
    {"negative look-ahead", [](ScriptedKernel& k, Host&) { k.end_config_result = -1; }, false},
    {"no text", [](ScriptedKernel&, Host& h) { h.null_text = true; }, true},
    // The kernel's window is not full after count lines: it lost a line.
    {"window smaller than reported", [](ScriptedKernel& k, Host&) { k.end_config_result = 2; },
     true},
    {"window larger than reported", [](ScriptedKernel& k, Host&) { k.end_config_result = 6; },
     true},
};

TEST_F(Runs, KernelAndHostFailuresHandNothingOver) {
    for (const FailureCase& c : failure_cases) {
        for (bool becky : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (becky ? " (Becky!)" : " (AL-Mail32)"));
            kernel = ScriptedKernel{};
            host = Host{};
            host.events = &kernel.events;
            c.arrange(kernel, host);
            expect_nothing_handed_and_all_released(becky ? run_becky() : run_almail());
            EXPECT_EQ(kernel.closes, c.name == std::string("no handle") ? 0 : 1);
            EXPECT_EQ(host.text_asks, c.text_asked ? 1 : 0);
        }
    }
}

// Lengths from the kernel never reach before the written part of the line
// written last nor past the end of the joined line.
struct ClampCase {
    const char* name;
    std::optional<int32_t> lead, trail;
    std::string joined;
};

const ClampCase clamp_cases[] = {
    {"trail longer than the line", std::nullopt, 1000, JOINER JOINER "ef\n"},
    {"negative trail", std::nullopt, -3, "ab" JOINER "cd" JOINER "ef\n"},
    {"lead longer than the line", 1000, std::nullopt, "ab" JOINER JOINER "\n"},
    {"negative lead", -3, std::nullopt, "ab" JOINER "cd" JOINER "ef\n"},
};

TEST_F(Runs, BlankLengthsAreClamped) {
    for (const ClampCase& c : clamp_cases) {
        SCOPED_TRACE(c.name);
        kernel = ScriptedKernel{};
        kernel.joined_lines = {2, 3};
        kernel.forced_lead = c.lead;
        kernel.forced_trail = c.trail;
        std::string out;
        ASSERT_TRUE(join_to_string("ab\ncd\nef", JoinKind::becky, false, out, &scripted_calls()));
        EXPECT_EQ(out, c.joined + becky_footer);
    }
}

// Joins at bare "\n" make the output longer than the text; beyond 2028 of
// them the joined text no longer fits in L + 2049 bytes, yet it is handed
// over whole.
TEST_F(Runs, ManyJoinsAtBareLineEndsStillFit) {
    kernel.join_everything = true;
    std::string text = "a", joined = "a";
    for (int i = 1; i < 5000; ++i) {
        text += "\na";
        joined += JOINER "a";
    }
    joined += "\n";
    ASSERT_GT(converted_header.size() + joined.size() + 1, text.size() + 2049);
    for (JoinKind kind : {JoinKind::almail, JoinKind::becky}) {
        std::string out;
        kernel.decisions = kernel.prereads = 0;
        ASSERT_TRUE(join_to_string(text.c_str(), kind, false, out, &scripted_calls()));
        EXPECT_EQ(out,
                  kind == JoinKind::almail ? converted_header + joined : joined + becky_footer);
    }
}

TEST(Capacity, MeetsTheBoundsWithoutOverflow) {
    struct {
        uint64_t length;
        uint32_t header;
        uint64_t almail, becky;
    } cases[] = {
        {0, 13, 2049, 1024},
        {1, 19, 2050, 1024},
        {4057, 19, 6106, 7108},                      // L / 2 + 21 = 2049: still the minimum
        {4058, 19, 6108, 7111},                      // one past: the bound takes over
        {4294967295u, 19, 6442450963u, 6442451965u}, // no wrap at 32 bits
    };
    for (const auto& c : cases) {
        EXPECT_EQ(almail_capacity(c.length, c.header, 0), c.almail) << c.length;
        EXPECT_EQ(becky_capacity(c.length, 0, 35), c.becky) << c.length;
    }
}

} // namespace
