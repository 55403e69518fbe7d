// Single characters converted by the C library's iconv, the results
// remembered: the few thousand characters of a text are each asked once. The
// conversion is opened at the first character: a decoder or encoder that is
// never asked opens none.
#ifndef ZEMRAK_TEXT_CHAR_ICONV_H
#define ZEMRAK_TEXT_CHAR_ICONV_H

#include <cstddef>
#include <iconv.h>
#include <string>
#include <unordered_map>

#ifndef ZEMRAK_TEXT_NO_ICONV

class CharIconv {
  public:
    CharIconv(const char* from, const char* to);
    ~CharIconv();
    CharIconv(const CharIconv&) = delete;
    CharIconv& operator=(const CharIconv&) = delete;

    // The form of one character (length at most 4 bytes) in the target;
    // null when it has none or the bytes are no character of the source.
    const std::string* convert(const char* bytes, size_t length);

  private:
    const char* from_;
    const char* to_;
    bool opened_ = false;
    iconv_t cd_;
    // Keyed by the source bytes; an empty value means no form.
    std::unordered_map<std::string, std::string> known_;
};

#else

// Without iconv (system_iconv.h) nothing converts, and there is nothing to
// remember: the WebAssembly module 124.3 KB -> 118.2 KB.
class CharIconv {
  public:
    CharIconv(const char*, const char*) {}
    const std::string* convert(const char*, size_t) { return nullptr; }
};

#endif

#endif
