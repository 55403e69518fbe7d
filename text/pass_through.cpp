/*
 * Copies text from the reader to the writer without judging its breaks, handing over each piece
 * with the shift state it starts in.
 */
#include "pass_through.h"

void pass_mail_header(LineReader& reader, LineDecoder& decoder, TextWriter& writer) {
    const char* line = nullptr;
    size_t length = 0;
    bool ended = false;
    KernelView view;
    bool continued = false; // the piece goes on from a long line's piece
    while (reader.next(line, length, ended)) {
        decoder.view(line, static_cast<uint32_t>(length), view);
        writer.piece(line, static_cast<uint32_t>(length), view.start.state);
        if (ended) writer.line_end();
        // An empty piece after a cut one is the tail of a long line, not the empty line that
        // closes the header.
        if (length == 0 && !continued) break;
        continued = reader.cut();
    }
}

void pass_long_line(LineReader& reader, LineDecoder& decoder, TextWriter& writer, const char* piece,
                    size_t length, bool ended) {
    for (;;) {
        // The state must be read before pass() moves the decoder beyond this piece.
        writer.piece(piece, static_cast<uint32_t>(length), decoder.state());
        decoder.pass(piece, static_cast<uint32_t>(length));
        // While cut() holds, the next piece belongs to the same line, so ended finally tells of
        // the line's last piece.
        if (!reader.cut() || !writer.ok() || !reader.next(piece, length, ended)) break;
    }
    if (ended) writer.line_end();
}

void write_unseen(const LineDecoder& decoder, TextWriter& writer, const char* line, uint32_t from,
                  uint32_t to) {
    while (from < to) {
        const LineDecoder::Span unseen = decoder.next_unseen(line, from, to);
        if (unseen.length == 0) return;
        writer.piece(line + unseen.offset, unseen.length, IsoSet::ascii);
        from = unseen.offset + unseen.length;
    }
}
