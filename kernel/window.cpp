// The window of line slots: its records are obtained once per handle, moved
// by pointer as lines pass through, and given back at close.
#include "window.h"
#include "rules.h"

#include <new>

namespace {

const DecisionRecord EMPTY_DECISION = {};

template <typename Record> Record** new_array(Unfolder* u) {
    void* block = u->alloc(static_cast<int32_t>(sizeof(Record*)) * u->window_size);
    if (block == nullptr) return nullptr;
    Record** array = static_cast<Record**>(block);
    for (int32_t slot = 0; slot < u->window_size; ++slot)
        array[slot] = nullptr;
    return array;
}

// A record as a slot starts: all zero, and for a ParseResult no line yet.
template <typename Record> Record* new_record(Unfolder* u) {
    void* block = u->alloc(static_cast<int32_t>(sizeof(Record)));
    return block == nullptr ? nullptr : new (block) Record();
}

template <typename Record> bool fill_array(Unfolder* u, Record** array) {
    for (int32_t slot = 0; slot < u->window_size; ++slot) {
        array[slot] = new_record<Record>(u);
        if (array[slot] == nullptr) return false;
    }
    return true;
}

template <typename Record> void release_array(Unfolder* u, Record**& array) {
    if (array == nullptr) return;
    for (int32_t slot = 0; slot < u->window_size; ++slot) {
        if (array[slot] != nullptr) {
            u->release(array[slot]);
            array[slot] = nullptr;
        }
    }
    u->release(array);
    array = nullptr;
}

// Moves every pointer one slot towards 0 and the oldest one to the newest
// slot, through a local copy of fixed length. Speed: against memmove, 16M
// fewer of the rule passes' 183M instructions (callgrind, zemrak_bench_stages
// BM_RulePasses).
template <typename Record> void rotate_array(Record** array) {
    Record* moved[WINDOW_SIZE];
    for (int32_t slot = 0; slot < WINDOW_SIZE; ++slot)
        moved[slot] = array[(slot + 1) % WINDOW_SIZE];
    for (int32_t slot = 0; slot < WINDOW_SIZE; ++slot)
        array[slot] = moved[slot];
}

} // namespace

bool build_window(Unfolder* u) {
    u->parse = new_array<ParseResult>(u);
    bool built = u->parse != nullptr && fill_array(u, u->parse);
    if (built) {
        for (int32_t slot = 0; slot < u->window_size; ++slot)
            u->parse[slot]->body_len = -1;
        u->decisions = new_array<DecisionRecord>(u);
        built = u->decisions != nullptr && fill_array(u, u->decisions);
    }
    if (!built) release_window(u);
    return built;
}

void release_window(Unfolder* u) {
    release_array(u, u->parse);
    release_array(u, u->decisions);
}

int32_t count_empty_slots(const Unfolder* u) {
    int32_t empty = 0;
    while (empty < u->window_size && u->parse[empty]->body_len == -1)
        ++empty;
    return empty;
}

void rotate_window(Unfolder* u) {
    rotate_array(u->parse);
    rotate_array(u->decisions);
    *u->decisions[WINDOW_SIZE - 1] = EMPTY_DECISION;
}

int32_t decide_verdict(Unfolder* u) {
    DecisionRecord& record = *u->decisions[1];
    // The reasons from the weakest to the strongest, each replacing the one
    // before: selected without branches (line_terms.h), as the verdicts follow
    // the text.
    int32_t verdict = ZEMRAK_VERDICT_JOIN;
    verdict = record.prev_complete == 1 ? ZEMRAK_VERDICT_COMPLETE : verdict;
    verdict = record.plain_run == 1 ? ZEMRAK_VERDICT_PLAIN : verdict;
    verdict = record.structural == 1 ? ZEMRAK_VERDICT_STRUCTURE : verdict;
    verdict = record.first_line == 1 ? ZEMRAK_VERDICT_HARD : verdict;
    record.verdict = verdict;
    return verdict;
}
