// The reading rules over a stream of lines: lines are added one by one and
// judged a stretch at a time, so the text is judged as a whole where it can
// be while memory stays bounded. A stretch ends at the last blank line once
// it holds look_ahead_bytes, or at the end of the text.
#ifndef ZEMRAK_READING_READING_WINDOW_H
#define ZEMRAK_READING_READING_WINDOW_H

#include "break_judge.h"
#include "break_reason.h"
#include "line_shape.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace reading {

// What to do at one break.
struct BreakDecision {
    BreakReason reason = BreakReason::short_line;
    bool join = false;
    bool space = false;       // join with one space: ASCII on both sides
    uint32_t drop_before = 0; // trailing blank bytes of the earlier line
    uint32_t drop_after = 0;  // leading bytes of the next line: quote prefix and blanks
};

class ReadingWindow {
  public:
    static constexpr size_t LOOK_AHEAD_BYTES = 64 * 1024;

    // Adds the next line (its CP932 form). Returns true when a stretch is
    // ready: call settle().
    bool add(const char* line, uint32_t length);

    // Judges the lines held and hands out the decisions for the breaks after
    // the first settled lines; at_end settles every line (the last one has no
    // break after it). Returns how many lines are settled; they leave the
    // window, the rest stay for the next stretch.
    size_t settle(bool at_end, std::vector<BreakDecision>& decisions);

    size_t lines_held() const { return lines_.size(); }

  private:
    BreakDecision decide(size_t i, BreakReason reason) const;

    LineShaper shaper_;
    BreakJudge judge_;
    std::vector<LineShape> lines_;
    std::vector<BreakReason> reasons_;
    size_t bytes_held_ = 0, lines_added_ = 0; // since the last stretch
};

} // namespace reading

#endif
