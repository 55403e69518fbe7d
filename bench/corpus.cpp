/*
 * Reads a corpus file whole on the first request for its path, cuts it into lines that point into
 * that text, and hands out the cached copy afterwards.
 */
#include "corpus.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>

#ifndef ZEMRAK_BENCH_DEFAULT_CORPUS
#define ZEMRAK_BENCH_DEFAULT_CORPUS "bench-mail.sjis"
#endif

namespace {

void cut_lines(Corpus& corpus) {
    const char* p = corpus.text.data();
    const char* end = p + corpus.text.size();
    while (p < end) {
        auto* line_end = static_cast<const char*>(std::memchr(p, '\n', end - p));
        const char* stop = line_end ? line_end : end;
        uint32_t length = static_cast<uint32_t>(stop - p);
        // A "\r" is dropped only when "\n" follows it: "ab\r\n" gives length 2, while an unended
        // "ab\r" keeps 3.
        if (line_end && length > 0 && p[length - 1] == '\r') --length;
        corpus.lines.push_back({p, length});
        p = line_end ? line_end + 1 : end;
    }
}

} // namespace

std::string corpus_path() {
    const char* path = std::getenv("ZEMRAK_BENCH_TEXT");
    return path && *path ? path : ZEMRAK_BENCH_DEFAULT_CORPUS;
}

const Corpus& load_corpus(const std::string& path) {
    static std::map<std::string, Corpus> loaded;
    auto found = loaded.find(path);
    if (found != loaded.end()) return found->second;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "cannot read the corpus %s (set ZEMRAK_BENCH_TEXT)\n", path.c_str());
        std::exit(1);
    }
    // Text is read and cut inside its map node, which later insertions do not move, so line
    // pointers and returned references stay valid.
    Corpus& corpus = loaded[path];
    corpus.text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    cut_lines(corpus);
    return corpus;
}
