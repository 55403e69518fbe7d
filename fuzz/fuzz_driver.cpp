// Runs the join driver on random texts, in both variants and through the
// streaming joiner, and checks the joined text three ways:
//  - it equals a joined text built here from the kernel's verdicts and blank
//    lengths, line by line, with the variant's header and footer;
//  - with the joiners, line ends and blanks taken out of input and output,
//    the same bytes remain: nothing lost, nothing altered;
//  - a Becky! run on a host heap that refuses allocations the script names
//    hands over the very same text or nothing, and every block it obtained
//    (the kernel's, the text's, the driver's) is released exactly once.
#include "join_text.h"
#include "line_joiner.h"
#include "text_essence.h"
#include "zemrak.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "driver invariant broken: %s\n", what);
    std::abort();
}

void check(bool ok, const char* what) {
    if (!ok) fail(what);
}

const std::string joiner = "\x81\x5D";
const std::string almail_header = "[[\x95\xcf\x8a\xb7\x8d\xcf\x82\xdd]]\n";
const std::string display_header = "[[\x95\xcf\x8a\xb7\x95\x5c\x8e\xa6\x83\x82\x81\x5b\x83\x68]]\n";
const std::string becky_footer = "\n[[EOT]]\n\n[[\x88\xc8\x89\xba"
                                 "original message]]\n";

// The lines of a text: cut at "\n", a "\r" before it dropped.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        size_t length = end - start;
        if (length > 0 && text[end - 1] == '\r') --length;
        lines.push_back(text.substr(start, length));
        start = end + 1;
    }
}

bool is_verdict(int32_t v) {
    return v == 0 || v == 1 || v == 2 || v == 3 || v == 7;
}

// The joined text (without header and footer) built from the kernel's
// answers: the verdict of every break and the blanks on both sides of it.
std::string expected_join(const std::vector<std::string>& lines) {
    Unfolder* u = zemrak_open();
    check(u != nullptr && zemrak_end_config(u) == 4, "no kernel handle");
    auto feed = [&](size_t index, bool decision) {
        const char* bytes = index < lines.size() ? lines[index].data() : nullptr;
        uint32_t length = index < lines.size() ? static_cast<uint32_t>(lines[index].size()) : 0;
        return decision ? zemrak_decision(u, bytes, length) : zemrak_preread(u, bytes, length);
    };
    for (size_t i = 0; i < 4; ++i)
        feed(i, false);
    std::string out = lines[0];
    // The decision that feeds line k + 3 judges the break before line k.
    for (size_t k = 1; k <= lines.size(); ++k) {
        int32_t verdict = feed(k + 3, true);
        check(is_verdict(verdict), "verdict outside 0, 1, 2, 3, 7");
        if (k == lines.size()) break;
        if (verdict & ZEMRAK_VERDICT_JOIN_BIT) {
            int32_t trail = zemrak_getparseresult(u, 0, ZEMRAK_FIELD_TRAIL_LEN);
            int32_t lead = zemrak_getparseresult(u, 1, ZEMRAK_FIELD_LEAD_LEN);
            int32_t body = zemrak_getparseresult(u, 1, ZEMRAK_FIELD_BODY_LEN);
            check(body > 0, "joined a line without a body");
            check(trail >= 0 && static_cast<size_t>(trail) <= out.size(), "trail_len too long");
            check(lead >= 0 && static_cast<size_t>(lead) <= lines[k].size(), "lead_len too long");
            out.resize(out.size() - static_cast<size_t>(trail));
            out += joiner;
            out += lines[k].substr(static_cast<size_t>(lead));
        } else {
            out += '\n';
            out += lines[k];
        }
    }
    out += '\n';
    zemrak_close(u);
    return out;
}

// A Becky!-like host: the text and every block from a heap that refuses the
// allocations the script names and keeps every live block.
struct Host {
    std::string text;
    uint32_t refuse_at = UINT32_MAX;
    uint32_t refuse_every = 0;
    uint32_t calls = 0;
    bool refused = false;
    std::map<void*, int32_t> live;
    bool handed_over = false;
    bool text_asked = false;
    std::string shown;
};

void* host_alloc(void* context, int32_t size) {
    Host& host = *static_cast<Host*>(context);
    check(size >= 0, "negative allocation");
    uint32_t index = host.calls++;
    bool refuse = index == host.refuse_at || (host.refuse_every != 0 && index > host.refuse_at &&
                                              (index - host.refuse_at) % host.refuse_every == 0);
    if (refuse) {
        host.refused = true;
        return nullptr;
    }
    void* block = std::malloc(size > 0 ? static_cast<size_t>(size) : 1);
    check(block != nullptr, "out of memory");
    std::memset(block, 0xA5, static_cast<size_t>(size));
    host.live[block] = size;
    return block;
}

void host_release(void* context, void* block) {
    Host& host = *static_cast<Host*>(context);
    auto found = host.live.find(block);
    check(found != host.live.end(), "released a block twice or one never handed out");
    host.live.erase(found);
    std::free(block);
}

char* host_get_text(void* context, char*, int32_t) {
    Host& host = *static_cast<Host*>(context);
    check(!host.text_asked, "the text was asked for twice");
    host.text_asked = true;
    char* copy =
        static_cast<char*>(host_alloc(context, static_cast<int32_t>(host.text.size() + 1)));
    if (copy) std::memcpy(copy, host.text.c_str(), host.text.size() + 1);
    return copy;
}

void host_set_text(void* context, int32_t mode, const char* text) {
    Host& host = *static_cast<Host*>(context);
    check(mode == -2, "the text was not shown with the message");
    check(!host.handed_over, "handed over twice");
    host.handed_over = true;
    host.shown = text;
}

void check_becky_on_failing_heap(FuzzedDataProvider& data, const std::string& text,
                                 const std::string& full) {
    Host host;
    host.text = text;
    host.refuse_at = data.ConsumeIntegralInRange<uint32_t>(0, 64);
    host.refuse_every = data.ConsumeIntegralInRange<uint32_t>(0, 6);
    BeckyHooks hooks = {&host, host_alloc, host_release, host_get_text, host_set_text};
    bool joined = join_text(becky_variant(hooks));
    check(host.live.empty(), "a Becky! run left blocks behind");
    check(joined == host.handed_over, "the result does not tell whether text was handed over");
    if (joined) check(host.shown == full, "a Becky! run handed over an altered text");
    if (!host.refused) check(joined, "a Becky! run failed with all the memory it asked for");
}

// The streaming joiner, lines pushed one by one, with the verdicts it reports.
std::string stream_join(const std::vector<std::string>& lines) {
    Unfolder* u = zemrak_open();
    check(u != nullptr, "no kernel handle");
    int32_t count = zemrak_end_config(u);
    std::vector<LineView> window(LineJoiner::window_entries(count));
    std::string out;
    JoinSink sink = {&out, [](void* context, const char* bytes, uint32_t length) {
                         static_cast<std::string*>(context)->append(bytes, length);
                         return true;
                     }};
    JoinOptions options;
    options.on_verdict = [](void*, int32_t verdict) {
        check(is_verdict(verdict), "a reported verdict outside 0, 1, 2, 3, 7");
    };
    LineJoiner joiner(u, count, window.data(), sink, options);
    for (const std::string& line : lines)
        joiner.push(line.data(), static_cast<uint32_t>(line.size()));
    joiner.finish();
    check(joiner.ok(), "the streaming joiner failed");
    zemrak_close(u);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    FuzzedDataProvider data(bytes, size);
    bool display_mode = data.ConsumeBool();
    bool failing_heap = data.ConsumeBool();
    size_t plan = failing_heap ? 5 : 0; // bytes the heap's script takes from the end
    std::string text =
        data.ConsumeBytesAsString(data.remaining_bytes() - std::min(plan, data.remaining_bytes()));
    // The hosts hand over NUL-terminated texts.
    text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());

    std::vector<std::string> lines = lines_of(text);
    std::string joined = expected_join(lines);
    check(essence(joined) == essence(text), "joining lost or altered bytes");

    std::string out;
    check(join_to_string(text.c_str(), JoinKind::almail, display_mode, out),
          "the AL-Mail32 variant handed nothing over");
    check(out == (display_mode ? display_header : almail_header) + joined,
          "the AL-Mail32 variant differs from the verdicts");
    out.clear();
    check(join_to_string(text.c_str(), JoinKind::becky, false, out),
          "the Becky! variant handed nothing over");
    std::string becky = joined + becky_footer;
    check(out == becky, "the Becky! variant differs from the verdicts");
    check(stream_join(lines) == joined, "the streaming joiner differs from the verdicts");

    if (failing_heap) check_becky_on_failing_heap(data, text, becky);
    return 0;
}
