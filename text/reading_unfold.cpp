#include "reading_unfold.h"

#include "kernel_view.h"
#include "pass_through.h"
#include "reading_window.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// A line held until its breaks are decided: its bytes, in the reader's
// buffers, and its CP932 form. The reader keeps exactly the lines held
// readable (keep_lines before each line read), so that memory follows what
// the window holds. Speed: left there, where each line was copied, the
// reading rules took 3 % less CPU time (pairs of runs of zemrak-unfold on the
// corpus).
struct HeldLine {
    const char* bytes = nullptr;
    uint32_t length = 0;
    KernelView view;
    bool ended = false;
};

class ReadingUnfolding {
  public:
    ReadingUnfolding(LineReader& reader, Encoding encoding, TextWriter& writer,
                     const UnfoldSettings& settings)
        : reader_(reader), decoder_(encoding, forms_), writer_(writer), settings_(settings) {}

    void pass_header();
    UnfoldError unfold_body();

  private:
    HeldLine& hold(const char* line, size_t length, bool ended);
    void write_settled(size_t count, bool at_end);
    void pass_long_line(const char* line, size_t length, bool ended);
    uint32_t write_line(const HeldLine& line, uint32_t view_from, uint32_t view_to);
    void write_break(const HeldLine& line, const reading::BreakDecision& decision);
    JoinMark mark(const reading::BreakDecision& decision) const;
    void tell_break(const HeldLine& line, uint32_t kept_to, const reading::BreakDecision& decision);
    void margin(const reading::BreakDecision* before);
    LinePlace place(const HeldLine& line, uint32_t view_offset);

    LineReader& reader_;
    Cp932Forms forms_;
    LineDecoder decoder_;
    TextWriter& writer_;
    const UnfoldSettings& settings_;
    reading::ReadingWindow window_;
    std::vector<reading::BreakDecision> decisions_;
    // Lines held, oldest first, as a ring whose strings keep their capacity.
    std::vector<std::unique_ptr<HeldLine>> ring_;
    size_t head_ = 0, held_ = 0;
    reading::BreakDecision previous_; // the break before the next line written
    bool first_line_ = true;
};

void ReadingUnfolding::pass_header() {
    pass_mail_header(reader_, decoder_, writer_);
}

// Writes a line longer than the reader's bound piece by piece, as it came;
// the breaks on both sides stay.
void ReadingUnfolding::pass_long_line(const char* line, size_t length, bool ended) {
    if (settings_.explain) margin(&previous_);
    ::pass_long_line(reader_, decoder_, writer_, line, length, ended);
    previous_ = reading::BreakDecision{};
    previous_.reason = reading::BreakReason::long_line;
    first_line_ = false;
}

HeldLine& ReadingUnfolding::hold(const char* line, size_t length, bool ended) {
    if (held_ == ring_.size()) {
        // Grow: the held lines move to the front in order.
        std::vector<std::unique_ptr<HeldLine>> grown;
        for (size_t k = 0; k < held_; ++k)
            grown.push_back(std::move(ring_[(head_ + k) % ring_.size()]));
        grown.resize(held_ * 2 + 16);
        for (auto& slot : grown)
            if (!slot) slot = std::make_unique<HeldLine>();
        ring_ = std::move(grown);
        head_ = 0;
    }
    HeldLine& held = *ring_[(head_ + held_++) % ring_.size()];
    held.bytes = line;
    held.length = static_cast<uint32_t>(length);
    held.ended = ended;
    decoder_.view(held.bytes, held.length, held.view);
    return held;
}

LinePlace ReadingUnfolding::place(const HeldLine& line, uint32_t view_offset) {
    const KernelView& v = line.view;
    if (v.identical) return {view_offset, v.start.state};
    if (view_offset == 0) return v.start;
    if (view_offset == v.length) return v.end;
    return decoder_.locate(line.bytes, line.length, v.start.state, view_offset);
}

// Writes the part of a line between two offsets of its CP932 form; the
// characters without a CP932 form (a byte order mark) in the parts left out
// are written all the same. Returns where the part ends in the line's bytes.
uint32_t ReadingUnfolding::write_line(const HeldLine& line, uint32_t view_from, uint32_t view_to) {
    LinePlace from = place(line, view_from);
    LinePlace to = place(line, view_to);
    const bool unseen_possible = !line.view.identical;
    if (unseen_possible) write_unseen(decoder_, writer_, line.bytes, 0, from.offset);
    if (to.offset > from.offset)
        writer_.piece(line.bytes + from.offset, to.offset - from.offset, from.state);
    if (unseen_possible)
        write_unseen(decoder_, writer_, line.bytes, std::max(from.offset, to.offset), line.length);
    return to.offset;
}

void ReadingUnfolding::margin(const reading::BreakDecision* before) {
    const char* label = before ? reading::reason_label(before->reason) : "first line";
    writer_.margin(label, reading::MARGIN_WIDTH);
}

JoinMark ReadingUnfolding::mark(const reading::BreakDecision& decision) const {
    if (!decision.join) return JoinMark::none;
    if (settings_.joiner_given) return JoinMark::joiner;
    return decision.space ? JoinMark::space : JoinMark::none;
}

void ReadingUnfolding::write_break(const HeldLine& line, const reading::BreakDecision& decision) {
    if (!decision.join) {
        if (line.ended) writer_.line_end();
        return;
    }
    switch (mark(decision)) {
    case JoinMark::joiner:
        writer_.joiner();
        break;
    case JoinMark::space:
        writer_.ascii(" ", 1);
        break;
    case JoinMark::none:
        break;
    }
}

// Tells the listener of the break after line, whose bytes up to kept_to
// were written; the next line is the oldest one held.
void ReadingUnfolding::tell_break(const HeldLine& line, uint32_t kept_to,
                                  const reading::BreakDecision& decision) {
    BreakEvent event;
    event.join = decision.join;
    event.mark = mark(decision);
    event.reason = reason_code(decision.reason);
    if (decision.join) {
        const HeldLine& next = *ring_[head_];
        event.cut_start = line.bytes + kept_to;
        event.cut_end = next.bytes + place(next, decision.drop_after).offset;
    } else {
        event.cut_start = line.bytes + line.length;
    }
    settings_.listener->on_break(event);
}

void ReadingUnfolding::write_settled(size_t count, bool at_end) {
    for (size_t k = 0; k < count; ++k) {
        HeldLine& line = *ring_[head_];
        head_ = (head_ + 1) % ring_.size();
        --held_;
        reading::BreakDecision decision = decisions_[k];
        const bool last = at_end && k + 1 == count;
        if (settings_.explain) {
            margin(first_line_ ? nullptr : &previous_);
            decision.join = false;
        }
        uint32_t from = previous_.join ? previous_.drop_after : 0;
        uint32_t to = line.view.length - (decision.join && !last ? decision.drop_before : 0);
        const uint32_t kept_to = write_line(line, from, to);
        if (last) {
            if (line.ended) writer_.line_end();
        } else {
            write_break(line, decision);
            if (settings_.listener) tell_break(line, kept_to, decision);
        }
        previous_ = decision;
        first_line_ = false;
    }
}

UnfoldError ReadingUnfolding::unfold_body() {
    const char* line = nullptr;
    size_t length = 0;
    bool ended = false;
    for (;;) {
        reader_.keep_lines(held_ + 1); // the lines held, and the one read now
        if (!reader_.next(line, length, ended)) break;
        if (reader_.cut()) {
            write_settled(window_.settle(true, decisions_), true);
            reader_.keep_lines(1); // no piece is looked at again
            pass_long_line(line, length, ended);
            if (!writer_.ok()) return UnfoldError::write;
            continue;
        }
        HeldLine& held = hold(line, length, ended);
        if (window_.add(held.view.bytes, held.view.length)) {
            size_t settled = window_.settle(false, decisions_);
            write_settled(settled, false);
            if (!writer_.ok()) return UnfoldError::write;
        }
    }
    size_t settled = window_.settle(true, decisions_);
    write_settled(settled, true);
    return writer_.ok() ? UnfoldError::none : UnfoldError::write;
}

} // namespace

UnfoldError unfold_for_reading(LineReader& reader, Encoding encoding, TextWriter& writer,
                               const UnfoldSettings& settings) {
    ReadingUnfolding unfolding(reader, encoding, writer, settings);
    if (settings.mail) unfolding.pass_header();
    return unfolding.unfold_body();
}
