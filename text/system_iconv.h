// The C library's iconv, for the encodings the text library reads besides
// UTF-8 and CP932 (EUC-JP, ISO-2022-JP) and for writing them. A build with
// ZEMRAK_TEXT_NO_ICONV has none (WebAssembly, whose iconv lacks these forms
// and whose tables would triple the module): every conversion then fails to
// open, and text in those encodings passes with its breaks kept.
#ifndef ZEMRAK_TEXT_SYSTEM_ICONV_H
#define ZEMRAK_TEXT_SYSTEM_ICONV_H

#include <cerrno>
#include <cstddef>
#include <iconv.h>

#ifndef ZEMRAK_TEXT_NO_ICONV

inline iconv_t system_iconv_open(const char* to, const char* from) {
    return iconv_open(to, from);
}
inline size_t system_iconv(iconv_t cd, char** in, size_t* in_left, char** out, size_t* out_left) {
    return iconv(cd, in, in_left, out, out_left);
}
inline void system_iconv_close(iconv_t cd) {
    iconv_close(cd);
}

#else

inline iconv_t system_iconv_open(const char*, const char*) {
    errno = EINVAL;
    return reinterpret_cast<iconv_t>(-1);
}
inline size_t system_iconv(iconv_t, char**, size_t*, char**, size_t*) {
    errno = EBADF;
    return static_cast<size_t>(-1);
}
inline void system_iconv_close(iconv_t) {}

#endif

#endif
