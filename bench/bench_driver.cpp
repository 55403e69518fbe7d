// The join driver over the corpus on the linked kernel, its output written to
// a sink that only counts.
#include "corpus.h"
#include "line_joiner.h"
#include "rates.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

bool count_bytes(void* context, const char*, uint32_t length) {
    *static_cast<uint64_t*>(context) += length;
    return true;
}

void BM_LineJoiner(benchmark::State& state) {
    const Corpus& corpus = load_corpus(corpus_path());
    for (auto _ : state) {
        Unfolder* u = zemrak_open();
        int32_t count = zemrak_end_config(u);
        std::vector<LineView> window(LineJoiner::window_entries(count));
        uint64_t written = 0;
        LineJoiner joiner(u, count, window.data(), JoinSink{&written, count_bytes}, JoinOptions{});
        for (const CorpusLine& line : corpus.lines)
            joiner.push(line.bytes, line.length);
        joiner.finish();
        benchmark::DoNotOptimize(written);
        zemrak_close(u);
    }
    report_rates(state, corpus);
}
BENCHMARK(BM_LineJoiner)->Unit(benchmark::kMillisecond);

} // namespace
