// Runs of plain lines (names, addresses, titles set one per line) keep their
// breaks, and so do the breaks into and out of such a run.
#include "line_terms.h"
#include "rules.h"
#include "thresholds.h"

namespace {

bool is_wide(const ParseResult& r) {
    return r.body_width > PLAIN_MIN_WIDTH;
}

} // namespace

void plain_rules(Unfolder* u) {
    const ParseResult& e = newest(u, 2);
    const ParseResult& p = newest(u, 1);
    const ParseResult& n = newest(u, 0);
    DecisionRecord& de = newest_decision(u, 2);
    DecisionRecord& dp = newest_decision(u, 1);
    DecisionRecord& dn = newest_decision(u, 0);
    // Which lines are plain and wide follows the text: the findings are
    // raised without branches on it (line_terms.h).
    const bool e_plain = is_plain(e);
    const bool p_plain = is_plain(p);
    const bool n_plain = is_plain(n);
    const bool n_wide = is_wide(n);
    const bool p_wide = is_wide(p);
    const bool both_wide = n_wide & p_wide;

    // A run goes on through P, whatever N is: the break after the run's last
    // line stays too.
    raise_if(dn.plain_run, (dp.plain_run == 1) & p_plain);
    // The rest needs an open break before a plain N, wide like P.
    const bool open = (dn.first_line != 1) & (dn.structural != 1) & n_plain & both_wide;

    // Two wide plain lines in a row.
    const bool pair = open & p_plain;
    raise_if(dn.plain_run, pair);
    raise_if(dp.plain_run, pair);
    // Two wide plain lines around an unmarked P of any kind.
    const bool around = open & (dp.first_line != 1) & (dp.structural != 1) &
                        (p.marker_class == MARKER_NONE) & e_plain;
    raise_if(dn.plain_run, around);
    raise_if(dp.plain_run, around);
    raise_if(de.plain_run, around);
}
