// Text written as it came, for both sets of rules: the header block of a
// mail message, a line longer than the line bound, and the characters
// without a CP932 form that lie in the blanks cut at a join.
#ifndef ZEMRAK_TEXT_PASS_THROUGH_H
#define ZEMRAK_TEXT_PASS_THROUGH_H

#include "kernel_view.h"
#include "line_reader.h"
#include "text_writer.h"

#include <cstddef>
#include <cstdint>

// Writes the lines up to and including the first empty one (a long line's
// last piece is no empty line), carrying the shift state in decoder.
void pass_mail_header(LineReader& reader, LineDecoder& decoder, TextWriter& writer);

// Writes a line longer than the line bound, whose first piece the reader
// handed out last, piece by piece as it came, then its line end if it had
// one.
void pass_long_line(LineReader& reader, LineDecoder& decoder, TextWriter& writer, const char* piece,
                    size_t length, bool ended);

// Writes the characters of line bytes [from, to) that have no CP932 form (a
// UTF-8 byte order mark), so that cutting the blanks around them never
// loses them. ISO-2022-JP designations are the writer's business.
void write_unseen(const LineDecoder& decoder, TextWriter& writer, const char* line, uint32_t from,
                  uint32_t to);

#endif
