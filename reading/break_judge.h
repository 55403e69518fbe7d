// Judges every break of a stretch of text at once: estimates the widths its
// senders folded at, then keeps or joins each break between two lines.
#ifndef ZEMRAK_READING_BREAK_JUDGE_H
#define ZEMRAK_READING_BREAK_JUDGE_H

#include "break_reason.h"
#include "fold_width.h"
#include "line_shape.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace reading {

class BreakJudge {
  public:
    // reasons[i] is set for the break between lines[i] and lines[i + 1].
    void judge(const std::vector<LineShape>& lines, std::vector<BreakReason>& reasons);

  private:
    // One pass over lines; first_pass allows a width guessed from one line.
    void judge_pass(const std::vector<LineShape>& lines, bool first_pass,
                    std::vector<BreakReason>& reasons);
    void estimate_widths(const std::vector<LineShape>& lines, bool first_pass);
    void estimate_block_widths(const std::vector<LineShape>& lines, bool first_pass);
    void mark_signatures(const std::vector<LineShape>& lines);
    BreakReason judge_break(const LineShape& a, const LineShape& b, size_t index) const;
    void combine_joined(const std::vector<LineShape>& lines,
                        const std::vector<BreakReason>& reasons);

    FoldWidthEstimator estimator_;
    std::vector<uint8_t> candidate_;     // per break: both lines text of one quotation
    std::vector<uint8_t> in_signature_;  // per line
    std::vector<FoldWidth> group_width_; // per line: its quotation's width
    std::vector<FoldWidth> block_width_; // per line: its quoted paragraph's width
    FoldWidth whole_width_;              // quote prefixes counted
    std::vector<uint32_t> keys_;         // quotations seen
    std::vector<const LineShape*> folded_, all_;
    std::vector<LineShape> joined_;    // lines after the first pass's joins
    std::vector<size_t> joined_start_; // the first line of each
    std::vector<BreakReason> joined_reasons_;
};

// Whether a fold could have ended line a where it ends, the next piece being
// the start of b, with the width given.
bool reaches_width(const LineShape& a, const LineShape& b, const FoldWidth& width, bool tight);

} // namespace reading

#endif
