// The join driver's core: feeds lines through an opened and configured kernel
// handle and writes the joined text to a sink, line by line. It holds no text
// of its own, only views of the newest lines, so it serves both the plug-ins
// (which hand it a whole message) and the streaming command-line filter.
#ifndef ZEMRAK_LINE_JOINER_H
#define ZEMRAK_LINE_JOINER_H

#include "cp932_text.h"
#include "kernel_calls.h"
#include "zemrak.h"

#include <cstddef>
#include <cstdint>

// A line without its line end. Empty (null bytes) before the first line and
// past the end of the text.
struct LineView {
    const char* bytes;
    size_t length; // may exceed what a kernel call takes; see push()
};

// Where the joined text goes. write returns false when the output failed;
// the joiner then writes nothing more. The joiner calls a sink for the
// pieces of lines, the joiner at a joined break and the line end at a kept
// one; this one writes all three through write. A joiner may also be made
// for a sink of another type with these calls, which can then be inlined.
struct JoinSink {
    void* context;
    bool (*write)(void* context, const char* bytes, uint32_t length);

    bool operator()(const char* bytes, uint32_t length) const {
        return write(context, bytes, length);
    }
    bool joiner(const char* bytes, uint32_t length) const { return write(context, bytes, length); }
    bool line_end() const { return write(context, "\n", 1); }
};

struct JoinOptions {
    const char* joiner = ZEMRAK_SJIS_JOINER; // written at every joined break
    uint32_t joiner_length = 2;
    bool final_line_end = true; // write one "\n" after the last line
    // Called with the verdict of the break before every line but the first,
    // before the line is written; may be null.
    void (*on_verdict)(void* context, int32_t verdict) = nullptr;
    void* verdict_context = nullptr;
    bool never_join = false;             // keep every break (to show the verdicts only)
    const KernelCalls* kernel = nullptr; // null: the linked kernel
};

// Drives one text. The window storage (window_entries(count) entries, count
// being the result of zemrak_end_config, at least 1) is the caller's, so each
// variant can take it from its own memory. A pushed line's bytes must stay
// valid until count + 2 further lines have been pushed or the joiner has
// finished.
//
// A line is written once the verdict of the break after it is known, so the
// trailing blanks cut at a joined break are never written at all: the sink
// only ever receives bytes of the final text, in order.
template <class Sink> class BasicLineJoiner {
  public:
    // The line written last, whose end waits for the next verdict, and the
    // count lines after it.
    static uint32_t window_entries(int32_t count) { return static_cast<uint32_t>(count) + 1; }

    BasicLineJoiner(Unfolder* handle, int32_t count, LineView* window, const Sink& sink,
                    const JoinOptions& options);

    // Feeds the next line of the text. A line longer than a kernel call's
    // 32-bit length is shown to the kernel as that long, which it cannot
    // copy and so keeps apart; the driver still writes the whole line.
    void push(const char* bytes, size_t length);
    // Feeds empty lines past the end until every line is written, then the
    // final line end. A text always has at least one line: finishing without
    // any push feeds one empty line first.
    void finish();
    // False once the sink has refused a write.
    bool ok() const { return ok_; }

  private:
    void prime(LineView line);
    void advance(LineView line);
    void write(const char* bytes, size_t length);
    void shift_window();
    bool has_line(uint32_t entry) const { return window_[entry].bytes != nullptr; }
    int32_t read_field(int32_t slot, int32_t selector) const;

    Unfolder* handle_;
    const KernelCalls* kernel_;
    uint32_t count_;
    // window_[0]: the line written last (its end not yet written), the
    // kernel's slot 0 at the next decision; window_[1 + i]: entry i, the
    // kernel's slot 1 + i.
    LineView* window_;
    Sink sink_;
    JoinOptions options_;
    uint32_t held_ = 0;    // lines fed while priming
    size_t last_skip_ = 0; // leading bytes of window_[0] not written
    bool pushed_ = false;  // any line pushed
    bool primed_ = false;  // priming over, the first line taken
    bool done_ = false;    // every line and the final line end written
    bool ok_ = true;
};

using LineJoiner = BasicLineJoiner<JoinSink>;

#include "line_joiner_steps.h"

extern template class BasicLineJoiner<JoinSink>;

#endif
