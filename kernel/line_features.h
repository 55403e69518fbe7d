// Line features: brackets at the ends of the body, list markers, separators
// and bracket quotes, ruled and ornamental lines. analyze_line runs them for
// every line with a body, in this order, once first_char, last_char,
// body_chars, body_len and (for the last three) the character flags and
// punct_at are set; body points into the scratch copy. Every search starts at
// its position and runs to the end of the line, trailing blanks included.
//
// Each feature decides here, inline, whether the line needs its searches at
// all; the searches are in line_features.cpp. Speed: most lines need none,
// and deciding inline instead of in a call saves 30M of the analysis's 524M
// instructions (callgrind, zemrak_bench_stages BM_LineAnalysis).
#ifndef ZEMRAK_LINE_FEATURES_H
#define ZEMRAK_LINE_FEATURES_H

#include "analysis.h"
#include "records.h"
#include "text.h"
#include "thresholds.h"

#include <cstdint>

// The searches behind the features, for the lines that need them.
void find_bracket_groups(ParseResult* record, const char* body);
int32_t classify_numbered(const char* body, const char* punct, uint32_t before_punct);
void find_separator_and_quote(ParseResult* record, const char* body, const LineMarks& marks);
bool ends_alike(const ParseResult* record, const char* body);
// Fewer than limit (at least 1) changes between neighbouring characters in
// [from, to) of text padded like the scratch copy.
bool has_fewer_changes(const char* from, const char* to, uint32_t limit);

// open_bracket_pos, close_bracket_pos, first_close_at, last_open_at and
// enclosed, from the class bits of the first and last characters. Without a
// bracket at either end there is nothing to pair.
inline void analyze_brackets(ParseResult* r, const char* body, uint16_t first, uint16_t last) {
    r->first_close_at = 0;
    r->last_open_at = 0;
    r->enclosed = 0;
    const bool opens = (first & OPEN_BRACKETS_BIT) != 0;
    const bool closes = (last & CLOSE_BRACKETS_BIT) != 0;
    if (opens | closes) {
        find_bracket_groups(r, body);
    } else {
        r->open_bracket_pos = 0;
        r->close_bracket_pos = 0;
    }
}

// marker_class: a symbol mark first (first holds the first character's class
// bits), or punctuation after at most MARKER_MAX_PREFIX characters.
inline void classify_marker(ParseResult* r, const char* body, const LineMarks& marks,
                            uint16_t first) {
    r->marker_class = MARKER_NONE;
    if (first & SYMBOL_MARKS_BIT) {
        r->marker_class = MARKER_SYMBOL;
        return;
    }
    if (r->punct_at <= 0 || marks.before_punct > MARKER_MAX_PREFIX) return;
    r->marker_class = classify_numbered(body, body + r->punct_at, marks.before_punct);
}

// separator_at, separator_pos and quote_class. Without a separator or an
// opening quotation mark on the line there is no quote.
inline void classify_quote(ParseResult* r, const char* body, const LineMarks& marks) {
    if (marks.separator != nullptr || marks.open_quote != nullptr) {
        find_separator_and_quote(r, body, marks);
    } else {
        r->separator_at = -1;
        r->separator_pos = 0;
        r->quote_class = QUOTE_NONE;
    }
}

// A body that repeats itself: more than ORNAMENT_MIN_CHARS characters, and
// fewer changes between neighbouring characters than a quarter of them.
inline bool repeats_itself(const ParseResult* r, const char* body) {
    if (r->body_chars <= ORNAMENT_MIN_CHARS) return false;
    const auto quarter = static_cast<uint32_t>(r->body_chars / REPEAT_CHANGE_DIVISOR);
    return has_fewer_changes(body, body + r->body_len, quarter);
}

// ornamental: a line that repeats itself, or a long marked line or a
// bracketed one whose ends are alike.
inline void detect_ornament(ParseResult* r, const char* body) {
    const bool marked = r->body_chars > ORNAMENT_MIN_CHARS && r->marker_class == MARKER_SYMBOL;
    const bool framed = (marked || r->open_bracket_pos != 0) && ends_alike(r, body);
    r->ornamental = framed || repeats_itself(r, body) ? 1 : 0;
}

#endif
