// Terms the rule passes use to talk about a line: derived from its
// ParseResult, never from the text. Terms join their comparisons with & and |
// rather than && and ||: every operand is a plain field read, and reading all
// of them is cheaper than branches that follow the text unpredictably.
// Speed: the rule passes computed so, and raise_if and decide_verdict, run
// 1.37 times as fast (28.4 to 20.7 ms, zemrak_bench_stages BM_RulePasses).
#ifndef ZEMRAK_LINE_TERMS_H
#define ZEMRAK_LINE_TERMS_H

#include "records.h"
#include "text.h"
#include "thresholds.h"

#include <cstdint>

// The display column just past the body.
inline int32_t right_edge(const ParseResult& r) {
    return r.body_column + r.body_width;
}

// The body begins with a bracket whose partner is found later on the line.
inline bool starts_with_group(const ParseResult& r) {
    return r.first_close_at != 0;
}

// The body ends with a bracket whose partner is found earlier on the line.
inline bool ends_with_group(const ParseResult& r) {
    return r.last_open_at != 0;
}

// The body ends the way a sentence or a bracketed aside ends.
inline bool has_closing_end(const ParseResult& r) {
    return (r.last_is_punct == 1) | (r.last_open_at != 0);
}

// A mail quotation mark at the very left edge.
inline bool quoted_at_column0(const ParseResult& r) {
    return (r.body_column == 0) & (r.first_is_quote == 1);
}

// Quote classes 1 and 2 (bracket quotes) and 3 and 4 (separators) pair up.
inline int32_t quote_group(const ParseResult& r) {
    return (r.quote_class + 1) / 2;
}

// No list marker, no closing bracket group, no punctuation after the first
// character and no separator: a name, an address, a title.
inline bool is_plain(const ParseResult& r) {
    return (r.marker_class == MARKER_NONE) & (r.last_open_at == 0) & (r.punct_at == 0) &
           (r.separator_pos == 0);
}

// Both lines carry a list marker, or neither does.
inline bool same_marking(const ParseResult& a, const ParseResult& b) {
    return (a.marker_class == MARKER_NONE) == (b.marker_class == MARKER_NONE);
}

// Character buffers by their length in bytes, read from the first two bytes
// only: exactly one byte, more than one, at most one.
inline bool is_one_byte(const char* s) {
    return (s[0] != 0) & (s[1] == 0);
}
inline bool is_multibyte(const char* s) {
    return (s[0] != 0) & (s[1] != 0);
}
inline bool is_at_most_one_byte(const char* s) {
    return (s[0] == 0) | (s[1] == 0);
}

// A character buffer that holds one control byte.
inline bool is_control_char(const char* s) {
    const bool control = is_control(static_cast<unsigned char>(s[0])) != 0;
    return is_one_byte(s) & control;
}

// Sets a finding to 1 when the condition holds. Findings are 0 or 1, so this
// stores what `if (holds) finding = 1;` would, without a branch that follows
// the text.
inline void raise_if(int32_t& finding, bool holds) {
    finding |= static_cast<int32_t>(holds);
}

// Three pieces of evidence count when any two of them hold.
inline bool at_least_two(bool a, bool b, bool c) {
    return int(a) + int(b) + int(c) >= 2;
}

#endif
