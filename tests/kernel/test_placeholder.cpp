/*
 * Opens a handle, then expects closing it unused to return 0.
 */
#include "zemrak.h"

#include <gtest/gtest.h>

TEST(Placeholder, OpensAndCloses) {
    Unfolder* u = zemrak_open();
    EXPECT_EQ(zemrak_close(u), 0);
}
