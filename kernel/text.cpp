// Double-byte text primitives: single forward scans over NUL-terminated
// Shift-JIS strings, without allocation; and the class tables.
#include "text.h"

#include <algorithm>
#include <iterator>

namespace {

using Bytes = const unsigned char*;

Bytes bytes(const char* s) {
    return reinterpret_cast<Bytes>(s);
}

// A lead byte that is followed by NUL: never counted, copied or matched.
bool is_lone_lead(Bytes p) {
    return is_lead_byte(p[0]) && p[1] == 0;
}

// Length of the character at p (not a lone lead byte, not the NUL).
unsigned char_length(Bytes p) {
    return is_lead_byte(p[0]) ? 2 : 1;
}

// The code of the character at *p for compare_chars; a lone lead byte reads as
// 0. Advances *p past what it read.
uint32_t read_code(Bytes* p) {
    Bytes q = *p;
    if (is_lead_byte(q[0])) {
        if (q[1] == 0) {
            *p = q + 1;
            return 0;
        }
        *p = q + 2;
        return q[0] * 256u + q[1];
    }
    *p = q + 1;
    return q[0];
}

// Sets bit in row for every code with the given high byte that find_char
// finds in cls: each character read as find_char reads it, a lone lead byte
// finding only the terminator.
void add_members(uint16_t (&row)[256], uint32_t high, CharClass cls, uint16_t bit) {
    for (Bytes p = bytes(cls);; ++p) {
        const uint32_t code = is_lone_lead(p) ? 0 : char_code(reinterpret_cast<const char*>(p));
        if ((code >> 8) == high) row[code & 0xFF] |= bit;
        if (p[0] == 0 || is_lone_lead(p)) return;
        if (is_lead_byte(p[0])) ++p;
    }
}

// The index of a row equal to row among those stored, storing it first when
// there is none.
uint8_t stored_row(ClassMasks& masks, const uint16_t (&row)[256]) {
    uint32_t index = 0;
    while (index < masks.row_count &&
           !std::equal(std::begin(row), std::end(row), std::begin(masks.rows[index])))
        ++index;
    if (index == masks.row_count) {
        std::copy(std::begin(row), std::end(row), std::begin(masks.rows[index]));
        ++masks.row_count;
    }
    return static_cast<uint8_t>(index);
}

} // namespace

const CharClass DEFAULT_CLASSES[10] = {
    DEFAULT_OPEN_BRACKETS,     DEFAULT_CLOSE_BRACKETS, DEFAULT_SYMBOL_MARKS,
    DEFAULT_PUNCTUATION,       DEFAULT_BLANKS,         DEFAULT_DIGITS,
    DEFAULT_QUOTE_MARKS,       DEFAULT_SEPARATORS,     DEFAULT_OPEN_QUOTES,
    DEFAULT_LABEL_TERMINATORS,
};

ClassMasks default_class_masks;

void build_class_masks(ClassMasks& masks) {
    masks.row_count = 0;
    for (uint32_t high = 0; high <= 0xFF; ++high) {
        uint16_t row[256];
        for (uint32_t low = 0; low <= 0xFF; ++low) {
            const uint32_t code = high * 256 + low;
            row[low] = is_invalid_code(code) ? INVALID_CODE_BIT : 0;
            if (low == '\t') row[low] |= TAB_BYTE_BIT;
        }
        uint16_t bit = 1;
        for (CharClass cls : DEFAULT_CLASSES) {
            add_members(row, high, cls, bit);
            bit = static_cast<uint16_t>(bit << 1);
        }
        masks.row_of[high] = stored_row(masks, row);
    }
}

const char* find_char(const char* s, uint32_t code) {
    Bytes p = bytes(s);
    for (;;) {
        if (is_lead_byte(p[0])) {
            if (p[1] == 0) return code == 0 ? reinterpret_cast<const char*>(p + 1) : nullptr;
            if (code == p[0] * 256u + p[1]) return reinterpret_cast<const char*>(p);
            p += 2;
        } else {
            if (code == p[0]) return reinterpret_cast<const char*>(p);
            if (p[0] == 0) return nullptr;
            p += 1;
        }
    }
}

uint32_t char_bytes(const char* s, uint32_t n) {
    Bytes p = bytes(s);
    while (n != 0 && p[0] != 0 && !is_lone_lead(p)) {
        p += char_length(p);
        --n;
    }
    return static_cast<uint32_t>(p - bytes(s));
}

const char* advance_chars(const char* s, uint32_t n) {
    if (s == nullptr) return nullptr;
    return s + char_bytes(s, n);
}

uint32_t count_chars(const char* s, uint32_t n) {
    Bytes p = bytes(s);
    uint32_t count = 0;
    while (n != 0 && p[0] != 0) {
        --n;
        if (is_lead_byte(p[0])) {
            ++p;
            if (n == 0 || p[0] == 0) break;
            --n;
        }
        ++count;
        ++p;
    }
    return count;
}

char* append_chars(char* dest, const char* src, uint32_t n) {
    if (n == 0) return dest;
    unsigned char* end = reinterpret_cast<unsigned char*>(dest);
    int32_t type = -1;
    for (; *end != 0; ++end)
        type = byte_type(*end, type);
    if (type == 1) --end; // a lead byte without its second byte: overwrite it
    Bytes from = bytes(src);
    while (n != 0 && from[0] != 0 && !is_lone_lead(from)) {
        unsigned length = char_length(from);
        for (unsigned i = 0; i < length; ++i)
            *end++ = *from++;
        --n;
    }
    *end = 0;
    return dest;
}

int32_t compare_chars(const char* a, const char* b, uint32_t n) {
    if (n == 0) return 0;
    Bytes pa = bytes(a);
    Bytes pb = bytes(b);
    for (;;) {
        uint32_t code_a = read_code(&pa);
        uint32_t code_b = read_code(&pb);
        if (code_a != code_b) return code_a < code_b ? -1 : 1;
        if (code_a == 0) return 0;
        if (--n == 0) return 0;
    }
}

const char* find_any(const char* s, CharClass cls) {
    const ClassLookup members(cls);
    for (const char* p = s; *p != 0 && !is_lone_lead(bytes(p)); p += char_length(bytes(p))) {
        if (members.has(char_code(p))) return p;
    }
    return nullptr;
}

const char* skip_any(const char* s, CharClass cls) {
    const ClassLookup members(cls);
    for (const char* p = s; *p != 0; p += char_length(bytes(p))) {
        if (is_lone_lead(bytes(p)) || !members.has(char_code(p))) return p;
    }
    return nullptr;
}
