// The oracle of the line analysis: every field of a ParseResult computed as
// its definition reads, character by character with one search per field,
// over the class strings themselves rather than the kernel's class tables
// and without the kernel's one-walk shortcuts. The fast analysis is checked
// against it (test_class_tables.cpp).
#ifndef ZEMRAK_REFERENCE_ANALYSIS_H
#define ZEMRAK_REFERENCE_ANALYSIS_H

#include "char_classes.h"
#include "records.h"

#include <cstdint>
#include <string_view>

namespace reference {

// Copies length bytes into dest with every NUL replaced by 0x01, writes a NUL
// after them and returns 1 when byte_type judges a byte invalid or the line
// ends with a lead byte, else 0.
int32_t copy_line(char* dest, const char* line, uint32_t length);

// Appends up to n characters of src to dest (a dangling lead byte at the end
// of dest is overwritten) and returns dest. The caller provides the room.
char* append_chars(char* dest, const char* src, uint32_t n);

// Compares up to n characters by code: -1, 0 or 1. A lone lead byte reads as
// the end of the string.
int32_t compare_chars(const char* a, const char* b, uint32_t n);

// Bytes before the NUL.
uint32_t byte_length(const char* s);

// Membership as a scan of the class string with find_char finds it.
bool is_member(CharClass cls, uint32_t code);
// The first character of s that is a member of cls (a lone lead byte ends
// the search), or null.
const char* find_any(const char* s, CharClass cls);
// The first character of s that is not a member of cls (a lone lead byte is
// none), or null at the NUL.
const char* skip_any(const char* s, CharClass cls);

// The analysis of one line with the default classes and the given tab width.
ParseResult analyze(std::string_view line, int32_t tab_width);

} // namespace reference

#endif
