// Window records: the analysis of one line and the findings about the break
// before it. Plain structs of 32-bit fields in a fixed order; tools outside the
// kernel read them in memory, so neither order nor width may change.
#ifndef ZEMRAK_RECORDS_H
#define ZEMRAK_RECORDS_H

#include <cstdint>

struct ParseResult {
    int32_t lead_len;          // bytes of leading blanks
    int32_t body_len;          // bytes of the body; -1: the slot holds no line yet
    int32_t trail_len;         // bytes after the body
    int32_t lead_chars;        // characters in the leading blanks
    int32_t body_chars;        // characters in the body (a final lone lead byte not counted)
    int32_t body_column;       // display column of the body start
    int32_t body_width;        // display width of the body
    int32_t open_bracket_pos;  // 1 + offset of the first character in open_brackets, or 0
    int32_t close_bracket_pos; // 1 + offset of the last character in close_brackets, or 0
    int32_t first_close_at;    // offset of the closer pairing with the first character, or 0
    int32_t last_open_at;      // offset of the opener pairing with the last character, or 0
    int32_t enclosed;          // the body is one bracket group
    int32_t first_is_digit;
    int32_t last_is_digit;
    int32_t marker_class; // list-marker class, a MARKER_ code (thresholds.h)
    int32_t last_is_punct;
    int32_t first_is_quote;
    int32_t ornamental;    // a ruled or ornamental line
    int32_t quote_class;   // quote and separator class, a QUOTE_ code (thresholds.h)
    int32_t punct_at;      // offset of the first punctuation after the first character, or 0
    int32_t separator_at;  // offset of the first separator, or -1
    int32_t separator_pos; // 1 + offset of that separator in separators, or 0
    int32_t invalid;       // the line holds a byte judged invalid
    char first_char[8];    // the body's first character, NUL-terminated
    char last_char[8];     // the body's last counted character, NUL-terminated
};

struct DecisionRecord {
    int32_t first_line;    // hard break: first line of the text, or unjoinable
    int32_t plain_run;     // the break lies in a run of plain lines
    int32_t prev_complete; // the line before the break looks complete
    int32_t structural;    // the break stays for the layout
    int32_t repeated_mark; // punctuation repeated across the break
    int32_t bracket_pair;  // a bracket group ends before and starts after the break
    int32_t split_number;  // a number cut in two
    int32_t item_score;    // evidence that the line begins an item, 0..3
    int32_t item_start;    // confirmed item start: 0 or an ITEM_START_ code (thresholds.h)
    int32_t kept_by_start; // kept because of how this line starts
    int32_t kept_by_end;   // kept because of how the previous line ends
    int32_t opaque_start;  // this line's start says nothing about the previous item
    int32_t indent_delta;  // body_column change, after the one-column tolerance
    int32_t verdict;       // the verdict given for this break, a ZEMRAK_VERDICT_ code
};

#endif
