// Building, inspecting and releasing the window of line slots. rotate_window
// and decide_verdict, which the feeding calls use, are declared in rules.h.
#ifndef ZEMRAK_WINDOW_H
#define ZEMRAK_WINDOW_H

#include "unfolder.h"

#include <cstdint>

// Obtains the two arrays and one fresh record pair per slot through the
// handle's alloc: 2 * window_size + 2 blocks. When any block cannot be
// obtained, gives back every block of this call, leaves parse and decisions
// null and returns false.
bool build_window(Unfolder* u);

// Gives back every record and both arrays through release, slot by slot
// (records first, then their array; parse before decisions), and leaves both
// arrays null. Null entries and null arrays are skipped.
void release_window(Unfolder* u);

// Consecutive empty slots counted from the oldest one (window_size when all
// are empty).
int32_t count_empty_slots(const Unfolder* u);

#endif
