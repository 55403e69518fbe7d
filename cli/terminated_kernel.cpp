/*
 * Builds the linked kernel's call table on first use and returns that same table each time;
 * entries are matched by position, so they must follow KernelCalls' member order.
 */
#include "terminated_kernel.h"

#include "terminated_calls.h"

const KernelCalls& terminated_kernel() {
    static const KernelCalls calls = {zemrak_open,
                                      zemrak_open_protected,
                                      zemrak_close,
                                      zemrak_end_config,
                                      zemrak_getparseresult,
                                      terminated_line_preread,
                                      terminated_line_decision};
    return calls;
}
