// Memory for the filter's kernel handle. The kernel asks for a scratch copy
// of every line and gives it back before the line's verdict returns, so the
// block given back last is kept and handed out again for the next request
// it can hold: one allocation per line becomes none once the longest line
// so far has been seen.
#ifndef ZEMRAK_TEXT_KERNEL_HEAP_H
#define ZEMRAK_TEXT_KERNEL_HEAP_H

#include "zemrak.h"

#include <cstdint>

// A block of at least size bytes, or null.
void* ZEMRAK_CALLBACK kernel_heap_alloc(int32_t size);

// Gives back a block from kernel_heap_alloc (null is ignored). Only a block
// of at most KERNEL_HEAP_KEPT_LIMIT bytes is kept, so a single long line
// does not hold its memory to the end.
void ZEMRAK_CALLBACK kernel_heap_release(void* block);

constexpr int32_t KERNEL_HEAP_KEPT_LIMIT = 1 << 20;

#endif
