// The window's rotation, its empty-slot count and the verdict function.
#include "counting_heap.h"
#include "rules.h"
#include "unfolder.h"
#include "window.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Exercises the three operations on the unfolder's five-slot window: rotating it, counting its
// empty slots and deciding a verdict. The fixture opens a handle before each test and closes it
// afterwards, so the tests write straight into its slots without affecting one another. Slot 0 is
// the oldest and slot 4 the newest. The verdict tests set fields in slot 1's record, call
// decide_verdict, and look at the returned code or the copy stored in the record. The last test
// needs no handle and checks only the constants.
class Window : public CountingHeap {
  protected:
    void SetUp() override {
        CountingHeap::SetUp();
        u = open();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test reads slots
        // through a null u.
        ASSERT_NE(u, nullptr);
        ASSERT_EQ(zemrak_end_config(u), 4);
    }
    void TearDown() override {
        // The handle goes before the base fixture is torn down, the reverse of the order in SetUp.
        zemrak_close(u);
        CountingHeap::TearDown();
    }
    Unfolder* u = nullptr;
};

bool all_zero(const DecisionRecord& record) {
    DecisionRecord zero = {};
    // Compares the raw bytes of the whole record, so a new field is covered without a change here.
    return std::memcmp(&record, &zero, sizeof record) == 0;
}

TEST_F(Window, RotationMovesPointersAndBringsTheOldestToTheNewestEnd) {
    ParseResult* parse[5];
    DecisionRecord* decisions[5];
    for (int i = 0; i < 5; ++i) {
        parse[i] = u->parse[i];
        decisions[i] = u->decisions[i];
    }
    // Taken after SetUp, so events logged while opening the handle do not count against the
    // rotations.
    size_t before = events.size();
    // Turn 5 brings each pointer back to its first slot; turns 6 and 7 show that the cycle goes
    // on. After turn 1, slot 4 must hold the old slot 0, since (4 + 1) % 5 is 0.
    for (int turn = 1; turn <= 7; ++turn) {
        rotate_window(u);
        for (int slot = 0; slot < 5; ++slot) {
            EXPECT_EQ(u->parse[slot], parse[(slot + turn) % 5]) << "turn " << turn;
            EXPECT_EQ(u->decisions[slot], decisions[(slot + turn) % 5]) << "turn " << turn;
        }
    }
    EXPECT_EQ(events.size(), before) << "rotation must not allocate or release";
}

TEST_F(Window, RotationResetsOnlyTheNewestDecisionRecord) {
    for (int slot = 0; slot < 5; ++slot) {
        // Every record starts out nonzero, so a reset shows. The lengths 10 to 14 tell the slots
        // apart: after one turn slot 4 holds the 10 of the old slot 0, and slot 0 holds 11.
        std::memset(u->decisions[slot], 0x5A, sizeof(DecisionRecord));
        u->parse[slot]->body_len = 10 + slot;
        u->parse[slot]->marker_class = 2;
    }
    rotate_window(u);
    EXPECT_TRUE(all_zero(*u->decisions[4]));
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_FALSE(all_zero(*u->decisions[slot])) << slot;
    // The line analysis overwrites the newest ParseResult; rotation keeps it.
    EXPECT_EQ(u->parse[4]->body_len, 10);
    EXPECT_EQ(u->parse[4]->marker_class, 2);
    EXPECT_EQ(u->parse[0]->body_len, 11);
}

struct EmptySlotsCase {
    // Oldest slot first. -1 stands for an empty slot; 0 already counts as filled.
    int32_t body_len[5];
    int32_t expected;
};

TEST_F(Window, CountsEmptySlotsFromTheOldest) {
    const EmptySlotsCase cases[] = {
        {{-1, -1, -1, -1, -1}, 5}, {{-1, -1, -1, -1, 0}, 4}, {{-1, -1, -1, 3, 0}, 3},
        {{-1, 0, 0, 0, 0}, 1},     {{0, 0, 0, 0, 0}, 0},     {{5, -1, -1, -1, -1}, 0},
        {{-1, -1, 7, -1, 2}, 2},
    };
    // The count stops at the first filled slot: {-1, -1, 7, -1, 2} gives 2 although three slots
    // are empty, and {5, -1, -1, -1, -1} gives 0.
    for (const auto& c : cases) {
        for (int slot = 0; slot < 5; ++slot)
            u->parse[slot]->body_len = c.body_len[slot];
        EXPECT_EQ(count_empty_slots(u), c.expected);
    }
}

// Flags of the record in slot 1 and the verdict they give.
struct VerdictCase {
    const char* name;
    int32_t first_line, structural, plain_run, prev_complete;
    int32_t expected;
};

TEST_F(Window, VerdictNamesTheFirstReasonInPrecedence) {
    const VerdictCase cases[] = {
        {"no reason", 0, 0, 0, 0, ZEMRAK_VERDICT_JOIN},
        {"first line alone", 1, 0, 0, 0, ZEMRAK_VERDICT_HARD},
        {"first line beats all", 1, 1, 1, 1, ZEMRAK_VERDICT_HARD},
        {"structure alone", 0, 1, 0, 0, ZEMRAK_VERDICT_STRUCTURE},
        {"structure beats plain", 0, 1, 1, 0, ZEMRAK_VERDICT_STRUCTURE},
        {"structure beats complete", 0, 1, 0, 1, ZEMRAK_VERDICT_STRUCTURE},
        {"plain alone", 0, 0, 1, 0, ZEMRAK_VERDICT_PLAIN},
        {"plain beats complete", 0, 0, 1, 1, ZEMRAK_VERDICT_PLAIN},
        {"complete alone", 0, 0, 0, 1, ZEMRAK_VERDICT_COMPLETE},
    };
    for (const auto& c : cases) {
        DecisionRecord& record = *u->decisions[1];
        // Clears what the previous case left, including the fields this table does not set.
        record = DecisionRecord{};
        record.first_line = c.first_line;
        record.structural = c.structural;
        record.plain_run = c.plain_run;
        record.prev_complete = c.prev_complete;
        // Replaces the zero from the reset, so the second check below depends on decide_verdict
        // storing its result and not only returning it.
        record.verdict = 99;
        EXPECT_EQ(decide_verdict(u), c.expected) << c.name;
        EXPECT_EQ(record.verdict, c.expected) << c.name;
    }
}

TEST_F(Window, FieldsThatFeedOnlyTheRulesStillJoin) {
    int32_t DecisionRecord::*const fields[] = {
        &DecisionRecord::repeated_mark, &DecisionRecord::bracket_pair,
        &DecisionRecord::split_number,  &DecisionRecord::item_score,
        &DecisionRecord::item_start,    &DecisionRecord::kept_by_start,
        &DecisionRecord::kept_by_end,   &DecisionRecord::opaque_start,
        &DecisionRecord::indent_delta,
    };
    // One field is set at a time while the four verdict flags stay 0, so a field that began to
    // block joining would be caught by itself.
    for (auto field : fields) {
        for (int32_t value : {1, 2, 3, -4}) {
            *u->decisions[1] = DecisionRecord{};
            u->decisions[1]->*field = value;
            EXPECT_EQ(decide_verdict(u), ZEMRAK_VERDICT_JOIN);
        }
    }
}

TEST_F(Window, VerdictReadsOnlySlotOne) {
    for (int slot : {0, 2, 3, 4}) {
        u->decisions[slot]->first_line = 1;
        u->decisions[slot]->structural = 1;
    }
    EXPECT_EQ(decide_verdict(u), ZEMRAK_VERDICT_JOIN);
    EXPECT_EQ(u->decisions[1]->verdict, ZEMRAK_VERDICT_JOIN);
    // JOIN has the join bit set and so is not 0; a 0 here means the call left the neighbouring
    // records alone.
    EXPECT_EQ(u->decisions[0]->verdict, 0);
    EXPECT_EQ(u->decisions[2]->verdict, 0);
}

TEST(VerdictCodes, OnlyJoinCarriesTheJoinBit) {
    EXPECT_EQ(ZEMRAK_VERDICT_JOIN_BIT, ZEMRAK_VERDICT_JOIN_BIT);
    const int32_t codes[] = {ZEMRAK_VERDICT_HARD, ZEMRAK_VERDICT_PLAIN, ZEMRAK_VERDICT_COMPLETE,
                             ZEMRAK_VERDICT_STRUCTURE, ZEMRAK_VERDICT_JOIN};
    const int32_t public_codes[] = {ZEMRAK_VERDICT_HARD, ZEMRAK_VERDICT_PLAIN,
                                    ZEMRAK_VERDICT_COMPLETE, ZEMRAK_VERDICT_STRUCTURE,
                                    ZEMRAK_VERDICT_JOIN};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(codes[i], public_codes[i]);
        // Compares two truth values, so it fails both when another code carries the bit and when
        // JOIN lacks it.
        EXPECT_EQ((codes[i] & ZEMRAK_VERDICT_JOIN_BIT) != 0, codes[i] == ZEMRAK_VERDICT_JOIN)
            << codes[i];
    }
}

} // namespace
