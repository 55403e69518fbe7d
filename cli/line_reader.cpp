#include "line_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

LineReader::LineReader(int fd, size_t capacity)
    : fd_(fd), capacity_(std::max<size_t>(capacity, 1)) {
    pool_.push_back({std::vector<char>(capacity_), 0});
}

// Reads more bytes after the buffered ones; false when none came.
bool LineReader::refill() {
    if (at_end_) return false;
    if (end_ == pool_[current_].bytes.size()) make_room();
    std::vector<char>& bytes = pool_[current_].bytes;
    for (;;) {
        ssize_t n = ::read(fd_, bytes.data() + end_, bytes.size() - end_);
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

// Makes room after the bytes not yet handed out (the start of a line). They
// move to the front of the current buffer when no line still in use was
// handed out from it, else to another buffer that is free. A buffer they
// would fill more than half is grown, so a long line takes a few moves only.
void LineReader::make_room() {
    const size_t unread = end_ - begin_;
    const char* from = pool_[current_].bytes.data() + begin_;
    const size_t needed = std::max(capacity_, 2 * unread);
    if (reusable(pool_[current_])) {
        std::vector<char>& bytes = pool_[current_].bytes;
        std::memmove(bytes.data(), from, unread);
        if (bytes.size() < needed) bytes.resize(needed);
    } else {
        const size_t target = free_buffer(); // may move the Buffers, not their bytes
        std::vector<char>& bytes = pool_[target].bytes;
        if (bytes.size() < needed) bytes = std::vector<char>(needed);
        std::memcpy(bytes.data(), from, unread);
        current_ = target;
    }
    begin_ = 0;
    end_ = unread;
}

// A buffer other than the current one that holds no line still in use; a
// new one when there is none. There are never more than keep_ + 1 buffers.
size_t LineReader::free_buffer() {
    for (size_t i = 0; i < pool_.size(); ++i)
        if (i != current_ && reusable(pool_[i])) return i;
    pool_.push_back({std::vector<char>(capacity_), 0});
    return pool_.size() - 1;
}

size_t LineReader::peek(size_t length) {
    length = std::min(length, capacity_);
    while (end_ - begin_ < length && refill()) {
    }
    return end_ - begin_;
}

bool LineReader::next(const char*& line, size_t& length, bool& ended) {
    size_t searched = 0; // bytes of the line known to hold no line end
    for (;;) {
        const char* start = pool_[current_].bytes.data() + begin_;
        const void* found = std::memchr(start + searched, '\n', end_ - begin_ - searched);
        if (found) {
            size_t n = static_cast<size_t>(static_cast<const char*>(found) - start);
            begin_ += n + 1;
            line = start;
            length = n > 0 && start[n - 1] == '\r' ? n - 1 : n;
            ended = true;
            hand_out();
            return true;
        }
        searched = end_ - begin_;
        if (!refill()) {
            if (searched == 0) return false;
            line = pool_[current_].bytes.data() + begin_;
            length = searched;
            begin_ = end_;
            ended = false;
            hand_out();
            return true;
        }
    }
}
