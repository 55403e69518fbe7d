// The C interface of the text library (zemrak_text.h) over the streaming
// unfolding: the text is read in place, the result written through a sink.
#include "zemrak_text.h"

#include "kernel_view.h"
#include "line_reader.h"
#include "output_stream.h"
#include "unfold.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace {

// Output into memory from malloc, grown as needed; the caller frees it.
class MallocSink : public ByteSink {
  public:
    // Frees what release() did not hand over, such as the partial output of a failed run; after
    // release() data_ is null and this does nothing.
    ~MallocSink() { std::free(data_); }
    bool accept(const char* bytes, size_t length) override {
        // size_ never exceeds capacity_, so the subtraction cannot wrap, whereas size_ + length
        // could.
        if (length > capacity_ - size_ && !grow(length)) return false;
        std::memcpy(data_ + size_, bytes, length);
        size_ += length;
        return true;
    }
    // The bytes with a NUL after them, handed over; null when memory ran out.
    char* release(size_t& size) {
        static const char nul = '\0';
        // Going through accept() makes room for the NUL and allocates even for an empty output, so
        // a null return means only that memory ran out. The NUL is not counted in size: an empty
        // output gives a 256-byte block and size 0.
        if (!accept(&nul, 1)) return nullptr;
        size = size_ - 1;
        char* data = data_;
        data_ = nullptr;
        return data;
    }

  private:
    bool grow(size_t length) {
        // Doubles until length more bytes fit: with 250 of 256 bytes used and 300 to come, 512
        // leaves only 262 free, so the capacity becomes 1024.
        size_t capacity = capacity_ ? capacity_ : 256;
        while (capacity - size_ < length) {
            // Checked before doubling, since a capacity that wrapped round would break the loop's
            // arithmetic.
            if (capacity > SIZE_MAX / 2) return false;
            capacity *= 2;
        }
        // On failure realloc leaves the old block allocated; data_ still points to it, so the
        // destructor can free it.
        char* data = static_cast<char*>(std::realloc(data_, capacity));
        if (!data) return false;
        data_ = data;
        capacity_ = capacity;
        return true;
    }
    char* data_ = nullptr;
    size_t size_ = 0, capacity_ = 0;
};

// Output into the caller's buffer; what does not fit is only counted.
class BufferSink : public ByteSink {
  public:
    BufferSink(char* buffer, size_t capacity) : buffer_(buffer), capacity_(capacity) {}
    bool accept(const char* bytes, size_t length) override {
        // Once size_ has passed capacity_ the subtraction below would wrap, so nothing more is
        // copied. With capacity 10 and size_ 8, a piece of 5 bytes copies 2 and makes size_ 13. A
        // null buffer of capacity 0 is never touched.
        if (size_ < capacity_)
            std::memcpy(buffer_ + size_, bytes, std::min(length, capacity_ - size_));
        size_ += length;
        // Reports success even when bytes were dropped, so that the run goes on and size() ends as
        // the length of the whole output.
        return true;
    }
    size_t size() const { return size_; }

  private:
    char* buffer_;
    size_t capacity_;
    size_t size_ = 0;
};

// For zemrak_text_breaks(), which wants only the listener's events and not the joined text.
class DiscardSink : public ByteSink {
  public:
    bool accept(const char*, size_t) override { return true; }
};

// Indexed by the public encoding number in the options, so the order is part of the interface.
const Encoding ENCODINGS[] = {Encoding::utf_8, Encoding::auto_detect, Encoding::cp932,
                              Encoding::euc_jp, Encoding::iso_2022_jp};

// Null options mean the defaults. On an error settings may be partly filled in, and
// with_settings() then does not use it.
int32_t settings_from(const zemrak_text_options* given, UnfoldSettings& settings) {
    zemrak_text_options options;
    zemrak_text_default_options(&options);
    if (given) options = *given;
    if (options.rules != ZEMRAK_TEXT_RULES_READING && options.rules != ZEMRAK_TEXT_RULES_PLUGIN)
        return ZEMRAK_TEXT_ERROR_ARGUMENT;
    if (options.encoding < 0 || options.encoding >= static_cast<int32_t>(std::size(ENCODINGS)))
        return ZEMRAK_TEXT_ERROR_ARGUMENT;
    // A null joiner with length 0 means that none was given; with any other length the two fields
    // contradict each other.
    if (!options.joiner && options.joiner_length != 0) return ZEMRAK_TEXT_ERROR_ARGUMENT;
    settings.rules = options.rules == ZEMRAK_TEXT_RULES_PLUGIN ? Rules::plugin : Rules::reading;
    settings.encoding = ENCODINGS[options.encoding];
    // A joiner that is not null but has length 0 still counts as given: the reading rules then put
    // nothing at a join, not even the space they would choose themselves.
    if (options.joiner) {
        settings.joiner.assign(options.joiner, options.joiner_length);
        settings.joiner_given = true;
    }
    settings.explain = options.explain != 0;
    settings.mail = options.mail != 0;
    return joiner_fits(settings.joiner, settings.encoding) ? ZEMRAK_TEXT_OK
                                                           : ZEMRAK_TEXT_ERROR_JOINER;
}

// Our sinks fail only when memory runs out; a text in memory is never
// unreadable.
int32_t status_of(const UnfoldResult& result) {
    switch (result.error) {
    case UnfoldError::none:
        return ZEMRAK_TEXT_OK;
    case UnfoldError::joiner:
        return ZEMRAK_TEXT_ERROR_JOINER;
    case UnfoldError::kernel:
        return ZEMRAK_TEXT_ERROR_KERNEL;
    case UnfoldError::read:
    case UnfoldError::write:
    case UnfoldError::memory:
        break;
    }
    return ZEMRAK_TEXT_ERROR_MEMORY;
}

// The reader hands out views into text, so the pointers a listener receives can be turned into
// offsets from text. A null text of length 0 is read as empty.
UnfoldResult run(const char* text, size_t length, const UnfoldSettings& settings, ByteSink& sink) {
    OutputStream out(sink);
    LineReader reader(text, length);
    return unfold(reader, out, settings);
}

// Every line end followed by more text, as a kept break that was not
// judged, with its place.
std::vector<zemrak_text_break> unjudged_breaks(const char* text, size_t length) {
    std::vector<zemrak_text_break> breaks;
    size_t line_start = 0;
    for (const char* p; (p = static_cast<const char*>(
                             std::memchr(text + line_start, '\n', length - line_start)));) {
        const size_t at = static_cast<size_t>(p - text);
        // A line feed that ends the text has no line after it and makes no record: "a\nb\n" gives
        // one break, with the cut 1 to 2.
        if (at + 1 == length) break;
        zemrak_text_break record{};
        record.line = breaks.size();
        // A CR before the line feed belongs to the cut: "ab\r\ncd" gives 2 to 4. The comparison
        // with line_start also keeps a line feed at offset 0 from reading before the text.
        record.cut_start = at > line_start && text[at - 1] == '\r' ? at - 1 : at;
        record.cut_end = at + 1;
        // Stays for breaks the listener is never told of, such as those in a mail header or around
        // a line longer than the reader's bound.
        record.reason = ZEMRAK_TEXT_REASON_PASSED;
        breaks.push_back(record);
        line_start = at + 1;
    }
    return breaks;
}

// Fills in the judged breaks. Breaks come in order; each cut holds exactly
// one line end, the first whose start is not before the cut's.
class BreakCollector : public BreakListener {
  public:
    BreakCollector(const char* text, std::vector<zemrak_text_break>& breaks)
        : text_(text), breaks_(breaks) {}
    void on_break(const BreakEvent& event) override {
        const uint64_t cut_start = static_cast<uint64_t>(event.cut_start - text_);
        // Records passed over here were not judged and keep their reason. A joined cut may start
        // before its line end, at the blanks: in "a \nb" the record starts at 2 and the event at
        // 1, so the record is still found, and is widened below to start at 1.
        while (next_ < breaks_.size() && breaks_[next_].cut_start < cut_start)
            ++next_;
        if (next_ == breaks_.size()) return;
        zemrak_text_break& record = breaks_[next_++];
        record.reason = event.reason;
        // A kept break keeps the bare line end as its cut; the reading rules set cut_end for
        // joined breaks only.
        if (!event.join) return;
        record.join = 1;
        record.mark = static_cast<int32_t>(event.mark);
        record.cut_start = cut_start;
        record.cut_end = static_cast<uint64_t>(event.cut_end - text_);
    }

  private:
    const char* text_;
    std::vector<zemrak_text_break>& breaks_;
    size_t next_ = 0;
};

// Characters the rules do not see (a byte order mark) among the blanks a
// join cuts are written by the joined text as well: the cut goes around
// them, so that an edit in place loses none. decoder reads the text's
// encoding.
void keep_unseen(const char* text, const LineDecoder& decoder, zemrak_text_break& record) {
    const char* cut = text + record.cut_start;
    const auto cut_length = static_cast<uint32_t>(record.cut_end - record.cut_start);
    // memchr finds a line feed here because the cut of a joined break holds one line end; call
    // this for joined records only.
    const auto line_feed =
        static_cast<uint32_t>(static_cast<const char*>(std::memchr(cut, '\n', cut_length)) - cut);
    const uint32_t line_end =
        line_feed > 0 && cut[line_feed - 1] == '\r' ? line_feed - 1 : line_feed;
    // Moves start past the last unseen character before the line end. If a blank, a three-byte
    // mark and another blank precede the line feed, start becomes 4 and only the second blank is
    // still cut on that side.
    uint32_t start = 0;
    for (LineDecoder::Span unseen = decoder.next_unseen(cut, 0, line_end); unseen.length > 0;
         unseen = decoder.next_unseen(cut, unseen.offset + unseen.length, line_end))
        start = unseen.offset + unseen.length;
    const LineDecoder::Span after = decoder.next_unseen(cut, line_feed + 1, cut_length);
    // cut_end is worked out from the old cut_start, so it must be set before cut_start moves.
    if (after.length > 0) record.cut_end = record.cut_start + after.offset;
    record.cut_start += start;
}

// Runs body(settings) with the options made settings; memory running out
// on the way is an error code, never an exception through the interface.
// Built without exceptions (the WebAssembly module), the call stops there.
template <class Body> int32_t with_settings(const zemrak_text_options* options, Body body) {
    // The settings are made inside run, so that memory running out while the options are copied is
    // caught as well. An error status returns without calling body.
    const auto run = [&] {
        UnfoldSettings settings;
        const int32_t status = settings_from(options, settings);
        return status == ZEMRAK_TEXT_OK ? body(settings) : status;
    };
#if __cpp_exceptions
    try {
        return run();
    } catch (const std::bad_alloc&) {
        return ZEMRAK_TEXT_ERROR_MEMORY;
    }
#else
    return run();
#endif
}

// on_break() passes a mark on by its number, so the two sets of values must agree.
static_assert(static_cast<int32_t>(JoinMark::space) == ZEMRAK_TEXT_MARK_SPACE &&
                  static_cast<int32_t>(JoinMark::joiner) == ZEMRAK_TEXT_MARK_JOINER,
              "the public marks follow JoinMark");

} // namespace

extern "C" {

void zemrak_text_default_options(zemrak_text_options* options) {
    if (!options) return;
    *options = zemrak_text_options{};
    options->rules = ZEMRAK_TEXT_RULES_READING;
    options->encoding = ZEMRAK_TEXT_ENCODING_UTF8;
}

int32_t zemrak_text_unfold(const char* text, size_t length, const zemrak_text_options* options,
                           char** output, size_t* output_length) {
    // Cleared before the arguments are checked, so that after any error the caller finds null and
    // 0 and may free the pointer regardless.
    if (output) *output = nullptr;
    if (output_length) *output_length = 0;
    if ((!text && length > 0) || !output || !output_length) return ZEMRAK_TEXT_ERROR_ARGUMENT;
    return with_settings(options, [&](const UnfoldSettings& settings) {
        MallocSink sink;
        const int32_t status = status_of(run(text, length, settings, sink));
        if (status != ZEMRAK_TEXT_OK) return status;
        *output = sink.release(*output_length);
        return *output ? ZEMRAK_TEXT_OK : ZEMRAK_TEXT_ERROR_MEMORY;
    });
}

// Unlike zemrak_text_unfold(), adds no NUL. A result of 10 bytes with capacity 4 fills the 4, sets
// the length to 10 and returns the space error, so a call with a null buffer and capacity 0 asks
// for the size needed.
int32_t zemrak_text_unfold_into(const char* text, size_t length, const zemrak_text_options* options,
                                char* buffer, size_t capacity, size_t* output_length) {
    if (output_length) *output_length = 0;
    if ((!text && length > 0) || (!buffer && capacity > 0) || !output_length)
        return ZEMRAK_TEXT_ERROR_ARGUMENT;
    return with_settings(options, [&](const UnfoldSettings& settings) {
        BufferSink sink(buffer, capacity);
        const int32_t status = status_of(run(text, length, settings, sink));
        *output_length = sink.size();
        if (status != ZEMRAK_TEXT_OK) return status;
        return sink.size() > capacity ? ZEMRAK_TEXT_ERROR_SPACE : ZEMRAK_TEXT_OK;
    });
}

int32_t zemrak_text_breaks(const char* text, size_t length, const zemrak_text_options* options,
                           zemrak_text_break** breaks, size_t* count) {
    if (breaks) *breaks = nullptr;
    if (count) *count = 0;
    if ((!text && length > 0) || !breaks || !count) return ZEMRAK_TEXT_ERROR_ARGUMENT;
    // Takes the settings by value because it changes them for this run.
    return with_settings(options, [&](UnfoldSettings settings) {
        // With explain on, the reading rules turn every join into a kept break before they tell
        // the listener, and no join would be recorded.
        settings.explain = false;
        std::vector<zemrak_text_break> found = unjudged_breaks(text, length);
        BreakCollector collector(text, found);
        settings.listener = &collector;
        DiscardSink sink;
        const UnfoldResult result = run(text, length, settings, sink);
        const int32_t status = status_of(result);
        // A text without breaks succeeds with null and 0; malloc(0) may return null, which would
        // look like memory running out.
        if (status != ZEMRAK_TEXT_OK || found.empty()) return status;
        Cp932Forms forms;
        // Uses the encoding in the result, since the one in the settings may be auto_detect.
        const LineDecoder decoder(result.encoding, forms);
        for (zemrak_text_break& record : found)
            if (record.join) keep_unseen(text, decoder, record);
        // The records are copied into a block from malloc because zemrak_text_free() releases it
        // with free(), which could not take the vector's memory.
        const size_t bytes = found.size() * sizeof(zemrak_text_break);
        *breaks = static_cast<zemrak_text_break*>(std::malloc(bytes));
        if (!*breaks) return ZEMRAK_TEXT_ERROR_MEMORY;
        std::memcpy(*breaks, found.data(), bytes);
        *count = found.size();
        return ZEMRAK_TEXT_OK;
    });
}

// Releases the output of zemrak_text_unfold() and the records of zemrak_text_breaks(); null is
// allowed. A caller linked to another C runtime must use this and not its own free().
void zemrak_text_free(void* pointer) {
    std::free(pointer);
}

// The messages are string literals: they stay valid and must not be freed. An unknown code gets a
// message too, never null.
const char* zemrak_text_error_message(int32_t code) {
    switch (code) {
    case ZEMRAK_TEXT_OK:
        return "success";
    case ZEMRAK_TEXT_ERROR_ARGUMENT:
        return "invalid argument";
    case ZEMRAK_TEXT_ERROR_JOINER:
        return "the joiner cannot be written in the text's encoding";
    case ZEMRAK_TEXT_ERROR_MEMORY:
        return "out of memory";
    case ZEMRAK_TEXT_ERROR_SPACE:
        return "the output buffer is too small";
    case ZEMRAK_TEXT_ERROR_KERNEL:
        return "the kernel could not take the text";
    default:
        return "unknown error";
    }
}

const char* zemrak_text_reason_name(int32_t reason) {
    return reason_name(reason);
}

} // extern "C"
