/*
 * Replaces the global operator new and delete with malloc and free, counting news only while
 * new_count.counting is set.
 */
#include "counting_new.h"

#include <cstdlib>
#include <new>

NewCount new_count;

void* operator new(std::size_t size) {
    if (new_count.counting) ++new_count.calls;
    if (void* block = std::malloc(size ? size : 1)) return block;
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept {
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
