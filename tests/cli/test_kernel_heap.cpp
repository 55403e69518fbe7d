// The filter's kernel heap: the block given back last is handed out again
// for any request it can hold, and nothing else is.
#include "kernel_heap.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Fills a block completely, so an undersized block shows under the sanitizers.
void* filled(int32_t size) {
    void* block = kernel_heap_alloc(size);
    if (block != nullptr) std::memset(block, 0xA5, static_cast<size_t>(size));
    return block;
}

TEST(KernelHeap, ReusesTheBlockGivenBackForRequestsItHolds) {
    void* line = filled(100);
    ASSERT_NE(line, nullptr);
    kernel_heap_release(line);
    EXPECT_EQ(filled(100), line);
    kernel_heap_release(line);
    EXPECT_EQ(filled(2), line);
    // While the kept block is handed out, another request gets a block of its own.
    void* other = filled(50);
    EXPECT_NE(other, line);
    kernel_heap_release(other);
    kernel_heap_release(line);
    // The larger of the two blocks stays kept.
    EXPECT_EQ(filled(100), line);
    kernel_heap_release(line);
}

TEST(KernelHeap, ALargerRequestGetsANewBlock) {
    void* small = filled(16);
    kernel_heap_release(small);
    void* large = filled(4096);
    ASSERT_NE(large, nullptr);
    EXPECT_NE(large, small);
    kernel_heap_release(large);
    EXPECT_EQ(filled(4096), large);
    kernel_heap_release(large);
}

// A block beyond the limit is not kept, even over a smaller kept one, which
// stays kept.
TEST(KernelHeap, KeepsNoBlockBeyondTheLimit) {
    void* small = filled(16);
    ASSERT_NE(small, nullptr);
    kernel_heap_release(small);
    void* huge = filled(KERNEL_HEAP_KEPT_LIMIT + 1);
    ASSERT_NE(huge, nullptr);
    ASSERT_NE(huge, small);
    kernel_heap_release(huge);
    void* again = filled(16);
    EXPECT_EQ(again, small);
    kernel_heap_release(again);
}

TEST(KernelHeap, TakesHugeBlocksNullAndNegativeSizes) {
    void* huge = filled(KERNEL_HEAP_KEPT_LIMIT + 1);
    ASSERT_NE(huge, nullptr);
    kernel_heap_release(huge);
    void* next = filled(KERNEL_HEAP_KEPT_LIMIT + 1);
    ASSERT_NE(next, nullptr);
    kernel_heap_release(next);
    kernel_heap_release(nullptr);
    EXPECT_EQ(kernel_heap_alloc(-1), nullptr);
}

} // namespace
