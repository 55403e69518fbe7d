// The kernel's two stages apart, through its internal operations: the line
// analysis alone, and the rule passes alone over analyses made beforehand.
// Changes of a few percent to one stage show here, where the whole filter's
// timing cannot resolve them.
#include "analysis.h"
#include "corpus.h"
#include "rates.h"
#include "rules.h"
#include "unfolder.h"
#include "zemrak.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using Handle = std::unique_ptr<Unfolder, decltype(&zemrak_close)>;

Handle open_handle() {
    Handle u(zemrak_open(), zemrak_close);
    zemrak_end_config(u.get());
    return u;
}

// Every line analysed into the newest slot, scratch copy included.
void BM_LineAnalysis(benchmark::State& state) {
    const Corpus& corpus = load_corpus(corpus_path());
    Handle u = open_handle();
    ParseResult& newest = *u->parse[u->window_size - 1];
    for (auto _ : state) {
        for (const CorpusLine& line : corpus.lines) {
            analyze_line(u.get(), line.bytes, line.length);
            benchmark::DoNotOptimize(newest.body_chars);
        }
    }
    report_rates(state, corpus);
}
BENCHMARK(BM_LineAnalysis)->Unit(benchmark::kMillisecond);

// The analyses of every line, made once.
const std::vector<ParseResult>& corpus_analyses(const Corpus& corpus) {
    static const std::vector<ParseResult> analyses = [&] {
        std::vector<ParseResult> all;
        Handle u = open_handle();
        for (const CorpusLine& line : corpus.lines) {
            analyze_line(u.get(), line.bytes, line.length);
            all.push_back(*u->parse[u->window_size - 1]);
        }
        return all;
    }();
    return analyses;
}

// The window rotated and the four rule passes and the verdict run for every
// line, its analysis copied in.
void BM_RulePasses(benchmark::State& state) {
    const Corpus& corpus = load_corpus(corpus_path());
    const std::vector<ParseResult>& analyses = corpus_analyses(corpus);
    int64_t joins = 0;
    for (auto _ : state) {
        Handle u = open_handle();
        for (const ParseResult& analysis : analyses) {
            rotate_window(u.get());
            *u->parse[u->window_size - 1] = analysis;
            edge_rules(u.get());
            item_rules(u.get());
            plain_rules(u.get());
            paragraph_rules(u.get());
            joins += (decide_verdict(u.get()) & ZEMRAK_VERDICT_JOIN_BIT) != 0;
        }
    }
    benchmark::DoNotOptimize(joins);
    report_rates(state, corpus);
}
BENCHMARK(BM_RulePasses)->Unit(benchmark::kMillisecond);

} // namespace
