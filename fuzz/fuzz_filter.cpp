// Runs the filter's unfolding on random bytes read as each encoding (and as
// whatever detection makes of them), with either rules, with and without the
// mail header pass, and checks that the output holds exactly the input's
// characters: with line ends, blanks and joiners taken out of both, the same
// characters remain, each in the same character set. The one exception: the
// reading rules write the quote prefix of a joined quoted line once, so a
// line's leading quote marks (after at most three letters of initials) may be
// missing from the output. Input and output are memory files, so the filter's
// own reading and writing run as they do on real files, and the kernel reads
// the lines through the terminated calls, as in the filter.
#include "cp932_text.h"
#include "encoding.h"
#include "output_stream.h"
#include "terminated_kernel.h"
#include "unfold.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "filter invariant broken: %s\n", what);
    std::abort();
}

void check(bool ok, const char* what) {
    if (!ok) fail(what);
}

bool is_line_end_or_blank(unsigned char b) {
    return b == '\n' || b == '\r' || b == ' ' || b == '\t';
}

bool starts_with(const std::string& text, size_t at, const char* pattern) {
    return text.compare(at, std::strlen(pattern), pattern) == 0;
}

// Character length at a position, for the multi-byte encodings read byte by
// byte: a line end never belongs to a character.
size_t char_length(const std::string& text, size_t at, Encoding encoding) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    auto continues = [&](size_t n, unsigned char low, unsigned char high) {
        for (size_t i = 1; i < n; ++i)
            if (at + i >= text.size() || byte(at + i) < low || byte(at + i) > high) return false;
        return true;
    };
    unsigned char b = byte(at);
    switch (encoding) {
    case Encoding::cp932:
        if (is_cp932_lead(b) && continues(2, 0x0E, 0xFE)) return 2;
        return 1;
    case Encoding::euc_jp:
        if (b == 0x8F && continues(3, 0xA1, 0xFE)) return 3;
        if ((b == 0x8E || (b >= 0xA1 && b <= 0xFE)) && continues(2, 0xA1, 0xFE)) return 2;
        return 1;
    default: // UTF-8
        if (b >= 0xF0 && b <= 0xF4 && continues(4, 0x80, 0xBF)) return 4;
        if (b >= 0xE0 && b <= 0xEF && continues(3, 0x80, 0xBF)) return 3;
        if (b >= 0xC2 && b <= 0xDF && continues(2, 0x80, 0xBF)) return 2;
        return 1;
    }
}

// A text's characters without line ends, blanks and joiners, each as its
// bytes (with its character set in ISO-2022-JP), and where each line's
// characters start.
struct Essence {
    std::vector<std::string> chars;
    std::vector<size_t> line_starts{0};
};

// The characters of a text in a stateless encoding, without line ends,
// blanks (ideographic space included) and joiners "‐".
Essence stateless_essence(const std::string& text, Encoding encoding) {
    const char* space = encoding == Encoding::cp932    ? "\x81\x40"
                        : encoding == Encoding::euc_jp ? "\xA1\xA1"
                                                       : "\xE3\x80\x80";
    const char* joiner = encoding == Encoding::cp932    ? "\x81\x5D"
                         : encoding == Encoding::euc_jp ? "\xA1\xBE"
                                                        : "\xE2\x80\x90";
    Essence out;
    for (size_t i = 0; i < text.size();) {
        if (is_line_end_or_blank(static_cast<unsigned char>(text[i]))) {
            if (text[i] == '\n') out.line_starts.push_back(out.chars.size());
            ++i;
            continue;
        }
        size_t n = char_length(text, i, encoding);
        std::string c = text.substr(i, n);
        if (c != space && c != joiner) out.chars.push_back(c);
        i += n;
    }
    return out;
}

// ISO-2022-JP: each character with the set it is read in. Designations only
// change the set; the two-byte sets' characters are pairs of 0x21-0x7E.
Essence iso_essence(const std::string& text) {
    static const struct {
        const char* escape;
        char set;
    } designations[] = {
        {"\x1b(B", 'A'},  {"\x1b(J", 'R'},  {"\x1b(I", 'K'},  {"\x1b$@", 'O'},
        {"\x1b$B", 'N'},  {"\x1b$(D", 'S'}, {"\x1b$(O", 'X'}, {"\x1b$(Q", 'Y'},
        {"\x1b$(P", 'P'}, {"\x1b$(B", 'N'}, {"\x1b$(@", 'O'},
    };
    auto double_byte = [](char set) { return set != 'A' && set != 'R' && set != 'K'; };
    // JIS X 0208 and plane 1 of JIS X 0213 share the ideographic space and "‐".
    auto jisx0208_row1 = [](char set) {
        return set == 'N' || set == 'O' || set == 'X' || set == 'Y';
    };
    auto graphic = [](unsigned char b) { return b >= 0x21 && b <= 0x7E; };
    char set = 'A';
    Essence out;
    for (size_t i = 0; i < text.size();) {
        bool designated = false;
        for (const auto& d : designations) {
            if (starts_with(text, i, d.escape)) {
                set = d.set;
                i += std::strlen(d.escape);
                designated = true;
                break;
            }
        }
        if (designated) continue;
        unsigned char b = static_cast<unsigned char>(text[i]);
        if (is_line_end_or_blank(b)) {
            if (b == '\n') out.line_starts.push_back(out.chars.size());
            ++i;
            continue;
        }
        if (double_byte(set) && graphic(b) && i + 1 < text.size() &&
            graphic(static_cast<unsigned char>(text[i + 1]))) {
            bool space_or_joiner =
                jisx0208_row1(set) && b == 0x21 && (text[i + 1] == 0x21 || text[i + 1] == 0x3E);
            if (!space_or_joiner) out.chars.push_back(std::string{set, text[i], text[i + 1]});
            i += 2;
            continue;
        }
        out.chars.push_back(std::string{double_byte(set) ? '1' : set, text[i]});
        ++i;
    }
    return out;
}

Essence essence(const std::string& text, Encoding encoding) {
    return encoding == Encoding::iso_2022_jp ? iso_essence(text)
                                             : stateless_essence(text, encoding);
}

// ASCII letters and the quote marks "> ＞ | ｜", in every encoding's form.
bool is_initial(const std::string& c) {
    char b = c.back(); // ISO-2022-JP: the set comes first
    bool single = c.size() == 1 || (c.size() == 2 && (c[0] == 'A' || c[0] == 'R'));
    return single && ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z'));
}

bool is_quote_mark(const std::string& c) {
    static const char* const marks[] = {
        ">",
        "|",
        "A>",
        "A|",
        "R>",
        "R|", // ASCII
        "\x81\x84",
        "\x81\x62", // CP932
        "\xA1\xE4",
        "\xA1\xC3", // EUC-JP
        "\xEF\xBC\x9E",
        "\xEF\xBD\x9C", // UTF-8
        "N!d",
        "N!C",
        "O!d",
        "O!C",
        "X!d",
        "X!C",
        "Y!d",
        "Y!C", // ISO-2022-JP
    };
    for (const char* m : marks)
        if (c == m) return true;
    return false;
}

// The lengths a line's leading quote prefix may have: none, or up to three
// initials and then quote marks.
std::vector<size_t> prefix_lengths(const std::vector<std::string>& chars, size_t from, size_t end) {
    std::vector<size_t> lengths{0};
    size_t i = from;
    while (i < end && i - from < 3 && is_initial(chars[i]))
        ++i;
    for (; i < end && is_quote_mark(chars[i]); ++i)
        lengths.push_back(i + 1 - from);
    return lengths;
}

bool same_chars(const std::vector<std::string>& a, size_t a_from, size_t a_end,
                const std::vector<std::string>& b, size_t b_from) {
    if (b.size() - b_from < a_end - a_from) return false;
    return std::equal(a.begin() + a_from, a.begin() + a_end, b.begin() + b_from);
}

// Whether the output's characters are the input's, line after line, each
// line with or without some of its leading quote prefix. Follows every way
// of reading the output (a line's characters may also look like a prefix).
bool same_but_quote_prefixes(const Essence& input, const Essence& output) {
    std::vector<size_t> at{0}; // positions in the output reachable so far
    const auto& lines = input.line_starts;
    for (size_t l = 0; l < lines.size() && !at.empty(); ++l) {
        size_t from = lines[l];
        size_t end = l + 1 < lines.size() ? lines[l + 1] : input.chars.size();
        std::vector<size_t> next;
        for (size_t k : prefix_lengths(input.chars, from, end))
            for (size_t pos : at)
                if (same_chars(input.chars, from + k, end, output.chars, pos))
                    next.push_back(pos + (end - from - k));
        std::sort(next.begin(), next.end());
        next.erase(std::unique(next.begin(), next.end()), next.end());
        at = std::move(next);
    }
    return std::find(at.begin(), at.end(), output.chars.size()) != at.end();
}

int memory_file(const std::string& bytes) {
    int fd = memfd_create("zemrak-fuzz", 0);
    check(fd >= 0, "no memory file");
    check(write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()),
          "could not fill a memory file");
    check(lseek(fd, 0, SEEK_SET) == 0, "could not rewind a memory file");
    return fd;
}

std::string contents(int fd) {
    std::string out;
    check(lseek(fd, 0, SEEK_SET) == 0, "could not rewind a memory file");
    char buffer[65536];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0)
        out.append(buffer, static_cast<size_t>(n));
    return out;
}

const Encoding encodings[] = {Encoding::auto_detect, Encoding::cp932, Encoding::euc_jp,
                              Encoding::iso_2022_jp, Encoding::utf_8};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    FuzzedDataProvider data(bytes, size);
    UnfoldSettings settings;
    settings.encoding = data.PickValueInArray(encodings);
    settings.mail = data.ConsumeBool();
    settings.rules = data.ConsumeBool() ? Rules::plugin : Rules::reading;
    settings.terminated_kernel = &terminated_kernel();
    std::string text = data.ConsumeRemainingBytesAsString();

    int in = memory_file(text);
    int out_fd = memory_file("");
    UnfoldResult result;
    {
        OutputStream out(out_fd);
        result = unfold(in, out, settings);
    }
    std::string output = contents(out_fd);
    close(in);
    close(out_fd);

    check(result.error == UnfoldError::none, "the filter failed on a readable text");
    check(result.encoding != Encoding::auto_detect, "no encoding was chosen");
    Essence before = essence(text, result.encoding), after = essence(output, result.encoding);
    bool kept = settings.rules == Rules::plugin ? after.chars == before.chars
                                                : same_but_quote_prefixes(before, after);
    check(kept, "unfolding lost or altered characters");
    return 0;
}
