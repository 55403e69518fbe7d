// Unfolds a text with the reading rules (reading/): lines are held until
// the rules have judged their stretch of text, then written from their
// original bytes, joined breaks without their line end, the blanks around
// it and the quote prefix of the joined line.
#ifndef ZEMRAK_TEXT_READING_UNFOLD_H
#define ZEMRAK_TEXT_READING_UNFOLD_H

#include "encoding.h"
#include "line_reader.h"
#include "text_writer.h"
#include "unfold.h"

UnfoldError unfold_for_reading(LineReader& reader, Encoding encoding, TextWriter& writer,
                               const UnfoldSettings& settings);

#endif
