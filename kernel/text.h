// Double-byte text primitives over NUL-terminated Shift-JIS strings. A lead
// byte and whatever non-NUL byte follows it form one character; a lead byte
// before the NUL is never counted, copied or a member of any class. Counts are
// unsigned, so a count computed as -1 acts as a very large count.
#ifndef ZEMRAK_TEXT_H
#define ZEMRAK_TEXT_H

#include "byte_class.h"
#include "char_classes.h"
#include "class_masks.h"

#include <cstdint>

// 1 lead byte, 2 second byte, 0 single-byte character, -1 invalid; previous
// is the type of the byte before (0 at the start of a string). Only the low
// eight bits of byte count.
inline int32_t byte_type(int32_t byte, int32_t previous) {
    unsigned b = static_cast<unsigned>(byte) & 0xFF;
    uint8_t flags = byte_class_table[b];
    if (previous == 1) return (flags & BYTE_SECOND) ? 2 : -1;
    if (previous != 0 && previous != 2 && previous != -1) return -1;
    if (flags & BYTE_LEAD) return 1;
    bool printable = b >= 0x20 && b <= 0x7E;
    if (printable || (flags & (BYTE_KATAKANA | BYTE_HALFWIDTH_PUNCT))) return 0;
    return -1;
}

// One character read from a NUL-terminated string: its code and its bytes.
struct SjisChar {
    uint32_t code; // lead * 256 + second, or the byte; 0 at the NUL
    uint32_t size; // 2, or 1; 1 at the NUL too
};

// The character at p. A lead byte before the NUL (a lone lead byte) reads as
// one byte of code lead * 256, which is in no class: every reader of the
// kernel treats it so, and it can only be the last character of a line.
inline SjisChar read_char(const char* p) {
    const uint32_t first = static_cast<unsigned char>(p[0]);
    if (!is_lead_byte(static_cast<unsigned char>(first))) return SjisChar{first, 1};
    const uint32_t second = static_cast<unsigned char>(p[1]);
    return SjisChar{first * 256u + second, second != 0 ? 2u : 1u};
}

// read_char for text that ends in two NULs, such as the scratch copy of a
// line: a lone lead byte reads as lead * 256 in two bytes, the second NUL
// included, so the size needs no test of the byte after a lead byte. Speed:
// the line analysis's walk runs 18M fewer of its 524M instructions with it
// (callgrind, zemrak_bench_stages BM_LineAnalysis).
inline SjisChar read_padded_char(const char* p) {
    const uint32_t first = static_cast<unsigned char>(p[0]);
    if (!is_lead_byte(static_cast<unsigned char>(first))) return SjisChar{first, 1};
    return SjisChar{first * 256u + static_cast<unsigned char>(p[1]), 2};
}

// The code of the character at p, as read_char reads it.
inline uint32_t char_code(const char* p) {
    return read_char(p).code;
}

// A lead byte right before the NUL.
inline bool is_lone_lead(uint32_t code, uint32_t size) {
    return (code > 0xFF) & (size == 1);
}

// The first character of s with the given code, or null. Code 0 finds the
// terminating NUL, so code 0 is a member of every class.
const char* find_char(const char* s, uint32_t code);

// Bytes taken by the first n characters of s.
uint32_t char_bytes(const char* s, uint32_t n);

// Whole characters in the first n bytes of s.
uint32_t count_chars(const char* s, uint32_t n);

// s advanced by n characters; null for a null s.
const char* advance_chars(const char* s, uint32_t n);

// The first character of s that is a member of the class, or null. A lone
// lead byte ends the search.
const char* find_any(const char* s, ClassBit cls);

// The first character of s that is not a member of the class (a lone lead
// byte is none), or null at the NUL.
const char* skip_any(const char* s, ClassBit cls);

// 0 when equal, else the difference of the first differing bytes.
inline int32_t compare_text(const char* a, const char* b) {
    const unsigned char* pa = reinterpret_cast<const unsigned char*>(a);
    const unsigned char* pb = reinterpret_cast<const unsigned char*>(b);
    while (*pa == *pb && *pa != 0) {
        ++pa;
        ++pb;
    }
    return static_cast<int32_t>(*pa) - static_cast<int32_t>(*pb);
}

// Non-zero for the control bytes 0x00-0x1F and 0x7F.
inline int32_t is_control(uint32_t value) {
    if (value > 0xFF) return 0;
    return (value < 0x20 || value == 0x7F) ? 1 : 0;
}

// True when byte_type judges the bytes of the character with this code
// invalid: a single byte that starts no character, a lead byte followed by a
// byte that is no second byte, or a lead byte before the NUL (code lead * 256).
inline bool is_invalid_code(uint32_t code) {
    if (code <= 0xFF) return byte_type(static_cast<int32_t>(code), 0) == -1;
    const uint32_t second = code & 0xFF;
    return second == 0 || byte_type(static_cast<int32_t>(second), 1) == -1;
}

#endif
