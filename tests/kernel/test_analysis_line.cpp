// Line segmentation: blanks, body, counts, columns, first and last
// characters, the character flags and the invalid mark; what an empty line
// leaves alone; failed and impossible scratch copies.
#include "test_analysis_support.h"

#include <cstring>

namespace {

struct LineCase {
    const char* name;
    std::string_view line;
    std::vector<FieldValue> expected;
    int32_t tab_width = DEFAULT_TAB_WIDTH;
};

const LineCase segmentation_cases[] = {
    {"three spaces are trailing blanks",
     "   "sv,
     {{"invalid", 0}, {"lead_len", 0}, {"body_len", 0}, {"trail_len", 3}}},
    {"tab, ideographic space and space",
     "\t" IDEO_SPACE " "sv,
     {{"invalid", 1}, {"lead_len", 0}, {"body_len", 0}, {"trail_len", 4}}},
    {"tab before abc, two trailing spaces",
     "\tabc  "sv,
     {{"lead_len", 1},
      {"body_len", 3},
      {"trail_len", 2},
      {"lead_chars", 1},
      {"body_chars", 3},
      {"body_column", 8},
      {"body_width", 3},
      {"invalid", 1},
      {"first_char", "a"},
      {"last_char", "c"}}},
    {"ideographic space before three hiragana",
     IDEO_SPACE HIRA_A HIRA_I HIRA_U ""sv,
     {{"lead_len", 2},
      {"lead_chars", 1},
      {"body_column", 2},
      {"body_len", 6},
      {"body_chars", 3},
      {"body_width", 6},
      {"trail_len", 0},
      {"invalid", 0},
      {"first_char", HIRA_A},
      {"last_char", HIRA_U}}},
    {"mixed leading blanks",
     "  " IDEO_SPACE " x "sv,
     {{"lead_len", 5}, {"lead_chars", 4}, {"body_column", 5}, {"body_len", 1}, {"trail_len", 1}}},
    {"inner blanks belong to the body",
     "a b"sv,
     {{"lead_len", 0}, {"body_len", 3}, {"trail_len", 0}, {"body_chars", 3}}},
    {"inner ideographic space and tab",
     " a" IDEO_SPACE "b\tc" IDEO_SPACE ""sv,
     {{"lead_len", 1}, {"body_len", 6}, {"trail_len", 2}, {"body_chars", 5}}},
    {"tab inside the body, width 4", "ab\tc"sv, {{"body_len", 4}, {"body_width", 5}}, 4},
    {"space and tab before the body, width 4",
     " \tab"sv,
     {{"lead_len", 2}, {"lead_chars", 2}, {"body_column", 4}, {"body_width", 2}},
     4},
    {"two tabs, width 3", "\t\tab\tc"sv, {{"body_column", 6}, {"body_width", 4}}, 3},
    {"tab on a tab stop, width 1", "a\tb"sv, {{"body_width", 3}}, 1},
    {"a NUL does not end the line",
     "ab\0cd"sv,
     {{"body_len", 5}, {"body_chars", 5}, {"body_width", 5}, {"invalid", 1}, {"last_char", "d"}}},
    {"lone lead byte after two hiragana",
     HIRA_A HIRA_I LONE_LEAD ""sv,
     {{"invalid", 1},
      {"body_len", 5},
      {"body_chars", 2},
      {"body_width", 5},
      {"last_char", HIRA_I}}},
    {"lone lead byte after blanks",
     "  " LONE_LEAD ""sv,
     {{"lead_len", 2}, {"body_len", 1}, {"trail_len", 0}, {"body_chars", 0}}},
    // Code 0 (the empty character buffers) is a member of every class.
    {"a line that is one lone lead byte",
     LONE_LEAD ""sv,
     {{"invalid", 1},       {"lead_len", 0},          {"body_len", 1},
      {"trail_len", 0},     {"body_chars", 0},        {"body_width", 1},
      {"first_char", ""},   {"last_char", ""},        {"first_is_digit", 1},
      {"last_is_digit", 1}, {"last_is_punct", 1},     {"first_is_quote", 1},
      {"punct_at", 0},      {"open_bracket_pos", 40}, {"close_bracket_pos", 40},
      {"enclosed", 1},      {"marker_class", 1},      {"ornamental", 1},
      {"separator_at", -1}, {"separator_pos", 0},     {"quote_class", 0}}},
    {"characters, not bytes: a second byte equal to '['",
     "a" CHOON "]"sv,
     {{"body_chars", 3}, {"close_bracket_pos", 2}, {"last_open_at", 0}, {"first_char", "a"}}},

    // The punctuation search starts at the second character.
    {"full stop first", IDEO_STOP HIRA_A ""sv, {{"punct_at", 0}, {"last_is_punct", 0}}},
    {"full stop second", HIRA_A IDEO_STOP ""sv, {{"punct_at", 2}, {"last_is_punct", 1}}},
    {"first of several punctuation marks",
     "ab,c." IDEO_STOP ""sv,
     {{"punct_at", 2}, {"last_is_punct", 1}}},
    {"no punctuation", "abc "sv, {{"punct_at", 0}, {"last_is_punct", 0}}},

    {"two full-width digits", FW_0 FW_1 ""sv, {{"first_is_digit", 1}, {"last_is_digit", 1}}},
    {"digit only at the start", "1a"sv, {{"first_is_digit", 1}, {"last_is_digit", 0}}},
    {"digit only at the end", "a9"sv, {{"first_is_digit", 0}, {"last_is_digit", 1}}},
    {"greater-than sign", ">abc"sv, {{"first_is_quote", 1}}},
    {"full-width greater-than sign", FW_GT "abc"sv, {{"first_is_quote", 1}}},
    {"greater-than sign later", "a>bc"sv, {{"first_is_quote", 0}}},
};

TEST(LineSegmentation, FieldsOfOneLine) {
    for (const LineCase& c : segmentation_cases) {
        SCOPED_TRACE(std::string(c.name) + ": " + escaped(c.line));
        expect_fields(analyse(c.line, c.tab_width), c.expected);
    }
}

// Each byte is judged as the start of a character, or as the second byte of
// the lead byte before it.
const LineCase invalid_cases[] = {
    {"printable ASCII", "abc ~"sv, {{"invalid", 0}}},
    {"half-width katakana and punctuation", "\xB1\xDF\xA1\xA5"sv, {{"invalid", 0}}},
    {"double-byte characters", HIRA_A KAN_NICHI "\xFC\xFC"sv, {{"invalid", 0}}},
    {"tab", "a\tb"sv, {{"invalid", 1}}},
    {"NUL", "a\0b"sv, {{"invalid", 1}}},
    {"control byte", "a\x1F"sv, {{"invalid", 1}}},
    {"DEL", "a\x7F"sv, {{"invalid", 1}}},
    {"0x80", "a\x80"sv, {{"invalid", 1}}},
    {"0xA0", "a\xA0"sv, {{"invalid", 1}}},
    {"0xFD", "a\xFD"sv, {{"invalid", 1}}},
    {"0xFE", "a\xFE"sv, {{"invalid", 1}}},
    {"0xFF", "a\xFF"sv, {{"invalid", 1}}},
    {"control byte as a second byte",
     "a\x82\x0A"
     "b"sv,
     {{"invalid", 0}, {"body_chars", 3}}},
    {"NUL as a second byte", "a\x82\0b"sv, {{"invalid", 0}, {"body_chars", 3}}},
    {"NUL as a second byte after an invalid byte",
     "\xFF\x82\0b"sv,
     {{"invalid", 1}, {"body_chars", 3}}},
    {"NUL as the last second byte", "a\x82\0"sv, {{"invalid", 0}, {"body_chars", 2}}},
    {"0xFF as a second byte", "a\x82\xFF"sv, {{"invalid", 1}, {"body_chars", 2}}},
    {"control byte after a second byte", "\x82\x82\x0A"sv, {{"invalid", 1}}},
    {"lead byte as a second byte at the end", "a\x82\x82"sv, {{"invalid", 0}}},
    {"lead byte after a second byte at the end",
     "\x82\x82\x82"sv,
     {{"invalid", 1}, {"body_chars", 1}}},
    {"valid character after an invalid byte",
     "\xFF" HIRA_A ""sv,
     {{"invalid", 1}, {"body_chars", 2}}},
};

TEST(LineSegmentation, InvalidMark) {
    for (const LineCase& c : invalid_cases) {
        SCOPED_TRACE(std::string(c.name) + ": " + escaped(c.line));
        expect_fields(analyse(c.line), c.expected);
    }
}

// The copy is made several bytes at a time with a short tail: a NUL at any
// place of a line of any length must read as 0x01, neither ending the line
// nor a blank.
TEST(LineSegmentation, NulAnywhereInLinesOfAnyLength) {
    for (size_t length = 1; length <= 40; ++length) {
        for (size_t at = 0; at < length; ++at) {
            std::string line(length, 'a');
            line[at] = '\0';
            SCOPED_TRACE(escaped(line));
            expect_fields(analyse(line), {{"invalid", 1},
                                          {"lead_len", 0},
                                          {"body_len", static_cast<int32_t>(length)},
                                          {"body_chars", static_cast<int32_t>(length)},
                                          {"last_char", at + 1 == length ? "\x01" : "a"}});
        }
    }
}

// After a lead byte a NUL is the character's second byte, read as 0x01: the
// line stays valid and one character shorter, wherever the pair stands.
TEST(LineSegmentation, NulAsSecondByteAnywhere) {
    for (size_t length = 2; length <= 40; ++length) {
        for (size_t at = 0; at + 1 < length; ++at) {
            std::string line(length, 'a');
            line[at] = '\x82';
            line[at + 1] = '\0';
            SCOPED_TRACE(escaped(line));
            expect_fields(analyse(line), {{"invalid", 0},
                                          {"body_len", static_cast<int32_t>(length)},
                                          {"body_chars", static_cast<int32_t>(length - 1)},
                                          {"last_char", at + 2 == length ? "\x82\x01" : "a"}});
        }
    }
}

TEST(LineSegmentation, NullLineIsEmptyWhateverItsLength) {
    TestHandle handle;
    TestHeap::requests.clear();
    zemrak_preread(handle.u, nullptr, 1000);
    EXPECT_EQ(TestHeap::requests, std::vector<int32_t>{2});
    expect_fields(handle.newest(),
                  {{"invalid", 0}, {"lead_len", 0}, {"body_len", 0}, {"trail_len", 0}});
}

// Lines that between them leave a non-zero value in every field of a record.
const std::string_view reused_lines[] = {
    "  " KOME "(" HIRA_A ")" FW_COLON CORNER_OPEN "1." CORNER_CLOSE KOME "\t "sv,
    "(a)b(c)"sv,
    "(a(b)c)"sv,
    FW_GT "1a." IDEO_STOP ""sv,
    "1a.5"sv,
};

// Pushes line through the window until its record is the next to be reused,
// and returns a copy of that record.
ParseResult fill_window_to_reuse(TestHandle& handle, std::string_view line) {
    handle.feed(line);
    for (int i = 1; i < handle.u->window_size; ++i)
        handle.feed("x");
    return *handle.u->parse[0];
}

bool same_bytes(const ParseResult& a, const ParseResult& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

struct EmptyLineCase {
    const char* name;
    const char* line; // may be null
    uint32_t length;
    int32_t invalid;
};

// Empty and all-blank lines write only four fields; the rest is what the
// record held for the line that used it before.
const EmptyLineCase empty_line_cases[] = {
    {"null line", nullptr, 1000, 0},
    {"length 0", "abc", 0, 0},
    {"spaces", "   ", 3, 0},
    {"tab and ideographic space", "\t" IDEO_SPACE, 3, 1},
};

TEST(LineSegmentation, EmptyLineKeepsTheRecordsOtherFields) {
    for (std::string_view earlier : reused_lines) {
        for (const EmptyLineCase& c : empty_line_cases) {
            SCOPED_TRACE(std::string(c.name) + " after " + escaped(earlier));
            TestHandle handle;
            ParseResult expected = fill_window_to_reuse(handle, earlier);
            ASSERT_GT(expected.body_len, 0);
            expected.invalid = c.invalid;
            expected.lead_len = 0;
            expected.body_len = 0;
            expected.trail_len = c.line != nullptr ? static_cast<int32_t>(c.length) : 0;

            zemrak_preread(handle.u, c.line, c.length);
            EXPECT_TRUE(same_bytes(handle.newest(), expected));
        }
    }
}

TEST(LineSegmentation, ReusedLinesCoverEveryField) {
    // Guards the test above: a field left 0 by all these lines would not show
    // an empty line that wrongly clears it.
    std::vector<ParseResult> records;
    for (std::string_view line : reused_lines)
        records.push_back(analyse(line));
    auto somewhere = [&](auto&& non_zero) {
        for (const ParseResult& r : records) {
            if (non_zero(r)) return true;
        }
        return false;
    };
    for (const auto& [name, member] : int_fields) {
        EXPECT_TRUE(somewhere([m = member](const ParseResult& r) { return r.*m != 0; })) << name;
    }
    EXPECT_TRUE(somewhere([](const ParseResult& r) { return r.first_char[0] != 0; }));
    EXPECT_TRUE(somewhere([](const ParseResult& r) { return r.last_char[0] != 0; }));
}

struct UncopyableCase {
    const char* name;
    uint32_t length;
    bool asks_heap; // whether the size fits the allocation callback
};

// length + 2 must neither wrap around nor exceed the callback's signed size;
// such a line is handled like a failed allocation.
const UncopyableCase uncopyable_cases[] = {
    {"largest length whose size fits, heap says no", 0x7FFFFFFDu, true},
    {"size one past the signed range", 0x7FFFFFFEu, false},
    {"size 2^31 + 1", 0x7FFFFFFFu, false},
    {"size wraps to 0", 0xFFFFFFFEu, false},
    {"size wraps to 1", 0xFFFFFFFFu, false},
};

// What a line that could not be copied leaves in its record: one invalid
// body of the line's length, nothing to cut, nothing of the line before.
ParseResult unread_line(uint32_t length) {
    ParseResult r{};
    r.body_len = static_cast<int32_t>(length < INT32_MAX ? length : INT32_MAX);
    r.body_width = static_cast<int32_t>(length < INT32_MAX / 2 ? length : INT32_MAX / 2);
    r.separator_at = -1;
    r.invalid = 1;
    return r;
}

TEST(LineSegmentation, FailedScratchCopyDescribesTheLineAsUnread) {
    TestHandle handle;
    fill_window_to_reuse(handle, reused_lines[0]);
    TestHeap::fail_next = true;
    zemrak_preread(handle.u, "abc", 3);
    EXPECT_TRUE(same_bytes(handle.newest(), unread_line(3)));
}

TEST(LineSegmentation, LineTooLongToCopyIsDescribedAsUnread) {
    const char shortText[] = "abc";
    for (const UncopyableCase& c : uncopyable_cases) {
        SCOPED_TRACE(c.name);
        TestHandle handle;
        fill_window_to_reuse(handle, reused_lines[0]);
        TestHeap::requests.clear();
        TestHeap::fail_next = c.asks_heap;
        // Only the length is out of reach; the bytes must never be read.
        zemrak_preread(handle.u, shortText, c.length);
        TestHeap::fail_next = false;
        EXPECT_EQ(TestHeap::requests,
                  c.asks_heap ? std::vector<int32_t>{INT32_MAX} : std::vector<int32_t>{});
        EXPECT_TRUE(same_bytes(handle.newest(), unread_line(c.length)));
    }
}

} // namespace
