// What stands between the joined text and the output when options change
// it: a transcoder to the output encoding (--output-encoding), then a
// refolder at the display width (--width). Without either the text goes to
// the output as it is.
#ifndef ZEMRAK_TEXT_OUTPUT_CHAIN_H
#define ZEMRAK_TEXT_OUTPUT_CHAIN_H

#include "output_stream.h"
#include "refolder.h"
#include "transcoder.h"
#include "unfold.h"

#include <optional>

class OutputChain {
  public:
    // from: the encoding of the joined text.
    OutputChain(OutputStream& out, Encoding from, const UnfoldSettings& settings);
    OutputChain(const OutputChain&) = delete;
    OutputChain& operator=(const OutputChain&) = delete;

    OutputStream& stream() { return *first_; }
    // Passes on what is held (the first stream must be flushed before) and
    // counts the replacements into result; false when the output failed.
    bool finish(UnfoldResult& result);

  private:
    OutputStream* first_;
    std::optional<Refolder> refolder_;
    std::optional<OutputStream> to_refolder_;
    std::optional<Transcoder> transcoder_;
    std::optional<OutputStream> to_transcoder_;
};

#endif
