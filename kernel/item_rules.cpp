// The newest three lines: column-0 quotations, bracket and quotation
// boundaries, the indentation of the newest line and the evidence that the
// middle line begins a list item or a labelled entry.
#include "line_terms.h"
#include "rules.h"
#include "thresholds.h"

namespace {

// The three newest lines, oldest first, and the records of the two breaks
// between them.
struct Lines {
    const ParseResult& e;
    const ParseResult& p;
    const ParseResult& n;
    DecisionRecord& dp;
    DecisionRecord& dn;
};

// A short unindented tail after a long quoted line may still be joined.
bool is_tail_of_quote(const ParseResult& quoted, const ParseResult& tail) {
    return tail.body_column == 0 && tail.body_width <= QUOTE_TAIL_MAX_WIDTH &&
           quoted.body_width >= LONG_QUOTE_WIDTH;
}

// Lines quoted at column 0 keep their breaks to unquoted neighbours and to
// each other, except around a short tail of a long quoted line.
void column0_quotes(Lines& l) {
    const bool p_quoted = quoted_at_column0(l.p);
    const bool n_quoted = quoted_at_column0(l.n);
    if (!(p_quoted | n_quoted)) return;
    if (l.n.first_is_quote == 0) {
        if (!is_tail_of_quote(l.p, l.n)) l.dn.first_line = 1;
    } else if (l.p.first_is_quote == 1) {
        l.dn.first_line = 1;
    } else if (!(quoted_at_column0(l.e) && is_tail_of_quote(l.e, l.p) &&
                 l.n.body_width <= QUOTE_TAIL_MAX_WIDTH)) {
        l.dn.first_line = 1;
    }
}

// A bracket block or a quotation that ends on E, or a bracket that opens on P
// and does not close there, keeps the break between them.
void bracket_boundaries(Lines& l) {
    if ((l.e.body_len > 0) & (l.e.close_bracket_pos != 0) & (l.e.last_open_at == 0)) {
        l.dp.kept_by_end = 1;
        l.dp.structural = 1;
    }
    if (l.p.open_bracket_pos != 0 && l.p.first_close_at == 0) {
        l.dp.kept_by_start = 1;
        l.dp.opaque_start = 1;
        l.dp.structural = 1;
    }
    if (l.e.quote_class == QUOTE_CLOSED || l.e.quote_class == QUOTE_SEPARATOR_CLOSED) {
        l.dp.kept_by_end = 1;
        l.dp.structural = 1;
    }
}

// The newest line's indentation against P. A wrap after a single-byte
// character may shift the next line by one column, which is no indentation.
// Both corrections are computed without branches (line_terms.h): the byte lengths follow the
// text and would be guessed wrong often. They are computed only where a
// line moved by one column, which is rare. Speed: 28 fewer instructions per
// line (1361 to 1333; callgrind, zemrak-unfold on the corpus), CPU time
// unchanged.
void indent_delta(Lines& l) {
    const int32_t delta = l.n.body_column - l.p.body_column;
    l.dn.indent_delta = delta;
    if ((delta != -WRAP_SHIFT) & (l.dp.indent_delta != WRAP_SHIFT)) return;
    const bool e_ends_single = is_one_byte(l.e.last_char);
    const bool p_starts_single = is_one_byte(l.p.first_char);
    const bool p_ends_double = is_multibyte(l.p.last_char);
    const bool n_starts_double = is_multibyte(l.n.first_char);
    const bool e_starts_double = is_multibyte(l.e.first_char);
    const bool after_wrap = e_ends_single | p_starts_single;
    const bool n_shifted = after_wrap & p_ends_double & n_starts_double & (delta == -WRAP_SHIFT);
    const bool p_shifted = after_wrap & e_starts_double & (l.dp.indent_delta == WRAP_SHIFT);
    l.dn.indent_delta = delta + WRAP_SHIFT * static_cast<int32_t>(n_shifted);
    l.dp.indent_delta -= WRAP_SHIFT * static_cast<int32_t>(p_shifted);
}

// P stands out by its right edge: longer than E, and ending without the
// closing punctuation that E has.
int32_t closing_test(const Lines& l) {
    return at_least_two(right_edge(l.p) > right_edge(l.e) + EDGE_MARGIN, has_closing_end(l.e),
                        !has_closing_end(l.p));
}

bool edges_differ(const ParseResult& a, const ParseResult& b) {
    return right_edge(a) > right_edge(b) + EDGE_MARGIN ||
           right_edge(b) > right_edge(a) + EDGE_MARGIN;
}

// P begins with a list marker or a bracket group.
int32_t score_marked_item(const Lines& l) {
    const bool p_group = starts_with_group(l.p);
    const bool p_marked = l.p.marker_class != MARKER_NONE;
    const bool n_open = l.dn.opaque_start == 0;
    const bool from_above = l.dp.kept_by_end == 1 || (starts_with_group(l.e) && p_group) ||
                            (l.e.marker_class != MARKER_NONE && p_marked) || l.dp.indent_delta != 0;
    const bool from_below =
        n_open && ((starts_with_group(l.n) && p_group) ||
                   (l.n.marker_class != MARKER_NONE && p_marked) || l.dn.indent_delta != 0);
    const bool at_edges =
        l.dp.kept_by_end == 0 &&
        (edges_differ(l.e, l.p) || (n_open && right_edge(l.n) > right_edge(l.p) + EDGE_MARGIN));

    int32_t score = (p_group || l.p.marker_class == MARKER_LABEL) ? 0 : 1;
    if (at_least_two(from_above, from_below, at_edges)) score += 1;
    return score + closing_test(l);
}

// P holds a bracket quotation or a separator.
int32_t score_quoted_item(const Lines& l) {
    const int32_t group = quote_group(l.p);
    int32_t score = 1;
    if (l.dp.kept_by_end == 1 || (quote_group(l.e) == group && l.dp.indent_delta == 0) ||
        (l.dn.opaque_start == 0 && quote_group(l.n) == group && l.dn.indent_delta == 0))
        score += 1;
    else if (l.p.quote_class == QUOTE_SEPARATOR &&
             int64_t{l.p.body_column} + l.p.separator_at < l.n.body_column)
        score += 1;
    return score + closing_test(l);
}

void score_item(Lines& l) {
    l.dp.item_score = 0;
    if ((starts_with_group(l.p) && l.dp.bracket_pair == 0) || l.p.marker_class != MARKER_NONE)
        l.dp.item_score = score_marked_item(l);
    else if (l.p.quote_class != QUOTE_NONE)
        l.dp.item_score = score_quoted_item(l);
}

} // namespace

void item_rules(Unfolder* u) {
    Lines l{newest(u, 2), newest(u, 1), newest(u, 0), newest_decision(u, 1), newest_decision(u, 0)};
    column0_quotes(l);
    bracket_boundaries(l);
    // A line that opens without closing says nothing about indentation or
    // items.
    if (l.dp.opaque_start == 1) return;
    indent_delta(l);
    score_item(l);
}
