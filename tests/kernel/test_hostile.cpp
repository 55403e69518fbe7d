// Hostile lines through the exported calls: every byte value in every
// position, NUL bytes, lone lead bytes, very long lines and very deep
// indentation. Each line lives in a block of exactly its length, so any read
// past its end is an overflow (caught by the sanitizer build). Whatever the
// bytes, a line's three lengths add up to its length, and every break gets
// one of the five verdicts.
#include "unfolder.h"
#include "zemrak.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// A line in a block of its own exact size.
class ExactLine {
  public:
    explicit ExactLine(const std::string& bytes)
        : length_(static_cast<uint32_t>(bytes.size())),
          block_(new char[bytes.size() + !bytes.size()]) {
        std::memcpy(block_.get(), bytes.data(), bytes.size());
    }
    const char* data() const { return block_.get(); }
    uint32_t length() const { return length_; }

  private:
    uint32_t length_;
    std::unique_ptr<char[]> block_;
};

struct Lengths {
    int32_t lead, body, trail;
};

Lengths lengths_of(Unfolder* u, int32_t slot) {
    return {zemrak_getparseresult(u, slot, ZEMRAK_FIELD_LEAD_LEN),
            zemrak_getparseresult(u, slot, ZEMRAK_FIELD_BODY_LEN),
            zemrak_getparseresult(u, slot, ZEMRAK_FIELD_TRAIL_LEN)};
}

void expect_whole(const Lengths& l, uint32_t length, const std::string& what) {
    EXPECT_GE(l.lead, 0) << what;
    EXPECT_GE(l.body, 0) << what;
    EXPECT_GE(l.trail, 0) << what;
    EXPECT_EQ(int64_t{l.lead} + l.body + l.trail, int64_t{length}) << what;
}

bool is_verdict(int32_t v) {
    return v == 0 || v == 1 || v == 2 || v == 3 || v == 7;
}

std::string printable(const std::string& bytes) {
    std::string out;
    char hex[8];
    for (unsigned char c : bytes.substr(0, 24)) {
        std::snprintf(hex, sizeof hex, "%02X ", c);
        out += hex;
    }
    return out + (bytes.size() > 24 ? "..." : "");
}

// Runs lines through one handle as the join driver does, checking each
// line's lengths when it enters the window and again when it is oldest, and
// every verdict. Returns the verdicts.
std::vector<int32_t> run_text(const std::vector<std::string>& text) {
    Unfolder* u = zemrak_open();
    EXPECT_EQ(zemrak_end_config(u), 4);
    std::vector<int32_t> verdicts;
    const size_t calls = text.size() + 4;
    for (size_t i = 0; i < calls; ++i) {
        std::unique_ptr<ExactLine> line;
        if (i < text.size()) line = std::make_unique<ExactLine>(text[i]);
        const char* bytes = line ? line->data() : nullptr;
        uint32_t length = line ? line->length() : 0;
        if (i < 4) {
            EXPECT_EQ(zemrak_preread(u, bytes, length), 3 - static_cast<int32_t>(i));
        } else {
            int32_t verdict = zemrak_decision(u, bytes, length);
            EXPECT_TRUE(is_verdict(verdict)) << verdict;
            verdicts.push_back(verdict);
        }
        expect_whole(lengths_of(u, 4), length, "line " + std::to_string(i));
        if (i >= 4 && i - 4 < text.size())
            expect_whole(lengths_of(u, 0), static_cast<uint32_t>(text[i - 4].size()),
                         "oldest line " + std::to_string(i - 4));
    }
    zemrak_close(u);
    return verdicts;
}

// Lines holding the byte b in every kind of place: alone, doubled, after a
// lead byte, between double-byte characters, at both ends of blanks.
std::vector<std::string> lines_around(unsigned char byte) {
    const std::string b(1, static_cast<char>(byte));
    const std::string hira = "\x82\xa0";
    return {b,
            b + b,
            "\x82" + b,
            b + "\x82",
            hira + b + hira,
            "  " + b + "  ",
            "\x81\x40" + b + "\t",
            "abc" + b,
            b + "\x82\xa0\x82\xa2\x81\x42",
            std::string(64, static_cast<char>(byte))};
}

TEST(HostileLines, EveryByteValueInEveryKindOfPlace) {
    for (int value = 0; value < 256; ++value) {
        SCOPED_TRACE("byte " + std::to_string(value));
        run_text(lines_around(static_cast<unsigned char>(value)));
    }
}

// Mixed with ordinary text, so that the rules see hostile lines next to lines
// they would join.
TEST(HostileLines, InvalidLinesAmongWrappedText) {
    const std::string wrapped = "\x82\xb1\x82\xea\x82\xcd\x92\xb7\x82\xa2\x95\xb6\x82\xcc\x93\x72";
    for (int value = 0; value < 256; ++value) {
        SCOPED_TRACE("byte " + std::to_string(value));
        std::vector<std::string> text;
        for (const std::string& line : lines_around(static_cast<unsigned char>(value))) {
            text.push_back(wrapped);
            text.push_back(line);
            text.push_back(wrapped + line);
        }
        run_text(text);
    }
}

// The NUL byte does not end a line: it counts as a character of the body.
TEST(HostileLines, NulBytesAreCountedNotEndingTheLine) {
    struct Case {
        std::string line;
        Lengths expected;
        int32_t invalid;
    } const cases[] = {
        {std::string(1, '\0'), {0, 1, 0}, 1},
        {std::string(1000, '\0'), {0, 1000, 0}, 1},
        {std::string("  ") + '\0' + "  ", {2, 1, 2}, 1},
        {std::string("a\0b\0", 4), {0, 4, 0}, 1},
        // A NUL as a second byte completes its character.
        {std::string("\x82\0\x82\xa0", 4), {0, 4, 0}, 0},
        {std::string("\0\0 \x81\x40", 5), {0, 2, 3}, 1},
    };
    for (const Case& c : cases) {
        Unfolder* u = zemrak_open();
        zemrak_end_config(u);
        ExactLine line(c.line);
        zemrak_preread(u, line.data(), line.length());
        Lengths got = lengths_of(u, 4);
        EXPECT_EQ(got.lead, c.expected.lead) << printable(c.line);
        EXPECT_EQ(got.body, c.expected.body) << printable(c.line);
        EXPECT_EQ(got.trail, c.expected.trail) << printable(c.line);
        EXPECT_EQ(u->parse[4]->invalid, c.invalid) << printable(c.line);
        zemrak_close(u);
    }
}

// A lone lead byte put at every position of a line: the line is whole, and
// invalid when the lead byte ends it.
TEST(HostileLines, LoneLeadByteAtEveryPosition) {
    const std::string bases[] = {
        "\x82\xa0\x82\xa2\x82\xa4\x82\xa6\x82\xa8",
        "  abc \x81\x40 def\t",
        "\x81\x40\x81\x40\x82\x50\x81\x44\x81\x40\x8d\x80\x96\xda",
    };
    for (const std::string& base : bases) {
        std::vector<std::string> text;
        for (size_t at = 0; at <= base.size(); ++at)
            for (char lead : {'\x81', '\x9f', '\xe0', '\xfc'})
                text.push_back(base.substr(0, at) + lead + base.substr(at));
        run_text(text);
        for (const std::string& line : text) {
            if (static_cast<unsigned char>(line.back()) < 0x81) continue;
            Unfolder* u = zemrak_open();
            zemrak_end_config(u);
            ExactLine exact(line);
            zemrak_preread(u, exact.data(), exact.length());
            // The line ends in a lead byte unless that byte is a second byte.
            if (u->parse[4]->body_len > 0 && line.size() >= 2 &&
                static_cast<unsigned char>(line[line.size() - 2]) < 0x81) {
                EXPECT_EQ(u->parse[4]->invalid, 1) << printable(line);
            }
            zemrak_close(u);
        }
    }
}

// One line of 100 MB between blanks, and very deep indentation of every
// kind of blank: lengths, characters and columns stay exact.
TEST(HostileLines, HugeLinesAndDeepIndentation) {
    struct Case {
        const char* name;
        std::string lead, body, trail;
        int32_t lead_chars, body_column, body_width;
    };
    const size_t huge = 100u << 20;
    const size_t deep = 4u << 20;
    std::string hiragana;
    hiragana.reserve(huge);
    while (hiragana.size() < huge)
        hiragana += "\x82\xa0";
    const Case cases[] = {
        {"100 MB of hiragana", "  ", hiragana, "\x81\x40", 2, 2, static_cast<int32_t>(huge)},
        {"spaces", std::string(deep, ' '), "abc", " ", static_cast<int32_t>(deep),
         static_cast<int32_t>(deep), 3},
        {"tabs", std::string(deep, '\t'), "abc", "\t", static_cast<int32_t>(deep),
         static_cast<int32_t>(deep * 8), 3},
        {"ideographic spaces",
         [&] {
             std::string s;
             for (size_t i = 0; i < deep; ++i)
                 s += "\x81\x40";
             return s;
         }(),
         "\x82\xa0", "", static_cast<int32_t>(deep), static_cast<int32_t>(deep * 2), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExactLine line(c.lead + c.body + c.trail);
        Unfolder* u = zemrak_open();
        zemrak_end_config(u);
        zemrak_preread(u, line.data(), line.length());
        const ParseResult& r = *u->parse[4];
        EXPECT_EQ(r.lead_len, static_cast<int32_t>(c.lead.size()));
        EXPECT_EQ(r.body_len, static_cast<int32_t>(c.body.size()));
        EXPECT_EQ(r.trail_len, static_cast<int32_t>(c.trail.size()));
        EXPECT_EQ(r.lead_chars, c.lead_chars);
        EXPECT_EQ(r.body_column, c.body_column);
        EXPECT_EQ(r.body_width, c.body_width);
        // Through the window as the neighbour of ordinary lines.
        for (int i = 0; i < 3; ++i)
            zemrak_preread(u, "\x82\xa0", 2);
        for (int i = 0; i < 5; ++i)
            EXPECT_TRUE(is_verdict(zemrak_decision(u, "\x82\xa0", 2)));
        zemrak_close(u);
    }
}

// Tabs far beyond the 32-bit column range: columns stop at half that range,
// so the rules' sums and differences of columns cannot overflow.
TEST(HostileLines, TabsBeyondTheColumnRange) {
    const size_t tabs = size_t{1} << 28; // 2^31 columns
    ExactLine line(std::string(tabs, '\t') + "abc");
    Unfolder* u = zemrak_open();
    zemrak_end_config(u);
    zemrak_preread(u, "\x82\xa0\x82\xa2", 4);
    zemrak_preread(u, line.data(), line.length());
    const ParseResult& r = *u->parse[4];
    EXPECT_EQ(r.lead_len, static_cast<int32_t>(tabs));
    EXPECT_EQ(r.body_len, 3);
    EXPECT_EQ(r.body_column, INT32_MAX / 2);
    EXPECT_EQ(r.body_width, 0);
    zemrak_preread(u, "\x82\xa0\x82\xa2", 4);
    zemrak_preread(u, "\t\x82\xa0", 3);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(is_verdict(zemrak_decision(u, "\x82\xa0\x82\xa2", 4)));
    zemrak_close(u);
}

} // namespace
