// Double-byte text primitives over NUL-terminated Shift-JIS strings. A lead
// byte and whatever non-NUL byte follows it form one character; a lead byte
// before the NUL is never counted, copied or a member of any class. Counts are
// unsigned, so a count computed as -1 acts as a very large count.
#ifndef ZEMRAK_TEXT_H
#define ZEMRAK_TEXT_H

#include "byte_class.h"
#include "char_classes.h"

#include <cstdint>

// 1 lead byte, 2 second byte, 0 single-byte character, -1 invalid; previous
// is the type of the byte before (0 at the start of a string).
int32_t byte_type(int32_t byte, int32_t previous);

// The code of the character at p: lead * 256 + second for a lead byte, the
// byte otherwise; 0 at the NUL; lead * 256 at a lead byte before the NUL.
inline uint32_t char_code(const char* p) {
    unsigned char first = static_cast<unsigned char>(p[0]);
    if (!is_lead_byte(first)) return first;
    return first * 256u + static_cast<unsigned char>(p[1]);
}

// The first character of s with the given code, or null. Code 0 finds the
// terminating NUL, so code 0 is a member of every class.
const char* find_char(const char* s, uint32_t code);

// Bytes taken by the first n characters of s.
uint32_t char_bytes(const char* s, uint32_t n);

// Appends up to n characters of src to dest (a dangling lead byte at the end
// of dest is overwritten) and returns dest. The caller provides the room.
char* append_chars(char* dest, const char* src, uint32_t n);

// Whole characters in the first n bytes of s.
uint32_t count_chars(const char* s, uint32_t n);

// Compares up to n characters: -1, 0 or 1.
int32_t compare_chars(const char* a, const char* b, uint32_t n);

// s advanced by n characters; null for a null s.
const char* advance_chars(const char* s, uint32_t n);

// The first character of s that is a member of cls, or null.
const char* find_any(const char* s, CharClass cls);

// The first character of s that is not a member of cls, or null.
const char* skip_any(const char* s, CharClass cls);

// 0 when equal, else the difference of the first differing bytes.
int32_t compare_text(const char* a, const char* b);

// Bytes before the NUL.
uint32_t byte_length(const char* s);

// Non-zero for the control bytes 0x00-0x1F and 0x7F.
int32_t is_control(uint32_t value);

// True when code is a member of cls (find_char over the class string).
inline bool is_member(CharClass cls, uint32_t code) {
    return find_char(cls, code) != nullptr;
}

#endif
