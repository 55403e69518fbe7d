// Drives the kernel through its exports with a script read from the input:
// which allocations fail, then any number of feeding and reading calls with
// lines of random bytes and lengths. After every call it checks what a caller
// may rely on, against a shadow of the window kept here:
//  - every line's lead_len + body_len + trail_len is its length, and a slot
//    without a line reads body_len -1 (a line whose scratch copy failed is
//    all body);
//  - pre-reads count the empty slots down; verdicts are 0, 1, 2, 3 or 7;
//  - the only block of a feeding call is the scratch copy of length + 2
//    bytes, given back before the call returns;
//  - every block is released exactly once, at close at the latest;
//  - while no allocation failed, a second handle on the library's own heap,
//    fed the same lines, gives the same verdicts.
// Lines are copied into blocks of their exact length, so reading past a
// line's end is caught.
#include "zemrak.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

namespace {

constexpr int32_t WINDOW_SIZE = 5;
constexpr int32_t LOOK_AHEAD = WINDOW_SIZE - 1;
constexpr int32_t RECORDS_BLOCKS = 1 + 2 * WINDOW_SIZE + 2; // the handle and its window

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "kernel invariant broken: %s\n", what);
    std::abort();
}

void check(bool ok, const char* what) {
    if (!ok) fail(what);
}

// The handle's heap: refuses the allocations the script names, hands out
// blocks full of garbage and keeps every live block with its size.
struct ScriptedHeap {
    uint32_t refuse_at = UINT32_MAX; // this allocation fails
    uint32_t refuse_every = 0;       // and every n-th after it, when not 0
    uint32_t calls = 0;
    uint32_t failures = 0;
    int32_t last_size = -1; // size of the latest allocation
    bool last_failed = false;
    std::map<void*, int32_t> live;
};

ScriptedHeap heap;

void* ZEMRAK_CALLBACK scripted_alloc(int32_t size) {
    check(size > 0, "allocation of no bytes or a negative size");
    uint32_t index = heap.calls++;
    heap.last_size = size;
    bool refuse = index == heap.refuse_at || (heap.refuse_every != 0 && index > heap.refuse_at &&
                                              (index - heap.refuse_at) % heap.refuse_every == 0);
    heap.last_failed = refuse;
    if (refuse) {
        ++heap.failures;
        return nullptr;
    }
    void* block = std::malloc(static_cast<size_t>(size));
    if (block == nullptr) fail("out of memory");
    std::memset(block, 0xA5, static_cast<size_t>(size));
    heap.live[block] = size;
    return block;
}

void ZEMRAK_CALLBACK scripted_release(void* block) {
    auto found = heap.live.find(block);
    check(found != heap.live.end(), "released a block twice or one never handed out");
    heap.live.erase(found);
    std::free(block);
}

// The expected content of each slot: -1 for no line, else the line's length.
struct ShadowWindow {
    int64_t length[WINDOW_SIZE] = {-1, -1, -1, -1, -1};

    void rotate() {
        int64_t oldest = length[0];
        for (int32_t slot = 1; slot < WINDOW_SIZE; ++slot)
            length[slot - 1] = length[slot];
        length[WINDOW_SIZE - 1] = oldest;
    }
    int32_t empty_slots() const {
        int32_t empty = 0;
        while (empty < WINDOW_SIZE && length[empty] == -1)
            ++empty;
        return empty;
    }
};

void check_slots(Unfolder* u, const ShadowWindow& shadow) {
    for (int32_t slot = 0; slot < WINDOW_SIZE; ++slot) {
        int32_t lead = zemrak_getparseresult(u, slot, ZEMRAK_FIELD_LEAD_LEN);
        int32_t body = zemrak_getparseresult(u, slot, ZEMRAK_FIELD_BODY_LEN);
        int32_t trail = zemrak_getparseresult(u, slot, ZEMRAK_FIELD_TRAIL_LEN);
        if (shadow.length[slot] == -1) {
            check(body == -1 && lead == 0 && trail == 0, "an empty slot reads as a line");
            continue;
        }
        check(lead >= 0 && body >= 0 && trail >= 0, "a negative part of a line");
        check(int64_t{lead} + body + trail == shadow.length[slot],
              "lead_len + body_len + trail_len differs from the line length");
        check(body > 0 || lead == 0, "an all-blank line has leading blanks");
    }
}

bool is_verdict(int32_t v) {
    return v == ZEMRAK_VERDICT_HARD || v == ZEMRAK_VERDICT_PLAIN || v == ZEMRAK_VERDICT_COMPLETE ||
           v == ZEMRAK_VERDICT_STRUCTURE || v == ZEMRAK_VERDICT_JOIN;
}

// One line of the script: null, or bytes of random length (sometimes a
// pattern repeated to a length far beyond the input).
struct Line {
    bool null = false;
    uint32_t length = 0;
    std::vector<char> bytes;
};

Line next_line(FuzzedDataProvider& data) {
    Line line;
    switch (data.ConsumeIntegralInRange<int>(0, 7)) {
    case 0: // null, with any length
        line.null = true;
        line.length = data.ConsumeIntegral<uint32_t>();
        return line;
    case 1: { // a short pattern repeated
        std::string unit = data.ConsumeRandomLengthString(8);
        uint32_t repeat = data.ConsumeIntegralInRange<uint32_t>(0, 256);
        if (unit.empty()) unit = " ";
        for (uint32_t i = 0; i < repeat; ++i)
            line.bytes.insert(line.bytes.end(), unit.begin(), unit.end());
        break;
    }
    default: {
        std::string text = data.ConsumeRandomLengthString(512);
        line.bytes.assign(text.begin(), text.end());
        break;
    }
    }
    line.length = static_cast<uint32_t>(line.bytes.size());
    return line;
}

struct Handles {
    Unfolder* fuzzed = nullptr;
    Unfolder* reference = nullptr; // library heap, never fails
    ShadowWindow shadow;
    int32_t prereads_left = LOOK_AHEAD;
};

// One feeding call on both handles, with every check that follows it.
void feed(Handles& h, const Line& line, bool decision) {
    // An exact block: any read past the line's end is an overflow.
    char* bytes = nullptr;
    if (!line.null) {
        bytes = static_cast<char*>(std::malloc(line.length ? line.length : 1));
        if (line.length) std::memcpy(bytes, line.bytes.data(), line.length);
    }
    const char* arg = line.null ? nullptr : bytes;
    uint32_t length = line.length;

    uint32_t calls_before = heap.calls;
    size_t live_before = heap.live.size();
    int32_t result =
        decision ? zemrak_decision(h.fuzzed, arg, length) : zemrak_preread(h.fuzzed, arg, length);
    int32_t reference = decision ? zemrak_decision(h.reference, arg, length)
                                 : zemrak_preread(h.reference, arg, length);
    std::free(bytes);

    check(heap.calls - calls_before == 1, "a feeding call did not take exactly one block");
    uint32_t copied = line.null ? 0 : length;
    check(heap.last_size == static_cast<int32_t>(copied + 2), "scratch copy of a wrong size");
    check(heap.live.size() == live_before, "a feeding call kept a block");

    // A line whose copy was refused still fills its slot, all body.
    h.shadow.rotate();
    h.shadow.length[WINDOW_SIZE - 1] = copied;
    if (heap.last_failed) {
        check(zemrak_getparseresult(h.fuzzed, WINDOW_SIZE - 1, ZEMRAK_FIELD_BODY_LEN) ==
                  static_cast<int32_t>(copied),
              "a line whose copy was refused is not all body");
    }
    if (decision) {
        check(is_verdict(result), "verdict outside 0, 1, 2, 3, 7");
    } else {
        check(result == h.shadow.empty_slots() - 1, "pre-read result is not empty slots - 1");
    }
    if (heap.failures == 0) check(result == reference, "handles disagree on the same lines");
    check_slots(h.fuzzed, h.shadow);
}

void run(FuzzedDataProvider& data) {
    heap = ScriptedHeap{};
    if (data.ConsumeBool()) {
        heap.refuse_at = data.ConsumeIntegralInRange<uint32_t>(0, 40);
        heap.refuse_every = data.ConsumeIntegralInRange<uint32_t>(0, 8);
    }

    Handles h;
    h.fuzzed = zemrak_open_protected(scripted_alloc, scripted_release);
    h.reference = zemrak_open();
    if (h.reference == nullptr) fail("no handle on the library heap");
    if (h.fuzzed == nullptr) {
        check(heap.live.empty() && heap.failures == 1, "a failed open kept a block");
        zemrak_close(h.reference);
        return;
    }
    check(heap.live.size() == 1, "open took more than one block");

    zemrak_config(data.ConsumeIntegral<int32_t>(), data.ConsumeIntegral<int32_t>());
    int32_t count = zemrak_end_config(h.fuzzed);
    check(zemrak_end_config(h.reference) == LOOK_AHEAD, "the library heap gave no window");
    if (count == 0) {
        check(heap.failures > 0 && heap.live.size() == 1, "a failed window kept a block");
    } else {
        check(count == LOOK_AHEAD, "end_config did not return the look-ahead");
        check(heap.live.size() == RECORDS_BLOCKS, "the window is not twelve blocks");
        check(zemrak_end_config(h.fuzzed) == LOOK_AHEAD, "a second end_config changed it");
        check(heap.live.size() == RECORDS_BLOCKS, "a second end_config took blocks");
        check_slots(h.fuzzed, h.shadow);

        while (data.remaining_bytes() > 0) {
            switch (data.ConsumeIntegralInRange<int>(0, 9)) {
            case 0: { // reading with any index and selector
                int32_t index = data.ConsumeIntegralInRange<int32_t>(-2, 7);
                int32_t selector = data.ConsumeIntegralInRange<int32_t>(-1, 5);
                int32_t value = zemrak_getparseresult(h.fuzzed, index, selector);
                bool outside = index < 0 || index >= WINDOW_SIZE || selector < 1 || selector > 3;
                check(!outside || value == 0, "a read outside the window gave a value");
                break;
            }
            case 1: // a pre-read at any time
                feed(h, next_line(data), false);
                break;
            default: // pre-reads first, as callers do, then decisions
                feed(h, next_line(data), h.prereads_left == 0);
                if (h.prereads_left > 0) --h.prereads_left;
                break;
            }
        }
    }
    zemrak_close(h.fuzzed);
    zemrak_close(h.reference);
    check(heap.live.empty(), "blocks left after close");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    FuzzedDataProvider data(bytes, size);
    run(data);
    return 0;
}
