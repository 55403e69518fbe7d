// The filter's unfolding over the corpus file, in CP932 and, on the same
// text converted, in UTF-8; its output goes to /dev/null. Counts the filter's
// own heap allocations (operator new) per line; the kernel's scratch copy
// comes from malloc and is counted by BM_KernelAllocations.
#include "corpus.h"
#include "counting_new.h"
#include "output_stream.h"
#include "rates.h"
#include "unfold.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

#ifndef ZEMRAK_BENCH_DEFAULT_CORPUS_UTF8
#define ZEMRAK_BENCH_DEFAULT_CORPUS_UTF8 "bench-mail.utf8"
#endif

namespace {

std::string utf8_corpus_path() {
    const char* path = std::getenv("ZEMRAK_BENCH_TEXT_UTF8");
    return path && *path ? path : ZEMRAK_BENCH_DEFAULT_CORPUS_UTF8;
}

void BM_Filter(benchmark::State& state) {
    const bool utf8 = state.range(0) != 0;
    const std::string path = utf8 ? utf8_corpus_path() : corpus_path();
    const Corpus& corpus = load_corpus(path); // checks the file and counts its lines
    UnfoldSettings settings;
    settings.encoding = utf8 ? Encoding::utf_8 : Encoding::cp932;
    int sink = ::open("/dev/null", O_WRONLY);
    new_count.calls = 0;
    for (auto _ : state) {
        int fd = ::open(path.c_str(), O_RDONLY);
        OutputStream out(sink);
        new_count.counting = true;
        UnfoldResult result = unfold(fd, out, settings);
        new_count.counting = false;
        ::close(fd);
        if (result.error != UnfoldError::none) state.SkipWithError("the filter failed");
    }
    ::close(sink);
    state.SetLabel(utf8 ? "utf-8" : "cp932");
    report_rates(state, corpus);
    const double lines = static_cast<double>(state.iterations() * corpus.lines.size());
    state.counters["news_per_line"] = static_cast<double>(new_count.calls) / lines;
}
BENCHMARK(BM_Filter)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
