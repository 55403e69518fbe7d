/*
 * Starts the filter as a child process on pipes and gathers what it writes and how it ends. One
 * thread feeds the input and another reads the error text while the calling thread drains the
 * output, so the child can't stall on one full pipe while the parent waits on another. Once both
 * threads are done the child is reaped, and its exit status, signal and peak memory come from that
 * one wait.
 */
#include "run_program.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

std::string drain_all(int fd) {
    std::string text;
    char chunk[65536];
    ssize_t n;
    while ((n = read(fd, chunk, sizeof chunk)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0) text.append(chunk, static_cast<size_t>(n));
    return text;
}

} // namespace

bool write_all(int fd, const char* bytes, size_t length) {
    while (length > 0) {
        ssize_t n = write(fd, bytes, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        length -= static_cast<size_t>(n);
    }
    return true;
}

ProgramResult run_filter_streams(const std::vector<std::string>& args,
                                 const std::function<void(int)>& feed,
                                 const std::function<void(int)>& drain, const char* output_path) {
    // A child that quits before reading its input would otherwise end the test program with
    // SIGPIPE; ignored, the write fails and write_all returns false. The child restores the
    // default, as an ignored signal stays ignored across execv.
    std::signal(SIGPIPE, SIG_IGN);
    int in[2], out[2], err[2];
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], 0);
        if (drain) {
            dup2(out[1], 1);
        } else if (output_path) {
            int file = open(output_path, O_WRONLY);
            dup2(file, 1);
        } else {
            close(1);
        }
        dup2(err[1], 2);
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]})
            close(fd);
        signal(SIGPIPE, SIG_DFL);
        std::vector<char*> argv;
        std::string program = ZEMRAK_UNFOLD;
        argv.push_back(program.data());
        std::vector<std::string> copies = args;
        for (std::string& a : copies)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(in[0]);
    // While the parent holds a write end itself, drain_all never reads the 0 that ends its loop,
    // even after the child has exited.
    close(out[1]);
    close(err[1]);
    ProgramResult result;
    std::thread feeder([&] {
        if (feed) feed(in[1]);
        close(in[1]);
    });
    std::thread errors([&] { result.err = drain_all(err[0]); });
    if (drain) drain(out[0]);
    // Closed before the joins: after a drain that stopped early, a filter still writing would
    // block on a full pipe and leave both threads waiting.
    close(out[0]);
    feeder.join();
    errors.join();
    close(err[0]);
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    result.max_rss_kb = usage.ru_maxrss;
    if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    return result;
}

ProgramResult run_filter(const std::vector<std::string>& args, const std::string& input) {
    std::string out;
    ProgramResult result = run_filter_streams(
        args, [&](int fd) { write_all(fd, input.data(), input.size()); },
        [&](int fd) { out = drain_all(fd); });
    result.out = out;
    return result;
}

std::string read_file(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string temp_path(const std::string& name) {
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir ? dir : "/tmp") + "/zemrak-cli-" + std::to_string(getpid()) + "-" + name;
}
