// Passes a text on to an output in another encoding, character by
// character. Bytes that are no character of the source encoding, and
// characters the target cannot hold, are written as the target's
// replacement character and counted.
#ifndef ZEMRAK_TEXT_TRANSCODER_H
#define ZEMRAK_TEXT_TRANSCODER_H

#include "char_decoder.h"
#include "char_encoder.h"
#include "output_stream.h"

#include <cstdint>
#include <string>

class Transcoder final : public ByteSink {
  public:
    Transcoder(Encoding from, Encoding to, OutputStream& out);

    bool accept(const char* bytes, size_t length) override;
    // Writes what is left at the end of the text and flushes the output;
    // false when the output failed.
    bool finish();

    uint64_t undecodable_bytes() const { return undecodable_; }
    uint64_t unwritable_characters() const { return unwritable_; }

  private:
    size_t convert(const char* bytes, size_t length, bool at_end);
    bool pass_on();

    CharDecoder decoder_;
    CharEncoder encoder_;
    OutputStream& out_;
    std::string pending_; // the start of a character cut by the end of a piece
    std::string encoded_;
    uint64_t undecodable_ = 0;
    uint64_t unwritable_ = 0;
};

#endif
