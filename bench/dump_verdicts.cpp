// Writes, for every line of a text fed through one kernel handle, the call's
// result and the whole window as it stands afterwards (every ParseResult and
// DecisionRecord, oldest slot first) to standard output, as raw records. Two
// kernels that give the same dump for a text judge it identically.
//
// Usage: zemrak_dump_verdicts FILE > dump
#include "corpus.h"
#include "unfolder.h"
#include "zemrak.h"

#include <cstdio>

namespace {

void dump_window(const Unfolder* u, int32_t result, std::FILE* out) {
    std::fwrite(&result, sizeof result, 1, out);
    for (int32_t slot = 0; slot < u->window_size; ++slot)
        std::fwrite(u->parse[slot], sizeof(ParseResult), 1, out);
    for (int32_t slot = 0; slot < u->window_size; ++slot)
        std::fwrite(u->decisions[slot], sizeof(DecisionRecord), 1, out);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    const Corpus& corpus = load_corpus(argv[1]);
    Unfolder* u = zemrak_open();
    int32_t count = zemrak_end_config(u);
    size_t next = 0;
    for (int32_t left = 1; left > 0 && next < corpus.lines.size(); ++next) {
        left = zemrak_preread(u, corpus.lines[next].bytes, corpus.lines[next].length);
        dump_window(u, left, stdout);
    }
    for (; next < corpus.lines.size(); ++next) {
        int32_t verdict = zemrak_decision(u, corpus.lines[next].bytes, corpus.lines[next].length);
        dump_window(u, verdict, stdout);
    }
    for (int32_t i = 0; i < count; ++i)
        dump_window(u, zemrak_decision(u, nullptr, 0), stdout);
    zemrak_close(u);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
