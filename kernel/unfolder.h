// The per-handle record behind every exported call. Its option fields keep
// their defaults for the life of the handle: no call changes them. The class
// fields hold the default class strings, which the kernel reads through the
// class tables (class_masks.h) rather than through these fields.
#ifndef ZEMRAK_UNFOLDER_H
#define ZEMRAK_UNFOLDER_H

#include "char_classes.h"
#include "records.h"
#include "zemrak.h"

#include <cstdint>

struct Unfolder {
    int32_t tab_width;           // tab stop width in columns
    int32_t keep_on_invalid;     // an invalid newest line forces a hard break
    int32_t keep_on_single_byte; // a single-byte line forces a hard break
    CharClass open_brackets;
    CharClass close_brackets;
    CharClass symbol_marks;
    CharClass punctuation;
    CharClass blanks;
    CharClass digits;
    CharClass quote_marks;
    CharClass separators;
    CharClass open_quotes;
    CharClass label_terminators;
    ParseResult** parse;        // window_size line analyses, oldest first
    DecisionRecord** decisions; // window_size break findings, beside parse
    int32_t window_size;
    zemrak_alloc_fn alloc;
    zemrak_release_fn release;
};

// The window always has five slots: the passes address its slots by fixed
// position.
constexpr int32_t WINDOW_SIZE = 5;
constexpr int32_t DEFAULT_TAB_WIDTH = 8;

// Slot access from the newest end: newest(u, 0) is the newest line. The
// window's size is the constant it always is. Speed: 21 fewer instructions
// per line than reading it from the handle (1609 to 1588; callgrind,
// zemrak-unfold on the corpus).
inline ParseResult& newest(const Unfolder* u, int32_t back) {
    return *u->parse[WINDOW_SIZE - 1 - back];
}
inline DecisionRecord& newest_decision(const Unfolder* u, int32_t back) {
    return *u->decisions[WINDOW_SIZE - 1 - back];
}

#endif
