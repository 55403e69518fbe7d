// The filter's whole path with one allocation refused at a time: the run is
// made once with a heap that refuses nothing, counting its allocations, then
// once for every one of them, refusing that one. Each run gives either the
// text losslessly (a refused scratch copy of the kernel keeps the line's
// breaks) or an error with the output a prefix of the full run's: what was
// joined before the failure is written. Never an abort.
//
// malloc and calloc are replaced in this program, so operator new, iconv, the
// kernel's heap and the filter's tables of CP932 forms all ask them; it
// cannot run under AddressSanitizer.
#include "cp932_forms.h"
#include "output_stream.h"
#include "unfold.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

extern "C" void* __libc_malloc(size_t size);
extern "C" void* __libc_calloc(size_t count, size_t size);

namespace {

bool armed = false;
long calls = 0;
long refused_call = -1;

} // namespace

extern "C" void* malloc(size_t size) {
    if (armed && calls++ == refused_call) return nullptr;
    return __libc_malloc(size);
}

extern "C" void* calloc(size_t count, size_t size) {
    if (armed && calls++ == refused_call) return nullptr;
    return __libc_calloc(count, size);
}

namespace {

std::string read_data(const std::string& name) {
    std::ifstream file(std::string(ZEMRAK_TEST_DATA) + "/" + name, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The bytes of fd, a memory file, from its start.
std::string contents(int fd) {
    std::string text(static_cast<size_t>(lseek(fd, 0, SEEK_END)), '\0');
    if (pread(fd, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size())) return {};
    return text;
}

struct FilterRun {
    UnfoldResult result;
    std::string out;
    long allocations = 0;
};

// One run of unfold() on text, with the given allocation refused (-1: none).
FilterRun run_unfold(const std::string& text, const UnfoldSettings& settings, long refused) {
    int in = memfd_create("in", 0), out_fd = memfd_create("out", 0);
    EXPECT_EQ(write(in, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    lseek(in, 0, SEEK_SET);
    FilterRun run;
    {
        OutputStream out(out_fd);
        calls = 0;
        refused_call = refused;
        armed = true;
        run.result = unfold(in, out, settings);
        armed = false;
        run.allocations = calls;
        out.flush();
    }
    run.out = contents(out_fd);
    close(in);
    close(out_fd);
    return run;
}

// UTF-8 text without line ends, blanks, the ideographic space and the
// joiner: what must come out of the input.
std::string essence(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        if (text.compare(i, 3, "\u3000") == 0 || text.compare(i, 3, "\u2010") == 0) {
            i += 3;
        } else if (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n') {
            ++i;
        } else {
            out += text[i++];
        }
    }
    return out;
}

TEST(AllocationFaults, EveryRefusedAllocationLosesNothingOrStopsCleanly) {
    const std::string prose = read_data("prose.utf8.txt");
    const struct {
        const char* what;
        UnfoldSettings settings;
    } cases[] = {
        {"detected", {Encoding::auto_detect, "\xE2\x80\x90", false, false}},
        {"explain", {Encoding::utf_8, "\xE2\x80\x90", false, true}},
        {"mail", {Encoding::utf_8, "\xE2\x80\x90", true, false}},
    };
    for (const auto& c : cases) {
        const std::string input = c.settings.mail ? "To: a\n\n" + prose : prose;
        const FilterRun full = run_unfold(input, c.settings, -1);
        ASSERT_EQ(full.result.error, UnfoldError::none) << c.what;
        ASSERT_GT(full.allocations, 0) << c.what;
        std::printf("%s: %ld allocations\n", c.what, full.allocations);
        for (long refused = 0; refused < full.allocations; ++refused) {
            SCOPED_TRACE(std::string(c.what) + ", allocation " + std::to_string(refused));
            const FilterRun run = run_unfold(input, c.settings, refused);
            if (run.result.error == UnfoldError::none) {
                if (!c.settings.explain) {
                    EXPECT_EQ(essence(run.out), essence(input));
                }
                continue;
            }
            EXPECT_TRUE(run.result.error == UnfoldError::memory ||
                        run.result.error == UnfoldError::joiner)
                << static_cast<int>(run.result.error);
            EXPECT_EQ(full.out.compare(0, run.out.size(), run.out), 0) << run.out;
        }
    }
}

} // namespace
