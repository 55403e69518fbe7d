// Allocation failures across the whole life of a handle: a message of
// several lines is run once on a heap that refuses nothing, then once for
// every allocation that run made, refusing that one. No run may crash,
// leak or release a block twice; the answers before the refused block are
// those of the full run, and a line whose scratch copy is refused is
// described as one invalid body of its own length, so both breaks around it
// stay and no blank of it is cut.
#include "counting_heap.h"
#include "zemrak.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using KernelFaults = CountingHeap;

// Shift-JIS: wrapped paragraphs, an item list, a quote, blank and empty
// lines, an invalid line and a lone lead byte at the end.
const std::vector<std::string> message = {
    "\x82\xb1\x82\xf1\x82\xc9\x82\xbf\x82\xcd\x81\x41\x8d\xa1\x93\xfa\x82\xcd",
    "\x82\xa2\x82\xa2\x93\x56\x8b\x43\x82\xc5\x82\xb7\x82\xcb\x81\x42",
    "",
    "  \x82\x50\x81\x44\x81\x40\x8d\x80\x96\xda\x82\xcc\x82\xd0\x82\xc6\x82\xc2",
    "  \x82\x51\x81\x44\x81\x40\x8d\x80\x96\xda\x82\xcc\x82\xd3\x82\xbd\x82\xc2",
    "> \x88\xf8\x97\x70\x82\xb3\x82\xea\x82\xbd\x8d\x73",
    "   ",
    "abc\x01\xff\x80",
    "\x82\xa0\x82\xa2\x82\xa4\x82\xa6\x82\xa8\x82\xa9\x82\xab\x82\xad\x82\xaf",
    "\x82\xb1\x82\xb3\x82\xb5\x82\xb7\x82\xb9\x82\xbb\x82\xbd\x82\xbf\x81",
};

// What a caller sees of one run: each feeding call's result and, after it,
// the three lengths of every slot.
struct Answers {
    std::vector<int32_t> results;
    std::vector<bool> decided; // the call was a decision
    std::vector<std::vector<int32_t>> lengths;
    bool opened = false;
    int32_t count = 0;
};

// Runs the message the way the join driver does: pre-reads until the window
// is full, then decisions, null lines past the end.
Answers run_message(Unfolder* u) {
    Answers a;
    a.opened = u != nullptr;
    if (!a.opened) return a;
    a.count = zemrak_end_config(u);
    if (a.count == 0) return a;
    const size_t calls = message.size() + 4;
    bool priming = true;
    for (size_t i = 0; i < calls; ++i) {
        const char* line = i < message.size() ? message[i].data() : nullptr;
        uint32_t length = i < message.size() ? static_cast<uint32_t>(message[i].size()) : 0;
        int32_t result =
            priming ? zemrak_preread(u, line, length) : zemrak_decision(u, line, length);
        a.decided.push_back(!priming);
        if (priming && result <= 0) priming = false;
        a.results.push_back(result);
        std::vector<int32_t> slots;
        for (int32_t slot = 0; slot < 5; ++slot)
            for (int32_t field = 1; field <= 3; ++field)
                slots.push_back(zemrak_getparseresult(u, slot, field));
        a.lengths.push_back(slots);
    }
    return a;
}

bool is_verdict(int32_t v) {
    return v == 0 || v == 1 || v == 2 || v == 3 || v == 7;
}

TEST_F(KernelFaults, EveryAllocationRefusedInTurn) {
    Unfolder* u = open();
    const Answers full = run_message(u);
    zemrak_close(u);
    const int total = alloc_calls;
    ASSERT_EQ(total, 1 + 12 + static_cast<int>(message.size()) + 4);
    expect_all_released();

    for (int refused = 0; refused < total; ++refused) {
        SCOPED_TRACE("allocation " + std::to_string(refused) + " refused");
        reset();
        refuse_call = refused;
        u = open();
        const Answers a = run_message(u);
        zemrak_close(u);
        expect_all_released();

        if (refused == 0) { // the handle itself
            EXPECT_FALSE(a.opened);
            continue;
        }
        if (refused <= 12) { // a block of the window: no window, nothing fed
            EXPECT_EQ(a.count, 0);
            EXPECT_TRUE(a.results.empty());
            continue;
        }
        // The scratch copy of feeding call c: everything before it as in
        // the full run, every later answer a sound one.
        const size_t c = static_cast<size_t>(refused - 13);
        ASSERT_EQ(a.results.size(), full.results.size());
        for (size_t i = 0; i < c; ++i) {
            EXPECT_EQ(a.results[i], full.results[i]) << "call " << i;
            EXPECT_EQ(a.lengths[i], full.lengths[i]) << "call " << i;
        }
        // The refused line fills the newest slot with its own length, all
        // body, and both breaks around it stay.
        const int32_t length = c < message.size() ? static_cast<int32_t>(message[c].size()) : 0;
        EXPECT_EQ(std::vector<int32_t>(a.lengths[c].begin() + 12, a.lengths[c].end()),
                  (std::vector<int32_t>{0, length, 0}));
        for (size_t i = c; i < a.results.size(); ++i) {
            if (!a.decided[i]) {
                EXPECT_TRUE(a.results[i] >= -1 && a.results[i] <= 4) << "call " << i;
                continue;
            }
            EXPECT_TRUE(is_verdict(a.results[i])) << "call " << i;
            // Decision call i judges the break before line i - 3.
            if (c < message.size() && (i == c + 3 || i == c + 4)) {
                EXPECT_EQ(a.results[i], ZEMRAK_VERDICT_HARD) << "call " << i;
            }
        }
    }
}

// A refused scratch copy of the first line still fills its slot: the
// pre-reads count down as usual, so the driver's window and the kernel's
// stay in step.
TEST_F(KernelFaults, RefusedFirstLineStillFillsTheWindow) {
    Unfolder* u = open();
    ASSERT_EQ(zemrak_end_config(u), 4);
    refuse_call = alloc_calls;
    std::vector<int32_t> results;
    for (int i = 0; i < 4; ++i)
        results.push_back(
            zemrak_preread(u, message[static_cast<size_t>(i)].data(),
                           static_cast<uint32_t>(message[static_cast<size_t>(i)].size())));
    EXPECT_EQ(results, (std::vector<int32_t>{3, 2, 1, 0}));
    zemrak_close(u);
}

} // namespace
