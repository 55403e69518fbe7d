#include "line_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

// Where a piece of a long line that could run to bound bytes ends: before a
// CR that may start a CR LF pair, and before an escape (ESC and at most
// three bytes) that may go on in the next piece.
size_t piece_end(const char* start, size_t bound) {
    size_t n = bound;
    if (start[n - 1] == '\r') --n;
    for (size_t k = 1; k <= 3 && k < n; ++k)
        if (start[n - k] == '\x1B') return n - k;
    return n;
}

} // namespace

LineReader::LineReader(int fd, size_t capacity, size_t line_bound)
    : fd_(fd), capacity_(std::max<size_t>(capacity, 1)),
      line_bound_(std::max<size_t>(line_bound, 8)) {
    pool_.push_back({new_bytes(capacity_), 0});
}

LineReader::LineReader(const char* text, size_t length, size_t line_bound)
    : text_(text ? text : ""), capacity_(length), line_bound_(std::max<size_t>(line_bound, 8)),
      end_(length), at_end_(true) {}

// Reads more bytes after the buffered ones; false when none came.
bool LineReader::refill() {
    if (at_end_) return false;
    if (end_ == pool_[current_].size()) make_room();
    Buffer& buffer = pool_[current_];
    for (;;) {
        ssize_t n = ::read(fd_, buffer.bytes.data() + end_, buffer.size() - end_);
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
        Buffer& buffer = pool_[current_];
        std::memmove(buffer.bytes.data(), from, unread);
        if (buffer.size() < needed) buffer.bytes.resize(needed + ROOM_AFTER_LINES);
    } else {
        const size_t target = free_buffer(); // may move the Buffers, not their bytes
        Buffer& buffer = pool_[target];
        if (buffer.size() < needed) buffer.bytes = new_bytes(needed);
        std::memcpy(buffer.bytes.data(), from, unread);
        current_ = target;
    }
    begin_ = 0;
    end_ = unread;
}

// A buffer other than the current one that holds no line still in use; a
// new one when there is none. There are never more buffers than one more
// than the most lines kept.
size_t LineReader::free_buffer() {
    for (size_t i = 0; i < pool_.size(); ++i)
        if (i != current_ && reusable(pool_[i])) return i;
    pool_.push_back({new_bytes(capacity_), 0});
    return pool_.size() - 1;
}

size_t LineReader::peek(size_t length) {
    length = std::min(length, capacity_);
    while (end_ - begin_ < length && refill()) {
    }
    return end_ - begin_;
}

// next() when the buffered bytes hold no line end: reads more, or hands out
// a piece of a long line or the last line.
bool LineReader::next_with_reads(const char*& line, size_t& length, bool& ended) {
    size_t searched = 0; // bytes of the line known to hold no line end
    for (;;) {
        const char* start = base() + begin_;
        const size_t reach_now = reach();
        const void* found = std::memchr(start + searched, '\n', reach_now - searched);
        if (found) {
            hand_out_ended(start, static_cast<const char*>(found), line, length, ended);
            return true;
        }
        searched = reach_now;
        if (searched > line_bound_) {
            line = start;
            length = piece_end(start, line_bound_);
            begin_ += length;
            ended = false;
            cut_ = true;
            hand_out();
            return true;
        }
        if (!refill()) {
            if (searched == 0) return false;
            line = base() + begin_; // refill may have moved it
            length = searched;
            begin_ = end_;
            ended = false;
            hand_out();
            return true;
        }
    }
}
