// The rates every corpus benchmark reports: bytes and lines per second.
#ifndef ZEMRAK_BENCH_RATES_H
#define ZEMRAK_BENCH_RATES_H

#include "corpus.h"

#include <benchmark/benchmark.h>

#include <cstdint>

inline void report_rates(benchmark::State& state, const Corpus& corpus) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * corpus.text.size()));
    state.counters["lines"] = benchmark::Counter(
        static_cast<double>(state.iterations() * corpus.lines.size()), benchmark::Counter::kIsRate);
}

#endif
