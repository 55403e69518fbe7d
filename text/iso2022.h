// ISO-2022-JP shift states: the character set designated by the escape seen
// last. A line's bytes are read in the state carried over from the line
// before it.
#ifndef ZEMRAK_TEXT_ISO2022_H
#define ZEMRAK_TEXT_ISO2022_H

#include <cstdint>

enum class IsoSet : uint8_t {
    ascii,       // ESC ( B, also the state at the start of a text
    roman,       // ESC ( J, JIS X 0201 Roman
    kana,        // ESC ( I, JIS X 0201 katakana
    jis_1978,    // ESC $ @
    jis_1983,    // ESC $ B
    jisx0212,    // ESC $ ( D
    jisx0213_1,  // ESC $ ( O
    jisx0213_1b, // ESC $ ( Q
    jisx0213_2,  // ESC $ ( P
};

// Length of the designation escape at the start of bytes (at most length
// bytes), setting set to what it designates; 0 when there is none.
uint32_t match_designation(const char* bytes, uint32_t length, IsoSet& set);

// The escape that designates set, NUL-terminated.
const char* designation(IsoSet set);

// True for the sets whose characters take two bytes.
bool is_double_byte(IsoSet set);

#endif
