/*
 * Builds the default call table once, on first use.
 */
#include "kernel_calls.h"

const KernelCalls& linked_kernel() {
    // Must follow KernelCalls' field order: swapping preread and decision would still compile.
    static const KernelCalls calls = {zemrak_open,       zemrak_open_protected, zemrak_close,
                                      zemrak_end_config, zemrak_getparseresult, zemrak_preread,
                                      zemrak_decision};
    return calls;
}
