/*
 * Reads the descriptor to its end, joins the bytes with one call to join_to_string and writes the
 * result only when that succeeds. Failures come back in the UnfoldResult, with errno kept for a
 * failed read.
 */
#include "variant.h"

#include <cerrno>
#include <unistd.h>

namespace {

void run_whole_text(int fd, OutputStream& out, JoinKind kind, bool display_mode,
                    UnfoldResult& result) {
    result.encoding = Encoding::cp932;
    std::string text;
    char chunk[64 * 1024];
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result.error = UnfoldError::read;
            result.read_errno = errno;
            return;
        }
        if (n == 0) break;
        text.append(chunk, static_cast<size_t>(n));
    }
    std::string joined;
    if (!join_to_string(text.c_str(), kind, display_mode, joined)) {
        result.error = UnfoldError::kernel;
        return;
    }
    // The stream buffers its output, so a failed write may show only at the flush.
    if (!out.write(joined.data(), joined.size()) || !out.flush()) result.error = UnfoldError::write;
}

} // namespace

UnfoldResult run_variant(int fd, OutputStream& out, JoinKind kind, bool display_mode) {
    return run_guarded(
        out, [&](UnfoldResult& result) { run_whole_text(fd, out, kind, display_mode, result); });
}
