// The join driver's steps (line_joiner.h), for a joiner of any sink type.
// Included by line_joiner.h only.
#ifndef ZEMRAK_LINE_JOINER_STEPS_H
#define ZEMRAK_LINE_JOINER_STEPS_H

namespace line_joiner_detail {

inline const char empty_line[] = "";
inline constexpr LineView no_line = {nullptr, 0};

inline size_t clamp_length(int32_t value, size_t limit) {
    if (value <= 0) return 0;
    return static_cast<size_t>(value) < limit ? static_cast<size_t>(value) : limit;
}

// The length a kernel call is given for a line: its own, or the largest a
// call can take, which the kernel cannot copy and so keeps apart.
inline uint32_t kernel_length(size_t length) {
    return length < UINT32_MAX ? static_cast<uint32_t>(length) : UINT32_MAX;
}

// The sink takes pieces of at most this many bytes.
constexpr size_t LARGEST_PIECE = UINT32_MAX;

} // namespace line_joiner_detail

template <class Sink>
BasicLineJoiner<Sink>::BasicLineJoiner(Unfolder* handle, int32_t count, LineView* window,
                                       const Sink& sink, const JoinOptions& options)
    : handle_(handle), kernel_(options.kernel ? options.kernel : &linked_kernel()),
      count_(count > 0 ? static_cast<uint32_t>(count) : 0), window_(window), sink_(sink),
      options_(options) {
    if (count_ == 0) {
        ok_ = false;
        done_ = true;
        return;
    }
    for (uint32_t i = 0; i <= count_; ++i)
        window_[i] = line_joiner_detail::no_line;
}

template <class Sink> void BasicLineJoiner<Sink>::push(const char* bytes, size_t length) {
    if (done_ || !ok_) return;
    pushed_ = true;
    LineView line = bytes ? LineView{bytes, length} : LineView{line_joiner_detail::empty_line, 0};
    if (primed_)
        advance(line);
    else
        prime(line);
}

template <class Sink> void BasicLineJoiner<Sink>::finish() {
    if (!pushed_) push(line_joiner_detail::empty_line, 0);
    while (!primed_ && ok_)
        prime(line_joiner_detail::no_line);
    while (!done_ && ok_)
        advance(line_joiner_detail::no_line);
}

// Feeds one of the first count lines. The kernel reports its window full
// (0) on the count-th line; any other answer means it holds other lines than
// the driver does (a line it could not take), and the run fails rather than
// join the wrong breaks.
template <class Sink> void BasicLineJoiner<Sink>::prime(LineView line) {
    window_[1 + held_] = line;
    ++held_;
    int32_t left =
        kernel_->preread(handle_, line.bytes, line_joiner_detail::kernel_length(line.length));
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
template <class Sink> void BasicLineJoiner<Sink>::advance(LineView line) {
    using line_joiner_detail::clamp_length;
    window_[count_] = line;
    int32_t verdict = kernel_->decision(
        handle_, line.bytes, line.bytes ? line_joiner_detail::kernel_length(line.length) : 0);
    bool next = has_line(1);
    if (next && options_.on_verdict) options_.on_verdict(options_.verdict_context, verdict);
    bool join = next && !options_.never_join && (verdict & ZEMRAK_VERDICT_JOIN_BIT) != 0;

    const LineView& last = window_[0];
    size_t written = last.length - last_skip_;
    size_t cut = join ? clamp_length(read_field(0, ZEMRAK_FIELD_TRAIL_LEN), written) : 0;
    write(last.bytes + last_skip_, written - cut);

    size_t skip = 0;
    if (join) {
        if (ok_ && options_.joiner_length > 0)
            ok_ = sink_.joiner(options_.joiner, options_.joiner_length);
        skip = clamp_length(read_field(1, ZEMRAK_FIELD_LEAD_LEN), window_[1].length);
    } else if ((next || options_.final_line_end) && ok_) {
        ok_ = sink_.line_end();
    }
    shift_window();
    last_skip_ = skip;
    done_ = !next;
}

// Inline in the step that writes, so that a sink called directly is inlined
// there too.
template <class Sink> inline void BasicLineJoiner<Sink>::write(const char* bytes, size_t length) {
    using line_joiner_detail::LARGEST_PIECE;
    while (ok_ && length > 0) {
        const size_t piece = length < LARGEST_PIECE ? length : LARGEST_PIECE;
        ok_ = sink_(bytes, static_cast<uint32_t>(piece));
        bytes += piece;
        length -= piece;
    }
}

template <class Sink> void BasicLineJoiner<Sink>::shift_window() {
    for (uint32_t i = 0; i < count_; ++i)
        window_[i] = window_[i + 1];
    window_[count_] = line_joiner_detail::no_line;
}

template <class Sink>
int32_t BasicLineJoiner<Sink>::read_field(int32_t slot, int32_t selector) const {
    return kernel_->getparseresult(handle_, slot, selector);
}

#endif
