/*
 * Places the copy flush against the end of its readable pages and bars access to the page after
 * them.
 */
#include "guarded_text.h"

#include <windows.h>

#include <cstring>
#include <stdexcept>

GuardedText::GuardedText(const std::string& text) {
    SYSTEM_INFO system;
    GetSystemInfo(&system);
    const size_t page = system.dwPageSize;
    // Rounds the length plus NUL up to whole pages: with 4096-byte pages, 4095 characters fit one
    // page, 4096 need two.
    const size_t readable = (text.size() + 1 + page - 1) / page * page;
    char* block = static_cast<char*>(
        VirtualAlloc(nullptr, readable + page, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    DWORD old_protection;
    if (!block || !VirtualProtect(block + readable, page, PAGE_NOACCESS, &old_protection))
        throw std::runtime_error("cannot place a guarded text");
    char* start = block + readable - (text.size() + 1);
    std::memcpy(start, text.c_str(), text.size() + 1);
    block_ = block;
    text_ = start;
}

GuardedText::~GuardedText() {
    VirtualFree(block_, 0, MEM_RELEASE);
}
