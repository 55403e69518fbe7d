// What the shaper measures of one line, in its CP932 form: its lengths in
// each unit, the marks decoding counts (ambiguous-width symbols, bars,
// colons), and the bytes that make a line broken.
#include "fold_width.h"
#include "line_shape.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

struct ShapeCase {
    const char* what;
    std::string line;       // CP932
    reading::Lengths whole; // columns, narrow columns, bytes, characters
    bool table_row;
    uint16_t column_rules;
    bool label;
    uint32_t longest_ascii_run;
};

const ShapeCase shape_cases[] = {
    {"ASCII words", "plain ascii", {11, 11, 11, 11}, false, 0, false, 5},
    {"kanji and kana: 日本語の文",
     "\x93\xFA\x96\x7B\x8C\xEA\x82\xCC\x95\xB6",
     {10, 10, 10, 5},
     false,
     0,
     false,
     0},
    {"ambiguous-width symbols are narrow: ※印と①番",
     "\x81\xA6\x88\xF3\x82\xC6\x87\x40\x94\xD4",
     {10, 8, 10, 5},
     false,
     0,
     false,
     0},
    {"half-width katakana: ｱｲｳ", "\xB1\xB2\xB3", {3, 3, 3, 3}, false, 0, false, 0},
    {"two wide bars make a table row: ａ｜ｂ｜ｃ",
     "\x82\x81\x81\x62\x82\x82\x81\x62\x82\x83",
     {10, 10, 10, 5},
     true,
     2,
     false,
     0},
    {"one wide bar does not: ａ｜ｂ", "\x82\x81\x81\x62\x82\x82", {6, 6, 6, 3}, false, 1, false, 0},
    {"an ASCII bar and a wide one: a|b｜c",
     "a|b\x81\x62"
     "c",
     {6, 6, 6, 5},
     true,
     2,
     false,
     3},
    {"a wide colon after a key makes a label: 日時：明日",
     "\x93\xFA\x8E\x9E\x81\x46\x96\xBE\x93\xFA",
     {10, 10, 10, 5},
     false,
     0,
     true,
     0},
    {"no colon, no label: 日時　明日",
     "\x93\xFA\x8E\x9E\x81\x40\x96\xBE\x93\xFA",
     {10, 10, 10, 5},
     false,
     0,
     false,
     0},
    {"an ASCII colon after a key: Date: today", "Date: today", {11, 11, 11, 11}, false, 0, true, 5},
    {"a tab runs to the next multiple of 8", "ab\tc", {9, 9, 4, 4}, true, 1, false, 2},
    {"trailing blanks are not counted", "ab  ", {2, 2, 2, 2}, false, 0, false, 2},
    {"the quote prefix's run is not the body's: YT> ab",
     "YT> ab",
     {6, 6, 6, 6},
     false,
     0,
     false,
     2},
    {"the body's run, longer than the prefix's: > abcd",
     "> abcd",
     {6, 6, 6, 6},
     false,
     0,
     false,
     4},
    {"a run right after the mark is the body's alone: >abc",
     ">abc",
     {4, 4, 4, 4},
     false,
     0,
     false,
     3},
};

TEST(LineShape, MeasuresEachUnitAndTheMarksOfALine) {
    reading::LineShaper shaper;
    for (const ShapeCase& c : shape_cases) {
        SCOPED_TRACE(c.what);
        reading::LineShape s;
        shaper.shape(c.line.data(), static_cast<uint32_t>(c.line.size()), s);
        ASSERT_FALSE(s.broken);
        EXPECT_EQ(s.whole, c.whole);
        EXPECT_EQ(s.table_row, c.table_row);
        EXPECT_EQ(s.column_rules, c.column_rules);
        EXPECT_EQ(s.label, c.label);
        EXPECT_EQ(s.longest_ascii_run, c.longest_ascii_run);
    }
}

struct RuleCase {
    std::string line; // CP932
    bool ruled;
};

TEST(LineShape, ARuleIsNineTenthsOneOrTwoSymbols) {
    const RuleCase cases[] = {
        {"------------------------------", true},
        {"-----", true},                 // as short as a rule may be
        {"----", false},                 // shorter
        {"   ----------", true},         // set in
        {"-=-=-=-=-=-=", true},          // two symbols
        {"----x", false},                // one in five no symbol
        {"------------------x", false},  // the second most frequent no symbol
        {"-=-=-=-=-=-=-=-=-=-=x", true}, // two symbols, one in twenty-one no symbol
        {"---- abc ----", false},        // a title between rules
        {"\x81\x81\x81\x81\x81\x81\x81\x81\x81\x81", true}, // ＝＝＝＝＝
        {"- item", false},
    };
    reading::LineShaper shaper;
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.line);
        reading::LineShape s;
        shaper.shape(c.line.data(), static_cast<uint32_t>(c.line.size()), s);
        EXPECT_EQ(s.ruled, c.ruled);
    }
}

TEST(LineShape, TheFirstUnitIsWhatAFoldCannotSplit) {
    const std::pair<std::string, reading::Lengths> cases[] = {
        {"\x93\xFA\x96\x7B", {2, 2, 2, 1}},                 // 日本: one character
        {"\x81\xA6\x92\x8D\x88\xD3", {2, 1, 2, 1}},         // ※注意: an ambiguous one
        {"\x81\x75\x93\xFA\x96\x7B\x81\x76", {4, 4, 4, 2}}, // 「日本」: a bracket before
        {"\x93\xFA\x81\x41\x96\x7B", {4, 4, 4, 2}},         // 日、本: a comma after
        {"abc def", {3, 3, 3, 3}},                          // an ASCII word
        {"(bookworm) \x94\xC5", {10, 10, 10, 10}},          // (bookworm) 版: opened by a bracket
        {"(\x93\xFA\x96\x7B", {3, 3, 3, 2}}, // (日本: the bracket and one character
        {"x", {1, 1, 1, 1}},
    };
    reading::LineShaper shaper;
    for (const auto& [line, first_unit] : cases) {
        SCOPED_TRACE(line);
        reading::LineShape s;
        shaper.shape(line.data(), static_cast<uint32_t>(line.size()), s);
        EXPECT_EQ(s.first_unit, first_unit);
    }
}

TEST(LineShape, TheRestOfAnAddressAFoldCutIsNoQuoteMark) {
    struct RestCase {
        const char* before; // ASCII, as CP932
        const char* line;
        uint8_t quote_depth;
        bool address_rest;
    };
    const RestCase cases[] = {
        {"From: Taro <taro@example.j", "p>", 0, true},
        {"On Monday, Taro <taro@example.j", "p> wrote:", 0, true},
        {"From: Taro <taro@example.com", ">", 0, true},
        {"From: Taro <taro@example.jp>", "YT> quoted", 1, false}, // the address closed
        {"> From: Taro <taro@example.j", "p> wrote:", 0, false},  // a quoted line's bare rest
        {"See <the notes> below", "YT> quoted", 1, false},
    };
    for (const RestCase& c : cases) {
        SCOPED_TRACE(c.line);
        reading::LineShaper shaper;
        reading::LineShape before, s;
        shaper.shape(c.before, static_cast<uint32_t>(std::strlen(c.before)), before);
        shaper.shape(c.line, static_cast<uint32_t>(std::strlen(c.line)), s);
        EXPECT_EQ(s.quote_depth, c.quote_depth);
        EXPECT_EQ(s.address_rest, c.address_rest);
    }
}

TEST(LineShape, AHangingMarkAtTheEndIsNotCountedAgainstTheWidth) {
    struct HangCase {
        std::string line;             // CP932
        uint32_t columns, characters; // fitted to the width
    };
    const HangCase cases[] = {
        {"\x93\xFA\x96\x7B\x81\x42", 4, 2},   // 日本。
        {"\x93\xFA\x96\x7B\x81\x41  ", 4, 2}, // 日本、 and trailing blanks
        {"\x93\xFA\x96\x7B\x81\x44", 4, 2},   // 日本．
        {"abc.", 3, 3},                       // a single-byte mark
        {"\x93\xFA\x96\x7B", 4, 2},           // 日本: none
        {"\x93\xFA\x96\x7B\x81\x49", 6, 3},   // 日本！: a mark that does not hang
    };
    reading::LineShaper shaper;
    for (const HangCase& c : cases) {
        SCOPED_TRACE(c.line);
        reading::LineShape s;
        shaper.shape(c.line.data(), static_cast<uint32_t>(c.line.size()), s);
        EXPECT_EQ(reading::fitted_length(s, reading::columns, false), c.columns);
        EXPECT_EQ(reading::fitted_length(s, reading::narrow_columns, false), c.columns);
        EXPECT_EQ(reading::fitted_length(s, reading::characters, false), c.characters);
    }
}

TEST(LineShape, AQuotePrefixIsCountedInTheWholeLineOnly) {
    reading::LineShaper shaper;
    const std::string line = "> \x88\xF8\x97\x70\x82\xC5\x82\xB7"; // > 引用です
    reading::LineShape s;
    shaper.shape(line.data(), static_cast<uint32_t>(line.size()), s);
    EXPECT_EQ(s.quote_depth, 1);
    EXPECT_EQ(s.content_offset, 2u);
    EXPECT_EQ(s.whole, (reading::Lengths{10, 10, 10, 6}));
    EXPECT_EQ(s.content, (reading::Lengths{8, 8, 8, 4}));
}

// The lengths of a line without tabs are taken from the sums of its
// decoding less those of its quote prefix and its trailing blanks: each
// part counted in every unit.
TEST(LineShape, TheQuotePrefixAndTheTrailingBlanksAreTakenFromTheSums) {
    struct PartsCase {
        std::string line; // CP932
        reading::Lengths whole, content, content_untrimmed;
    };
    const PartsCase cases[] = {
        // > 引用です and two spaces
        {"> \x88\xF8\x97\x70\x82\xC5\x82\xB7  ", {10, 10, 10, 6}, {8, 8, 8, 4}, {10, 10, 10, 6}},
        // > ※印 and an ideographic space: ※ is narrow in narrow columns
        {"> \x81\xA6\x88\xF3\x81\x40", {6, 5, 6, 4}, {4, 3, 4, 2}, {6, 5, 6, 3}},
        // YT> ab: initials in the prefix
        {"YT> ab", {6, 6, 6, 6}, {2, 2, 2, 2}, {2, 2, 2, 2}},
    };
    reading::LineShaper shaper;
    for (const PartsCase& c : cases) {
        SCOPED_TRACE(c.line);
        reading::LineShape s;
        shaper.shape(c.line.data(), static_cast<uint32_t>(c.line.size()), s);
        EXPECT_EQ(s.whole, c.whole);
        EXPECT_EQ(s.content, c.content);
        EXPECT_EQ(s.content_untrimmed, c.content_untrimmed);
    }
}

TEST(LineShape, BytesThatAreNoCharacterBreakTheLine) {
    const std::string broken[] = {
        std::string("ab\x82", 3),       // a lead byte at the end
        std::string("\x82 a", 3),       // a lead byte before a byte no trail may be
        std::string("a\0b", 3),         // NUL
        std::string("a\x80", 2),        // a byte no character starts with
        std::string("\x93\xFA\xFD", 3), // after a double-byte character
    };
    reading::LineShaper shaper;
    for (const std::string& line : broken) {
        SCOPED_TRACE(testing::PrintToString(line));
        reading::LineShape s;
        shaper.shape(line.data(), static_cast<uint32_t>(line.size()), s);
        EXPECT_TRUE(s.broken);
        // The next line is shaped afresh.
        const std::string next = "\x93\xFA\x96\x7B"; // 日本
        s = reading::LineShape{};
        shaper.shape(next.data(), static_cast<uint32_t>(next.size()), s);
        EXPECT_FALSE(s.broken);
        EXPECT_EQ(s.whole, (reading::Lengths{4, 4, 4, 2}));
    }
}

} // namespace
