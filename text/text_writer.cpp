/*
 * Tracks the output's shift state so that a designation goes out only where the state changes. A
 * stateful piece is scanned for the designations that end it, and these are held until the next
 * call: a joiner discards them, the other writes send them first through release_held. finish has
 * to come last, or held designations are lost.
 */
#include "text_writer.h"

#include <algorithm>
#include <cstring>
#include <utility>

TextWriter::TextWriter(OutputStream& out, bool stateful, std::vector<JoinerRun> joiner)
    : out_(out), stateful_(stateful), joiner_(std::move(joiner)) {}

void TextWriter::enter(IsoSet state) {
    if (!stateful_ || state == state_) return;
    const char* escape = designation(state);
    emit(escape, static_cast<uint32_t>(std::strlen(escape)));
    state_ = state;
}

void TextWriter::release_held() {
    // With nothing held, state_ must stay: after a joiner held_state_ still describes the
    // discarded designations.
    if (!held_.empty()) {
        emit(held_.data(), static_cast<uint32_t>(held_.size()));
        state_ = held_state_;
    }
    held_.clear();
}

void TextWriter::stateful_piece(const char* bytes, uint32_t length, IsoSet state) {
    uint32_t start = 0;
    if (after_joiner_) { // the joiner set its own state: skip designations
        IsoSet set;
        // The skipped designations still count: enter below then writes one only if the joiner
        // left another state.
        while (uint32_t n = match_designation(bytes + start, length - start, set)) {
            state = set;
            start += n;
        }
        after_joiner_ = false;
    }
    release_held();
    if (start == length) return;
    // Find where the trailing designations begin and the state before them.
    uint32_t text_end = start;
    // Three bytes of designation, four of text and three of designation give text_end 7: seven
    // bytes go out, three are held.
    IsoSet at_text_end = state, current = state;
    for (uint32_t i = start; i < length;) {
        IsoSet set;
        if (uint32_t n = match_designation(bytes + i, length - i, set)) {
            current = set;
            i += n;
            continue;
        }
        ++i;
        text_end = i;
        at_text_end = current;
    }
    if (text_end > start) {
        enter(state);
        emit(bytes + start, text_end - start);
        // Designations inside the text went out as plain bytes, past enter, so the scan supplies
        // the state.
        state_ = at_text_end;
    }
    held_.assign(bytes + text_end, length - text_end);
    held_state_ = current;
}

void TextWriter::joiner() {
    held_.clear(); // the joiner designates what it needs
    for (const JoinerRun& run : joiner_) {
        enter(run.state);
        emit(run.bytes.data(), static_cast<uint32_t>(run.bytes.size()));
    }
    after_joiner_ = true;
}

void TextWriter::stateful_line_end() {
    release_held();
    after_joiner_ = false;
    emit("\n", 1);
}

void TextWriter::margin(const char* label, uint32_t width) {
    const uint32_t length = static_cast<uint32_t>(std::strlen(label));
    ascii(label, length);
    static const char BLANKS[] = "        ";
    for (uint32_t column = length; column < width;) {
        // A label of 4 in width 20 takes two writes of 8 blanks; one wider than width gets none.
        const uint32_t blanks = std::min<uint32_t>(width - column, sizeof BLANKS - 1);
        ascii(BLANKS, blanks);
        column += blanks;
    }
    ascii("| ", 2);
}

void TextWriter::ascii(const char* bytes, uint32_t length) {
    release_held();
    enter(IsoSet::ascii);
    emit(bytes, length);
}

bool TextWriter::finish() {
    release_held();
    return out_.flush();
}
