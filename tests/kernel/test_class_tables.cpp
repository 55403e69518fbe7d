// The load-time class tables and the one-walk line analysis against the
// character-by-character definitions: membership for every code and class
// under code page 932 and under a single-byte code page, and the analysis of
// every short line over an alphabet of awkward bytes against an analysis
// built from the text primitives alone.
#include "analysis.h"
#include "byte_class.h"
#include "char_classes.h"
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
};

const NamedClass default_classes[] = {
    {"open_brackets", DEFAULT_OPEN_BRACKETS},
    {"close_brackets", DEFAULT_CLOSE_BRACKETS},
    {"symbol_marks", DEFAULT_SYMBOL_MARKS},
    {"punctuation", DEFAULT_PUNCTUATION},
    {"blanks", DEFAULT_BLANKS},
    {"digits", DEFAULT_DIGITS},
    {"quote_marks", DEFAULT_QUOTE_MARKS},
    {"separators", DEFAULT_SEPARATORS},
    {"open_quotes", DEFAULT_OPEN_QUOTES},
    {"label_terminators", DEFAULT_LABEL_TERMINATORS},
};

// Tables built from the current byte-class table agree with find_char over
// the class strings for all 65536 codes.
void expect_tables_match_find_char(const ClassMasks& masks, const char* code_page) {
    for (const NamedClass& c : default_classes) {
        uint16_t bit = class_bit(c.cls);
        ASSERT_NE(bit, 0) << c.name;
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
        ASSERT_EQ(copy_line(dest, one, 1) == 1, is_invalid_code(lead ? first * 256u : first))
            << code_page << " " << std::hex << first;
        if (!lead) continue;
        for (int second = 1; second < 256; ++second) {
            const char two[] = {static_cast<char>(first), static_cast<char>(second)};
            ASSERT_EQ(copy_line(dest, two, 2) == 1, is_invalid_code(first * 256u + second))
                << code_page << " " << std::hex << first << " " << second;
        }
    }
}

TEST(ClassTables, MatchFindCharUnderCodePage932) {
    expect_invalid_bits_match(default_class_masks, "932");
    expect_tables_match_find_char(default_class_masks, "932");
    for (const NamedClass& c : default_classes) {
        const ClassBit bit = static_cast<ClassBit>(class_bit(c.cls));
        for (uint32_t code = 0; code <= 0xFFFF; ++code) {
            const bool in_string = find_char(c.cls, code) != nullptr;
            ASSERT_EQ(is_member(c.cls, code), in_string) << c.name << " " << std::hex << code;
            ASSERT_EQ(is_member(c.cls, bit, code), in_string) << c.name << " " << std::hex << code;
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
    EXPECT_NE(masks->of(0x81) & class_bit(DEFAULT_BLANKS), 0);
    EXPECT_EQ(masks->of(0x8140) & class_bit(DEFAULT_BLANKS), 0);
    build_byte_class_table(byte_class_table, no_lead_bytes, 1, 1252);
    expect_tables_match_find_char(*masks, "single-byte");
    expect_invalid_bits_match(*masks, "single-byte");
    std::memcpy(byte_class_table, saved, sizeof saved);
}

TEST(ClassTables, OtherStringsAreScanned) {
    const std::string copy = DEFAULT_BLANKS;
    EXPECT_EQ(class_bit(copy.c_str()), 0);
    const char text[] = "ab\x81\x40 c";
    EXPECT_EQ(find_any(text, copy.c_str()), text + 2);
    EXPECT_EQ(skip_any(text + 2, copy.c_str()), text + 5);
    EXPECT_TRUE(is_member(copy.c_str(), 0x8140));
    EXPECT_FALSE(is_member(copy.c_str(), 0x8141));
    // A class other than the usual default is scanned too.
    EXPECT_TRUE(is_member(copy.c_str(), BLANKS_BIT, 0x8140));
    EXPECT_FALSE(is_member(copy.c_str(), PUNCTUATION_BIT, 0x8141));
    EXPECT_TRUE(is_member(DEFAULT_PUNCTUATION, BLANKS_BIT, 0x8141));
}

// The analysis as the text primitives define it, one search per field, on
// copies of the class strings (which the primitives scan).
struct ScannedClasses {
    std::string strings[10];
    Unfolder handle;

    explicit ScannedClasses(const Unfolder& from) : handle(from) {
        CharClass Unfolder::*fields[] = {&Unfolder::open_brackets, &Unfolder::close_brackets,
                                         &Unfolder::symbol_marks,  &Unfolder::punctuation,
                                         &Unfolder::blanks,        &Unfolder::digits,
                                         &Unfolder::quote_marks,   &Unfolder::separators,
                                         &Unfolder::open_quotes,   &Unfolder::label_terminators};
        for (int i = 0; i < 10; ++i) {
            strings[i] = from.*fields[i];
            handle.*fields[i] = strings[i].c_str();
        }
    }
};

void set_char(char (&buffer)[8], const char* source) {
    std::memset(buffer, 0, sizeof buffer);
    append_chars(buffer, source, 1);
}

ParseResult reference_analysis(const Unfolder* u, std::string_view line) {
    ParseResult r{};
    r.body_len = -1;
    const uint32_t length = static_cast<uint32_t>(line.size());
    std::string scratch(length + 2, '\0');
    char* text = scratch.data();
    r.invalid = copy_line(text, line.data(), length);

    const char* start = text + length;
    const char* end = text;
    if (length > 0) {
        start = skip_any(text, u->blanks);
        if (start == nullptr) start = text + length;
        for (const char* position = start; position != nullptr && *position != '\0';) {
            const char* blank = find_any(position, u->blanks);
            if (blank == nullptr) {
                end = text + length;
                break;
            }
            end = blank;
            position = skip_any(blank, u->blanks);
        }
    }
    if (start >= end) {
        r.lead_len = 0;
        r.body_len = 0;
        r.trail_len = static_cast<int32_t>(length);
        return r;
    }
    r.lead_len = static_cast<int32_t>(start - text);
    r.body_len = static_cast<int32_t>(end - start);
    r.trail_len = static_cast<int32_t>(length) - r.lead_len - r.body_len;
    r.lead_chars = static_cast<int32_t>(count_chars(text, r.lead_len));
    r.body_chars = static_cast<int32_t>(count_chars(start, r.body_len));
    r.body_column = display_columns(text, r.lead_len, u->tab_width);
    r.body_width =
        display_columns(text, static_cast<uint32_t>(end - text), u->tab_width) - r.body_column;
    set_char(r.first_char, start);
    set_char(r.last_char, advance_chars(start, static_cast<uint32_t>(r.body_chars) - 1));
    analyze_brackets(&r, start, u->open_brackets, u->close_brackets);
    uint32_t first = char_code(r.first_char);
    uint32_t last = char_code(r.last_char);
    r.first_is_digit = find_char(u->digits, first) != nullptr;
    r.last_is_digit = find_char(u->digits, last) != nullptr;
    const char* punct = find_any(advance_chars(start, 1), u->punctuation);
    r.punct_at = punct != nullptr ? static_cast<int32_t>(punct - start) : 0;
    r.last_is_punct = find_char(u->punctuation, last) != nullptr;
    r.first_is_quote = find_char(u->quote_marks, first) != nullptr;
    classify_marker(u, &r, start);
    classify_quote(u, &r, start);
    detect_ornament(u, &r, start);
    return r;
}

void expect_same_analysis(const ParseResult& want, const ParseResult& got, std::string_view line,
                          int32_t tab_width) {
    for (const auto& [name, field] : int_fields)
        ASSERT_EQ(got.*field, want.*field)
            << name << " of \"" << escaped(line) << "\" tab " << tab_width;
    ASSERT_EQ(std::memcmp(got.first_char, want.first_char, 8), 0) << escaped(line);
    ASSERT_EQ(std::memcmp(got.last_char, want.last_char, 8), 0) << escaped(line);
}

// Blanks, a letter, punctuation, brackets, a lead byte (pairing with
// whatever follows it, or alone at the end), second bytes that are a tab or
// a space, NUL and a byte that is never valid.
const char alphabet[] = {' ',    '\t',   'a',    ',',    '(',  ')',
                         '\x81', '\x40', '\x41', '\x75', '\0', '\xFF'};

TEST(LineAnalysis, EveryShortLineMatchesTheTextPrimitives) {
    for (int32_t tab_width : {8, 3}) {
        TestHandle fast;
        fast.u->tab_width = tab_width;
        ScannedClasses scanned(*fast.u);
        std::string line;
        // Every line of up to five bytes over the alphabet, as a counter in
        // base sizeof alphabet.
        const size_t base = sizeof alphabet;
        for (size_t length = 0; length <= 5; ++length) {
            size_t total = 1;
            for (size_t i = 0; i < length; ++i)
                total *= base;
            for (size_t n = 0; n < total; ++n) {
                line.clear();
                for (size_t k = 0, rest = n; k < length; ++k, rest /= base)
                    line += alphabet[rest % base];
                ParseResult& record = fast.newest();
                record = ParseResult{};
                record.body_len = -1;
                analyze_line(fast.u, line.data(), static_cast<uint32_t>(line.size()));
                expect_same_analysis(reference_analysis(&scanned.handle, line), record, line,
                                     tab_width);
            }
        }
    }
}

} // namespace
