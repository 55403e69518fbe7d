/*
 * Holds the slow paths behind the inline write() and put(): emptying a full buffer and handing its
 * bytes to the descriptor or the sink. The first failure stays in error_, and write_through() and
 * flush() then refuse at once.
 */
#include "output_stream.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

OutputStream::OutputStream(int fd, size_t capacity) : fd_(fd), buffer_(capacity) {}

OutputStream::OutputStream(ByteSink& sink, size_t capacity) : sink_(&sink), buffer_(capacity) {}

bool OutputStream::write_through(const char* bytes, size_t length) {
    if (error_ != 0) return false;
    if (used_ + length > buffer_.size()) {
        if (!flush()) return false;
        // A piece at least as large as the buffer skips it; a shorter one fits below, as the flush
        // left used_ at 0.
        if (length >= buffer_.size()) return write_all(bytes, length);
    }
    std::memcpy(buffer_.data() + used_, bytes, length);
    used_ += length;
    return true;
}

bool OutputStream::flush() {
    if (error_ != 0) return false;
    bool ok = write_all(buffer_.data(), used_);
    used_ = 0;
    return ok;
}

bool OutputStream::write_all(const char* bytes, size_t length) {
    if (sink_ != nullptr) {
        if (length == 0 || sink_->accept(bytes, length)) return true;
        error_ = EIO;
        return false;
    }
    while (length > 0) {
        ssize_t n = ::write(fd_, bytes, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of 0 bytes sets no errno, yet error_ must become non-zero to mark the
            // failure.
            error_ = n < 0 ? errno : EIO;
            return false;
        }
        bytes += n;
        length -= static_cast<size_t>(n);
    }
    return true;
}
