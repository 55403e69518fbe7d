// A kernel stand-in for the driver tests: it keeps a window of lines like the
// real kernel, returns the verdicts a test scripts, reports lead and trail
// blanks of the lines it holds (or lengths a test forces), and, when opened
// with memory callbacks, takes its blocks from them.
#ifndef ZEMRAK_TEST_SCRIPTED_KERNEL_H
#define ZEMRAK_TEST_SCRIPTED_KERNEL_H

#include "kernel_calls.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

struct ScriptedKernel {
    int32_t window_size = 5;
    std::set<uint32_t> joined_lines; // 1-based lines whose break before them joins
    bool join_everything = false;    // also the breaks after the end of the text
    bool open_fails = false;
    std::optional<int32_t> end_config_result;
    std::optional<int32_t> forced_lead, forced_trail;

    // What happened.
    int prereads = 0, decisions = 0, closes = 0;
    std::vector<std::string> events; // "close", for ordering against host calls

    // State.
    std::vector<std::optional<std::string>> slots;
    zemrak_alloc_fn alloc = nullptr;
    zemrak_release_fn release = nullptr;
    void* handle_block = nullptr;
    void* window_block = nullptr;
};

// The stand-in the calls act on; a test points it at its own instance.
extern ScriptedKernel* scripted;
const KernelCalls& scripted_calls();

#endif
