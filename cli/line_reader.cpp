#include "line_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

LineReader::LineReader(int fd, size_t capacity) : fd_(fd), buffer_(capacity) {}

// Reads more bytes after the buffered ones; false when none came.
bool LineReader::refill() {
    if (at_end_) return false;
    if (begin_ == end_) begin_ = end_ = 0;
    if (end_ == buffer_.size()) {
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    for (;;) {
        ssize_t n = ::read(fd_, buffer_.data() + end_, buffer_.size() - end_);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n < 0) error_ = errno;
            at_end_ = true;
            return false;
        }
        end_ += static_cast<size_t>(n);
        return true;
    }
}

size_t LineReader::peek(size_t length) {
    length = std::min(length, buffer_.size());
    while (end_ - begin_ < length && refill()) {
    }
    return end_ - begin_;
}

bool LineReader::next(std::string& line, bool& ended) {
    line.clear();
    bool any = false;
    for (;;) {
        const char* start = buffer_.data() + begin_;
        const void* found = std::memchr(start, '\n', end_ - begin_);
        if (found) {
            size_t n = static_cast<const char*>(found) - start;
            line.append(start, n);
            begin_ += n + 1;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            ended = true;
            return true;
        }
        if (end_ > begin_) any = true;
        line.append(start, end_ - begin_);
        begin_ = end_;
        if (!refill()) {
            ended = false;
            return any;
        }
    }
}
