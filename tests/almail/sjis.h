// Expected texts are written in UTF-8 in the tests and compared in the
// Shift-JIS bytes the host sees.
#ifndef ZEMRAK_TEST_SJIS_H
#define ZEMRAK_TEST_SJIS_H

#include <windows.h>

#include <stdexcept>
#include <string>

// The Shift-JIS (code page 932) bytes of a UTF-8 text.
inline std::string sjis(const std::string& utf8) {
    if (utf8.empty()) return {};
    const int wide_length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                                                static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(wide_length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), &wide[0],
                        wide_length);
    BOOL lossy = FALSE;
    const int length =
        WideCharToMultiByte(932, 0, wide.data(), wide_length, nullptr, 0, nullptr, &lossy);
    std::string bytes(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(932, 0, wide.data(), wide_length, &bytes[0], length, nullptr, &lossy);
    if (wide_length == 0 || lossy) throw std::invalid_argument("not a code page 932 text");
    return bytes;
}

#endif
