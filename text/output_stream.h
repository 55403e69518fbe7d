// Buffered output to a file descriptor that remembers the first failure.
// A reader that has gone away (EPIPE) is told apart from other failures.
// The bytes may go to a ByteSink instead, which fails with EIO.
#ifndef ZEMRAK_TEXT_OUTPUT_STREAM_H
#define ZEMRAK_TEXT_OUTPUT_STREAM_H

#include "byte_buffer.h"

#include <cstddef>
#include <cstring>

// Where an OutputStream may send its bytes instead of a file descriptor.
class ByteSink {
  public:
    // False when the bytes could not be passed on.
    virtual bool accept(const char* bytes, size_t length) = 0;

  protected:
    ~ByteSink() = default;
};

class OutputStream {
  public:
    explicit OutputStream(int fd, size_t capacity = 64 * 1024);
    explicit OutputStream(ByteSink& sink, size_t capacity = 64 * 1024);
    // False once any write has failed; nothing is written after that.
    // Bytes that fit in the buffer are copied here, inline: most pieces are
    // short.
    bool write(const char* bytes, size_t length) {
        if (error_ != 0 || length > buffer_.size() - used_) return write_through(bytes, length);
        std::memcpy(buffer_.data() + used_, bytes, length);
        used_ += length;
        return true;
    }
    // One byte, as write() writes it.
    bool put(char byte) {
        if (error_ != 0 || used_ == buffer_.size()) return write_through(&byte, 1);
        buffer_[used_++] = byte;
        return true;
    }
    bool flush();
    bool ok() const { return error_ == 0; }
    int error() const { return error_; } // errno of the failure, 0 when none

  private:
    bool write_through(const char* bytes, size_t length); // flushes first
    bool write_all(const char* bytes, size_t length);
    int fd_ = -1;
    ByteSink* sink_ = nullptr;
    ByteBuffer buffer_;
    size_t used_ = 0;
    int error_ = 0;
};

#endif
