// The program's operator new, replaced to count the allocations made while
// counting is on.
#ifndef ZEMRAK_BENCH_COUNTING_NEW_H
#define ZEMRAK_BENCH_COUNTING_NEW_H

#include <cstdint>

struct NewCount {
    bool counting = false;
    int64_t calls = 0;
};
extern NewCount new_count;

#endif
