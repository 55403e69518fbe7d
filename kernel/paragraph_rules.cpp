// The four oldest lines: confirmed list items, changes of indentation next to
// the line about to be decided, and lines that look complete.
#include "line_terms.h"
#include "rules.h"
#include "thresholds.h"

namespace {

// Line k of the window (0 the oldest) and the record of the break before it,
// read through the handle's own slot arrays. Speed: against a copy of the
// slots' pointers, 6 fewer instructions per line (1333 to 1327; callgrind,
// zemrak-unfold on the corpus) and 2.5 % less CPU time (the copy was stored
// in halves as wide as two pointers and read back a pointer at a time).
struct Window {
    const ParseResult* const* line;
    DecisionRecord* const* d;
};

bool was_joined(const DecisionRecord& d) {
    return (d.verdict & ZEMRAK_VERDICT_JOIN_BIT) != 0;
}

bool is_decided(const DecisionRecord& d) {
    return (d.first_line == 1) | (d.structural == 1);
}

// Line 3 and line k look alike as items: same kind of quotation, both marked
// or both unmarked.
bool alike_items(const Window& w, int k) {
    return quote_group(*w.line[3]) == quote_group(*w.line[k]) &&
           same_marking(*w.line[3], *w.line[k]);
}

// An item score above ITEM_SCORE_ALONE confirms line 3 as an item start; a scored line one
// or two lines before it that looks alike confirms both.
void confirm_items(Window& w) {
    DecisionRecord& d1 = *w.d[1];
    DecisionRecord& d2 = *w.d[2];
    DecisionRecord& d3 = *w.d[3];
    if (d3.item_score == 0) return;
    if (d3.item_score > ITEM_SCORE_ALONE) d3.item_start = ITEM_START_SCORED;
    if (is_decided(d3)) return;
    if (d2.item_score != 0 && alike_items(w, 2)) {
        d3.item_start = ITEM_START_PAIRED;
        d2.item_start = ITEM_START_PAIRED;
    }
    if (!is_decided(d2) && d1.item_score != 0 && alike_items(w, 1)) {
        d3.item_start = ITEM_START_PAIRED;
        d1.item_start = ITEM_START_PAIRED;
    }
}

void keep_item_starts(Window& w) {
    for (int k = 1; k <= 3; ++k) {
        const bool item = w.d[k]->item_start != 0;
        raise_if(w.d[k]->kept_by_start, item);
        raise_if(w.d[k]->structural, item);
    }
}

// Lines 0 and 1 at one indentation with line 2 outdented: one of the two
// breaks ends a block. A long line 0 over a short line 1 ends it before line
// 2; otherwise the endings decide.
void outdent_after_pair(Window& w) {
    const ParseResult& l0 = *w.line[0];
    const ParseResult& l1 = *w.line[1];
    const ParseResult& l2 = *w.line[2];
    if (right_edge(l0) > right_edge(l1) + EDGE_MARGIN) {
        w.d[2]->structural = 1;
        return;
    }
    const bool m1 = has_closing_end(l0);
    const bool m2 = !has_closing_end(l1);
    const bool m3 = (!is_decided(*w.d[3]) && right_edge(l1) <= right_edge(l2) + EDGE_MARGIN) ||
                    has_closing_end(l2);
    if (at_least_two(m1, m2, m3))
        w.d[1]->structural = 1;
    else
        w.d[2]->structural = 1;
}

// How the indentation changes at lines 1 and 2; the first case that applies.
void indentation_cases(Window& w) {
    const DecisionRecord& d0 = *w.d[0];
    DecisionRecord& d1 = *w.d[1];
    DecisionRecord& d2 = *w.d[2];
    if (d1.indent_delta > 0 && d0.kept_by_start == 0) {
        d1.structural = 1;
    } else if (d0.item_start != 0 && w.line[0]->marker_class != MARKER_NONE) {
        // A hanging item body: deeper after the marked line, then back out.
        if (d1.indent_delta >= HANGING_INDENT && d2.indent_delta <= -HANGING_OUTDENT)
            d2.structural = 1;
        else if (right_edge(*w.line[0]) > right_edge(*w.line[1]) + EDGE_MARGIN &&
                 d2.indent_delta != 0)
            d1.structural = 1;
    } else if (d1.indent_delta == 0 && d2.indent_delta < 0) {
        outdent_after_pair(w);
    } else if (d1.indent_delta < 0 && d2.indent_delta < 0) {
        d1.structural = 1;
    }
}

// Returns false when the pass stops here.
bool indentation_at_line1(Window& w) {
    const DecisionRecord& d0 = *w.d[0];
    DecisionRecord& d1 = *w.d[1];
    const bool decided = is_decided(d1);
    const bool quoted = quoted_at_column0(*w.line[1]);
    if (decided | quoted) return false;
    if (was_joined(d0) && d1.indent_delta != 0) {
        d1.structural = 1;
    } else if (!is_decided(*w.d[2])) {
        indentation_cases(w);
    }
    return d1.structural == 0;
}

// Line 0 ended a paragraph of its own and line 1 does not follow on from it.
bool early_stop(const Window& w) {
    const DecisionRecord& d0 = *w.d[0];
    return !was_joined(d0) && d0.prev_complete == 0 &&
           (d0.kept_by_start == 1 || w.d[1]->indent_delta != 0);
}

// Short lines and lines that end like their neighbours are complete.
void complete_lines(Window& w) {
    DecisionRecord& d0 = *w.d[0];
    const ParseResult& l0 = *w.line[0];
    const ParseResult& l1 = *w.line[1];
    const ParseResult& l2 = *w.line[2];
    if (is_decided(d0)) d0.prev_complete = 0;
    if (is_decided(*w.d[2])) {
        if (w.d[2]->first_line == 1 && d0.first_line == 1) return;
        if (early_stop(w)) return;
        if (right_edge(l1) > right_edge(l0) + EDGE_MARGIN) w.d[1]->prev_complete = 1;
        return;
    }
    if (early_stop(w)) return;
    if (right_edge(l1) > right_edge(l0) + EDGE_MARGIN) w.d[1]->prev_complete = 1;
    if (right_edge(l0) > right_edge(l1) + EDGE_MARGIN && !quoted_at_column0(l2))
        w.d[2]->prev_complete = 1;
    if (has_closing_end(l0) && has_closing_end(l1) && has_closing_end(l2)) {
        w.d[1]->prev_complete = 1;
        w.d[2]->prev_complete = 1;
        w.d[3]->prev_complete = 1;
    }
}

} // namespace

void paragraph_rules(Unfolder* u) {
    Window w{u->parse, u->decisions};
    confirm_items(w);
    keep_item_starts(w);
    if (indentation_at_line1(w)) complete_lines(w);
}
