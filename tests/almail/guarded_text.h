// Strings placed right before memory that cannot be read, so that reading
// one byte past a string's NUL fails at once instead of going unnoticed.
#ifndef ZEMRAK_TEST_GUARDED_TEXT_H
#define ZEMRAK_TEST_GUARDED_TEXT_H

#include <string>

class GuardedText {
  public:
    explicit GuardedText(const std::string& text);
    ~GuardedText();
    GuardedText(const GuardedText&) = delete;
    GuardedText& operator=(const GuardedText&) = delete;

    // The NUL-terminated copy; its NUL is the last readable byte.
    const char* c_str() const { return text_; }

  private:
    void* block_;
    const char* text_;
};

#endif
