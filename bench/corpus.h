// The benchmark corpus: a decompressed Shift-JIS text read whole into memory
// and cut into lines the way the join driver cuts them.
#ifndef ZEMRAK_BENCH_CORPUS_H
#define ZEMRAK_BENCH_CORPUS_H

#include <cstdint>
#include <string>
#include <vector>

struct CorpusLine {
    const char* bytes;
    uint32_t length; // without the line end
};

struct Corpus {
    std::string text;
    std::vector<CorpusLine> lines; // the piece after a final "\n" is no line
};

// The path of the decompressed corpus: $ZEMRAK_BENCH_TEXT, else the copy
// the build decompressed.
std::string corpus_path();

// Reads the file and cuts it into lines at "\n", dropping a "\r" before it.
// Exits with a message when the file cannot be read.
const Corpus& load_corpus(const std::string& path);

#endif
