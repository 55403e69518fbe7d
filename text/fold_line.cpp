/*
 * Folds a line greedily: fold_line() asks fold_point() for the start of the next line, trims the
 * blanks before it, and goes on from there until nothing is left to fold. Columns are carried
 * along unit by unit because a tab's width depends on where it stands. The quote prefix counts
 * towards the first line, and towards later ones when it is repeated.
 */
#include "fold_line.h"

#include "kinsoku.h"

namespace {

constexpr size_t NONE = static_cast<size_t>(-1);
constexpr unsigned TAB_STOP = 8;

bool is_blank(const FoldUnit& unit) {
    return unit.point == U' ' || unit.point == U'\t';
}

bool is_quote_mark(char32_t point) {
    return point == U'>' || point == U'＞';
}

bool is_ascii_graphic(char32_t point) {
    return point > 0x20 && point < 0x7F;
}

unsigned columns_of(const FoldUnit& unit, unsigned column) {
    // At column 5 a tab takes 3 columns, at column 8 a full 8.
    if (unit.point == U'\t') return TAB_STOP - column % TAB_STOP;
    return unit.width;
}

// Whether a line may break before units[i]: the blanks before it would end
// the line and be left out.
bool may_break_before(const std::vector<FoldUnit>& units, size_t i) {
    const FoldUnit& after = units[i];
    if (after.glued || is_blank(after) || may_not_start_line(after.point)) return false;
    size_t j = i;
    bool spaced = false;
    // Finds the last visible character before the break, looking through blanks and glued units,
    // and notes whether a blank lay between.
    while (j > 0 && (units[j - 1].glued || is_blank(units[j - 1]))) {
        spaced = spaced || is_blank(units[j - 1]);
        --j;
    }
    if (j == 0) return false;
    const char32_t before = units[j - 1].point;
    if (may_not_end_line(before)) return false;
    // Two ASCII characters need a blank between them to be parted; next to any other character no
    // blank is needed.
    return spaced || !is_ascii_graphic(before) || !is_ascii_graphic(after.point);
}

// The first allowed break from units[i] on; NONE when there is none.
size_t next_break(const std::vector<FoldUnit>& units, size_t i) {
    for (; i < units.size(); ++i)
        if (may_break_before(units, i)) return i;
    return NONE;
}

// Where the line that starts at units[start] (at column column) is folded;
// NONE when the rest fits or cannot be broken.
size_t fold_point(const std::vector<FoldUnit>& units, size_t start, unsigned column,
                  unsigned width) {
    size_t last = NONE;
    bool text = false; // something other than blanks is on the line
    for (size_t i = start; i < units.size(); ++i) {
        // Requiring text first puts each fold after the line's start, so the loop in fold_line()
        // always advances.
        if (text && may_break_before(units, i)) last = i;
        const unsigned w = columns_of(units[i], column);
        const bool visible = !units[i].glued && !is_blank(units[i]);
        // Blanks and glued units may run past the width without causing a fold. With no earlier
        // break, the search goes on after this unit, whose own break was just ruled out, and the
        // line stays too wide up to there.
        if (visible && text && column + w > width)
            return last != NONE ? last : next_break(units, i + 1);
        column += w;
        text = text || visible;
    }
    return NONE;
}

} // namespace

size_t quote_prefix(const std::vector<FoldUnit>& units) {
    size_t end = 0;
    for (size_t i = 0; i < units.size(); ++i) {
        if (is_quote_mark(units[i].point)) {
            // Moves past a mark and one space after it, so "> > text" gives 4. Blanks that no
            // further mark follows stay in the body.
            end = i + 1;
            if (end < units.size() && units[end].point == U' ') ++end;
        } else if (!is_blank(units[i]) && !units[i].glued) {
            break;
        }
    }
    return end;
}

unsigned fold_columns(const std::vector<FoldUnit>& units, size_t from, size_t to, unsigned column) {
    const unsigned start = column;
    for (size_t i = from; i < to; ++i)
        column += columns_of(units[i], column);
    return column - start;
}

bool repeats_prefix(unsigned prefix_columns, unsigned width) {
    return prefix_columns + 2 <= width;
}

std::vector<FoldCut> fold_line(const std::vector<FoldUnit>& units, size_t body, unsigned width) {
    std::vector<FoldCut> cuts;
    const unsigned prefix = fold_columns(units, 0, body);
    const unsigned indent = repeats_prefix(prefix, width) ? prefix : 0;
    size_t start = body;
    unsigned column = prefix;
    for (;;) {
        const size_t next = fold_point(units, start, column, width);
        if (next == NONE) break;
        size_t end = next;
        // With "ab cd" at width 3 the next line starts at unit 3, and dropping the blank gives the
        // cut {2, 3}.
        while (end > start && is_blank(units[end - 1]))
            --end;
        cuts.push_back({end, next});
        start = next;
        column = indent;
    }
    return cuts;
}
