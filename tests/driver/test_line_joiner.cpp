// The streaming core as the command-line filter drives it: line by line,
// each line's bytes reused soon after, the output going straight to a sink.
#include "line_joiner.h"
#include "scripted_kernel.h"

#include <gtest/gtest.h>

namespace {

#define JOINER "\x81\x5D"

struct StringSink {
    std::string text;
    size_t refuse_after = std::string::npos; // bytes accepted before refusing
    int writes_after_refusal = 0;
    bool refused = false;

    static bool write(void* context, const char* bytes, uint32_t length) {
        auto* sink = static_cast<StringSink*>(context);
        // Comes before the limit check, so that the refusing write itself is not counted.
        if (sink->refused) ++sink->writes_after_refusal;
        // A write is taken whole or not at all, so text never grows past refuse_after: with 3
        // bytes held and a limit of 9, a write of 7 is refused. The default limit never refuses.
        if (sink->text.size() + length > sink->refuse_after) {
            sink->refused = true;
            return false;
        }
        sink->text.append(bytes, length);
        return true;
    }
};

class Streaming : public testing::Test {
  protected:
    void SetUp() override {
        kernel.joined_lines = {2, 4, 5};
        scripted = &kernel;
        handle = scripted_calls().open();
        // This count sizes the window here and the ring in stream(), so it has to be known before
        // either is made.
        count = scripted_calls().end_config(handle);
        window.resize(LineJoiner::window_entries(count));
        options.kernel = &scripted_calls();
    }

    // Pushes the lines from one small buffer per line of a ring of count + 2,
    // scribbling over each buffer as soon as the joiner may have let go of it.
    void stream(const std::vector<std::string>& lines) {
        LineJoiner joiner(handle, count, window.data(), JoinSink{&sink, StringSink::write},
                          options);
        // With a count of 4 the ring has 6 buffers, so the seventh line lands in the buffer of the
        // first.
        std::vector<std::string> ring(count + 2);
        for (size_t i = 0; i < lines.size(); ++i) {
            std::string& buffer = ring[i % ring.size()];
            // Spoils the old line in place, so that a view kept too long would show up as wrong
            // bytes in the output.
            buffer.assign(buffer.size(), '#');
            buffer = lines[i];
            joiner.push(buffer.data(), static_cast<uint32_t>(buffer.size()));
        }
        joiner.finish();
        // Read after finish(), which can still write to the sink.
        ok = joiner.ok();
    }

    ScriptedKernel kernel;
    Unfolder* handle = nullptr;
    int32_t count = 0;
    std::vector<LineView> window;
    JoinOptions options;
    StringSink sink;
    bool ok = false;
};

// The fourth line is split after \x40 because the f of "four" is a hex digit and would be taken
// into the escape.
const std::vector<std::string> seven_lines = {"one  ",
                                              "  two",
                                              "three ",
                                              "\x81\x40"
                                              "four",
                                              "five",
                                              "six",
                                              "seven"};

TEST_F(Streaming, JoinsWhileReusingLineBuffers) {
    stream(seven_lines);
    EXPECT_TRUE(ok);
    EXPECT_EQ(sink.text, "one" JOINER "two\nthree" JOINER "four" JOINER "five\nsix\nseven\n");
    EXPECT_EQ(kernel.prereads, 4);
    EXPECT_EQ(kernel.decisions, 7);
}

TEST_F(Streaming, FinishingWithoutLinesWritesOneEmptyLine) {
    stream({});
    EXPECT_TRUE(ok);
    EXPECT_EQ(sink.text, "\n");
    EXPECT_EQ(kernel.decisions, 1);
}

TEST_F(Streaming, WithoutFinalLineEnd) {
    options.final_line_end = false;
    stream({"a", "b"});
    EXPECT_EQ(sink.text, "a" JOINER "b");
}

TEST_F(Streaming, OtherJoiner) {
    options.joiner = "+";
    options.joiner_length = 1;
    stream({"a", "b", "c"});
    EXPECT_EQ(sink.text, "a+b\nc\n");
}

TEST_F(Streaming, NeverJoinKeepsBreaksAndReportsEveryVerdict) {
    std::vector<int32_t> verdicts;
    options.never_join = true;
    options.verdict_context = &verdicts;
    options.on_verdict = [](void* context, int32_t verdict) {
        static_cast<std::vector<int32_t>*>(context)->push_back(verdict);
    };
    stream(seven_lines);
    EXPECT_EQ(sink.text, "one  \n  two\nthree \n\x81\x40"
                         "four\nfive\nsix\nseven\n");
    EXPECT_EQ(verdicts, (std::vector<int32_t>{7, 0, 7, 7, 0, 0}));
}

TEST_F(Streaming, RefusingSinkStopsTheOutput) {
    // The full output is 37 bytes, so each limit must stop it: 0 before anything, 3 right after
    // "one", 9 after the first output line and 20 after "four".
    for (size_t accepted : {size_t(0), size_t(3), size_t(9), size_t(20)}) {
        SCOPED_TRACE(accepted);
        SetUp();
        // Without this, the text and the refused flag of the previous limit would carry over.
        sink = StringSink{};
        sink.refuse_after = accepted;
        stream(seven_lines);
        EXPECT_FALSE(ok);
        EXPECT_LE(sink.text.size(), accepted);
        EXPECT_EQ(sink.writes_after_refusal, 0);
    }
}

} // namespace
