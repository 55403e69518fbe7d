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
inline int32_t compare_text(const char* a, const char* b) {
    const unsigned char* pa = reinterpret_cast<const unsigned char*>(a);
    const unsigned char* pb = reinterpret_cast<const unsigned char*>(b);
    while (*pa == *pb && *pa != 0) {
        ++pa;
        ++pb;
    }
    return static_cast<int32_t>(*pa) - static_cast<int32_t>(*pb);
}

// Bytes before the NUL.
inline uint32_t byte_length(const char* s) {
    const char* p = s;
    while (*p != 0)
        ++p;
    return static_cast<uint32_t>(p - s);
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

// For every character code, its membership in the ten default classes (bit i
// for DEFAULT_CLASSES[i]), INVALID_CODE_BIT for is_invalid_code and
// TAB_BYTE_BIT for the codes with a tab byte (9 and every lead * 256 + 9).
// Built when the library loads by reading each class string with the
// byte-class table exactly as find_char reads it, so a lookup answers as the
// scan of the string does (code 0, the terminator, is in every class). Codes
// sharing a high byte form a row; rows that are alike are stored once, so the
// few rows the text touches stay in the first-level cache.
struct ClassMasks {
    uint8_t row_of[256];     // the row of the codes high * 256 .. high * 256 + 255
    uint16_t rows[256][256]; // the distinct rows, by low byte; the first row_count used
    uint32_t row_count;
    uint16_t of(uint32_t code) const { return rows[row_of[(code >> 8) & 0xFF]][code & 0xFF]; }
};
enum ClassBit : uint16_t {
    OPEN_BRACKETS_BIT = 1 << 0,
    CLOSE_BRACKETS_BIT = 1 << 1,
    SYMBOL_MARKS_BIT = 1 << 2,
    PUNCTUATION_BIT = 1 << 3,
    BLANKS_BIT = 1 << 4,
    DIGITS_BIT = 1 << 5,
    QUOTE_MARKS_BIT = 1 << 6,
    SEPARATORS_BIT = 1 << 7,
    OPEN_QUOTES_BIT = 1 << 8,
    LABEL_TERMINATORS_BIT = 1 << 9,
    INVALID_CODE_BIT = 1 << 10,
    TAB_BYTE_BIT = 1 << 11,
};
extern ClassMasks default_class_masks;

// Fills masks from the default class strings and the current byte-class
// table. Run again whenever that table changes.
void build_class_masks(ClassMasks& masks);

// The ten default class strings, in the order of their bits in ClassMasks.
extern const CharClass DEFAULT_CLASSES[10];

// The bit of a default class string in ClassMasks (found by address), 0 for
// any other string.
inline uint16_t class_bit(CharClass cls) {
    for (unsigned i = 0; i < 10; ++i) {
        if (cls == DEFAULT_CLASSES[i]) return static_cast<uint16_t>(1u << i);
    }
    return 0;
}

// Membership in one class: a table lookup for a default class, a scan of the
// class string for any other.
class ClassLookup {
  public:
    explicit ClassLookup(CharClass cls) : cls_(cls), bit_(class_bit(cls)) {}
    bool has(uint32_t code) const {
        if (bit_ == 0) return find_char(cls_, code) != nullptr;
        return code <= 0xFFFF && (default_class_masks.of(code) & bit_) != 0;
    }

  private:
    CharClass cls_;
    uint16_t bit_;
};

// True when code is a member of cls: as find_char over the class string finds it.
inline bool is_member(CharClass cls, uint32_t code) {
    return ClassLookup(cls).has(code);
}

// is_member for a class that is usually the default one with the given bit
// (a handle's class; usual is one of the ten class bits): one address
// comparison instead of class_bit's search.
inline bool is_member(CharClass cls, ClassBit usual, uint32_t code) {
    unsigned index = 0;
    while ((usual >> index) != 1)
        ++index;
    if (cls != DEFAULT_CLASSES[index]) return is_member(cls, code);
    return code <= 0xFFFF && (default_class_masks.of(code) & usual) != 0;
}

#endif
