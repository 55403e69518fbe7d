// The thresholds and codes of the line features and the break rules, each
// named once. Widths and columns are display columns, counts are characters.
#ifndef ZEMRAK_THRESHOLDS_H
#define ZEMRAK_THRESHOLDS_H

#include <cstdint>

// List-marker classes (ParseResult::marker_class).
constexpr int32_t MARKER_NONE = 0;
constexpr int32_t MARKER_SYMBOL = 1;   // a symbol mark or bullet first
constexpr int32_t MARKER_NUMBERED = 2; // one or two digits, punctuation, then no digit
// A single character and a label terminator, or digits and punctuation
// followed by a digit or the line end (a number rather than an item).
constexpr int32_t MARKER_LABEL = 3;

// At most this many characters stand before the punctuation of a marker.
constexpr uint32_t MARKER_MAX_PREFIX = 2;
// Exactly this many stand before the terminator of a label.
constexpr uint32_t LABEL_PREFIX = 1;

// Quote and separator classes (ParseResult::quote_class). Classes 1 and 2,
// and 3 and 4, form the two quote groups.
constexpr int32_t QUOTE_NONE = 0;
constexpr int32_t QUOTE_OPEN = 1;             // a bracket quote never closed on the line
constexpr int32_t QUOTE_CLOSED = 2;           // a bracket quote whose partner ends the body
constexpr int32_t QUOTE_SEPARATOR = 3;        // a separator at or before the first punctuation
constexpr int32_t QUOTE_SEPARATOR_CLOSED = 4; // ... then a bracket quote that ends the body

// A quote belongs to a separator when at most this many characters, the
// separator included, stand before it.
constexpr uint32_t QUOTE_MAX_AFTER_SEPARATOR = 2;

// Ornamental lines: the ends are compared, and a line that repeats itself
// counts, only with more than this many characters.
constexpr int32_t ORNAMENT_MIN_CHARS = 3;
// A line repeats itself with fewer changes between neighbours than its
// characters divided by this.
constexpr int32_t REPEAT_CHANGE_DIVISOR = 4;

// A single-byte line has more characters than this, all but one single-byte.
constexpr int32_t SINGLE_BYTE_LINE_MIN_CHARS = 6;

// Right edges (and a line's width against its neighbour's) differ when they
// are more than this many columns apart.
constexpr int32_t EDGE_MARGIN = 6;
// A plain line is wide with a body wider than this.
constexpr int32_t PLAIN_MIN_WIDTH = 6;
// A short unindented tail of a quoted line is at most this wide, and the
// quoted line at least LONG_QUOTE_WIDTH.
constexpr int32_t QUOTE_TAIL_MAX_WIDTH = 6;
constexpr int32_t LONG_QUOTE_WIDTH = 62;
// A wrap after a single-byte character shifts the next line by this many
// columns, which is no indentation.
constexpr int32_t WRAP_SHIFT = 1;
// A hanging item body: indented by at least HANGING_INDENT after its marked
// line, then back out by at least HANGING_OUTDENT columns.
constexpr int32_t HANGING_INDENT = 8;
constexpr int32_t HANGING_OUTDENT = 6;

// Item scores above this confirm an item start by themselves.
constexpr int32_t ITEM_SCORE_ALONE = 1;
// Item-start codes (DecisionRecord::item_start).
constexpr int32_t ITEM_START_SCORED = 1; // its own score confirms it
constexpr int32_t ITEM_START_PAIRED = 2; // a scored line alike one or two lines away

#endif
