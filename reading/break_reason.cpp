#include "break_reason.h"

namespace reading {

bool joins(BreakReason reason) {
    return reason == BreakReason::folded || reason == BreakReason::folded_again;
}

const char* reason_label(BreakReason reason) {
    switch (reason) {
    case BreakReason::blank_line:
        return "blank line";
    case BreakReason::bad_bytes:
        return "bad bytes";
    case BreakReason::quote_change:
        return "quote changes";
    case BreakReason::list_item:
        return "list item";
    case BreakReason::ruled_line:
        return "ruled line";
    case BreakReason::signature_separator:
        return "signature mark";
    case BreakReason::table_row:
        return "table row";
    case BreakReason::label:
        return "label line";
    case BreakReason::short_line:
        return "short line";
    case BreakReason::sentence_lines:
        return "line per sentence";
    case BreakReason::signature_block:
        return "signature";
    case BreakReason::long_line:
        return "long line";
    case BreakReason::folded:
        return "JOIN folded";
    case BreakReason::folded_again:
        return "JOIN folded twice";
    }
    return "?";
}

} // namespace reading
