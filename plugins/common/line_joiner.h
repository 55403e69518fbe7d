// The join driver's core: feeds lines through an opened and configured kernel
// handle and writes the joined text to a sink, line by line. It holds no text
// of its own, only views of the newest lines, so it serves both the plug-ins
// (which hand it a whole message) and the streaming command-line filter.
#ifndef ZEMRAK_LINE_JOINER_H
#define ZEMRAK_LINE_JOINER_H

#include "zemrak.h"

#include <cstdint>

// A line without its line end. Empty (null bytes) before the first line and
// past the end of the text.
struct LineView {
    const char* bytes;
    uint32_t length;
};

// Where the joined text goes. write returns false when the output failed;
// the joiner then writes nothing more.
struct JoinSink {
    void* context;
    bool (*write)(void* context, const char* bytes, uint32_t length);
};

struct JoinOptions {
    const char* joiner = "\x81\x5D"; // written at every joined break ("‐" in Shift-JIS)
    uint32_t joiner_length = 2;
    bool final_line_end = true; // write one "\n" after the last line
    // Called with the verdict of the break before every line but the first,
    // before the line is written; may be null.
    void (*on_verdict)(void* context, int32_t verdict) = nullptr;
    void* verdict_context = nullptr;
    bool never_join = false; // keep every break (to show the verdicts only)
};

// Drives one text. The window storage (count + 2 entries, count being the
// result of zemrak_end_config) is the caller's, so each variant can take it
// from its own memory. A pushed line's bytes must stay valid until count + 2
// further lines have been pushed or the joiner has finished.
class LineJoiner {
  public:
    static uint32_t window_entries(int32_t count) { return static_cast<uint32_t>(count) + 2; }

    LineJoiner(Unfolder* handle, int32_t count, LineView* window, const JoinSink& sink,
               const JoinOptions& options);

    // Feeds the next line of the text.
    void push(const char* bytes, uint32_t length);
    // Feeds empty lines past the end until every line is written, then the
    // final line end. A text always has at least one line: finishing without
    // any push feeds one empty line first.
    void finish();
    // False once the sink has refused a write.
    bool ok() const { return ok_; }

  private:
    // implementation detail: chosen by the driver
};

#endif
