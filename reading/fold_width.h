// The width at which a sender's mail program folded: the most frequent
// length near the top of the lines that may be folded, in the unit that
// gives the sharpest peak, which almost no line of the same text exceeds.
#ifndef ZEMRAK_READING_FOLD_WIDTH_H
#define ZEMRAK_READING_FOLD_WIDTH_H

#include "line_shape.h"

#include <cstdint>
#include <vector>

namespace reading {

struct FoldWidth {
    uint32_t support = 0; // lines at the width; 0: none found
    Unit unit = columns;
    uint32_t width = 0;
    bool whole_line = false; // measured with the quote prefix
};

// How many units below the width a folded line may end (a double-byte
// character that did not fit leaves one column).
uint32_t fold_tolerance(Unit unit);

// The length that counts against the width: a hanging 、。 is not counted.
uint32_t fitted_length(const LineShape& line, Unit unit, bool whole_line);

class FoldWidthEstimator {
  public:
    // folded: the lines that may end in a fold; all: every line of the same
    // text. With single_line_guess, one line at the top is enough.
    FoldWidth estimate(const std::vector<const LineShape*>& folded,
                       const std::vector<const LineShape*>& all, bool whole_line,
                       bool single_line_guess);

  private:
    std::vector<uint32_t> candidates_, others_;
};

} // namespace reading

#endif
