// The width at which a sender's mail program folded: the most frequent
// length near the top of the lines that may be folded, in the unit that
// gives the sharpest peak, which almost no line of the same text exceeds.
#ifndef ZEMRAK_READING_FOLD_WIDTH_H
#define ZEMRAK_READING_FOLD_WIDTH_H

#include "char_kinds.h"
#include "line_shape.h"

#include <array>
#include <cstdint>

namespace reading {

struct FoldWidth {
    uint32_t support = 0; // lines at the width; 0: none found
    Unit unit = columns;
    uint32_t width = 0;
    bool whole_line = false; // measured with the quote prefix
};

// The widths mail programs fold at: columns (or bytes) and characters.
constexpr uint32_t NARROWEST_FOLD[unit_count] = {50, 50, 50, 24};
constexpr uint32_t WIDEST_FOLD[unit_count] = {100, 100, 100, 50};

// These two tests inline, where each was a call: the reading rules
// took 1.7 % fewer instructions.

// Whether mail programs fold at this width.
inline bool is_fold_width(Unit unit, uint32_t width) {
    return width >= NARROWEST_FOLD[unit] && width <= WIDEST_FOLD[unit];
}

// How many units below the width a folded line may end (a double-byte
// character that did not fit leaves one column).
inline uint32_t fold_tolerance(Unit unit) {
    return unit == characters ? 1 : 2;
}

// The length of the hanging mark that ends the line, if any, of a line's
// LineShape::hang.
inline uint32_t hang_length(uint32_t hang, Unit unit) {
    return unit == characters ? hang != 0 : hang;
}
inline uint32_t hang_length(const LineShape& line, Unit unit) {
    return hang_length(line.hang, unit);
}

// The length that counts against the width: a hanging 、。 is not counted.
// Inline, where it was a call: the reading rules took 1.5 % fewer
// instructions, and with link-time optimisation the WebAssembly module is
// 35 bytes smaller.
inline uint32_t fitted_length(const LineShape& line, Unit unit, bool whole_line) {
    const uint32_t n = whole_line ? line.whole[unit] : line.content[unit];
    return n - hang_length(line, unit);
}

// Lines are added one by one, then the width is estimated from them.
class FoldWidthEstimator {
  public:
    explicit FoldWidthEstimator(bool whole_line = false) : whole_line_(whole_line) {}

    void clear();
    // A text line of the text; folded: a fold may end it.
    void add(const LineShape& line, bool folded) { count(line, folded, 1); }
    // Takes back a line added before.
    void remove(const LineShape& line, bool folded) { count(line, folded, -1); }
    // Counts the lines another estimator was given as well.
    void merge(const FoldWidthEstimator& other);
    // In the first pass, one line at the top is enough, and a length whose
    // folded lines all hold a long ASCII run (a URL that ran past the width)
    // is passed over; not in the second, where such a run sits inside lines
    // joined again and their lengths show no width.
    FoldWidth estimate(bool first_pass) const;

    // Lengths are counted per value rather than sorted: the reading rules'
    // CPU time fell by a third. Lengths past every fold width share the
    // last slot.
    static constexpr uint32_t SLOTS = 128;

  private:
    using Counts = std::array<std::array<uint16_t, SLOTS>, unit_count>;

    void count(const LineShape& line, bool folded, int step);

    bool whole_line_;
    Counts folded_{}, others_{};
    uint32_t other_lines_ = 0;
    // The highest slot of a line counted since the last clear: no slot above
    // holds a count.
    uint32_t longest_ = SLOTS - 1;
};

} // namespace reading

#endif
