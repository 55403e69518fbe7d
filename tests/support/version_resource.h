// A Windows module's version resource, read the way Explorer reads it: for
// the tests that check what the DLLs carry.
#ifndef ZEMRAK_TESTS_VERSION_RESOURCE_H
#define ZEMRAK_TESTS_VERSION_RESOURCE_H

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

// The whole resource of the file at path; empty when it has none.
inline std::vector<char> version_resource(const std::string& path) {
    DWORD unused = 0;
    std::vector<char> info(GetFileVersionInfoSizeA(path.c_str(), &unused));
    if (!info.empty() &&
        !GetFileVersionInfoA(path.c_str(), 0, static_cast<DWORD>(info.size()), info.data()))
        info.clear();
    return info;
}

// The fixed part of the resource, or null.
inline const VS_FIXEDFILEINFO* fixed_version(const std::vector<char>& info) {
    void* fixed = nullptr;
    UINT length = 0;
    if (info.empty() || !VerQueryValueA(info.data(), "\\", &fixed, &length) ||
        length < sizeof(VS_FIXEDFILEINFO))
        return nullptr;
    return static_cast<const VS_FIXEDFILEINFO*>(fixed);
}

// One string of the Japanese block (language 0x0411, code page 932) without
// its NUL, or "<missing>".
inline std::string version_string(const std::vector<char>& info, const char* name) {
    const std::string key = std::string("\\StringFileInfo\\041103A4\\") + name;
    void* value = nullptr;
    UINT length = 0;
    if (info.empty() || !VerQueryValueA(info.data(), key.c_str(), &value, &length) ||
        value == nullptr)
        return "<missing>";
    const char* text = static_cast<const char*>(value);
    return std::string(text, strnlen(text, length));
}

#endif
