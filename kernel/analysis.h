// Line analysis: fills the newest slot's ParseResult from one line.
#ifndef ZEMRAK_ANALYSIS_H
#define ZEMRAK_ANALYSIS_H

#include "unfolder.h"

#include <cstdint>

// Analyses line (null: the empty line) into parse[window_size - 1], working
// on a scratch copy obtained through the handle's alloc and given back before
// returning. When the copy cannot be obtained (no memory, or a line longer
// than the allocation callback's signed size can ask for) the line is
// described as one invalid body of its length with no blanks, which keeps
// the breaks on both sides of it.
void analyze_line(Unfolder* u, const char* line, uint32_t length);

// Copies length bytes into dest with every NUL replaced by 0x01, writes a NUL
// after them and returns 1 when a byte is judged invalid or the line ends with
// a lead byte, else 0.
int32_t copy_line(char* dest, const char* line, uint32_t length);

// The display column reached after the first n bytes of text.
int32_t display_columns(const char* text, uint32_t n, int32_t tab_width);

// Line features, run by analyze_line for a line with a body, in this order
// (after first_char and last_char, and for the last three after the character
// flags and punct_at). body points into the scratch copy.
void analyze_brackets(ParseResult* record, const char* body, CharClass open_set,
                      CharClass close_set);
void classify_marker(const Unfolder* u, ParseResult* record, const char* body);
// classify_marker with the body's characters before the first punctuation
// already counted, up to three.
void classify_marker(const Unfolder* u, ParseResult* record, const char* body, uint32_t before);
void classify_quote(const Unfolder* u, ParseResult* record, const char* body);

// The first separator and the first opening quotation mark from the body's
// start to the end of the line, each null when there is none. classify_quote
// finds them itself; analyze_line hands over those its walk over the line
// found.
struct QuoteMarks {
    const char* separator;
    const char* quote;
};
void classify_quote(const Unfolder* u, ParseResult* record, const char* body,
                    const QuoteMarks& marks);
void detect_ornament(const Unfolder* u, ParseResult* record, const char* body);

// A body that repeats itself: more than three characters, and fewer than a
// quarter as many changes between neighbouring characters. Ornamental
// whatever its ends are.
inline bool repeats_itself(int32_t body_chars, uint32_t body_changes) {
    return body_chars > 3 && body_changes < static_cast<uint32_t>(body_chars / 4);
}

// detect_ornament with the changes between neighbouring characters of the
// body already counted (by analyze_line's walk over the line).
void detect_ornament(const Unfolder* u, ParseResult* record, const char* body,
                     uint32_t body_changes);

#endif
