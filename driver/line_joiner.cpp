#include "line_joiner.h"

namespace {

const char empty_line[] = "";
const LineView no_line = {nullptr, 0};

size_t clamp_length(int32_t value, size_t limit) {
    if (value <= 0) return 0;
    return static_cast<size_t>(value) < limit ? static_cast<size_t>(value) : limit;
}

// The length a kernel call is given for a line: its own, or the largest a
// call can take, which the kernel cannot copy and so keeps apart.
uint32_t kernel_length(size_t length) {
    return length < UINT32_MAX ? static_cast<uint32_t>(length) : UINT32_MAX;
}

// The sink takes pieces of at most this many bytes.
constexpr size_t LARGEST_PIECE = UINT32_MAX;

} // namespace

LineJoiner::LineJoiner(Unfolder* handle, int32_t count, LineView* window, const JoinSink& sink,
                       const JoinOptions& options)
    : handle_(handle), kernel_(options.kernel ? options.kernel : &linked_kernel()),
      count_(count > 0 ? static_cast<uint32_t>(count) : 0), window_(window), sink_(sink),
      options_(options) {
    if (count_ == 0) {
        ok_ = false;
        done_ = true;
        return;
    }
    for (uint32_t i = 0; i <= count_; ++i)
        window_[i] = no_line;
}

void LineJoiner::push(const char* bytes, size_t length) {
    if (done_ || !ok_) return;
    pushed_ = true;
    LineView line = bytes ? LineView{bytes, length} : LineView{empty_line, 0};
    if (primed_)
        advance(line);
    else
        prime(line);
}

void LineJoiner::finish() {
    if (!pushed_) push(empty_line, 0);
    while (!primed_ && ok_)
        prime(no_line);
    while (!done_ && ok_)
        advance(no_line);
}

// Feeds one of the first count lines. The kernel reports its window full
// (0) on the count-th line; any other answer means it holds other lines than
// the driver does (a line it could not take), and the run fails rather than
// join the wrong breaks.
void LineJoiner::prime(LineView line) {
    window_[1 + held_] = line;
    ++held_;
    int32_t left = kernel_->preread(handle_, line.bytes, kernel_length(line.length));
    bool full = held_ == count_;
    if (!full && left > 0) return;
    if (!full || left != 0) {
        ok_ = false;
        done_ = true;
        return;
    }
    primed_ = true;
    shift_window(); // the first line becomes the line written last, written whole
    last_skip_ = 0;
}

// Feeds the next line (or none, past the end) and writes the line whose
// break is now decided, followed by that break's separator.
void LineJoiner::advance(LineView line) {
    window_[count_] = line;
    int32_t verdict =
        kernel_->decision(handle_, line.bytes, line.bytes ? kernel_length(line.length) : 0);
    bool next = has_line(1);
    if (next && options_.on_verdict) options_.on_verdict(options_.verdict_context, verdict);
    bool join = next && !options_.never_join && (verdict & ZEMRAK_VERDICT_JOIN_BIT) != 0;

    const LineView& last = window_[0];
    size_t written = last.length - last_skip_;
    size_t cut = join ? clamp_length(read_field(0, ZEMRAK_FIELD_TRAIL_LEN), written) : 0;
    write(last.bytes + last_skip_, written - cut);

    size_t skip = 0;
    if (join) {
        write(options_.joiner, options_.joiner_length);
        skip = clamp_length(read_field(1, ZEMRAK_FIELD_LEAD_LEN), window_[1].length);
    } else if (next || options_.final_line_end) {
        write("\n", 1);
    }
    shift_window();
    last_skip_ = skip;
    done_ = !next;
}

void LineJoiner::write(const char* bytes, size_t length) {
    while (ok_ && length > 0) {
        const size_t piece = length < LARGEST_PIECE ? length : LARGEST_PIECE;
        ok_ = sink_.write(sink_.context, bytes, static_cast<uint32_t>(piece));
        bytes += piece;
        length -= piece;
    }
}

void LineJoiner::shift_window() {
    for (uint32_t i = 0; i < count_; ++i)
        window_[i] = window_[i + 1];
    window_[count_] = no_line;
}

int32_t LineJoiner::read_field(int32_t slot, int32_t selector) const {
    return kernel_->getparseresult(handle_, slot, selector);
}
