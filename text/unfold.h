// Unfolds one text read from a file descriptor: line by line through the
// kernel and the join driver, writing the joined text in the input's
// encoding. Memory is bounded by the longest line.
#ifndef ZEMRAK_TEXT_UNFOLD_H
#define ZEMRAK_TEXT_UNFOLD_H

#include "break_listener.h"
#include "encoding.h"
#include "line_reader.h"
#include "output_stream.h"

#include <cstdint>
#include <new>
#include <string>

struct KernelCalls; // kernel_calls.h

// Which rules join: the reading rules, or the kernel's as the plug-ins use them.
enum class Rules { reading, plugin };

struct UnfoldSettings {
    Encoding encoding = Encoding::auto_detect;
    std::string joiner = "\xE2\x80\x90"; // in UTF-8; written in the text's encoding
    bool mail = false;                   // pass the header block through, unfold the body
    bool explain = false;                // show every break's verdict instead of joining
    Rules rules = Rules::reading;
    bool joiner_given = false; // the reading rules mark joins only when asked to
    // The encoding written; auto_detect: the input's, its bytes as they are.
    Encoding output_encoding = Encoding::auto_detect;
    unsigned fold_width = 0;           // --width: display columns; 0: the lines as joined
    unsigned ambiguous_width = 1;      // the columns of East Asian ambiguous characters
    BreakListener* listener = nullptr; // told of every judged break, when set
    // Kernel calls that take lines followed by two NULs (a program with the
    // kernel linked in), which then need no copy: used for the CP932 forms
    // made apart and for CP932 lines read from a file descriptor. Null: the
    // linked kernel's exports.
    const KernelCalls* terminated_kernel = nullptr;
};

enum class UnfoldError {
    none,
    read,   // the input could not be read (what was read is written)
    write,  // the output failed; OutputStream::error() tells why
    kernel, // the kernel gave no handle or refused a line
    joiner, // the joiner has no form in the text's encoding
    memory, // memory ran out; what was joined before is written
};

struct UnfoldResult {
    UnfoldError error = UnfoldError::none;
    int read_errno = 0;
    Encoding encoding = Encoding::auto_detect; // the encoding used
    // With another output encoding: the bytes that were no character of
    // the input's encoding and the characters the output's cannot hold,
    // each written as a replacement character.
    uint64_t undecodable_bytes = 0;
    uint64_t unwritable_characters = 0;
};

UnfoldResult unfold(int fd, OutputStream& out, const UnfoldSettings& settings);
// The same over the lines of any reader (a text in memory).
UnfoldResult unfold(LineReader& reader, OutputStream& out, const UnfoldSettings& settings);

// Whether the joiner (UTF-8) is well formed and has a form in the encoding;
// with auto_detect only whether it is well formed.
bool joiner_fits(const std::string& joiner, Encoding encoding);

// Runs one input through run(result); when memory runs out on the way,
// what was written so far is flushed and the result says so. Built without
// exceptions (the WebAssembly module), the call stops there instead.
template <class Run> UnfoldResult run_guarded(OutputStream& out, Run run) {
    UnfoldResult result;
#if __cpp_exceptions
    try {
        run(result);
    } catch (const std::bad_alloc&) {
        result.error = UnfoldError::memory;
        out.flush();
    }
#else
    (void)out;
    run(result);
#endif
    return result;
}

// Margin names of the verdicts: HARD, PLAIN, COMPLETE, STRUCTURE, JOIN.
const char* verdict_name(int verdict);

#endif
