#include "join_text.h"

#include <cstdlib>
#include <cstring>

namespace {

// The output buffer: a NUL-terminated string of fixed capacity (NUL
// included) and a cursor at its end. An append that would not fit fails and
// leaves the buffer as it was.
struct OutputBuffer {
    char* bytes;
    size_t capacity;
    size_t used;
};

bool append(void* context, const char* bytes, uint32_t length) {
    auto* out = static_cast<OutputBuffer*>(context);
    if (length > out->capacity - 1 - out->used) return false;
    std::memcpy(out->bytes + out->used, bytes, length);
    out->used += length;
    out->bytes[out->used] = '\0';
    return true;
}

bool append_text(OutputBuffer& out, const char* text) {
    return append(&out, text, static_cast<uint32_t>(std::strlen(text)));
}

// Cuts the text into lines at "\n", dropping a "\r" before it; the piece
// after the last "\n" is the last line and keeps a final "\r".
void push_lines(LineJoiner& joiner, const char* text, size_t length) {
    const char* end = text + length;
    for (const char* line = text;;) {
        auto* line_end = static_cast<const char*>(std::memchr(line, '\n', end - line));
        if (!line_end) {
            joiner.push(line, static_cast<size_t>(end - line));
            return;
        }
        size_t bytes = line_end - line;
        if (bytes > 0 && line[bytes - 1] == '\r') --bytes;
        joiner.push(line, bytes);
        line = line_end + 1;
    }
}

// The blocks of one run, released in the variant's order whatever happened.
struct RunBlocks {
    const JoinVariant& variant;
    const char* text = nullptr;
    OutputBuffer output = {nullptr, 0, 0};
    LineView* window = nullptr;

    void release_window_and_text() {
        if (window) variant.memory.release(variant.memory.context, window);
        if (text && variant.release_text) variant.release_text(variant.context, text);
        window = nullptr;
        text = nullptr;
    }
};

void* obtain(const JoinMemory& memory, uint64_t size) {
    if (size == 0 || size > SIZE_MAX) return nullptr;
    return memory.alloc(memory.context, static_cast<size_t>(size));
}

// Steps 3 to 9 of a run on a configured handle: text, blocks, header, lines,
// footer. True when the whole joined text is in the output buffer.
bool join_into_output(const JoinVariant& variant, const KernelCalls& kernel, Unfolder* handle,
                      int32_t count, RunBlocks& blocks) {
    blocks.text = variant.get_text(variant.context);
    if (!blocks.text) return false;
    size_t length = std::strlen(blocks.text);
    if (length > UINT32_MAX) return false;

    uint64_t capacity = variant.capacity(length, static_cast<uint32_t>(std::strlen(variant.header)),
                                         static_cast<uint32_t>(std::strlen(variant.footer)));
    blocks.output.bytes = static_cast<char*>(obtain(variant.memory, capacity));
    if (!blocks.output.bytes) return false;
    blocks.output.capacity = static_cast<size_t>(capacity);
    blocks.output.bytes[0] = '\0';
    uint64_t entries = LineJoiner::window_entries(count);
    blocks.window = static_cast<LineView*>(obtain(variant.memory, entries * sizeof(LineView)));
    if (!blocks.window) return false;

    if (!append_text(blocks.output, variant.header)) return false;
    JoinOptions options;
    options.kernel = &kernel;
    LineJoiner joiner(handle, count, blocks.window, JoinSink{&blocks.output, append}, options);
    push_lines(joiner, blocks.text, length);
    joiner.finish();
    return joiner.ok() && append_text(blocks.output, variant.footer);
}

} // namespace

JoinMemory plain_heap() {
    return JoinMemory{nullptr, [](void*, size_t size) { return std::malloc(size); },
                      [](void*, void* block) { std::free(block); }};
}

uint64_t almail_capacity(uint64_t text_length, uint32_t header_length, uint32_t footer_length) {
    uint64_t least = text_length + 2049;
    uint64_t bound = text_length + header_length + footer_length + text_length / 2 + 2;
    return bound > least ? bound : least;
}

uint64_t becky_capacity(uint64_t text_length, uint32_t, uint32_t) {
    return text_length / 2 * 3 + 1024;
}

bool join_text(const JoinVariant& variant) {
    const KernelCalls& kernel = variant.kernel ? *variant.kernel : linked_kernel();
    Unfolder* handle = variant.open(variant.context, kernel);
    if (!handle) return false;
    int32_t count = kernel.end_config(handle);
    if (count < 1) {
        kernel.close(handle);
        return false;
    }

    RunBlocks blocks{variant};
    bool joined = join_into_output(variant, kernel, handle, count, blocks);
    kernel.close(handle);
    if (variant.kernel_memory_failed && variant.kernel_memory_failed(variant.context))
        joined = false;

    if (variant.release_before_hand_over) blocks.release_window_and_text();
    if (joined) variant.hand_over(variant.context, blocks.output.bytes);
    blocks.release_window_and_text();
    if (blocks.output.bytes) variant.memory.release(variant.memory.context, blocks.output.bytes);
    return joined;
}
