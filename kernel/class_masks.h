// The class tables: for every character code, the classes it belongs to, as
// bits looked up in one step. Written at build time (gen_class_tables.cpp), or
// built when the library loads in the Windows DLLs (tables_at_load.cpp).
#ifndef ZEMRAK_CLASS_MASKS_H
#define ZEMRAK_CLASS_MASKS_H

#include "char_classes.h"

#include <cstdint>

// For every character code, its membership in the ten default classes (bit i
// for DEFAULT_CLASSES[i]), INVALID_CODE_BIT for is_invalid_code (text.h) and
// TAB_BYTE_BIT for the codes with a tab byte (9 and every lead * 256 + 9).
// Built (at build time, or at load on Windows) by reading each class string
// with the byte-class table exactly as find_char reads it, so a lookup answers
// as the scan of the string does (code 0, the terminator, is in every
// class). Codes sharing a high byte form a row; rows that are alike are stored
// once, so the few rows the text touches stay in the first-level cache.
//
// first_steps answers from a character's first byte alone what a walk over a
// line needs first: for a lead byte LEAD_STEP_BIT (the class bits then come
// from the row of the lead byte, row_at), for any other byte the class bits
// of its one-byte code, with END_STEP_BIT for the NUL.
struct ClassMasks {
    uint8_t row_of[256];     // the row of the codes high * 256 .. high * 256 + 255
    uint16_t rows[256][256]; // the distinct rows, by low byte; the first row_count used
    uint32_t row_count;
    uint16_t first_steps[256]; // by first byte: LEAD_STEP_BIT, or class bits and END_STEP_BIT
    // rows[row_of[high]] for every high byte: a code's row in one step.
    // Speed: 31 fewer instructions per line (1536 to 1505; callgrind,
    // zemrak-unfold on the corpus).
    const uint16_t* row_at[256];
    uint16_t of(uint32_t code) const { return row_at[(code >> 8) & 0xFF][code & 0xFF]; }
};
enum ClassBit : uint16_t {
    OPEN_BRACKETS_BIT = 1 << 0,
    CLOSE_BRACKETS_BIT = 1 << 1,
    SYMBOL_MARKS_BIT = 1 << 2,
    PUNCTUATION_BIT = 1 << 3,
    BLANKS_BIT = 1 << 4,
    DIGITS_BIT = 1 << 5,
    QUOTE_MARKS_BIT = 1 << 6,
    SEPARATORS_BIT = 1 << 7,
    OPEN_QUOTES_BIT = 1 << 8,
    LABEL_TERMINATORS_BIT = 1 << 9,
    INVALID_CODE_BIT = 1 << 10,
    TAB_BYTE_BIT = 1 << 11,
};
// The bits of first_steps beside the class bits: no code has them.
enum StepBit : uint16_t {
    LEAD_STEP_BIT = 1 << 14,
    END_STEP_BIT = 1 << 15,
};
extern ClassMasks default_class_masks;

// Fills masks from the default class strings and the current byte-class
// table. Run again whenever that table changes.
void build_class_masks(ClassMasks& masks);

// The ten default class strings, in the order of their bits in ClassMasks.
extern const CharClass DEFAULT_CLASSES[10];

// Membership of a code in one of the ten classes. The handle's classes are
// always the default ones (no call changes them), so this lookup is the only
// membership test. Code 0, the terminator, is in every class.
inline bool in_class(ClassBit cls, uint32_t code) {
    return (default_class_masks.of(code) & cls) != 0;
}

#endif
