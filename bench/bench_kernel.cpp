// The kernel alone, fed the corpus line by line through its exported calls:
// one handle for the whole text, as the filter uses it.
#include "corpus.h"
#include "rates.h"
#include "zemrak.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

// Feeds every line of the corpus and the null lines past its end. Returns
// the number of joined breaks, so that nothing can be optimised away.
int64_t run_corpus(Unfolder* u, const Corpus& corpus) {
    int64_t joins = 0;
    int32_t count = zemrak_end_config(u);
    size_t next = 0;
    for (int32_t left = 1; left > 0 && next < corpus.lines.size(); ++next)
        left = zemrak_preread(u, corpus.lines[next].bytes, corpus.lines[next].length);
    for (; next < corpus.lines.size(); ++next) {
        int32_t verdict = zemrak_decision(u, corpus.lines[next].bytes, corpus.lines[next].length);
        joins += (verdict & ZEMRAK_VERDICT_JOIN_BIT) != 0;
    }
    for (int32_t i = 0; i < count; ++i)
        joins += (zemrak_decision(u, nullptr, 0) & ZEMRAK_VERDICT_JOIN_BIT) != 0;
    return joins;
}

void BM_Kernel(benchmark::State& state) {
    const Corpus& corpus = load_corpus(corpus_path());
    for (auto _ : state) {
        Unfolder* u = zemrak_open();
        benchmark::DoNotOptimize(run_corpus(u, corpus));
        zemrak_close(u);
    }
    report_rates(state, corpus);
}
BENCHMARK(BM_Kernel)->Unit(benchmark::kMillisecond);

// Calls into the handle's memory callbacks, and the most blocks held at once.
struct HeapCount {
    int64_t allocs = 0;
    int64_t live = 0;
    int64_t peak = 0;
};
HeapCount heap_count;

void* ZEMRAK_CALLBACK counting_alloc(int32_t size) {
    ++heap_count.allocs;
    if (++heap_count.live > heap_count.peak) heap_count.peak = heap_count.live;
    return std::malloc(static_cast<size_t>(size));
}

void ZEMRAK_CALLBACK counting_release(void* block) {
    --heap_count.live;
    std::free(block);
}

// Allocations per line through zemrak_open_protected, handle and window
// included; the blocks held at once stay few however long the text is.
void BM_KernelAllocations(benchmark::State& state) {
    const Corpus& corpus = load_corpus(corpus_path());
    heap_count = HeapCount{};
    for (auto _ : state) {
        Unfolder* u = zemrak_open_protected(counting_alloc, counting_release);
        benchmark::DoNotOptimize(run_corpus(u, corpus));
        zemrak_close(u);
    }
    report_rates(state, corpus);
    double lines = static_cast<double>(state.iterations() * corpus.lines.size());
    state.counters["allocs_per_line"] = static_cast<double>(heap_count.allocs) / lines;
    state.counters["peak_blocks"] = static_cast<double>(heap_count.peak);
    state.counters["leaked_blocks"] = static_cast<double>(heap_count.live);
}
BENCHMARK(BM_KernelAllocations)->Unit(benchmark::kMillisecond);

} // namespace
