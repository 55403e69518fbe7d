/*
 * Supplies a table of kernel functions that all work on one ScriptedKernel, the one scripted
 * points to when a handle is opened. The handle is that object's address, so a test can set the
 * script beforehand and read the counts afterwards. end_config has to run before any line is fed,
 * because it creates the slots. preread and decision then push lines through take_line,
 * getparseresult measures what the slots hold, and close gives the blocks back.
 */
#include "scripted_kernel.h"

// A global because the open calls have no argument that could name an instance. It must be set
// before either of them runs.
ScriptedKernel* scripted = nullptr;

namespace {

// Undoes the cast made in open_protected, so it accepts only handles that came from there.
ScriptedKernel& kernel_of(Unfolder* handle) {
    return *reinterpret_cast<ScriptedKernel*>(handle);
}

// First byte of a two-byte CP932 character. The gap from 0xA0 to 0xDF holds the single-byte
// half-width katakana.
bool is_lead_byte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || byte >= 0xE0;
}

// Length of the blank (space, tab, full-width space) or other character at
// the start of rest; blank tells which.
size_t char_at(const std::string& line, size_t at, bool& blank) {
    unsigned char byte = line[at];
    // A lead byte at the very end of the line has no partner and counts as one character that is
    // not a blank.
    if (is_lead_byte(byte) && at + 1 < line.size()) {
        blank = byte == 0x81 && static_cast<unsigned char>(line[at + 1]) == 0x40;
        return 2;
    }
    blank = byte == ' ' || byte == '\t';
    return 1;
}

// Counts bytes, not characters: a space and a full-width space give 3. A line of blanks gives its
// whole length.
int32_t lead_blanks(const std::string& line) {
    size_t at = 0;
    bool blank = true;
    while (at < line.size()) {
        size_t size = char_at(line, at, blank);
        if (!blank) break;
        at += size;
    }
    return static_cast<int32_t>(at);
}

// Walks from the front, because read backwards a byte could be either a whole character or the
// second half of one.
int32_t trail_blanks(const std::string& line) {
    size_t body_end = 0;
    bool blank = false;
    for (size_t at = 0; at < line.size();) {
        at += char_at(line, at, blank);
        if (!blank) body_end = at;
    }
    return static_cast<int32_t>(line.size() - body_end);
}

Unfolder* ZEMRAK_CALL open_protected(zemrak_alloc_fn alloc, zemrak_release_fn release) {
    ScriptedKernel& k = *scripted;
    if (k.open_fails) return nullptr;
    k.alloc = alloc;
    k.release = release;
    if (alloc) {
        // Nothing is stored in this block. It exists so that the host's allocator sees a request
        // it can refuse and a block it must get back.
        k.handle_block = alloc(64);
        if (!k.handle_block) return nullptr;
    }
    return reinterpret_cast<Unfolder*>(&k);
}

Unfolder* ZEMRAK_CALL open() {
    return open_protected(nullptr, nullptr);
}

int32_t ZEMRAK_CALL end_config(Unfolder* handle) {
    ScriptedKernel& k = kernel_of(handle);
    if (k.alloc) {
        k.window_block = k.alloc(256);
        if (!k.window_block) return 0;
    }
    k.slots.assign(k.window_size, std::nullopt);
    // Unless a test forces a result, this is the index of the newest slot, 4 for a window of 5. A
    // refused window block has already returned 0.
    return k.end_config_result ? *k.end_config_result : k.window_size - 1;
}

int32_t ZEMRAK_CALL close(Unfolder* handle) {
    if (!handle) return 0;
    ScriptedKernel& k = kernel_of(handle);
    if (k.release) {
        // Null if end_config never ran or its allocation was refused.
        if (k.window_block) k.release(k.window_block);
        k.release(k.handle_block);
    }
    k.window_block = k.handle_block = nullptr;
    ++k.closes;
    k.events.push_back("close");
    return 0;
}

// Rotates the window and takes the line into the newest slot, through a
// scratch block as the real kernel does; without the block the slot keeps
// what the rotation brought.
void take_line(ScriptedKernel& k, const char* line, uint32_t length) {
    std::optional<std::string> oldest = k.slots.front();
    k.slots.erase(k.slots.begin());
    k.slots.push_back(oldest);
    if (k.alloc) {
        void* scratch = k.alloc(static_cast<int32_t>(length) + 1);
        if (!scratch) return;
        // Released unused, since the request alone is what a test can observe or refuse.
        k.release(scratch);
    }
    k.slots.back() = line ? std::string(line, length) : std::string();
}

int32_t ZEMRAK_CALL preread(Unfolder* handle, const char* line, uint32_t length) {
    ScriptedKernel& k = kernel_of(handle);
    ++k.prereads;
    take_line(k, line, length);
    // Counts the empty slots at the old end. With a window of 5 the first line returns 3, and the
    // fifth returns -1 because the window is full.
    int32_t empty = 0;
    while (empty < k.window_size && !k.slots[empty])
        ++empty;
    return empty - 1;
}

int32_t ZEMRAK_CALL decision(Unfolder* handle, const char* line, uint32_t length) {
    ScriptedKernel& k = kernel_of(handle);
    ++k.decisions;
    take_line(k, line, length);
    // The break decided now is the one before line number decisions + 1.
    bool join = k.join_everything || k.joined_lines.count(k.decisions + 1) != 0;
    return join ? ZEMRAK_VERDICT_JOIN : ZEMRAK_VERDICT_HARD;
}

int32_t ZEMRAK_CALL getparseresult(Unfolder* handle, int32_t index, int32_t selector) {
    ScriptedKernel& k = kernel_of(handle);
    if (index < 0 || index >= k.window_size) return 0;
    const std::optional<std::string>& line = k.slots[index];
    switch (selector) {
    case ZEMRAK_FIELD_LEAD_LEN:
        // A forced length wins even over an empty slot.
        return k.forced_lead ? *k.forced_lead : line ? lead_blanks(*line) : 0;
    case ZEMRAK_FIELD_TRAIL_LEN:
        return k.forced_trail ? *k.forced_trail : line ? trail_blanks(*line) : 0;
    case ZEMRAK_FIELD_BODY_LEN:
        // An empty slot gives -1, which tells it apart from a stored empty line with 0.
        return line ? static_cast<int32_t>(line->size()) - lead_blanks(*line) - trail_blanks(*line)
                    : -1;
    default:
        return 0;
    }
}

} // namespace

const KernelCalls& scripted_calls() {
    // The order must follow the fields of KernelCalls. preread and decision have the same
    // signature, so exchanging them would still compile.
    static const KernelCalls calls = {open,           open_protected, close,   end_config,
                                      getparseresult, preread,        decision};
    return calls;
}
