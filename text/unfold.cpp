#include "unfold.h"

#include "cp932_text.h"
#include "joiner_bytes.h"
#include "kernel_heap.h"
#include "kernel_view.h"
#include "line_joiner.h"
#include "line_reader.h"
#include "output_chain.h"
#include "pass_through.h"
#include "reading_unfold.h"
#include "text_writer.h"
#include "zemrak.h"

#include <array>
#include <memory>
#include <vector>

namespace {

// --explain's margin for the kernel's verdicts: the longest name, STRUCTURE.
constexpr uint32_t VERDICT_MARGIN_WIDTH = 9;

// What the driver writes at a joined break; the sink writes the joiner of the
// text's encoding instead.
const char kernel_joiner[] = ZEMRAK_SJIS_JOINER;

// The joiner in the text's encoding, cut into runs of one shift state.
bool encode_joiner(const std::string& utf8, Encoding encoding, std::vector<JoinerRun>& runs) {
    std::string bytes;
    if (!joiner_bytes(utf8, encoding, bytes)) return false;
    runs.clear();
    if (encoding != Encoding::iso_2022_jp) {
        runs.push_back({IsoSet::ascii, bytes});
        return true;
    }
    IsoSet state = IsoSet::ascii;
    for (uint32_t i = 0; i < bytes.size();) {
        uint32_t left = static_cast<uint32_t>(bytes.size()) - i;
        if (uint32_t n = match_designation(bytes.data() + i, left, state)) {
            i += n;
            continue;
        }
        if (runs.empty() || runs.back().state != state) runs.push_back({state, ""});
        runs.back().bytes += bytes[i++];
    }
    return true;
}

// A line of the text (a view into the reader's buffers) and its CP932 form.
struct Slot {
    const char* line = nullptr;
    uint32_t length = 0;
    bool ended = false; // a line end followed
    bool cut = false;   // a piece of a line longer than the line bound; more follows
    KernelView view;

    bool read(LineReader& reader) {
        size_t size = 0;
        if (!reader.next(line, size, ended)) return false;
        static_assert(LONG_LINE_BOUND < UINT32_MAX, "a line's bytes fit a 32-bit length");
        length = static_cast<uint32_t>(size);
        cut = reader.cut();
        return true;
    }
};

class Unfolding;

// The driver's sink: the filter's writes, called directly.
struct UnfoldingSink {
    Unfolding* unfolding;
    bool operator()(const char* bytes, uint32_t length) const;
    bool joiner(const char* bytes, uint32_t length) const;
    bool line_end() const;
};
using UnfoldingJoiner = BasicLineJoiner<UnfoldingSink>;

class Unfolding {
  public:
    Unfolding(LineReader& reader, Encoding encoding, TextWriter& writer,
              const UnfoldSettings& settings)
        : reader_(reader), decoder_(encoding, forms_), writer_(writer), explain_(settings.explain),
          views_are_lines_(encoding == Encoding::cp932),
          pieces_as_they_are_(views_are_lines_ && !explain_ && !settings.listener),
          listener_(settings.listener),
          terminated_kernel_(TERMINATED_FORMS && (!views_are_lines_ || reader.lines_have_room())
                                 ? settings.terminated_kernel
                                 : nullptr),
          lines_terminated_(terminated_kernel_ && views_are_lines_) {}

    void pass_header();
    UnfoldError unfold_body();

  private:
    void make_ring(size_t count);
    UnfoldError join_lines();
    void pass_long_line(Slot& slot);
    friend UnfoldingSink;
    static void record_verdict(void* context, int32_t verdict);
    bool write(const char* bytes, uint32_t length);
    bool write_line_end();
    bool write_joiner();
    [[gnu::noinline]] bool write_part(const char* bytes, uint32_t length);
    Slot& slot_of(uint64_t line) { return *slots_[line & slot_mask_]; }
    void write_piece(uint32_t from, uint32_t to);
    void end_line();
    LinePlace place(const Slot& slot, uint32_t view_offset, bool start);
    [[gnu::noinline]] void margin();
    void margin_text(int32_t verdict);
    void note_kept(const char* from, const char* to);
    [[gnu::noinline]] void tell_line_end();
    void tell_joiner();
    void tell_pending(const char* cut_end);
    void push(UnfoldingJoiner& joiner, const Slot& slot);

    LineReader& reader_;
    Cp932Forms forms_;
    LineDecoder decoder_;
    TextWriter& writer_;
    bool explain_;
    bool views_are_lines_; // CP932 text: the driver writes the lines' own bytes
    // The driver's pieces written as they are, with no margin and no listener.
    bool pieces_as_they_are_;
    std::vector<Slot> ring_;
    std::vector<Slot*> slots_; // the ring's slots, for quick indexing
    size_t slot_mask_ = 0;     // the ring's size less one, a power of two
    // Lines are numbered from the body's first; the ring holds line n in
    // slot_of(n). The driver writes the lines in order: writing_ is the line
    // it writes now, written_to_ the end of what it wrote of it (in the
    // original bytes).
    uint64_t read_ = 0;
    uint64_t writing_ = 0;
    uint32_t written_to_ = 0;
    // --explain: the first line's margin, then one verdict per further line.
    bool margin_due_ = true;
    bool first_margin_ = true;
    std::array<int32_t, 8> verdicts_{}; // a small ring: the driver is a line ahead at most
    uint32_t verdict_head_ = 0, verdict_count_ = 0;
    // For a listener: the verdict of the break the driver writes next (it
    // judges a break before writing the line in front of it), the end of the
    // bytes written of the line being written, and a join told once the
    // next line's first written byte is known.
    BreakListener* listener_;
    int32_t next_verdict_ = ZEMRAK_VERDICT_HARD;
    const char* kept_end_ = nullptr;
    bool join_pending_ = false;
    BreakEvent pending_;
    // The kernel calls that read the lines' forms where they lie, or null.
    const KernelCalls* terminated_kernel_;
    // Those calls read CP932 lines in the reader's buffers, NULs set after.
    // Speed: one flag for the two tests, 2 fewer instructions per line
    // (callgrind, zemrak-unfold on the corpus).
    bool lines_terminated_;
};

void Unfolding::pass_header() {
    pass_mail_header(reader_, decoder_, writer_);
}

// The body in runs of lines joined through one kernel handle each; a line
// longer than the line bound ends a run, passes through as it is and keeps
// the breaks on both sides.
UnfoldError Unfolding::unfold_body() {
    for (;;) {
        const UnfoldError error = join_lines();
        if (error != UnfoldError::none) return error;
        Slot& next = slot_of(read_);
        if (!next.cut) return UnfoldError::none;
        pass_long_line(next);
        if (!writer_.ok()) return UnfoldError::write;
    }
}

// A pushed line must stay readable until count + 2 more have been pushed.
// The ring has a power of two of slots, so that a line's slot is found
// without a division. Speed: 4 fewer instructions per line (1327 to 1323;
// callgrind) and 0.7 % less CPU time (interleaved runs of zemrak-unfold on the
// corpus).
void Unfolding::make_ring(size_t count) {
    size_t size = 1;
    while (size < count + 3)
        size *= 2;
    ring_.resize(size);
    slot_mask_ = size - 1;
    reader_.keep_lines(ring_.size());
    for (Slot& slot : ring_)
        slots_.push_back(&slot);
}

// Joins lines until the input ends or a line longer than the bound begins
// (left in slot_of(read_), cut).
UnfoldError Unfolding::join_lines() {
    std::unique_ptr<Unfolder, decltype(&zemrak_close)> handle(
        zemrak_open_protected(kernel_heap_alloc, kernel_heap_release), zemrak_close);
    // On the filter's heap the kernel fails to open or to make its window
    // only for want of memory.
    int32_t count = handle ? zemrak_end_config(handle.get()) : 0;
    if (count <= 0) return UnfoldError::memory;
    if (slots_.empty()) make_ring(static_cast<size_t>(count));
    std::vector<LineView> window(UnfoldingJoiner::window_entries(count));
    JoinOptions options;
    options.joiner = kernel_joiner;
    options.joiner_length = 2;
    options.final_line_end = false; // written below when the input had one
    options.never_join = explain_;
    options.on_verdict = explain_ || listener_ ? record_verdict : nullptr;
    options.verdict_context = this;
    if (TERMINATED_FORMS) options.kernel = terminated_kernel_;
    UnfoldingJoiner joiner(handle.get(), count, window.data(), UnfoldingSink{this}, options);

    const uint64_t first = read_;
    writing_ = first;
    written_to_ = 0;
    first_margin_ = margin_due_ = true;
    verdict_count_ = 0;
    for (;;) {
        Slot& slot = slot_of(read_);
        if (!slot.read(reader_)) {
            slot.cut = false;
            break;
        }
        if (slot.cut) break;
        ++read_;
        decoder_.view(slot.line, slot.length, slot.view);
        push(joiner, slot);
        if (!joiner.ok()) break;
    }
    if (read_ == first) return UnfoldError::none;
    if (joiner.ok()) joiner.finish();
    if (join_pending_) tell_pending(slot_of(writing_).line + slot_of(writing_).length);
    if (!writer_.ok()) return UnfoldError::write;
    if (!joiner.ok()) return UnfoldError::kernel;
    if (explain_ && margin_due_) margin(); // an empty last line
    end_line();
    if (slot_of(read_ - 1).ended) writer_.line_end();
    return UnfoldError::none;
}

// Feeds a line's CP932 form to the driver. Through the terminated calls a
// form made apart is followed by two NULs already; a CP932 line, its own
// form, gets them in the reader's buffer while the kernel reads it. Speed:
// no copy and no heap calls per line, 40 fewer instructions per line in
// CP932 (1321 to 1281), 48 in UTF-8 (1980 to 1932; callgrind, zemrak-unfold
// on the corpus), 4 % less CPU time.
void Unfolding::push(UnfoldingJoiner& joiner, const Slot& slot) {
    if (TERMINATED_FORMS && lines_terminated_) {
        const LineReader::Terminated terminated(slot.line, slot.length);
        joiner.push(slot.view.bytes, slot.view.length);
        return;
    }
    joiner.push(slot.view.bytes, slot.view.length);
}

// Writes a line longer than the bound piece by piece, as it came.
void Unfolding::pass_long_line(Slot& slot) {
    reader_.keep_lines(1); // no piece is looked at again
    if (explain_) margin_text(ZEMRAK_VERDICT_HARD);
    ::pass_long_line(reader_, decoder_, writer_, slot.line, slot.length, slot.ended);
    slot.cut = false;
    reader_.keep_lines(ring_.size());
}

// Called directly, the driver's writes inlined in its step. Speed: 38 fewer
// instructions per line (1253 to 1215; callgrind, zemrak-unfold on the
// corpus); CPU time as before.
bool UnfoldingSink::operator()(const char* bytes, uint32_t length) const {
    return unfolding->write(bytes, length);
}

// The joiner and the line end come by calls of their own, so that pieces are
// not tested for them. Speed: about 9 fewer instructions per line, the
// joiner's writing inlined about 2 more; with the flags of the common pieces
// and lines and the line end's quick path 17 fewer in all (1215 to 1197;
// callgrind, zemrak-unfold on the corpus), CPU time as before.
bool UnfoldingSink::joiner(const char*, uint32_t) const {
    return unfolding->write_joiner();
}

bool UnfoldingSink::line_end() const {
    return unfolding->write_line_end();
}

void Unfolding::record_verdict(void* context, int32_t verdict) {
    Unfolding& self = *static_cast<Unfolding*>(context);
    self.next_verdict_ = verdict;
    if (self.verdict_count_ == self.verdicts_.size()) return; // never more than one waits
    self.verdicts_[(self.verdict_head_ + self.verdict_count_++) % self.verdicts_.size()] = verdict;
}

// The common pieces (a CP932 line's bytes, with no margin and no listener to
// serve) are written here and every other case in a call of its own, so that
// the common ones save few registers. Speed: 14 fewer instructions per line
// (1439 to 1424; callgrind, zemrak-unfold on the corpus); with the case's
// three tests made one flag, about 1 fewer.
bool Unfolding::write(const char* bytes, uint32_t length) {
    if (pieces_as_they_are_) {
        writer_.piece(bytes, length, IsoSet::ascii);
        return writer_.ok();
    }
    if (explain_ && margin_due_) margin();
    return write_part(bytes, length);
}

// With no margin and no listener, the line is done and a line feed written.
// Speed: about 2 fewer instructions per line (callgrind, zemrak-unfold on the
// corpus).
bool Unfolding::write_line_end() {
    if (explain_ || listener_) {
        if (explain_ && margin_due_) margin();
        if (listener_) tell_line_end();
        margin_due_ = true;
    }
    end_line();
    writer_.line_end();
    return writer_.ok();
}

bool Unfolding::write_joiner() {
    if (listener_) tell_joiner();
    end_line();
    writer_.joiner();
    return writer_.ok();
}

bool Unfolding::write_part(const char* bytes, uint32_t length) {
    if (views_are_lines_) {
        note_kept(bytes, bytes + length);
        writer_.piece(bytes, length, IsoSet::ascii);
        return writer_.ok();
    }
    const uint32_t from = static_cast<uint32_t>(bytes - slot_of(writing_).view.bytes);
    write_piece(from, from + length);
    return writer_.ok();
}

// Writes a piece of the line being written, given by offsets in its CP932
// form, and before it the characters without a CP932 form that the driver
// left out with the blanks it cut.
void Unfolding::write_piece(uint32_t from, uint32_t to) {
    const Slot& slot = slot_of(writing_);
    LinePlace start = place(slot, from, true);
    LinePlace end = place(slot, to, false);
    write_unseen(decoder_, writer_, slot.line, written_to_, start.offset);
    if (listener_) note_kept(slot.line + start.offset, slot.line + end.offset);
    if (end.offset > start.offset)
        writer_.piece(slot.line + start.offset, end.offset - start.offset, start.state);
    written_to_ = end.offset;
}

// The driver is done with the line being written: what it left out at its
// end (the trailing blanks at a join, or the whole of a line whose CP932 form
// is empty) may hold characters without a CP932 form, written here.
void Unfolding::end_line() {
    if (!views_are_lines_) {
        const Slot& slot = slot_of(writing_);
        write_unseen(decoder_, writer_, slot.line, written_to_, slot.length);
    }
    ++writing_;
    written_to_ = 0;
    kept_end_ = nullptr;
}

// A piece of the line being written: it ends the bytes kept of it so far
// and, first after a join, tells where the join's cut ends.
void Unfolding::note_kept(const char* from, const char* to) {
    if (join_pending_) tell_pending(from);
    kept_end_ = to;
}

void Unfolding::tell_line_end() {
    const Slot& slot = slot_of(writing_);
    if (join_pending_) tell_pending(slot.line + slot.length);
    BreakEvent event;
    event.cut_start = slot.line + slot.length;
    event.reason = verdict_reason_code(next_verdict_);
    listener_->on_break(event);
}

// A join is told when the next line's kept bytes begin: at its first piece,
// or at its end when nothing of it is written.
// A line of which nothing is written between two joins falls into the
// first join's cut.
void Unfolding::tell_joiner() {
    const Slot& slot = slot_of(writing_);
    const char* cut_start = kept_end_ ? kept_end_ : slot.line;
    if (join_pending_) {
        cut_start = slot.line + slot.length;
        tell_pending(cut_start);
    }
    pending_ = BreakEvent{};
    pending_.cut_start = cut_start;
    pending_.join = true;
    pending_.mark = JoinMark::joiner;
    pending_.reason = verdict_reason_code(next_verdict_);
    join_pending_ = true;
}

void Unfolding::tell_pending(const char* cut_end) {
    join_pending_ = false;
    pending_.cut_end = cut_end;
    listener_->on_break(pending_);
}

// The place in the original line of an offset in its CP932 form. The driver
// writes from the line's start or its body's start, up to the line's end or
// its body's end; any other offset is found by reading the line again.
LinePlace Unfolding::place(const Slot& slot, uint32_t view_offset, bool start) {
    const KernelView& v = slot.view;
    if (v.identical) return {view_offset, v.start.state};
    if (view_offset == 0) return v.start;
    if (view_offset == v.length) return v.end;
    if (start && view_offset == v.view_body_start) return v.body_start;
    if (!start && view_offset == v.view_body_end) return v.body_end;
    return decoder_.locate(slot.line, slot.length, v.start.state, view_offset);
}

void Unfolding::margin() {
    int32_t verdict = ZEMRAK_VERDICT_HARD;
    if (!first_margin_ && verdict_count_ > 0) {
        verdict = verdicts_[verdict_head_];
        verdict_head_ = (verdict_head_ + 1) % verdicts_.size();
        --verdict_count_;
    }
    first_margin_ = false;
    margin_text(verdict);
}

void Unfolding::margin_text(int32_t verdict) {
    margin_due_ = false;
    writer_.margin(verdict_name(verdict), VERDICT_MARGIN_WIDTH);
}

} // namespace

const char* verdict_name(int verdict) {
    switch (verdict) {
    case ZEMRAK_VERDICT_HARD:
        return "HARD";
    case ZEMRAK_VERDICT_PLAIN:
        return "PLAIN";
    case ZEMRAK_VERDICT_COMPLETE:
        return "COMPLETE";
    case ZEMRAK_VERDICT_STRUCTURE:
        return "STRUCTURE";
    case ZEMRAK_VERDICT_JOIN:
        return "JOIN";
    default:
        return "?";
    }
}

bool joiner_fits(const std::string& joiner, Encoding encoding) {
    std::vector<JoinerRun> runs;
    return encode_joiner(joiner, encoding == Encoding::auto_detect ? Encoding::utf_8 : encoding,
                         runs);
}

namespace {

void unfold_text(LineReader& reader, OutputStream& out, const UnfoldSettings& settings,
                 UnfoldResult& result) {
    result.encoding = settings.encoding;
    if (result.encoding == Encoding::auto_detect) {
        size_t n = reader.peek(DETECTION_PREFIX);
        result.encoding = detect_encoding(reader.buffered(), n);
    }
    std::vector<JoinerRun> joiner;
    if (!encode_joiner(settings.joiner, result.encoding, joiner)) {
        result.error = UnfoldError::joiner;
        return;
    }
    OutputChain chain(out, result.encoding, settings);
    TextWriter writer(chain.stream(), result.encoding == Encoding::iso_2022_jp, std::move(joiner));
    if (settings.rules == Rules::reading) {
        result.error = unfold_for_reading(reader, result.encoding, writer, settings);
    } else {
        Unfolding unfolding(reader, result.encoding, writer, settings);
        if (settings.mail) unfolding.pass_header();
        result.error = unfolding.unfold_body();
    }
    const bool written = writer.finish() && chain.finish(result);
    if (!written && result.error == UnfoldError::none) result.error = UnfoldError::write;
    if (result.error == UnfoldError::none && reader.error() != 0) {
        result.error = UnfoldError::read;
        result.read_errno = reader.error();
    }
}

} // namespace

UnfoldResult unfold(LineReader& reader, OutputStream& out, const UnfoldSettings& settings) {
    return run_guarded(out,
                       [&](UnfoldResult& result) { unfold_text(reader, out, settings, result); });
}

UnfoldResult unfold(int fd, OutputStream& out, const UnfoldSettings& settings) {
    return run_guarded(out, [&](UnfoldResult& result) {
        LineReader reader(fd);
        unfold_text(reader, out, settings, result);
    });
}
