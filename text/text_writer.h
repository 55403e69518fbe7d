// Writes the joined text: pieces of original lines, the joiner, line ends
// and margins. For ISO-2022-JP it keeps the output valid: before each piece
// the output is brought into the shift state in which the piece's bytes were
// written, and the designations right around a joiner (which has its own)
// are left out, so a joined break reads "...X‐Y..." without needless
// escapes. For every other encoding the bytes pass as they are.
#ifndef ZEMRAK_TEXT_TEXT_WRITER_H
#define ZEMRAK_TEXT_TEXT_WRITER_H

#include "iso2022.h"
#include "output_stream.h"

#include <cstdint>
#include <string>
#include <vector>

// A run of joiner characters that share one shift state.
struct JoinerRun {
    IsoSet state;
    std::string bytes;
};

class TextWriter {
  public:
    TextWriter(OutputStream& out, bool stateful, std::vector<JoinerRun> joiner);

    // Original bytes of a line; state is the shift state at their start.
    // Without shift states they pass as they are, inline.
    void piece(const char* bytes, uint32_t length, IsoSet state) {
        if (!stateful_) {
            emit(bytes, length);
            return;
        }
        stateful_piece(bytes, length, state);
    }
    void joiner();
    // Without shift states nothing is held back: the line feed goes out
    // inline. Speed: 9 fewer instructions per line (1448 to 1439; callgrind,
    // zemrak-unfold on the corpus).
    void line_end() {
        if (stateful_) {
            stateful_line_end();
            return;
        }
        after_joiner_ = false;
        out_.put('\n');
    }
    // Text in ASCII (margins).
    void ascii(const char* bytes, uint32_t length);
    // --explain's margin before a line: the label (ASCII) padded with blanks
    // to width columns, then "| ".
    void margin(const char* label, uint32_t width);
    // Writes what is held back and flushes the output.
    bool finish();
    bool ok() const { return out_.ok(); }

  private:
    void stateful_piece(const char* bytes, uint32_t length, IsoSet state);
    void stateful_line_end();
    void emit(const char* bytes, uint32_t length) {
        if (length > 0) out_.write(bytes, length);
    }
    void enter(IsoSet state);
    void release_held();

    OutputStream& out_;
    bool stateful_;
    std::vector<JoinerRun> joiner_;
    IsoSet state_ = IsoSet::ascii; // the output's shift state
    // Designations that ended the last piece, written unless a joiner follows.
    // A copy: the caller may reuse the line's bytes before they are written.
    std::string held_;
    IsoSet held_state_ = IsoSet::ascii;
    bool after_joiner_ = false;
};

#endif
