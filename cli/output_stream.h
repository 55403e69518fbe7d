// Buffered output to a file descriptor that remembers the first failure.
// A reader that has gone away (EPIPE) is told apart from other failures.
#ifndef ZEMRAK_CLI_OUTPUT_STREAM_H
#define ZEMRAK_CLI_OUTPUT_STREAM_H

#include <cstddef>
#include <vector>

class OutputStream {
  public:
    explicit OutputStream(int fd, size_t capacity = 64 * 1024);
    // False once any write has failed; nothing is written after that.
    bool write(const char* bytes, size_t length);
    bool flush();
    bool ok() const { return error_ == 0; }
    int error() const { return error_; } // errno of the failure, 0 when none

  private:
    bool write_all(const char* bytes, size_t length);
    int fd_;
    std::vector<char> buffer_;
    size_t used_ = 0;
    int error_ = 0;
};

#endif
