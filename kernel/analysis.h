// Line analysis: fills the newest slot's ParseResult from one line.
#ifndef ZEMRAK_ANALYSIS_H
#define ZEMRAK_ANALYSIS_H

#include "unfolder.h"

#include <cstdint>

// Analyses line (null: the empty line) into the newest slot's ParseResult,
// working on a scratch copy obtained through the handle's alloc and given
// back before returning. When the copy cannot be obtained (no memory, or a
// line longer than the allocation callback's signed size can ask for) the
// line is described as one invalid body of its length with no blanks, which
// keeps the breaks on both sides of it.
void analyze_line(Unfolder* u, const char* line, uint32_t length);

// analyze_line for a line followed by two NULs (line[length] and
// line[length + 1]), read where it lies: no copy and no call of the handle's
// alloc or release, unless the line holds a NUL (then it is analysed as
// analyze_line does, copied). The record is the one analyze_line makes.
void analyze_terminated_line(Unfolder* u, const char* line, uint32_t length);

// The display column reached after the first n bytes of text.
int32_t display_columns(const char* text, uint32_t n, int32_t tab_width);

// What the line analysis's one walk over a line hands to the line features:
// counts and positions from the body's start to the end of the line.
struct LineMarks {
    uint32_t before_punct;  // the body's characters before punct_at (0 without one)
    const char* separator;  // the first separator, or null
    const char* open_quote; // the first opening quotation mark, or null
};

#endif
