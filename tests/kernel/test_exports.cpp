// The exported calls: handles and their memory, the window's life from
// end_config to close, the version and configuration calls, and the feeding
// calls' bookkeeping.
#include "counting_heap.h"
#include "unfolder.h"
#include "version.h"
#include "zemrak.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

namespace {

using Exports = CountingHeap;

// Four bytes of 0x5A read as one 32-bit word: what a field still holds when the memset in
// NewestDecisionRecordStartsClean was its last write.
constexpr uint32_t GARBAGE_WORD = 0x5A5A5A5A;

// Keeps the order of the log and any repeated block, so the result can be compared with an exact
// release sequence, not just a set.
std::vector<void*> released_blocks(const std::vector<HeapEvent>& log) {
    std::vector<void*> blocks;
    for (const auto& e : log)
        if (!e.is_alloc) blocks.push_back(e.block);
    return blocks;
}

size_t alloc_count(const std::vector<HeapEvent>& log) {
    size_t n = 0;
    for (const auto& e : log)
        n += e.is_alloc ? 1 : 0;
    return n;
}

TEST_F(Exports, OpenRefusesMissingCallbacks) {
    struct {
        zemrak_alloc_fn alloc;
        zemrak_release_fn release;
    } const cases[] = {{nullptr, release}, {alloc, nullptr}, {nullptr, nullptr}};
    for (const auto& c : cases)
        EXPECT_EQ(zemrak_open_protected(c.alloc, c.release), nullptr);
    // An empty log shows the refusal comes before any use of the heap: even where one of the two
    // callbacks was given, it is not called.
    EXPECT_TRUE(events.empty());
}

TEST_F(Exports, OpenFailsWhenTheRecordCannotBeObtained) {
    // Allocations are numbered from 0, and the handle's own record is the first one, so this
    // refuses it.
    refuse_call = 0;
    EXPECT_EQ(open(), nullptr);
    // A refused attempt is logged as an allocation event too. With nothing obtained, no release
    // may follow it.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_TRUE(events[0].is_alloc);
}

TEST_F(Exports, OpenSetsEveryDefault) {
    Unfolder* u = open();
    ASSERT_NE(u, nullptr);
    ASSERT_EQ(events.size(), 1u);
    // The handle is the obtained block itself, with no header in front, so close can hand the same
    // address back to the release callback.
    EXPECT_EQ(events[0].block, static_cast<void*>(u));
    EXPECT_EQ(events[0].size, static_cast<int32_t>(sizeof(Unfolder)));

    EXPECT_EQ(u->tab_width, 8);
    EXPECT_EQ(u->keep_on_invalid, 1);
    EXPECT_EQ(u->keep_on_single_byte, 1);
    EXPECT_EQ(u->open_brackets, DEFAULT_OPEN_BRACKETS);
    EXPECT_EQ(u->close_brackets, DEFAULT_CLOSE_BRACKETS);
    EXPECT_EQ(u->symbol_marks, DEFAULT_SYMBOL_MARKS);
    EXPECT_EQ(u->punctuation, DEFAULT_PUNCTUATION);
    EXPECT_EQ(u->blanks, DEFAULT_BLANKS);
    EXPECT_EQ(u->digits, DEFAULT_DIGITS);
    EXPECT_EQ(u->quote_marks, DEFAULT_QUOTE_MARKS);
    EXPECT_EQ(u->separators, DEFAULT_SEPARATORS);
    EXPECT_EQ(u->open_quotes, DEFAULT_OPEN_QUOTES);
    EXPECT_EQ(u->label_terminators, DEFAULT_LABEL_TERMINATORS);
    EXPECT_EQ(u->parse, nullptr);
    EXPECT_EQ(u->decisions, nullptr);
    EXPECT_EQ(u->window_size, 5);
    EXPECT_EQ(u->alloc, &CountingHeap::alloc);
    EXPECT_EQ(u->release, &CountingHeap::release);
    zemrak_close(u);
}

TEST_F(Exports, OpenOnTheLibraryHeapRunsAWholeText) {
    Unfolder* u = zemrak_open();
    ASSERT_NE(u, nullptr);
    EXPECT_NE(u->alloc, nullptr);
    EXPECT_NE(u->release, nullptr);
    EXPECT_EQ(zemrak_end_config(u), 4);
    const char line[] = "abc";
    // Four pre-reads match the 4 that end_config returned and fill the window as far as decisions
    // need.
    for (int i = 0; i < 4; ++i)
        zemrak_preread(u, line, 3);
    // The first two decisions still bring text. The four null lines after them move the last text
    // line from slot 4 down to slot 0, so all six lines pass through the whole window.
    for (int i = 0; i < 6; ++i)
        zemrak_decision(u, i < 2 ? line : nullptr, 3);
    EXPECT_EQ(zemrak_close(u), 0);
    EXPECT_TRUE(events.empty()) << "the library heap must not use the test's callbacks";
}

TEST_F(Exports, EndConfigBuildsTheWindowInOrder) {
    Unfolder* u = open();
    // Marks the current end of the log, so that since(first) leaves out the allocation made by
    // open.
    size_t first = events.size();
    EXPECT_EQ(zemrak_end_config(u), 4);
    std::vector<HeapEvent> log = since(first);
    // Twelve is one pointer array and five records for the parse results, then the same again for
    // the decisions.
    ASSERT_EQ(log.size(), 12u);
    for (const auto& e : log)
        EXPECT_TRUE(e.is_alloc);

    const int32_t pointers = static_cast<int32_t>(5 * sizeof(void*));
    EXPECT_EQ(log[0].size, pointers);
    EXPECT_EQ(log[0].block, static_cast<void*>(u->parse));
    // Entry 0 is the parse array and entry 6 the decision array, so the records of slot s sit at 1
    // + s and 7 + s. Slot 4, for example, is checked against entries 5 and 11.
    for (int slot = 0; slot < 5; ++slot) {
        EXPECT_EQ(log[1 + slot].size, static_cast<int32_t>(sizeof(ParseResult)));
        EXPECT_EQ(log[1 + slot].block, static_cast<void*>(u->parse[slot]));
        EXPECT_EQ(log[7 + slot].size, static_cast<int32_t>(sizeof(DecisionRecord)));
        EXPECT_EQ(log[7 + slot].block, static_cast<void*>(u->decisions[slot]));
    }
    EXPECT_EQ(log[6].size, pointers);
    EXPECT_EQ(log[6].block, static_cast<void*>(u->decisions));
    zemrak_close(u);
}

TEST_F(Exports, EndConfigStartsEverySlotEmpty) {
    Unfolder* u = open();
    // The counting heap hands out dirty blocks, so every field must be set.
    ASSERT_EQ(zemrak_end_config(u), 4);
    ParseResult fresh = {};
    // A body length of -1 marks a slot that holds no line yet. Zero could not do so, because an
    // empty line has a body length of 0.
    fresh.body_len = -1;
    DecisionRecord zero = {};
    for (int slot = 0; slot < 5; ++slot) {
        // Comparing whole records also covers the fields not named here, so a field that
        // end_config leaves dirty, or starts at another value, fails the test.
        EXPECT_EQ(std::memcmp(u->parse[slot], &fresh, sizeof fresh), 0) << slot;
        EXPECT_EQ(std::memcmp(u->decisions[slot], &zero, sizeof zero), 0) << slot;
        EXPECT_EQ(zemrak_getparseresult(u, slot, ZEMRAK_FIELD_LEAD_LEN), 0);
        EXPECT_EQ(zemrak_getparseresult(u, slot, ZEMRAK_FIELD_BODY_LEN), -1);
        EXPECT_EQ(zemrak_getparseresult(u, slot, ZEMRAK_FIELD_TRAIL_LEN), 0);
    }
    zemrak_close(u);
}

TEST_F(Exports, SecondEndConfigChangesNothing) {
    Unfolder* u = open();
    ASSERT_EQ(zemrak_end_config(u), 4);
    // This copy holds only the addresses of the two arrays. The slot pointers inside the parse
    // array need their own copy below, or a rebuilt slot in the same array would go unnoticed.
    Unfolder before = *u;
    ParseResult* slots[5];
    std::memcpy(slots, u->parse, sizeof slots);
    size_t first = events.size();
    EXPECT_EQ(zemrak_end_config(u), 4);
    EXPECT_EQ(events.size(), first);
    EXPECT_EQ(std::memcmp(&before, u, sizeof before), 0);
    EXPECT_EQ(std::memcmp(slots, u->parse, sizeof slots), 0);
    zemrak_close(u);
}

// Refusing each of the twelve allocations of end_config in turn: every block
// obtained in that call goes back, the window stays absent, and the handle
// still closes cleanly.
TEST_F(Exports, EndConfigGivesEverythingBackWhenAnAllocationFails) {
    for (int refused = 0; refused < 12; ++refused) {
        reset();
        Unfolder* u = open();
        ASSERT_NE(u, nullptr);
        // Allocation 0 is the handle's record from open, so the twelve of end_config are numbers 1
        // to 12. This relies on the reset at the top of each round starting the count again.
        refuse_call = 1 + refused;
        size_t first = events.size();
        EXPECT_EQ(zemrak_end_config(u), 0) << refused;
        EXPECT_EQ(u->parse, nullptr);
        EXPECT_EQ(u->decisions, nullptr);
        // Only the handle may still be held. A leaked block of the partly built window would show
        // up here as a second entry.
        ASSERT_EQ(live.size(), 1u) << "refused call " << refused;
        EXPECT_EQ(live[0], static_cast<void*>(u));
        std::vector<HeapEvent> log = since(first);
        // The refused attempt is logged and must be the last one. With refused = 6, six blocks are
        // obtained, the seventh attempt fails, and six releases follow.
        EXPECT_EQ(alloc_count(log), static_cast<size_t>(refused + 1));
        EXPECT_EQ(released_blocks(log).size(), static_cast<size_t>(refused));

        // Nothing may run on the missing window.
        first = events.size();
        EXPECT_EQ(zemrak_preread(u, "abc", 3), 0);
        EXPECT_EQ(zemrak_decision(u, "abc", 3), 0);
        // Without a window the answer is 0, which differs from the -1 that an empty slot of a
        // built window gives.
        EXPECT_EQ(zemrak_getparseresult(u, 0, ZEMRAK_FIELD_BODY_LEN), 0);
        EXPECT_EQ(events.size(), first);

        EXPECT_EQ(zemrak_close(u), 0);
        ASSERT_EQ(events.size(), first + 1);
        EXPECT_EQ(events.back().block, static_cast<void*>(u));
        expect_all_released();
    }
}

TEST_F(Exports, CloseReleasesEveryBlockOnceInSlotOrder) {
    Unfolder* u = open();
    ASSERT_EQ(zemrak_end_config(u), 4);
    // Rotate first, so that slot order differs from allocation order.
    zemrak_preread(u, "first", 5);
    zemrak_preread(u, nullptr, 0);
    zemrak_decision(u, "x", 1);

    // The list has to be taken before close, since the arrays and records it is read from are
    // released there. Each record comes before the array that points to it, and the handle comes
    // last, because it holds the addresses of both arrays and the release callback.
    std::vector<void*> expected;
    for (int slot = 0; slot < 5; ++slot)
        expected.push_back(u->parse[slot]);
    expected.push_back(u->parse);
    for (int slot = 0; slot < 5; ++slot)
        expected.push_back(u->decisions[slot]);
    expected.push_back(u->decisions);
    expected.push_back(u);

    size_t first = events.size();
    EXPECT_EQ(zemrak_close(u), 0);
    std::vector<HeapEvent> log = since(first);
    EXPECT_EQ(alloc_count(log), 0u);
    EXPECT_EQ(released_blocks(log), expected);
    // TearDown checks that each block was obtained and released exactly once.
}

TEST_F(Exports, CloseOfAnUnconfiguredHandleReleasesOnlyTheRecord) {
    Unfolder* u = open();
    EXPECT_EQ(zemrak_close(u), 0);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].block, static_cast<void*>(u));
    // Closing a null handle is allowed and also returns 0. The log must not grow, so no release is
    // called with a null block.
    EXPECT_EQ(zemrak_close(nullptr), 0);
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(Exports, CallsWithoutAHandleOrWindowDoNothing) {
    EXPECT_EQ(zemrak_end_config(nullptr), 0);
    EXPECT_EQ(zemrak_getparseresult(nullptr, 0, ZEMRAK_FIELD_BODY_LEN), 0);
    EXPECT_EQ(zemrak_preread(nullptr, "abc", 3), 0);
    EXPECT_EQ(zemrak_decision(nullptr, "abc", 3), 0);

    Unfolder* u = open();
    // An opened handle without end_config is a valid state, and the three calls below must leave
    // every byte of it as it was.
    Unfolder before = *u;
    size_t first = events.size();
    EXPECT_EQ(zemrak_getparseresult(u, 0, ZEMRAK_FIELD_BODY_LEN), 0);
    EXPECT_EQ(zemrak_preread(u, "abc", 3), 0);
    EXPECT_EQ(zemrak_decision(u, "abc", 3), 0);
    EXPECT_EQ(events.size(), first);
    EXPECT_EQ(std::memcmp(&before, u, sizeof before), 0);
    zemrak_close(u);
}

TEST_F(Exports, GetParseResultReadsTheThreeLengthsOfAnySlot) {
    Unfolder* u = open();
    ASSERT_EQ(zemrak_end_config(u), 4);
    // The lengths are written straight into the slots, each with its own value, so a wrong answer
    // tells which slot and field were read: 24 can only be the body length of slot 4.
    for (int slot = 0; slot < 5; ++slot) {
        ParseResult& r = *u->parse[slot];
        r.lead_len = 10 + slot;
        r.body_len = 20 + slot;
        r.trail_len = 30 + slot;
        // A value outside the three lengths, which would show up if a selector reached another
        // field.
        r.lead_chars = 99;
    }
    // Selectors 1, 2 and 3 pick the lead, body and trail length. An index outside 0 to 4 or any
    // other selector gives 0, and the extreme values catch a range check that looks at one end
    // only or overflows.
    const struct {
        int32_t index, selector, expected;
    } cases[] = {
        {0, 1, 10}, {0, 2, 20},        {0, 3, 30},        {4, 1, 14},        {4, 2, 24},
        {4, 3, 34}, {2, 2, 22},        {-1, 1, 0},        {-1, 2, 0},        {5, 2, 0},
        {5, 1, 0},  {INT32_MIN, 2, 0}, {INT32_MAX, 2, 0}, {0, 0, 0},         {0, 4, 0},
        {0, -1, 0}, {3, 4, 0},         {0, INT32_MIN, 0}, {0, INT32_MAX, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zemrak_getparseresult(u, c.index, c.selector), c.expected)
            << "index " << c.index << " selector " << c.selector;
    zemrak_close(u);
}

TEST(Version, StoresOnlyThroughGivenAddresses) {
    // Each bit of the mask decides whether one address is given, so all 16 combinations run. Mask
    // 5, for example, asks for the major number and the company, and the other two variables must
    // keep their starting values.
    for (int mask = 0; mask < 16; ++mask) {
        int32_t major = -7, minor = -7;
        const char* company = "untouched";
        const char* copyright = "untouched";
        const char* untouched = company;
        zemrak_getversion0((mask & 1) ? &major : nullptr, (mask & 2) ? &minor : nullptr,
                           (mask & 4) ? &company : nullptr, (mask & 8) ? &copyright : nullptr);
        EXPECT_EQ(major, (mask & 1) ? 2 : -7) << mask;
        EXPECT_EQ(minor, (mask & 2) ? 1 : -7) << mask;
        if (mask & 4)
            EXPECT_STREQ(company, "Project ZEMRAK, japan");
        else
            EXPECT_EQ(company, untouched);
        if (mask & 8)
            EXPECT_STREQ(copyright, ZEMRAK_COPYRIGHT);
        else
            EXPECT_EQ(copyright, untouched);
    }
}

TEST(Version, TextsAreConstantsOfTheLibrary) {
    const char* company1 = nullptr;
    const char* company2 = nullptr;
    const char* copyright1 = nullptr;
    const char* copyright2 = nullptr;
    zemrak_getversion0(nullptr, nullptr, &company1, &copyright1);
    zemrak_getversion0(nullptr, nullptr, &company2, &copyright2);
    // These compare addresses, not characters: both calls must hand out the same storage, not a
    // fresh copy each time.
    EXPECT_EQ(company1, company2);
    EXPECT_EQ(copyright1, copyright2);
    EXPECT_NE(std::string(copyright1).find("Project ZEMRAK"), std::string::npos);
}

TEST_F(Exports, ConfigurationCallsAreIgnored) {
    Unfolder* u = open();
    const int32_t values[] = {0, 1, -1, INT32_MIN, INT32_MAX};
    // Runs once before and once after end_config, so the calls are shown to leave both an
    // unconfigured handle and a built window alone.
    for (bool configured : {false, true}) {
        if (configured) zemrak_end_config(u);
        Unfolder before = *u;
        size_t first = events.size();
        // None of these calls takes a handle, so an effect could only show in the open handle's
        // bytes or in the heap log, which are compared after the loop.
        for (int32_t v : values) {
            EXPECT_EQ(zemrak_config(v, v), 0);
            EXPECT_EQ(zemrak_config_getstring(v, ~v), 0);
            EXPECT_EQ(zemrak_config_setstring(v, v, v), 0);
        }
        EXPECT_EQ(std::memcmp(&before, u, sizeof before), 0);
        EXPECT_EQ(events.size(), first);
    }
    zemrak_close(u);
}

// Feeding calls that do not depend on what the analysis finds in a line.

TEST_F(Exports, DecisionReturnsTheVerdictStoredInSlotOne) {
    Unfolder* u = open();
    ASSERT_EQ(zemrak_end_config(u), 4);
    const char* lines[] = {"abc", "  indented", "", "\x82\xA0\x82\xA2", "last."};
    for (const char* line : lines)
        zemrak_preread(u, line, static_cast<uint32_t>(std::strlen(line)));
    // Five decisions bring text and five bring null lines, so the verdict is compared both while
    // text arrives and while the window runs empty.
    for (int i = 0; i < 10; ++i) {
        const char* line = i < 5 ? lines[i] : nullptr;
        int32_t verdict =
            zemrak_decision(u, line, line ? static_cast<uint32_t>(std::strlen(line)) : 0);
        // Slot 1 is read after the call, when the window has already moved on by one line.
        EXPECT_EQ(verdict, u->decisions[1]->verdict) << i;
    }
    zemrak_close(u);
}

TEST_F(Exports, NewestDecisionRecordStartsClean) {
    Unfolder* u = open();
    ASSERT_EQ(zemrak_end_config(u), 4);
    // Twelve calls go round the five records more than twice, six through each feeding call, so
    // every record is reused after having held a line.
    for (int call = 0; call < 12; ++call) {
        // decisions[0] becomes the newest record in this call.
        std::memset(u->decisions[0], 0x5A, sizeof(DecisionRecord));
        DecisionRecord* reused = u->decisions[0];
        if (call < 6)
            zemrak_preread(u, "some text", 9);
        else
            zemrak_decision(u, "some text", 9);
        // The record is recycled, not replaced: the pointer leaves slot 0 and comes back in slot
        // 4. The field check below depends on this, as it reads through the old pointer.
        ASSERT_EQ(u->decisions[4], reused);
        // Reading the record as 32-bit words covers every field without naming it, and the index
        // tells which one was left unwritten.
        const int32_t* words = reinterpret_cast<const int32_t*>(reused);
        for (size_t i = 0; i < sizeof(DecisionRecord) / sizeof(int32_t); ++i)
            EXPECT_NE(static_cast<uint32_t>(words[i]), GARBAGE_WORD)
                << "call " << call << " field " << i;
    }
    zemrak_close(u);
}

// A line whose copy cannot be obtained still fills its slot, as one invalid
// body of its length, and stands apart from both neighbours.
TEST_F(Exports, UnobtainableCopyOfALineStillFillsItsSlot) {
    Unfolder* u = open();
    ASSERT_EQ(zemrak_end_config(u), 4);
    refuse_call = alloc_calls; // the next allocation: the line's scratch copy
    // The count is the same 3 that a normally analysed first line gives, so a caller that counts
    // pre-reads stays in step.
    EXPECT_EQ(zemrak_preread(u, "abc  ", 5), 3);
    EXPECT_EQ(zemrak_getparseresult(u, 4, ZEMRAK_FIELD_LEAD_LEN), 0);
    // All 5 bytes count as body, including the two trailing blanks, so no blank is cut from a line
    // that was not analysed.
    EXPECT_EQ(zemrak_getparseresult(u, 4, ZEMRAK_FIELD_BODY_LEN), 5);
    EXPECT_EQ(zemrak_getparseresult(u, 4, ZEMRAK_FIELD_TRAIL_LEN), 0);
    EXPECT_EQ(zemrak_preread(u, "def", 3), 2);
    // The line after the refused one carries the first-line mark although it is the second line
    // fed, which is how it is kept apart from the one before.
    EXPECT_EQ(u->decisions[4]->first_line, 1);
    zemrak_close(u);
}

} // namespace
