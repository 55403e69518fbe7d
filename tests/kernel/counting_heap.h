// A heap for the handle's memory callbacks that logs every call, can refuse
// one chosen allocation, and catches double and foreign releases.
#ifndef ZEMRAK_TESTS_COUNTING_HEAP_H
#define ZEMRAK_TESTS_COUNTING_HEAP_H

#include "zemrak.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

struct HeapEvent {
    bool is_alloc;
    void* block;
    int32_t size; // alloc only
};

class CountingHeap : public ::testing::Test {
  protected:
    static inline std::vector<HeapEvent> events;
    static inline std::vector<void*> live;
    static inline int alloc_calls = 0;
    static inline int refuse_call = -1; // index of the alloc call that returns null

    static void* ZEMRAK_CALLBACK alloc(int32_t size) {
        int index = alloc_calls++;
        void* block = index == refuse_call ? nullptr : std::malloc(static_cast<size_t>(size));
        if (block != nullptr)
            std::memset(block, 0xA5, static_cast<size_t>(size)); // never hand out zeroed memory
        events.push_back({true, block, size});
        if (block != nullptr) live.push_back(block);
        return block;
    }

    static void ZEMRAK_CALLBACK release(void* block) {
        events.push_back({false, block, 0});
        auto found = std::find(live.begin(), live.end(), block);
        if (found == live.end()) {
            ADD_FAILURE() << "released a block that is not live: " << block;
            return;
        }
        live.erase(found);
        std::free(block);
    }

    void SetUp() override { reset(); }

    // Every handle a test opens must be closed, leaving nothing behind.
    void TearDown() override { expect_all_released(); }

    static void reset() {
        events.clear();
        live.clear();
        alloc_calls = 0;
        refuse_call = -1;
    }

    static void expect_all_released() {
        EXPECT_TRUE(live.empty()) << live.size() << " blocks never released";
        for (void* block : live)
            std::free(block);
        live.clear();
    }

    Unfolder* open() { return zemrak_open_protected(alloc, release); }

    // Events from index first on.
    static std::vector<HeapEvent> since(size_t first) {
        return std::vector<HeapEvent>(events.begin() + static_cast<std::ptrdiff_t>(first),
                                      events.end());
    }
};

#endif
