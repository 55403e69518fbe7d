// Runs of plain lines (names, addresses, titles set one per line) keep their
// breaks, and so do the breaks into and out of such a run.
#include "line_terms.h"
#include "rules.h"

namespace {

bool is_wide(const ParseResult& r) {
    return r.body_width > 6;
}

} // namespace

void plain_rules(Unfolder* u) {
    const ParseResult& e = newest(u, 2);
    const ParseResult& p = newest(u, 1);
    const ParseResult& n = newest(u, 0);
    DecisionRecord& de = newest_decision(u, 2);
    DecisionRecord& dp = newest_decision(u, 1);
    DecisionRecord& dn = newest_decision(u, 0);

    // A run goes on through P, whatever N is: the break after the run's last
    // line stays too.
    if (dp.plain_run == 1 && is_plain(p)) dn.plain_run = 1;
    if ((dn.first_line == 1) | (dn.structural == 1) | !is_plain(n)) return;

    // Two wide plain lines in a row.
    if (is_plain(p) && is_wide(n) && is_wide(p)) {
        dn.plain_run = 1;
        dp.plain_run = 1;
    }
    // Two wide plain lines around an unmarked P of any kind.
    if (dp.first_line == 1 || dp.structural == 1 || p.marker_class != 0 || !is_plain(e) ||
        !is_wide(n) || !is_wide(p))
        return;
    dn.plain_run = 1;
    dp.plain_run = 1;
    de.plain_run = 1;
}
