// The eleven exported calls: opening and closing handles, the version, the
// ignored configuration calls, and the feeding calls that run the window;
// and the feeding calls' twins for lines followed by two NULs.
#include "zemrak.h"

#include "analysis.h"
#include "char_classes.h"
#include "rules.h"
#include "terminated_calls.h"
#include "unfolder.h"
#include "version.h"
#include "window.h"

#include <cstdlib>
#include <new>

namespace {

// The size arrives as a signed 32-bit number. A failed malloc returns null to the caller:
// zemrak_open_protected then gives no handle, and analyze_line records the line as unread.
void* ZEMRAK_CALLBACK heap_alloc(int32_t size) {
    return std::malloc(static_cast<size_t>(size));
}

void ZEMRAK_CALLBACK heap_release(void* block) {
    std::free(block);
}

const char COMPANY_TEXT[] = ZEMRAK_COMPANY;
const char COPYRIGHT_TEXT[] = ZEMRAK_COPYRIGHT;

void set_defaults(Unfolder* u, zemrak_alloc_fn alloc, zemrak_release_fn release) {
    u->tab_width = DEFAULT_TAB_WIDTH;
    u->keep_on_invalid = 1;
    u->keep_on_single_byte = 1;
    u->open_brackets = DEFAULT_OPEN_BRACKETS;
    u->close_brackets = DEFAULT_CLOSE_BRACKETS;
    u->symbol_marks = DEFAULT_SYMBOL_MARKS;
    u->punctuation = DEFAULT_PUNCTUATION;
    u->blanks = DEFAULT_BLANKS;
    u->digits = DEFAULT_DIGITS;
    u->quote_marks = DEFAULT_QUOTE_MARKS;
    u->separators = DEFAULT_SEPARATORS;
    u->open_quotes = DEFAULT_OPEN_QUOTES;
    u->label_terminators = DEFAULT_LABEL_TERMINATORS;
    // A null parse marks a handle without a window: has_window and zemrak_end_config both test it,
    // so it must be set before the handle is given out.
    u->parse = nullptr;
    u->decisions = nullptr;
    u->window_size = WINDOW_SIZE;
    u->alloc = alloc;
    u->release = release;
}

// The feeding and reading calls need a handle whose window was built.
bool has_window(const Unfolder* u) {
    return u != nullptr && u->parse != nullptr;
}

void run_item_and_paragraph_rules(Unfolder* u) {
    item_rules(u);
    plain_rules(u);
    paragraph_rules(u);
}

using LineAnalysis = void (*)(Unfolder* u, const char* line, uint32_t length);

// Fills the window from its newest end; rules run once two, and three, lines
// are held. Returns the number of empty slots - 1.
template <LineAnalysis analyze>
int32_t preread_with(Unfolder* handle, const char* line, uint32_t length) {
    if (!has_window(handle)) return 0;
    // The analysis writes into the newest record, so the window has to move on first, or the line
    // before would be overwritten.
    rotate_window(handle);
    analyze(handle, line, length);
    const int32_t newest_slot = handle->window_size - 1;
    const int32_t empty = count_empty_slots(handle);
    // Exactly one line is held. It has no line before it for edge_rules to compare, so its break
    // is settled here as hard.
    if (empty == newest_slot) {
        DecisionRecord& first = *handle->decisions[newest_slot];
        first.first_line = 1;
        first.verdict = ZEMRAK_VERDICT_HARD;
    }
    if (empty < newest_slot) edge_rules(handle);
    if (empty < newest_slot - 1) run_item_and_paragraph_rules(handle);
    // With a window of 5, say, the first line leaves 4 slots empty and returns 3, the fourth
    // returns 0 and the fifth -1. The 0 for a handle without a window looks the same as the 0 for
    // one empty slot.
    return empty - 1;
}

template <LineAnalysis analyze>
int32_t decision_with(Unfolder* handle, const char* line, uint32_t length) {
    if (!has_window(handle)) return 0;
    rotate_window(handle);
    analyze(handle, line, length);
    // Unlike preread_with, this does not count the lines held before running the rules, so it
    // relies on the caller having filled the window by prereading.
    edge_rules(handle);
    run_item_and_paragraph_rules(handle);
    return decide_verdict(handle);
}

} // namespace

extern "C" {

ZEMRAK_API Unfolder* ZEMRAK_CALL zemrak_open(void) {
    return zemrak_open_protected(heap_alloc, heap_release);
}

ZEMRAK_API Unfolder* ZEMRAK_CALL zemrak_open_protected(zemrak_alloc_fn alloc,
                                                       zemrak_release_fn release) {
    // Both callbacks are required at once, because the handle's own block is later given back
    // through release.
    if (alloc == nullptr || release == nullptr) return nullptr;
    void* block = alloc(static_cast<int32_t>(sizeof(Unfolder)));
    if (block == nullptr) return nullptr;
    Unfolder* u = new (block) Unfolder;
    set_defaults(u, alloc, release);
    return u;
}

ZEMRAK_API int32_t ZEMRAK_CALL zemrak_close(Unfolder* handle) {
    if (handle == nullptr) return 0;
    release_window(handle);
    // The block came from alloc and was filled by placement new; no destructor runs here, so
    // Unfolder must not gain members that need one. The window goes first, while the handle can
    // still be read.
    handle->release(handle);
    return 0;
}

ZEMRAK_API void ZEMRAK_CALL zemrak_getversion0(int32_t* major, int32_t* minor, const char** company,
                                               const char** copyright) {
    // A null pointer skips that value. The two texts are static arrays, which the caller must not
    // free.
    if (major != nullptr) *major = ZEMRAK_VERSION_MAJOR;
    if (minor != nullptr) *minor = ZEMRAK_VERSION_MINOR;
    if (company != nullptr) *company = COMPANY_TEXT;
    if (copyright != nullptr) *copyright = COPYRIGHT_TEXT;
}

ZEMRAK_API int32_t ZEMRAK_CALL zemrak_config(int32_t, int32_t) {
    return 0;
}

ZEMRAK_API int32_t ZEMRAK_CALL zemrak_config_getstring(int32_t, int32_t) {
    return 0;
}

ZEMRAK_API int32_t ZEMRAK_CALL zemrak_config_setstring(int32_t, int32_t, int32_t) {
    return 0;
}

ZEMRAK_API int32_t ZEMRAK_CALL zemrak_end_config(Unfolder* handle) {
    if (handle == nullptr) return 0;
    // A repeated call keeps the window and its lines. The result is also the number of prereads
    // after which zemrak_preread returns 0: 4 for a window of 5.
    if (handle->parse != nullptr) return handle->window_size - 1;
    if (!build_window(handle)) return 0;
    return handle->window_size - 1;
}

ZEMRAK_API int32_t ZEMRAK_CALL zemrak_getparseresult(Unfolder* handle, int32_t index,
                                                     int32_t selector) {
    // The index counts slots from the oldest, the newest being window_size - 1. A refused index or
    // an unknown selector gives 0, just as an empty part does.
    if (!has_window(handle) || index < 0 || index >= handle->window_size) return 0;
    const ParseResult& record = *handle->parse[index];
    switch (selector) {
    case ZEMRAK_FIELD_LEAD_LEN:
        return record.lead_len;
    case ZEMRAK_FIELD_BODY_LEN:
        return record.body_len;
    case ZEMRAK_FIELD_TRAIL_LEN:
        return record.trail_len;
    default:
        return 0;
    }
}

ZEMRAK_API int32_t ZEMRAK_CALL zemrak_preread(Unfolder* handle, const char* line, uint32_t length) {
    return preread_with<analyze_line>(handle, line, length);
}

ZEMRAK_API int32_t ZEMRAK_CALL zemrak_decision(Unfolder* handle, const char* line,
                                               uint32_t length) {
    return decision_with<analyze_line>(handle, line, length);
}

} // extern "C"

// The line is scanned in place, so line[length] and line[length + 1] must be readable NULs: a
// final lead byte takes the first as its second byte, and the walk stops at the second. A line
// with a NUL inside goes through the copying analysis instead.
int32_t ZEMRAK_CALL terminated_line_preread(Unfolder* handle, const char* line, uint32_t length) {
    return preread_with<analyze_terminated_line>(handle, line, length);
}

int32_t ZEMRAK_CALL terminated_line_decision(Unfolder* handle, const char* line, uint32_t length) {
    return decision_with<analyze_terminated_line>(handle, line, length);
}
