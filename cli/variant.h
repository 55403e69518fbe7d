// --variant: the exact text a plug-in would hand its host for the input,
// header or footer included. The plug-ins take a whole NUL-terminated
// CP932 text, so the input is read whole and ends at its first NUL byte.
#ifndef ZEMRAK_CLI_VARIANT_H
#define ZEMRAK_CLI_VARIANT_H

#include "join_text.h"
#include "output_stream.h"
#include "unfold.h"

UnfoldResult run_variant(int fd, OutputStream& out, JoinKind kind, bool display_mode);

#endif
