/*
 * Splits the incoming bytes into characters, gathers them into a line with their display widths,
 * and writes the line folded once its line feed arrives. accept() and finish() feed take(), which
 * passes each character to add() or, at a line feed, to end_line(). units_ and places_ grow in
 * step, and places_ points into line_. finish() must come last, since a line without a line feed
 * is written only there.
 */
#include "refolder.h"

#include "display_width.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr char32_t ESCAPE = 0x1B;
constexpr char32_t BELL = 0x07;
constexpr char32_t REPLACEMENT = 0xFFFD;

} // namespace

Refolder::Refolder(Encoding encoding, FoldSettings settings, OutputStream& out)
    : decoder_(encoding), stateful_(encoding == Encoding::iso_2022_jp), settings_(settings),
      out_(out) {}

bool Refolder::accept(const char* bytes, size_t length) {
    if (!pending_.empty()) {
        pending_.append(bytes, length);
        // Only whole characters leave pending_; a tail that is still incomplete waits for the next
        // piece.
        pending_.erase(0, take(pending_.data(), pending_.size(), false));
    } else {
        const size_t used = take(bytes, length, false);
        pending_.assign(bytes + used, length - used);
    }
    return out_.ok();
}

bool Refolder::finish() {
    take(pending_.data(), pending_.size(), true);
    pending_.clear();
    if (!units_.empty()) end_line(false);
    return out_.flush();
}

// Reads the whole characters at bytes; returns how many bytes it read.
size_t Refolder::take(const char* bytes, size_t length, bool at_end) {
    size_t i = 0;
    while (i < length) {
        const uint32_t left = static_cast<uint32_t>(std::min<size_t>(length - i, UINT32_MAX));
        // Taken before the step, which may itself be a designation that changes the state.
        const IsoSet before = decoder_.state();
        const CharDecoder::Step step = decoder_.next(bytes + i, left, at_end);
        if (step.status == CharDecoder::Status::incomplete) break;
        if (step.status == CharDecoder::Status::text && step.count == 1 && step.points[0] == '\n') {
            end_line(true);
        } else {
            add(bytes + i, step, before);
        }
        i += step.length;
    }
    return i;
}

// The columns of a character; glued when it is part of a terminal control
// sequence or takes no columns.
uint8_t Refolder::columns(char32_t point, bool& glued) {
    glued = true;
    switch (escape_) {
    case Escape::started:
        // Only ESC [ and ESC ] open a longer sequence; after another character the sequence is
        // over, and that character takes no columns either.
        escape_ = point == U'[' ? Escape::csi : point == U']' ? Escape::osc : Escape::none;
        return 0;
    case Escape::csi:
        // In ESC [ 3 1 m the digits lie below 0x40 and keep the sequence open; m (0x6D) closes it,
        // so all five characters are glued at width 0.
        if (point >= 0x40 && point <= 0x7E) escape_ = Escape::none;
        return 0;
    case Escape::osc:
        if (point == BELL) escape_ = Escape::none;
        if (point == ESCAPE) escape_ = Escape::osc_escape;
        return 0;
    case Escape::osc_escape:
        escape_ = point == U'\\' ? Escape::none : Escape::osc;
        return 0;
    case Escape::none:
        break;
    }
    if (point == ESCAPE) {
        escape_ = Escape::started;
        return 0;
    }
    const unsigned width = display_width(point, settings_.ambiguous_width);
    glued = width == 0 && point != U'\t';
    return static_cast<uint8_t>(width);
}

void Refolder::add(const char* bytes, const CharDecoder::Step& step, IsoSet before) {
    if (units_.empty()) line_start_ = before;
    FoldUnit unit;
    if (step.status == CharDecoder::Status::invalid) {
        unit.point = REPLACEMENT;
        unit.width = 1;
    } else if (step.count == 0) { // an ISO-2022-JP designation
        unit.glued = true;
    } else {
        unit.point = step.points[0];
        unit.width = columns(unit.point, unit.glued);
    }
    places_.push_back({line_.size(), before});
    line_.append(bytes, step.length);
    units_.push_back(unit);
}

void Refolder::enter(IsoSet set) {
    if (!stateful_ || set == written_state_) return;
    const char* escape = designation(set);
    out_.write(escape, std::char_traits<char>::length(escape));
    written_state_ = set;
}

// Writes the bytes of units [from, to) as they were.
void Refolder::write_units(size_t from, size_t to) {
    if (from >= to) return;
    enter(places_[from].before);
    const size_t end = to < places_.size() ? places_[to].offset : line_.size();
    out_.write(line_.data() + places_[from].offset, end - places_[from].offset);
    // The units written may contain designations, so the output is now in the state before the
    // next unit, or in the decoder's state after the last one.
    written_state_ = to < places_.size() ? places_[to].before : decoder_.state();
}

void Refolder::end_line(bool line_end) {
    // The quote prefix is written once up front and kept out of the folding, so no fold falls
    // inside it.
    const size_t body = quote_prefix(units_);
    const bool repeat = repeats_prefix(fold_columns(units_, 0, body), settings_.width);
    write_units(0, body);
    size_t start = body;
    for (const FoldCut& cut : fold_line(units_, body, settings_.width)) {
        write_units(start, cut.end);
        // The line feed must be written in ASCII; the next write_units() designates the set its
        // first unit needs.
        enter(IsoSet::ascii);
        out_.write("\n", 1);
        if (repeat) {
            enter(line_start_);
            write_units(0, body);
        }
        // Units from cut.end up to cut.next are left out of the output.
        start = cut.next;
    }
    write_units(start, units_.size());
    if (line_end) out_.write("\n", 1);
    line_.clear();
    units_.clear();
    places_.clear();
    // A control sequence left open ends with its line; otherwise the next line's characters would
    // count as width 0.
    escape_ = Escape::none;
}
