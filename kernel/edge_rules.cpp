// The break between the two newest lines: hard breaks next to lines that
// cannot be joined, and what meets at the break.
#include "line_terms.h"
#include "rules.h"
#include "thresholds.h"

namespace {

// A body of more than SINGLE_BYTE_LINE_MIN_CHARS characters with at most one
// double-byte character.
bool is_single_byte_line(const ParseResult& r) {
    return (r.body_chars > SINGLE_BYTE_LINE_MIN_CHARS) & (r.body_chars + 1 >= r.body_len);
}

// The previous line cannot be continued: empty, ending in a control
// character, or holding an invalid byte.
void hard_break_after(const ParseResult& p, DecisionRecord& dn) {
    if ((p.body_len == 0) | is_control_char(p.last_char) | (p.invalid == 1)) {
        dn.first_line = 1;
        dn.kept_by_end = 1;
    }
}

// The newest line cannot continue anything.
void hard_break_before(const Unfolder* u, const ParseResult& n, DecisionRecord& dn) {
    if (n.body_len == 0 || is_control_char(n.first_char) ||
        (n.invalid == 1 && u->keep_on_invalid != 0)) {
        dn.first_line = 1;
        dn.kept_by_start = 1;
        dn.opaque_start = 1;
    }
}

// Ruled lines and single-byte lines stand on their own. Tested without
// branches (line_terms.h): which lines are single-byte follows the text.
void hard_break_beside(const Unfolder* u, const ParseResult& p, const ParseResult& n,
                       DecisionRecord& dn) {
    const bool p_single = is_single_byte_line(p);
    const bool n_single = is_single_byte_line(n);
    const bool ruled = (p.ornamental == 1) | (n.ornamental == 1);
    raise_if(dn.first_line, ruled | ((u->keep_on_single_byte != 0) & (p_single | n_single)));
}

// A run of the same punctuation across the break; a bullet that continues
// such a run is no bullet.
void repeated_mark(const ParseResult& p, ParseResult& n, DecisionRecord& dn) {
    if (p.last_is_punct == 1 && compare_text(p.last_char, n.first_char) == 0) {
        if (n.marker_class == MARKER_SYMBOL) n.marker_class = MARKER_NONE;
        dn.repeated_mark = 1;
    }
}

// Digits on both sides, at least one of them single-byte.
void split_number(const ParseResult& p, const ParseResult& n, DecisionRecord& dn) {
    if (p.last_is_digit == 1 && n.first_is_digit == 1 &&
        (is_at_most_one_byte(p.last_char) || is_at_most_one_byte(n.first_char)))
        dn.split_number = 1;
}

void bracket_pair(const ParseResult& p, const ParseResult& n, DecisionRecord& dn) {
    if (ends_with_group(p) && starts_with_group(n)) dn.bracket_pair = 1;
}

} // namespace

void edge_rules(Unfolder* u) {
    const ParseResult& p = newest(u, 1);
    ParseResult& n = newest(u, 0);
    DecisionRecord& dn = newest_decision(u, 0);

    hard_break_after(p, dn);
    hard_break_before(u, n, dn);
    hard_break_beside(u, p, n, dn);
    if (dn.first_line == 1) return;

    repeated_mark(p, n, dn);
    split_number(p, n, dn);
    bracket_pair(p, n, dn);
}
