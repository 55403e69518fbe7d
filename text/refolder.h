// Folds the lines of the written text at a display width (--width) before
// they reach the output: the text is read character by character in its
// encoding, each line is folded by fold_line() and written from its own
// bytes with a line end at each fold and the quote prefix repeated.
// Terminal control sequences (colours, a mail reader's markers) take no
// columns and are never broken. ISO-2022-JP stays valid: each fold returns
// to ASCII before the line end and designates the set again after it.
#ifndef ZEMRAK_TEXT_REFOLDER_H
#define ZEMRAK_TEXT_REFOLDER_H

#include "char_decoder.h"
#include "fold_line.h"
#include "output_stream.h"

#include <string>
#include <vector>

struct FoldSettings {
    unsigned width = 0;           // display columns; 0: no folding
    unsigned ambiguous_width = 1; // columns of East Asian ambiguous characters
};

class Refolder final : public ByteSink {
  public:
    Refolder(Encoding encoding, FoldSettings settings, OutputStream& out);

    bool accept(const char* bytes, size_t length) override;
    // Writes the last line and flushes the output; false when it failed.
    bool finish();

  private:
    // Where a unit's bytes are in line_, and the shift state before them.
    struct Place {
        size_t offset;
        IsoSet before;
    };
    size_t take(const char* bytes, size_t length, bool at_end);
    void add(const char* bytes, const CharDecoder::Step& step, IsoSet before);
    uint8_t columns(char32_t point, bool& glued);
    void end_line(bool line_end);
    void write_units(size_t from, size_t to);
    void enter(IsoSet set);

    CharDecoder decoder_;
    bool stateful_;
    FoldSettings settings_;
    OutputStream& out_;
    std::string pending_; // the start of a character cut by the end of a piece
    std::string line_;    // the bytes of the line being read, without its end
    std::vector<FoldUnit> units_;
    std::vector<Place> places_;
    IsoSet line_start_ = IsoSet::ascii;
    IsoSet written_state_ = IsoSet::ascii;
    enum class Escape { none, started, csi, osc, osc_escape } escape_ = Escape::none;
};

#endif
