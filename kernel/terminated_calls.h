// The feeding calls for lines that lie in a buffer with two NULs after them
// (line[length] and line[length + 1]; a null line needs none): the lines are
// read where they lie, without the copy zemrak_preread and zemrak_decision
// make through the handle's alloc and release. Otherwise they answer as
// those do, on handles from zemrak_open or zemrak_open_protected. Internal to
// the kernel's sources: a program that links them in (the filter) calls
// them; the shared library does not export them.
#ifndef ZEMRAK_TERMINATED_CALLS_H
#define ZEMRAK_TERMINATED_CALLS_H

#include "zemrak.h"

#include <cstdint>

int32_t ZEMRAK_CALL terminated_line_preread(Unfolder* handle, const char* line, uint32_t length);
int32_t ZEMRAK_CALL terminated_line_decision(Unfolder* handle, const char* line, uint32_t length);

#endif
