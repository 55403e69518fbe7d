// zemrak-unfold: joins the soft-wrapped lines of Japanese text, a filter for
// mail readers. Exit status 0 on success, 1 when a file could not be read,
// the output failed or an encoding was unusable, 2 on a usage error. When the
// reader of the output goes away (EPIPE) the filter stops quietly with 1.
#include "options.h"
#include "output_stream.h"
#include "terminated_kernel.h"
#include "unfold.h"
#include "variant.h"
#include "zemrak.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <unistd.h>

#ifndef ZEMRAK_CLI_VERSION
// Stands in when the build passes no version, so --version still prints a complete first line.
#define ZEMRAK_CLI_VERSION "unknown"
#endif

namespace {

const char program[] = "zemrak-unfold";

// Returns the exit status 2, so run() can report a usage error and end with a single return.
int usage_error(const std::string& message) {
    std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", program,
                 message.c_str(), program);
    return 2;
}

void print_version() {
    int32_t major = 0, minor = 0;
    const char* copyright = "";
    zemrak_getversion0(&major, &minor, nullptr, &copyright);
    std::printf("%s (zemrak) %s\nkernel %d.%d\n%s\n", program, ZEMRAK_CLI_VERSION, major, minor,
                copyright);
}

// The result may point into file, so it is valid only while that string lives unchanged.
const char* shown_name(const std::string& file) {
    return file == "-" ? "standard input" : file.c_str();
}

// With another output encoding: says how much of the text was replaced.
void report_replacements(const std::string& file, const UnfoldResult& result, Encoding to,
                         int& status) {
    if (result.undecodable_bytes == 0 && result.unwritable_characters == 0) return;
    std::fprintf(stderr,
                 "%s: %s: %llu bytes not %s and %llu characters without a form in %s were "
                 "replaced\n",
                 program, shown_name(file),
                 static_cast<unsigned long long>(result.undecodable_bytes),
                 encoding_label(result.encoding),
                 static_cast<unsigned long long>(result.unwritable_characters), encoding_label(to));
    // The text has been written by now; the status only tells the caller that it is not a faithful
    // copy.
    status = 1;
}

// Runs one file; returns false when the output is gone and nothing more
// should be written. status becomes 1 on any failure.
bool run_file(const std::string& file, const Options& options, Encoding encoding,
              Encoding output_encoding, OutputStream& out, int& status) {
    int fd = file == "-" ? STDIN_FILENO : ::open(file.c_str(), O_RDONLY);
    if (fd < 0) {
        // A file that cannot be opened does not end the run: true lets the loop in run() go on to
        // the next one.
        std::fprintf(stderr, "%s: %s: %s\n", program, file.c_str(), std::strerror(errno));
        status = 1;
        return true;
    }
    UnfoldResult result;
    // A variant run takes only its kind and the display mode; the joiner, width, mail, explain and
    // encoding settings are not passed to it.
    if (options.variant != VariantChoice::none) {
        JoinKind kind =
            options.variant == VariantChoice::almail ? JoinKind::almail : JoinKind::becky;
        result = run_variant(fd, out, kind, options.display_mode);
    } else {
        UnfoldSettings settings;
        // May still be auto_detect. unfold() then settles it from the first bytes of this file, so
        // files of one run can differ in encoding.
        settings.encoding = encoding;
        settings.joiner = options.joiner;
        settings.mail = options.mail;
        settings.explain = options.explain;
        settings.rules = options.plugin_rules ? Rules::plugin : Rules::reading;
        settings.joiner_given = options.joiner_given;
        settings.output_encoding = output_encoding;
        settings.fold_width =
            options.width_auto ? auto_width(std::getenv("COLUMNS")) : options.width;
        settings.ambiguous_width = options.ambiguous_width;
        // The table is a function's static object, so the pointer stays valid throughout unfold().
        settings.terminated_kernel = &terminated_kernel();
        result = unfold(fd, out, settings);
    }
    // Descriptor 0 stays open: if it were closed, a later open() could be given the number 0, and
    // a second "-" would read that file. A read error's errno is already saved in result, so
    // close() cannot disturb it.
    if (fd != STDIN_FILENO) ::close(fd);
    switch (result.error) {
    case UnfoldError::none:
        report_replacements(file, result, output_encoding, status);
        return true;
    case UnfoldError::read:
        std::fprintf(stderr, "%s: %s: %s\n", program, shown_name(file),
                     std::strerror(result.read_errno));
        break;
    // All files share one output, which writes nothing after its first failure, so false ends the
    // loop. EPIPE sets the status but prints nothing.
    case UnfoldError::write:
        if (out.error() != EPIPE)
            std::fprintf(stderr, "%s: write error: %s\n", program, std::strerror(out.error()));
        status = 1;
        return false;
    case UnfoldError::kernel:
        std::fprintf(stderr, "%s: %s: the kernel could not take the text\n", program,
                     shown_name(file));
        break;
    case UnfoldError::memory:
        std::fprintf(stderr, "%s: %s: out of memory\n", program, shown_name(file));
        break;
    // With automatic detection the encoding is known only once the file is read, so the check in
    // run() cannot catch this case. The message names the encoding found.
    case UnfoldError::joiner:
        std::fprintf(stderr, "%s: %s: the joiner cannot be written in %s\n", program,
                     shown_name(file), encoding_label(result.encoding));
        break;
    }
    status = 1;
    return true;
}

// Ends --help or --version: status 1 with a message when standard output
// failed (quietly when its reader has gone away).
int finish_standard_output() {
    // fflush() brings out errors still hidden in the buffer, and ferror() those of earlier writes.
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
    if (errno != EPIPE)
        std::fprintf(stderr, "%s: write error: %s\n", program, std::strerror(errno));
    return 1;
}

// The order of the checks decides the outcome: --help wins over --version, and both win over a bad
// encoding name. A name that does not parse gives 1, an unusable combination of options gives 2,
// and all of this is settled before any input is opened.
int run(int argc, char** argv) {
    Options options;
    std::string error;
    if (!parse_options(argc, argv, options, error)) return usage_error(error);
    if (options.help) {
        std::fputs(usage_text, stdout);
        return finish_standard_output();
    }
    if (options.version) {
        print_version();
        return finish_standard_output();
    }
    std::optional<Encoding> encoding = parse_encoding(options.encoding_name);
    if (!encoding) {
        std::fprintf(stderr, "%s: unknown encoding '%s'\n", program, options.encoding_name.c_str());
        return 1;
    }
    // Here auto_detect means that no output encoding was asked for and the input's is kept.
    std::optional<Encoding> output_encoding = Encoding::auto_detect;
    if (!options.output_encoding_name.empty()) {
        output_encoding = parse_encoding(options.output_encoding_name);
        // Since auto_detect has that meaning, an explicit "auto" is refused like an unknown name.
        // An unknown name is already empty here and compares unequal.
        if (output_encoding == Encoding::auto_detect) output_encoding.reset();
    }
    if (!output_encoding) {
        std::fprintf(stderr, "%s: unknown output encoding '%s'\n", program,
                     options.output_encoding_name.c_str());
        return 1;
    }
    if (options.variant != VariantChoice::none && *encoding != Encoding::auto_detect &&
        *encoding != Encoding::cp932)
        return usage_error("--variant reads CP932 only");
    // Under auto_detect the target encoding is still open, so the message speaks of the joiner's
    // UTF-8 only.
    if (!joiner_fits(options.joiner, *encoding)) {
        return usage_error(*encoding == Encoding::auto_detect
                               ? "the joiner is not valid UTF-8"
                               : std::string("the joiner cannot be written in ") +
                                     encoding_label(*encoding));
    }
    if (*output_encoding != Encoding::auto_detect && !joiner_fits(options.joiner, *output_encoding))
        return usage_error(std::string("the joiner cannot be written in ") +
                           encoding_label(*output_encoding));
    if (options.files.empty()) options.files.push_back("-");

    // One stream serves all the files, so their output follows in the order of the arguments and a
    // write failure is remembered from one file to the next.
    OutputStream out(STDOUT_FILENO);
    int status = 0;
    // run_file() sets status to 1 and never back to 0. With three files of which the second cannot
    // be opened, the first and third are still processed and the exit status is 1.
    for (const std::string& file : options.files)
        if (!run_file(file, options, *encoding, *output_encoding, out, status)) break;
    return status;
}

} // namespace

int main(int argc, char** argv) {
    // Without this a vanished reader would kill the process by signal; ignored, the write fails
    // with EPIPE, which the checks above look for.
    std::signal(SIGPIPE, SIG_IGN);
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        // Catches what escapes run(); files not yet reached are then skipped.
        std::fprintf(stderr, "%s: out of memory\n", program);
        return 1;
    }
}
