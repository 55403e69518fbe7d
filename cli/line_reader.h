// Reads the lines of an input through one fixed buffer. A line is handed out
// without its line end ("\n", or "\r\n"); the caller's string is reused, so
// memory stays bounded by the longest line.
#ifndef ZEMRAK_CLI_LINE_READER_H
#define ZEMRAK_CLI_LINE_READER_H

#include <cstddef>
#include <string>
#include <vector>

class LineReader {
  public:
    explicit LineReader(int fd, size_t capacity = 64 * 1024);

    // Reads ahead until length bytes (at most the capacity) are buffered or
    // the input ends, and returns how many bytes are buffered; they start at
    // buffered().
    size_t peek(size_t length);
    const char* buffered() const { return buffer_.data() + begin_; }

    // The next line into line; ended tells whether a line end followed it.
    // False when the input has no more lines. A read error ends the input:
    // the part of a line read before it is still handed out.
    bool next(std::string& line, bool& ended);

    int error() const { return error_; } // errno of a read error, 0 when none

  private:
    bool refill();
    int fd_;
    std::vector<char> buffer_;
    size_t begin_ = 0, end_ = 0;
    bool at_end_ = false;
    int error_ = 0;
};

#endif
