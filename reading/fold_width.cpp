#include "fold_width.h"

#include "char_kinds.h"

#include <algorithm>
#include <functional>

namespace reading {

namespace {

// The widths mail programs fold at: columns (or bytes) and characters.
constexpr uint32_t narrowest_fold[unit_count] = {50, 50, 50, 24};
constexpr uint32_t widest_fold[unit_count] = {100, 100, 100, 50};
// A line with an ASCII run this long may run past the width (a URL).
constexpr uint32_t overflowing_run = 20;
// One line in this many may exceed the width without refuting it.
constexpr uint32_t lines_per_exception = 30;

} // namespace

uint32_t fold_tolerance(Unit unit) {
    return unit == characters ? 1 : 2;
}

uint32_t fitted_length(const LineShape& line, Unit unit, bool whole_line) {
    uint32_t n = whole_line ? line.whole[unit] : line.content[unit];
    if (may_hang(line.last)) n -= (is_double(line.last) && unit != characters) ? 2 : 1;
    return n;
}

FoldWidth FoldWidthEstimator::estimate(const std::vector<const LineShape*>& folded,
                                       const std::vector<const LineShape*>& all, bool whole_line,
                                       bool single_line_guess) {
    FoldWidth best;
    best.whole_line = whole_line;
    for (int u = 0; u < unit_count; ++u) {
        Unit unit = static_cast<Unit>(u);
        candidates_.clear();
        others_.clear();
        for (const LineShape* line : folded)
            candidates_.push_back(fitted_length(*line, unit, whole_line));
        for (const LineShape* line : all)
            if (line->longest_ascii_run < overflowing_run)
                others_.push_back(fitted_length(*line, unit, whole_line));
        std::sort(candidates_.begin(), candidates_.end(), std::greater<>());
        std::sort(others_.begin(), others_.end(), std::greater<>());
        const size_t exceptions = std::max<size_t>(1, others_.size() / lines_per_exception);
        size_t over = 0;
        for (size_t i = 0; i < candidates_.size();) {
            uint32_t width = candidates_[i];
            size_t same = i;
            while (same < candidates_.size() && candidates_[same] == width)
                ++same;
            if (width > widest_fold[unit]) {
                i = same;
                continue;
            }
            if (width < narrowest_fold[unit]) break;
            while (over < others_.size() && others_[over] > width)
                ++over;
            if (over > exceptions) break;
            // Lines at the width or up to the tolerance below it.
            size_t end = same;
            while (end < candidates_.size() && candidates_[end] + fold_tolerance(unit) > width)
                ++end;
            uint32_t support = static_cast<uint32_t>(end - i);
            if (support >= 2 && support > best.support) best = {support, unit, width, whole_line};
            if (support == 1 && single_line_guess && best.support == 0 && unit == columns)
                best = {1, unit, width, whole_line};
            break;
        }
    }
    return best;
}

} // namespace reading
