#include "unfold.h"

#include "kernel_heap.h"
#include "kernel_view.h"
#include "line_joiner.h"
#include "line_reader.h"
#include "reading_unfold.h"
#include "text_writer.h"
#include "zemrak.h"

#include <array>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// What the driver writes at a joined break; the sink recognises it by its
// address and writes the joiner of the text's encoding instead.
const char kernel_joiner[] = "\x81\x5D";

const char* iconv_name(Encoding encoding) {
    switch (encoding) {
    case Encoding::cp932:
        return "CP932";
    case Encoding::euc_jp:
        return "EUC-JP-MS";
    case Encoding::iso_2022_jp:
        return "ISO-2022-JP";
    default:
        return "UTF-8";
    }
}

// The joiner in the text's encoding, cut into runs of one shift state.
bool encode_joiner(const std::string& utf8, Encoding encoding, std::vector<JoinerRun>& runs) {
    std::string bytes;
    if (!convert_text(utf8, "UTF-8", iconv_name(encoding), bytes)) return false;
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
    KernelView view;

    bool read(LineReader& reader, bool& ended) {
        size_t size = 0;
        if (!reader.next(line, size, ended)) return false;
        length = static_cast<uint32_t>(size);
        return true;
    }
};

class Unfolding {
  public:
    Unfolding(LineReader& reader, Encoding encoding, TextWriter& writer, bool explain)
        : reader_(reader), decoder_(encoding, forms_), writer_(writer), explain_(explain),
          views_are_lines_(encoding == Encoding::cp932) {}

    void pass_header();
    UnfoldError unfold_body();

  private:
    static bool sink_write(void* context, const char* bytes, uint32_t length);
    static void record_verdict(void* context, int32_t verdict);
    bool write(const char* bytes, uint32_t length);
    const Slot* slot_holding(const char* bytes);
    void write_piece(const Slot& slot, uint32_t from, uint32_t to);
    LinePlace place(const Slot& slot, uint32_t view_offset, bool start);
    void margin();

    LineReader& reader_;
    Cp932Forms forms_;
    LineDecoder decoder_;
    TextWriter& writer_;
    bool explain_;
    bool views_are_lines_; // CP932 text: the driver writes the lines' own bytes
    std::vector<Slot> ring_;
    std::vector<Slot*> slots_; // the ring's slots, for quick indexing
    size_t last_slot_ = 0;
    // --explain: the first line's margin, then one verdict per further line.
    bool margin_due_ = true;
    bool first_margin_ = true;
    std::array<int32_t, 8> verdicts_{}; // a small ring: the driver is a line ahead at most
    uint32_t verdict_head_ = 0, verdict_count_ = 0;
};

void Unfolding::pass_header() {
    Slot& slot = ring_.emplace_back();
    bool ended = false;
    while (slot.read(reader_, ended)) {
        decoder_.view(slot.line, slot.length, slot.view);
        writer_.piece(slot.line, slot.length, slot.view.start.state);
        if (ended) writer_.line_end();
        if (slot.length == 0) break;
    }
}

UnfoldError Unfolding::unfold_body() {
    std::unique_ptr<Unfolder, decltype(&zemrak_close)> handle(
        zemrak_open_protected(kernel_heap_alloc, kernel_heap_release), zemrak_close);
    int32_t count = handle ? zemrak_end_config(handle.get()) : 0;
    if (count <= 0) return UnfoldError::kernel;
    // A pushed line must stay readable until count + 2 more have been pushed.
    ring_.resize(static_cast<size_t>(count) + 3);
    reader_.keep_lines(ring_.size());
    for (Slot& slot : ring_)
        slots_.push_back(&slot);
    std::vector<LineView> window(LineJoiner::window_entries(count));
    JoinOptions options;
    options.joiner = kernel_joiner;
    options.joiner_length = 2;
    options.final_line_end = false; // written below when the input had one
    options.never_join = explain_;
    options.on_verdict = explain_ ? record_verdict : nullptr;
    options.verdict_context = this;
    LineJoiner joiner(handle.get(), count, window.data(), JoinSink{this, sink_write}, options);

    uint64_t lines = 0;
    bool ended = false, last_ended = false;
    for (;; ++lines) {
        Slot& slot = *slots_[lines % slots_.size()];
        if (!slot.read(reader_, ended)) break;
        last_ended = ended;
        decoder_.view(slot.line, slot.length, slot.view);
        joiner.push(slot.view.bytes, slot.view.length);
        if (!joiner.ok()) break;
    }
    if (lines == 0) return UnfoldError::none;
    if (joiner.ok()) joiner.finish();
    if (!writer_.ok()) return UnfoldError::write;
    if (!joiner.ok()) return UnfoldError::kernel;
    if (explain_ && margin_due_) margin(); // an empty last line
    if (last_ended) writer_.line_end();
    return UnfoldError::none;
}

bool Unfolding::sink_write(void* context, const char* bytes, uint32_t length) {
    return static_cast<Unfolding*>(context)->write(bytes, length);
}

void Unfolding::record_verdict(void* context, int32_t verdict) {
    Unfolding& self = *static_cast<Unfolding*>(context);
    if (self.verdict_count_ == self.verdicts_.size()) return; // never more than one waits
    self.verdicts_[(self.verdict_head_ + self.verdict_count_++) % self.verdicts_.size()] = verdict;
}

bool Unfolding::write(const char* bytes, uint32_t length) {
    if (bytes == kernel_joiner) {
        writer_.joiner();
        return writer_.ok();
    }
    if (explain_ && margin_due_) margin();
    // No line holds a line feed: a lone one is the driver's line end.
    if (length == 1 && bytes[0] == '\n') {
        writer_.line_end();
        margin_due_ = true;
        return writer_.ok();
    }
    if (views_are_lines_) {
        writer_.piece(bytes, length, IsoSet::ascii);
        return writer_.ok();
    }
    if (const Slot* slot = slot_holding(bytes)) {
        uint32_t from = static_cast<uint32_t>(bytes - slot->view.bytes);
        write_piece(*slot, from, from + length);
    } else {
        writer_.piece(bytes, length, IsoSet::ascii);
    }
    return writer_.ok();
}

// The slot whose CP932 form holds bytes. The driver writes the lines in
// order, so the search starts at the slot written last.
const Slot* Unfolding::slot_holding(const char* bytes) {
    for (size_t k = 0; k < slots_.size(); ++k) {
        size_t index = (last_slot_ + k) % slots_.size();
        const KernelView& view = slots_[index]->view;
        if (view.bytes && bytes >= view.bytes && bytes < view.bytes + view.length) {
            last_slot_ = index;
            return slots_[index];
        }
    }
    return nullptr;
}

void Unfolding::write_piece(const Slot& slot, uint32_t from, uint32_t to) {
    LinePlace start = place(slot, from, true);
    LinePlace end = place(slot, to, false);
    if (end.offset > start.offset)
        writer_.piece(slot.line + start.offset, end.offset - start.offset, start.state);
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
    margin_due_ = false;
    char text[32];
    int n = std::snprintf(text, sizeof text, "%-9s| ", verdict_name(verdict));
    writer_.ascii(text, static_cast<uint32_t>(n));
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

UnfoldResult unfold(int fd, OutputStream& out, const UnfoldSettings& settings) {
    UnfoldResult result;
    LineReader reader(fd);
    result.encoding = settings.encoding;
    if (result.encoding == Encoding::auto_detect) {
        size_t n = reader.peek(detection_prefix);
        result.encoding = detect_encoding(reader.buffered(), n);
    }
    std::vector<JoinerRun> joiner;
    if (!encode_joiner(settings.joiner, result.encoding, joiner)) {
        result.error = UnfoldError::joiner;
        return result;
    }
    TextWriter writer(out, result.encoding == Encoding::iso_2022_jp, std::move(joiner));
    if (settings.rules == Rules::reading) {
        result.error = unfold_for_reading(reader, result.encoding, writer, settings);
    } else {
        Unfolding unfolding(reader, result.encoding, writer, settings.explain);
        if (settings.mail) unfolding.pass_header();
        result.error = unfolding.unfold_body();
    }
    if (!writer.finish() && result.error == UnfoldError::none) result.error = UnfoldError::write;
    if (result.error == UnfoldError::none && reader.error() != 0) {
        result.error = UnfoldError::read;
        result.read_errno = reader.error();
    }
    return result;
}
