#include "fold_width.h"

#include "char_kinds.h"

#include <algorithm>

namespace reading {

namespace {

// A line with an ASCII run this long may run past the width (a URL).
constexpr uint32_t OVERFLOWING_RUN = 20;
// One line in this many may exceed the width without refuting it.
constexpr uint32_t LINES_PER_EXCEPTION = 30;
// The fewest lines at a width in columns that, read as characters as well,
// let the characters decide: two lines broken by hand at one length are no
// fold in either unit.
constexpr uint32_t LEAST_SUPPORT_FOR_CHARACTERS = 3;

// A line of Japanese only is twice as long in columns as in characters: the
// lines at 2N columns, each of them N characters long, read the same at N
// characters. Lines with ASCII tell the units apart, and only one way: a
// text folded at N characters has no line longer than N characters (nor than
// 2N columns), while one folded at 2N columns has lines with ASCII longer
// than N characters. Where there is none, the text was folded at N
// characters, and its lines with ASCII are measured so. So too a width
// guessed from one line in columns, which a longer line refutes, where the
// line read in characters leaves none longer.
bool characters_fit_better(const FoldWidth& in_columns, const FoldWidth& in_characters,
                           bool none_longer, bool columns_exceeded) {
    if (!none_longer || in_columns.unit == characters ||
        in_characters.support != in_columns.support)
        return false;
    if (in_columns.support == 1) return columns_exceeded;
    return in_columns.support >= LEAST_SUPPORT_FOR_CHARACTERS &&
           in_columns.width / 2 == in_characters.width;
}

} // namespace

static_assert(FoldWidthEstimator::SLOTS > WIDEST_FOLD[columns] + 1, "a slot for longer lines");

// Only the slots up to the longest line can hold a count.
void FoldWidthEstimator::clear() {
    for (auto& counts : folded_)
        std::fill_n(counts.begin(), longest_ + 1, 0);
    for (auto& counts : others_)
        std::fill_n(counts.begin(), longest_ + 1, 0);
    other_lines_ = 0;
    longest_ = 0;
}

void FoldWidthEstimator::count(const LineShape& line, bool folded, int step) {
    const bool counted = line.longest_ascii_run < OVERFLOWING_RUN;
    if (!folded && !counted) return;
    const int folded_step = folded ? step : 0, counted_step = counted ? step : 0;
    other_lines_ = static_cast<uint32_t>(static_cast<int>(other_lines_) + counted_step);
    const Lengths& lengths = whole_line_ ? line.whole : line.content;
    // A line is longest in columns: no other unit counts a character more.
    static_assert(columns == 0, "the first unit's slot the highest");
    longest_ = std::max(longest_, std::min(lengths[columns], SLOTS - 1));
    // The hanging mark's length read once, where the counts' stores, which
    // may alias a byte, had it read again for each unit: the reading rules
    // took 0.2 % fewer instructions.
    const uint32_t hang = line.hang;
    for (int u = 0; u < unit_count; ++u) {
        // As fitted_length: a call of it for each unit took the reading rules
        // 1.6 % more instructions.
        const uint32_t length = lengths[u] - hang_length(hang, static_cast<Unit>(u));
        uint32_t slot = std::min(length, SLOTS - 1);
        folded_[u][slot] = static_cast<uint16_t>(folded_[u][slot] + folded_step);
        others_[u][slot] = static_cast<uint16_t>(others_[u][slot] + counted_step);
    }
}

void FoldWidthEstimator::merge(const FoldWidthEstimator& other) {
    longest_ = std::max(longest_, other.longest_);
    for (int u = 0; u < unit_count; ++u)
        for (uint32_t slot = 0; slot < SLOTS; ++slot) {
            folded_[u][slot] = static_cast<uint16_t>(folded_[u][slot] + other.folded_[u][slot]);
            others_[u][slot] = static_cast<uint16_t>(others_[u][slot] + other.others_[u][slot]);
        }
    other_lines_ += other.other_lines_;
}

FoldWidth FoldWidthEstimator::estimate(bool first_pass) const {
    FoldWidth best, in_characters;
    best.whole_line = whole_line_;
    bool none_longer = false;      // than the width in characters
    bool columns_exceeded = false; // a line longer than a guessed width
    const size_t exceptions = std::max<size_t>(1, other_lines_ / LINES_PER_EXCEPTION);
    for (int u = 0; u < unit_count; ++u) {
        const Unit unit = static_cast<Unit>(u);
        const auto &folded = folded_[u], &others = others_[u];
        // The highest length of a folded line within the fold widths; the
        // lines longer than it must be few. Looked for from the longest line
        // down, where every slot was: the reading rules took 2 % fewer
        // instructions.
        const uint32_t top = std::min(WIDEST_FOLD[unit], longest_);
        size_t over = 0;
        for (uint32_t slot = top + 1; slot <= longest_; ++slot)
            over += others[slot];
        for (uint32_t width = top; width >= NARROWEST_FOLD[unit]; --width) {
            if (folded[width] == 0) {
                over += others[width];
                continue;
            }
            if (over > exceptions) break;
            // Lines at the width or up to the tolerance below it.
            uint32_t support = 0;
            for (uint32_t k = 0; k < fold_tolerance(unit) && k <= width; ++k)
                support += folded[width - k];
            // Folded lines at this length that all hold a long ASCII run ran
            // past the width, as a URL does: the width is further down.
            if (first_pass && others[width] == 0) continue;
            if (support >= 2 && support > best.support) best = {support, unit, width, whole_line_};
            if (unit == characters) {
                in_characters = {support, unit, width, whole_line_};
                none_longer = over == 0;
            }
            if (support == 1 && first_pass && best.support == 0 && unit == columns) {
                best = {1, unit, width, whole_line_};
                columns_exceeded = over > 0;
            }
            break;
        }
    }
    return characters_fit_better(best, in_characters, none_longer, columns_exceeded) ? in_characters
                                                                                     : best;
}

} // namespace reading
