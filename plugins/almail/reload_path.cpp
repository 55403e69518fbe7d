/*
 * Cuts a message's full path down to the part between mailbox folder and extension, checking
 * lengths before it writes.
 */
#include "reload_path.h"

#include <windows.h>

#include <cstring>

namespace {
constexpr int EXTENSION_LENGTH = 4; // ".txt" and the like
} // namespace

bool reload_path(const char* full_path, int mailbox_length, ReloadPath& path) {
    const int full_length = lstrlenA(full_path);
    if (mailbox_length < 0 || full_length < mailbox_length) return false;
    const int rest_length = full_length - mailbox_length;
    if (rest_length < EXTENSION_LENGTH || rest_length >= ReloadPath::CAPACITY) return false;
    // With mailbox "C:\Mail\" (8) and "C:\Mail\in\12.txt" (17), rest is 9 and kept 5: "in\12".
    const int kept = rest_length - EXTENSION_LENGTH;
    std::memcpy(path.bytes, full_path + mailbox_length, kept);
    path.bytes[kept] = '\0';
    return true;
}
