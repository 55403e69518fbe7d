// Runs the built zemrak-unfold with arguments and an input, collecting its
// output, error text, exit status and peak memory.
#ifndef ZEMRAK_TESTS_RUN_PROGRAM_H
#define ZEMRAK_TESTS_RUN_PROGRAM_H

#include <functional>
#include <string>
#include <vector>

// Defined in builds under AddressSanitizer, whose own memory swamps any
// bound on the filter's peak memory.
#if defined(__SANITIZE_ADDRESS__)
#define ZEMRAK_CHECKED_BUILD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZEMRAK_CHECKED_BUILD 1
#endif
#endif

struct ProgramResult {
    std::string out;
    std::string err;
    int status = -1;     // exit status, -1 when killed by a signal
    int signal = 0;      // the signal that ended it
    long max_rss_kb = 0; // peak resident memory
};

// Runs the filter with the given arguments and standard input.
ProgramResult run_filter(const std::vector<std::string>& args, const std::string& input);

// Runs the filter with its input fed by feed (which writes to the given
// descriptor, then returns) and its output read by drain (which reads the
// given descriptor and may close it early). Either may be null: no input;
// output to the file output_path (closed when that is null too).
ProgramResult run_filter_streams(const std::vector<std::string>& args,
                                 const std::function<void(int)>& feed,
                                 const std::function<void(int)>& drain,
                                 const char* output_path = "/dev/null");

// Writes all bytes to fd; false on failure.
bool write_all(int fd, const char* bytes, size_t length);

std::string read_file(const std::string& path);
std::string temp_path(const std::string& name);

#endif
