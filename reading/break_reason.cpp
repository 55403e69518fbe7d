/*
 * Turns a break's reason into the fixed words shown in the margin. The four reasons that joins()
 * accepts are the ones whose label starts with JOIN, so a change to JOINING_REASONS needs the same
 * change here. Each label is a string literal the caller must not free, and has to fit in
 * MARGIN_WIDTH: "JOIN folded twice" takes 17 of the 18 characters.
 */
#include "break_reason.h"

namespace reading {

const char* reason_label(BreakReason reason) {
    switch (reason) {
    case BreakReason::blank_line:
        return "blank line";
    case BreakReason::bad_bytes:
        return "bad bytes";
    case BreakReason::control_codes:
        return "terminal codes";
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
    case BreakReason::bracketed:
        return "bracketed line";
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
    case BreakReason::lone_fold:
        return "JOIN lone fold";
    case BreakReason::folded_again:
        return "JOIN folded twice";
    case BreakReason::lone_bracket:
        return "JOIN lone bracket";
    case BreakReason::attribution:
        return "attribution";
    case BreakReason::hand_broken:
        return "broken by hand";
    case BreakReason::set_in:
        return "set in";
    case BreakReason::text_left_out:
        return "text left out";
    }
    // Reached just for a value outside the enumerators: without a default case, compilers can warn
    // when a new reason lacks its label.
    return "?";
}

} // namespace reading
