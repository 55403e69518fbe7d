// The kernel linked into the filter, as the join driver calls it: its
// exports, with the feeding calls that read a line where it lies, two NULs
// after it (kernel/terminated_calls.h).
#ifndef ZEMRAK_CLI_TERMINATED_KERNEL_H
#define ZEMRAK_CLI_TERMINATED_KERNEL_H

#include "kernel_calls.h"

const KernelCalls& terminated_kernel();

#endif
