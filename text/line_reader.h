// Reads the lines of an input through read buffers and hands each line out
// as a view into them, without its line end ("\n", or "\r\n"). A line stays
// readable until a set number of further lines have been handed out, so a
// caller can keep the newest lines without copying them. A line longer than
// the line bound is handed out in pieces of about that size, so memory stays
// bounded whatever the input.
#ifndef ZEMRAK_TEXT_LINE_READER_H
#define ZEMRAK_TEXT_LINE_READER_H

#include "byte_buffer.h"
#include "terminated_forms.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

// No mail program folds lines anywhere near this long; longer lines are read
// in pieces.
constexpr size_t LONG_LINE_BOUND = 1 << 20;

class LineReader {
  public:
    explicit LineReader(int fd, size_t capacity = 64 * 1024, size_t line_bound = LONG_LINE_BOUND);
    // Reads the lines of a text in memory: they are views into it, which
    // stay readable as long as the text does, whatever keep_lines says.
    LineReader(const char* text, size_t length, size_t line_bound = LONG_LINE_BOUND);

    // Whether lines handed out stay readable to the end (a text in memory).
    bool lines_stay() const { return text_ != nullptr; }

    // A line handed out stays readable while the next lines - 1 lines are
    // read and handed out (1, the default: until the next call of next()).
    // The number may change between calls, and holds for the lines handed
    // out before as well: lowering it lets their buffers be used again.
    void keep_lines(size_t lines) { keep_ = lines > 0 ? lines : 1; }

    // Reads ahead until length bytes (at most the capacity) are buffered or
    // the input ends, and returns how many bytes are buffered; they start at
    // buffered().
    size_t peek(size_t length);
    const char* buffered() const { return base() + begin_; }

    // The next line as a view; ended tells whether a line end followed it.
    // False when the input has no more lines. A read error ends the input:
    // the part of a line read before it is still handed out. A line that
    // reaches the line bound is handed out in pieces: each but the last has
    // cut() true and ended false. A piece never ends inside a CR LF pair or
    // an escape sequence.
    // Inline for a line whose end is already buffered, the common case.
    // Speed: 36 fewer instructions per line (1484 to 1448; callgrind,
    // zemrak-unfold on the corpus).
    bool next(const char*& line, size_t& length, bool& ended) {
        cut_ = false;
        const char* start = base() + begin_;
        const void* found = std::memchr(start, '\n', reach());
        if (found == nullptr) return next_with_reads(line, length, ended);
        hand_out_ended(start, static_cast<const char*>(found), line, length, ended);
        return true;
    }
    bool cut() const { return cut_; }

    // Whether the lines handed out lie in the reader's own buffers, which
    // hold two bytes more after every line: then terminate() may be used.
    bool lines_have_room() const { return TERMINATED_FORMS && text_ == nullptr; }

    // While it lives, two NULs follow the line (handed out last by this
    // reader, when lines_have_room()); the bytes they cover (its line end,
    // the next bytes read) come back when it goes.
    class Terminated {
      public:
        Terminated(const char* line, size_t length)
            : at_(const_cast<char*>(line) + length), kept_{at_[0], at_[1]} {
            at_[0] = at_[1] = '\0';
        }
        ~Terminated() {
            at_[0] = kept_[0];
            at_[1] = kept_[1];
        }
        Terminated(const Terminated&) = delete;
        Terminated& operator=(const Terminated&) = delete;

      private:
        char* at_;
        char kept_[2];
    };

    int error() const { return error_; } // errno of a read error, 0 when none

  private:
    // A read buffer. Bytes of lines handed out from it must stay where they
    // are until keep_ lines have followed the last of them, last_line.
    // Every buffer holds ROOM_AFTER_LINES bytes more than it is read into,
    // so the last line read into it has room for two NULs after it.
    struct Buffer {
        ByteBuffer bytes;
        uint64_t last_line = 0; // numbered from 1; 0: none handed out
        size_t size() const { return bytes.size() - ROOM_AFTER_LINES; }
    };
    static constexpr size_t ROOM_AFTER_LINES = TERMINATED_FORMS ? 2 : 0;
    static ByteBuffer new_bytes(size_t size) { return ByteBuffer(size + ROOM_AFTER_LINES); }
    const char* base() const { return text_ ? text_ : pool_[current_].bytes.data(); }
    // The buffered bytes a line end is looked for in: as far as the line may
    // reach.
    size_t reach() const { return std::min(end_ - begin_, line_bound_ + 1); }
    bool next_with_reads(const char*& line, size_t& length, bool& ended);
    // Hands out the line from start to the line feed at found.
    void hand_out_ended(const char* start, const char* found, const char*& line, size_t& length,
                        bool& ended) {
        const size_t n = static_cast<size_t>(found - start);
        begin_ += n + 1;
        line = start;
        length = n > 0 && start[n - 1] == '\r' ? n - 1 : n;
        ended = true;
        hand_out();
    }
    bool refill();
    void make_room();
    size_t free_buffer();
    bool reusable(const Buffer& buffer) const {
        return buffer.last_line == 0 || buffer.last_line + keep_ <= lines_ + 1;
    }
    void hand_out() {
        ++lines_;
        if (!text_) pool_[current_].last_line = lines_;
    }

    int fd_ = -1;
    const char* text_ = nullptr; // the text in memory, when read from one
    size_t capacity_;
    size_t line_bound_;
    // The buffers; lines are read into pool_[current_]. Moving a Buffer
    // (when the pool grows) leaves its bytes where they are.
    std::vector<Buffer> pool_;
    size_t current_ = 0;
    size_t begin_ = 0, end_ = 0; // the bytes not yet handed out
    uint64_t lines_ = 0;         // lines handed out so far
    size_t keep_ = 1;
    bool at_end_ = false;
    bool cut_ = false;
    int error_ = 0;
};

#endif
