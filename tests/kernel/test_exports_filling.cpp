// Filling the window through the feeding calls: the pre-read count, the
// first-line mark and null lines. These rely on the line analysis giving
// every line, even an empty or null one, a body length of 0 or more.
#include "counting_heap.h"
#include "unfolder.h"
#include "zemrak.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using Exports = CountingHeap;

TEST_F(Exports, PrereadCountsDownTheEmptySlots) {
    const char* texts[] = {nullptr, "abc", "", "  ", "\x82\xA0", "\t"};
    for (const char* text : texts) {
        Unfolder* u = open();
        ASSERT_EQ(zemrak_end_config(u), 4);
        uint32_t length = text ? static_cast<uint32_t>(std::strlen(text)) : 7;
        const int32_t expected[] = {3, 2, 1, 0, -1, -1, -1, -1};
        for (int32_t want : expected)
            EXPECT_EQ(zemrak_preread(u, text, length), want) << (text ? text : "null");
        zemrak_close(u);
    }
}

TEST_F(Exports, FirstLineIsMarkedAndMovesDownTheWindow) {
    Unfolder* u = open();
    ASSERT_EQ(zemrak_end_config(u), 4);
    ASSERT_EQ(zemrak_preread(u, "first line", 10), 3);
    DecisionRecord* first = u->decisions[4];
    EXPECT_EQ(first->first_line, 1);
    EXPECT_EQ(first->verdict, ZEMRAK_VERDICT_HARD);

    ASSERT_EQ(zemrak_preread(u, "second line", 11), 2);
    EXPECT_EQ(u->decisions[3], first);
    EXPECT_EQ(first->first_line, 1);
    EXPECT_NE(u->decisions[4], first);

    // The mark stays with its line until the line leaves the window.
    zemrak_preread(u, "third", 5);
    zemrak_preread(u, "fourth", 6);
    EXPECT_EQ(u->decisions[1], first);
    zemrak_decision(u, "fifth", 5);
    EXPECT_EQ(u->decisions[0], first);
    EXPECT_EQ(first->first_line, 1);
    EXPECT_EQ(first->verdict, ZEMRAK_VERDICT_HARD);
    zemrak_close(u);
}

TEST_F(Exports, NullLineIsAnEmptyLineWhateverItsLength) {
    Unfolder* u = open();
    ASSERT_EQ(zemrak_end_config(u), 4);
    for (int call = 0; call < 7; ++call) {
        if (call < 4)
            zemrak_preread(u, nullptr, 1000);
        else
            zemrak_decision(u, nullptr, 1000);
        for (int32_t selector : {1, 2, 3})
            EXPECT_EQ(zemrak_getparseresult(u, 4, selector), 0)
                << "call " << call << " selector " << selector;
    }
    zemrak_close(u);
}

TEST_F(Exports, LengthsFollowTheirLineToTheOldestSlot) {
    Unfolder* u = open();
    ASSERT_EQ(zemrak_end_config(u), 4);
    zemrak_preread(u, "  abc ", 6);
    const int32_t expected[] = {2, 3, 1}; // lead, body, trail
    for (int32_t selector : {1, 2, 3})
        EXPECT_EQ(zemrak_getparseresult(u, 4, selector), expected[selector - 1]);
    for (int i = 0; i < 3; ++i)
        zemrak_preread(u, "next", 4);
    zemrak_decision(u, nullptr, 0);
    for (int32_t selector : {1, 2, 3})
        EXPECT_EQ(zemrak_getparseresult(u, 0, selector), expected[selector - 1]);
    zemrak_close(u);
}

} // namespace
