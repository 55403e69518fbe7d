#include "settings_path.h"

#include <windows.h>

#include <cstring>

namespace {

constexpr char EXTENSION[] = ".ini";
constexpr uint32_t EXTENSION_LENGTH = sizeof EXTENSION - 1;

bool is_separator(char c) {
    return c == '\\' || c == '/';
}

// Offset of the file name's last "." within the first length bytes, or
// length when the file name has none. Walks forward so that the second byte
// of a double-byte character (which may be 0x5C, "\") is never taken for a
// separator; "." never occurs as such a second byte.
uint32_t extension_start(const char* module_path, uint32_t length) {
    uint32_t dot = length;
    for (uint32_t i = 0; i < length; ++i) {
        const char c = module_path[i];
        if (IsDBCSLeadByte(static_cast<BYTE>(c)) && i + 1 < length) {
            ++i;
        } else if (is_separator(c)) {
            dot = length;
        } else if (c == '.') {
            dot = i;
        }
    }
    return dot;
}

} // namespace

bool make_settings_path(const char* module_path, uint32_t length, char* path) {
    path[0] = '\0';
    if (length == 0 || length >= SETTINGS_PATH_SIZE) return false;
    const uint32_t stem = extension_start(module_path, length);
    if (stem + EXTENSION_LENGTH + 1 > SETTINGS_PATH_SIZE) return false;
    std::memcpy(path, module_path, stem);
    std::memcpy(path + stem, EXTENSION, EXTENSION_LENGTH + 1);
    return true;
}
