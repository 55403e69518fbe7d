// The library's class tables (written at build time, or built at load in the
// Windows DLLs) and the one-walk line analysis against the
// character-by-character definitions: the tables as built from the class
// strings, membership for every code and class under code page 932 and under
// a single-byte code page, and the analysis of
// every short line over an alphabet of awkward bytes against the reference
// analysis (reference_analysis.h).
#include "analysis.h"
#include "byte_class.h"
#include "char_classes.h"
#include "cp932_text.h"
#include "reference_analysis.h"
#include "test_analysis_support.h"
#include "text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

struct NamedClass {
    const char* name;
    CharClass cls;
    ClassBit bit;
};

const NamedClass default_classes[] = {
    {"open_brackets", DEFAULT_OPEN_BRACKETS, OPEN_BRACKETS_BIT},
    {"close_brackets", DEFAULT_CLOSE_BRACKETS, CLOSE_BRACKETS_BIT},
    {"symbol_marks", DEFAULT_SYMBOL_MARKS, SYMBOL_MARKS_BIT},
    {"punctuation", DEFAULT_PUNCTUATION, PUNCTUATION_BIT},
    {"blanks", DEFAULT_BLANKS, BLANKS_BIT},
    {"digits", DEFAULT_DIGITS, DIGITS_BIT},
    {"quote_marks", DEFAULT_QUOTE_MARKS, QUOTE_MARKS_BIT},
    {"separators", DEFAULT_SEPARATORS, SEPARATORS_BIT},
    {"open_quotes", DEFAULT_OPEN_QUOTES, OPEN_QUOTES_BIT},
    {"label_terminators", DEFAULT_LABEL_TERMINATORS, LABEL_TERMINATORS_BIT},
};

// Tables built from the current byte-class table agree with find_char over
// the class strings for all 65536 codes.
void expect_tables_match_find_char(const ClassMasks& masks, const char* code_page) {
    for (const NamedClass& c : default_classes) {
        const uint16_t bit = c.bit;
        int mismatches = 0;
        for (uint32_t code = 0; code <= 0xFFFF && mismatches < 5; ++code) {
            bool in_table = (masks.of(code) & bit) != 0;
            bool in_string = find_char(c.cls, code) != nullptr;
            if (in_table != in_string) {
                ++mismatches;
                ADD_FAILURE() << code_page << " " << c.name << " code " << std::hex << code
                              << ": table " << in_table << ", find_char " << in_string;
            }
        }
    }
}

// The invalid-code bit agrees with is_invalid_code for every code, and
// is_invalid_code with copy_line for every character of one or two bytes;
// the tab bit marks every code with a tab byte.
void expect_invalid_bits_match(const ClassMasks& masks, const char* code_page) {
    for (uint32_t code = 0; code <= 0xFFFF; ++code) {
        ASSERT_EQ((masks.of(code) & INVALID_CODE_BIT) != 0, is_invalid_code(code))
            << code_page << " " << std::hex << code;
        ASSERT_EQ((masks.of(code) & TAB_BYTE_BIT) != 0, (code & 0xFF) == '\t')
            << code_page << " " << std::hex << code;
    }
    char dest[4];
    for (int first = 1; first < 256; ++first) {
        const char one[] = {static_cast<char>(first)};
        bool lead = is_lead_byte(static_cast<unsigned char>(first));
        // A lead byte alone is a lone lead byte, code lead * 256.
        ASSERT_EQ(reference::copy_line(dest, one, 1) == 1,
                  is_invalid_code(lead ? first * 256u : first))
            << code_page << " " << std::hex << first;
        if (!lead) continue;
        for (int second = 1; second < 256; ++second) {
            const char two[] = {static_cast<char>(first), static_cast<char>(second)};
            ASSERT_EQ(reference::copy_line(dest, two, 2) == 1,
                      is_invalid_code(first * 256u + second))
                << code_page << " " << std::hex << first << " " << second;
        }
    }
}

// The first-byte steps agree with the byte classes and the rows: a lead byte
// is marked as one, any other byte carries the class bits of its code, and
// only the NUL ends a walk. Every high byte's row is reached directly too.
void expect_first_steps_match(const ClassMasks& masks, const char* code_page) {
    for (uint32_t b = 0; b < 256; ++b) {
        ASSERT_EQ(masks.row_at[b], masks.rows[masks.row_of[b]])
            << code_page << " " << std::hex << b;
        const uint16_t step = masks.first_steps[b];
        const bool lead = is_lead_byte(static_cast<unsigned char>(b));
        ASSERT_EQ((step & LEAD_STEP_BIT) != 0, lead) << code_page << " " << std::hex << b;
        ASSERT_EQ((step & END_STEP_BIT) != 0, b == 0) << code_page << " " << std::hex << b;
        if (!lead)
            ASSERT_EQ(step & ~END_STEP_BIT, masks.of(b)) << code_page << " " << std::hex << b;
        else
            ASSERT_EQ(step, LEAD_STEP_BIT) << code_page << " " << std::hex << b;
    }
}

// The library's tables are those built from the class strings under code page
// 932: the same byte classes, row of every high byte, stored rows and
// first-byte steps.
TEST(ClassTables, EqualThoseBuiltFromTheClassStrings) {
    uint8_t bytes[256];
    build_byte_class_table(bytes, CP932_LEAD_RANGES, 2, 932);
    for (int b = 0; b < 256; ++b)
        ASSERT_EQ(byte_class_table[b], bytes[b]) << "byte " << std::hex << b;
    auto built = std::make_unique<ClassMasks>();
    build_class_masks(*built);
    ASSERT_EQ(default_class_masks.row_count, built->row_count);
    for (int high = 0; high < 256; ++high)
        ASSERT_EQ(default_class_masks.row_of[high], built->row_of[high])
            << "high " << std::hex << high;
    for (uint32_t row = 0; row < built->row_count; ++row) {
        for (int low = 0; low < 256; ++low)
            ASSERT_EQ(default_class_masks.rows[row][low], built->rows[row][low])
                << "row " << row << " low " << std::hex << low;
    }
    for (int first = 0; first < 256; ++first)
        ASSERT_EQ(default_class_masks.first_steps[first], built->first_steps[first])
            << "first byte " << std::hex << first;
}

TEST(ClassTables, MatchFindCharUnderCodePage932) {
    expect_invalid_bits_match(default_class_masks, "932");
    expect_first_steps_match(default_class_masks, "932");
    expect_tables_match_find_char(default_class_masks, "932");
    for (const NamedClass& c : default_classes) {
        for (uint32_t code = 0; code <= 0xFFFF; ++code) {
            ASSERT_EQ(in_class(c.bit, code), find_char(c.cls, code) != nullptr)
                << c.name << " " << std::hex << code;
        }
    }
}

TEST(ClassTables, MatchFindCharUnderASingleByteCodePage) {
    uint8_t saved[256];
    std::memcpy(saved, byte_class_table, sizeof saved);
    const uint8_t no_lead_bytes[] = {0, 0};
    build_byte_class_table(byte_class_table, no_lead_bytes, 1, 1252);
    auto masks = std::make_unique<ClassMasks>();
    build_class_masks(*masks);
    std::memcpy(byte_class_table, saved, sizeof saved);
    // Every byte of a class string is a member of its own: 0x81 and 0x40 of
    // the ideographic space are two blanks.
    EXPECT_NE(masks->of(0x81) & BLANKS_BIT, 0);
    EXPECT_EQ(masks->of(0x8140) & BLANKS_BIT, 0);
    build_byte_class_table(byte_class_table, no_lead_bytes, 1, 1252);
    expect_tables_match_find_char(*masks, "single-byte");
    expect_invalid_bits_match(*masks, "single-byte");
    expect_first_steps_match(*masks, "single-byte");
    std::memcpy(byte_class_table, saved, sizeof saved);
}

void expect_same_analysis(const ParseResult& want, const ParseResult& got, std::string_view line,
                          int32_t tab_width) {
    for (const auto& [name, field] : int_fields)
        ASSERT_EQ(got.*field, want.*field)
            << name << " of \"" << escaped(line) << "\" tab " << tab_width;
    ASSERT_EQ(std::memcmp(got.first_char, want.first_char, 8), 0) << escaped(line);
    ASSERT_EQ(std::memcmp(got.last_char, want.last_char, 8), 0) << escaped(line);
}

// Blanks, letters, digits (one single-byte, one with a lead byte), full
// stops and commas, a colon (separator and label terminator), brackets and
// a quote mark, a bullet, NUL and a byte that is never valid. The lead byte
// 0x81 pairs with whatever follows it, or stands alone at the end: with the
// second bytes here it forms the ideographic space (0x40), comma (0x41),
// full stop (0x42), the bullet ・ (0x45, a symbol mark and punctuation), the
// corner brackets 「」 (0x75, 0x76) and ＞ (0x84, a quote mark).
const char alphabet[] = {' ', '\t',   'a',    '1',    '.',    ',',    ':',    '(',  ')',   '>',
                         '-', '\x81', '\x40', '\x45', '\x75', '\x76', '\x84', '\0', '\xFF'};

// Every line of up to max_length bytes over the alphabet, as a counter in
// base sizeof alphabet.
template <typename Visit> void for_every_line(size_t max_length, Visit visit) {
    const size_t base = sizeof alphabet;
    std::string line;
    for (size_t length = 0; length <= max_length; ++length) {
        size_t total = 1;
        for (size_t i = 0; i < length; ++i)
            total *= base;
        for (size_t n = 0; n < total; ++n) {
            line.clear();
            for (size_t k = 0, rest = n; k < length; ++k, rest /= base)
                line += alphabet[rest % base];
            visit(line);
        }
    }
}

TEST(LineAnalysis, EveryShortLineMatchesTheReference) {
    TestHandle fast;
    for (int32_t tab_width : {8, 3}) {
        fast.u->tab_width = tab_width;
        for_every_line(4, [&](const std::string& line) {
            ParseResult& record = fast.newest();
            record = ParseResult{};
            record.body_len = -1;
            analyze_line(fast.u, line.data(), static_cast<uint32_t>(line.size()));
            expect_same_analysis(reference::analyze(line, tab_width), record, line, tab_width);
        });
    }
}

// Lines of up to three runs of one character each, up to five long: the
// walk takes runs of single-byte and of double-byte characters at a time,
// and every kind of character may end a run.
TEST(LineAnalysis, LinesOfRunsMatchTheReference) {
    const std::string_view units[] = {"a",        " ",        ".",        ":",    "\x82\xA0",
                                      "\x81\x42", "\x81\x75", "\x81\x40", "\xFF", "\x81"};
    constexpr size_t MAX_RUN = 5;
    TestHandle fast;
    std::string line;
    for (const std::string_view first : units)
        for (const std::string_view second : units)
            for (const std::string_view third : units)
                for (size_t lengths = 0; lengths < (MAX_RUN + 1) * (MAX_RUN + 1) * (MAX_RUN + 1);
                     ++lengths) {
                    line.clear();
                    size_t rest = lengths;
                    for (const std::string_view unit : {first, second, third}) {
                        for (size_t n = rest % (MAX_RUN + 1); n != 0; --n)
                            line += unit;
                        rest /= MAX_RUN + 1;
                    }
                    ParseResult& record = fast.newest();
                    record = ParseResult{};
                    record.body_len = -1;
                    analyze_line(fast.u, line.data(), static_cast<uint32_t>(line.size()));
                    expect_same_analysis(reference::analyze(line, DEFAULT_TAB_WIDTH), record, line,
                                         DEFAULT_TAB_WIDTH);
                }
}

} // namespace
