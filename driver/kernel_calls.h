// The kernel calls the join driver makes, gathered in one table so that a run
// can be pointed at another kernel (a scripted one in the tests). The table
// returned by linked_kernel() holds the exports of the kernel the driver is
// linked with.
#ifndef ZEMRAK_KERNEL_CALLS_H
#define ZEMRAK_KERNEL_CALLS_H

#include "zemrak.h"

#include <cstdint>

struct KernelCalls {
    Unfolder*(ZEMRAK_CALL* open)();
    Unfolder*(ZEMRAK_CALL* open_protected)(zemrak_alloc_fn alloc, zemrak_release_fn release);
    int32_t(ZEMRAK_CALL* close)(Unfolder* handle);
    int32_t(ZEMRAK_CALL* end_config)(Unfolder* handle);
    int32_t(ZEMRAK_CALL* getparseresult)(Unfolder* handle, int32_t index, int32_t selector);
    int32_t(ZEMRAK_CALL* preread)(Unfolder* handle, const char* line, uint32_t length);
    int32_t(ZEMRAK_CALL* decision)(Unfolder* handle, const char* line, uint32_t length);
};

const KernelCalls& linked_kernel();

#endif
