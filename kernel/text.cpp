// Double-byte text primitives: single forward scans over NUL-terminated
// Shift-JIS strings, without allocation.
#include "text.h"

const char* find_char(const char* s, uint32_t code) {
    for (const char* p = s;;) {
        const SjisChar c = read_char(p);
        // Tested before the comparison, so a code of lead * 256 never matches a lone lead byte;
        // the NUL sought by code 0 is the next byte.
        if (is_lone_lead(c.code, c.size)) return code == 0 ? p + 1 : nullptr;
        if (c.code == code) return p;
        if (c.code == 0) return nullptr;
        p += c.size;
    }
}

uint32_t char_bytes(const char* s, uint32_t n) {
    const char* p = s;
    // Stopping at the NUL keeps an n larger than the text from running past its end.
    for (; n != 0 && *p != '\0'; --n) {
        const SjisChar c = read_char(p);
        if (is_lone_lead(c.code, c.size)) break;
        p += c.size;
    }
    return static_cast<uint32_t>(p - s);
}

const char* advance_chars(const char* s, uint32_t n) {
    if (s == nullptr) return nullptr;
    return s + char_bytes(s, n);
}

uint32_t count_chars(const char* s, uint32_t n) {
    const char* p = s;
    uint32_t count = 0;
    while (n != 0 && *p != '\0') {
        const SjisChar c = read_char(p);
        // A character cut by the limit is left out, which also keeps n from wrapping: with n = 3,
        // two double-byte characters count as 1.
        if (c.size > n || is_lone_lead(c.code, c.size)) break;
        n -= c.size;
        p += c.size;
        ++count;
    }
    return count;
}

const char* find_any(const char* s, ClassBit cls) {
    // Ends before the class test can report the NUL as a member.
    for (const char* p = s; *p != '\0';) {
        const SjisChar c = read_char(p);
        if (is_lone_lead(c.code, c.size)) return nullptr;
        if (in_class(cls, c.code)) return p;
        p += c.size;
    }
    return nullptr;
}

const char* skip_any(const char* s, ClassBit cls) {
    for (const char* p = s; *p != '\0';) {
        const SjisChar c = read_char(p);
        if (is_lone_lead(c.code, c.size) || !in_class(cls, c.code)) return p;
        p += c.size;
    }
    // Reached only when every character is a member or s is empty.
    return nullptr;
}
