// Where a long line is folded at a display width: greedily, at the last
// place before the width where a break is allowed. A break is never made
// inside a word of ASCII letters, digits and signs, before a blank, before
// a character that may not start a line or after one that may not end it
// (kinsoku). A stretch with no allowed break stays whole even when it is
// wider than the width. A quote prefix is repeated on every folded line.
#ifndef ZEMRAK_TEXT_FOLD_LINE_H
#define ZEMRAK_TEXT_FOLD_LINE_H

#include <cstddef>
#include <cstdint>
#include <vector>

// One character of the line (or a terminal control sequence's part).
struct FoldUnit {
    char32_t point = 0;
    uint8_t width = 0;  // display columns (a tab: up to the next stop)
    bool glued = false; // zero width, kept with what comes before: no break
};

// A fold: the line so far ends before units[end] (blanks at the fold left
// out), the next one starts at units[next].
struct FoldCut {
    size_t end;
    size_t next;
};

// The length of the quote prefix ("> ", "> > ", "＞") at the line's start;
// 0 when it has none.
size_t quote_prefix(const std::vector<FoldUnit>& units);

// The folds of a line whose first body units are its quote prefix;
// the prefix is repeated on the folded lines when it leaves two columns.
std::vector<FoldCut> fold_line(const std::vector<FoldUnit>& units, size_t body, unsigned width);

// The columns of units [from, to) starting at column column.
unsigned fold_columns(const std::vector<FoldUnit>& units, size_t from, size_t to,
                      unsigned column = 0);

// Whether the prefix is written again on folded lines.
bool repeats_prefix(unsigned prefix_columns, unsigned width);

#endif
