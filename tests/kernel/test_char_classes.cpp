// The ten default character classes: their members byte for byte, and the
// relations between them that the line analysis relies on.
#include "char_classes.h"
#include "reference_analysis.h"
#include "text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

std::vector<uint32_t> range(uint32_t first, uint32_t last) {
    std::vector<uint32_t> codes;
    // Both ends are included, so range(0x30, 0x39) gives ten codes. The last code must be below
    // the largest uint32_t, or the loop would not end.
    for (uint32_t c = first; c <= last; ++c)
        codes.push_back(c);
    return codes;
}

// The first list is taken by value, so appending leaves the caller's list alone and the calls can
// be nested.
std::vector<uint32_t> join(std::vector<uint32_t> a, const std::vector<uint32_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct ClassData {
    const char* name;
    CharClass cls;
    // Length without the terminator. The blanks take 4 bytes: one each for 0x20 and 0x09, two for
    // 0x8140.
    uint32_t bytes;
    // Codes above 0xFF stand for two bytes, lead byte first. The order matters, because the
    // members are compared as a sequence.
    std::vector<uint32_t> codes; // members in order
};

// Built once, on the first call, and shared by the tests that loop over all classes. Changing a
// class string means changing both its byte count and its codes: the symbol marks have 9
// single-byte and 68 double-byte members, hence 9 + 136 = 145 bytes.
const std::vector<ClassData>& all_classes() {
    static const std::vector<ClassData> classes = {
        {"open_brackets",
         DEFAULT_OPEN_BRACKETS,
         39,
         {0x28,   0x5B,   0x7B,   0xA2,   0x3C,   0x8169, 0x816B, 0x816D, 0x816F, 0x8175, 0x8177,
          0x8171, 0x8173, 0x8179, 0x8183, 0x81E1, 0x84A1, 0x84A4, 0x84AC, 0x84AF, 0x84A5, 0x84B0}},
        {"close_brackets",
         DEFAULT_CLOSE_BRACKETS,
         39,
         {0x29,   0x5D,   0x7D,   0xA3,   0x3E,   0x816A, 0x816C, 0x816E, 0x8170, 0x8176, 0x8178,
          0x8172, 0x8174, 0x817A, 0x8184, 0x81E2, 0x84A2, 0x84A3, 0x84AD, 0x84AE, 0x84A7, 0x84B2}},
        {"symbol_marks", DEFAULT_SYMBOL_MARKS, 145,
         join(join(join({0x2D,   0x3D,   0x23,   0x2B,   0x2A,   0x5F,   0x7E,
                         0x5E,   0x7C,   0x8145, 0x815C, 0x817C, 0x8160, 0x8181,
                         0x8194, 0x8196, 0x8151, 0x8150, 0x814F, 0x8162, 0x8198},
                        range(0x8199, 0x81A6)),
                   {0x81AC, 0x81F2, 0x81F3, 0x81F4, 0x81F5, 0x81F6, 0x81F7, 0x81FC, 0x849F, 0x84A0,
                    0x84AA, 0x84AB}),
              range(0x8740, 0x875D))},
        {"punctuation", DEFAULT_PUNCTUATION, 33, {0xA4,   0xA1,   0x2C,   0x2E,   0x3A,   0x3B,
                                                  0x21,   0x3F,   0xA5,   0x8141, 0x8142, 0x8143,
                                                  0x8144, 0x8146, 0x8147, 0x8149, 0x8148, 0x8145,
                                                  0x8163, 0x8164, 0x815C}},
        {"blanks", DEFAULT_BLANKS, 4, {0x20, 0x09, 0x8140}},
        {"digits", DEFAULT_DIGITS, 30, join(range(0x30, 0x39), range(0x824F, 0x8258))},
        {"quote_marks", DEFAULT_QUOTE_MARKS, 3, {0x3E, 0x8184}},
        {"separators",
         DEFAULT_SEPARATORS,
         26,
         {0x09, 0x3A, 0x3D, 0x7C, 0x8146, 0x8181, 0x8162, 0x81A8, 0x81A9, 0x84A0, 0x84A5, 0x84A9,
          0x84AB, 0x84B0, 0x84B4}},
        {"open_quotes", DEFAULT_OPEN_QUOTES, 8, {0x28, 0xA2, 0x8169, 0x8175, 0x8177}},
        {"label_terminators",
         DEFAULT_LABEL_TERMINATORS,
         12,
         {0xA4, 0x2C, 0x2E, 0x3A, 0x8141, 0x8143, 0x8144, 0x8146}},
    };
    return classes;
}

std::vector<uint32_t> members(CharClass cls) {
    std::vector<uint32_t> codes;
    // Steps by whole characters, so a second byte such as the 0x5B in 0x815B is not taken for a
    // member of its own.
    for (const char* p = cls; *p != 0; p = advance_chars(p, 1))
        codes.push_back(char_code(p));
    return codes;
}

TEST(DefaultClasses, HoldTheirMembersInOrder) {
    for (const auto& c : all_classes()) {
        // Length, sequence and count are checked separately, so a wrong split into characters
        // shows even when the byte length is right.
        EXPECT_EQ(reference::byte_length(c.cls), c.bytes) << c.name;
        EXPECT_EQ(members(c.cls), c.codes) << c.name;
        // The limit is larger than any class, so the terminator is what ends the count.
        EXPECT_EQ(count_chars(c.cls, 0xFFFFFFFFu), c.codes.size()) << c.name;
    }
}

TEST(DefaultClasses, NoMemberTwice) {
    for (const auto& c : all_classes()) {
        // Sorting a copy brings equal codes side by side and leaves the shared list in member
        // order for the other tests.
        std::vector<uint32_t> sorted = c.codes;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << c.name;
    }
}

TEST(DefaultClasses, FindCharReachesEveryMemberAndTheTerminator) {
    for (const auto& c : all_classes()) {
        for (uint32_t code : c.codes) {
            const char* found = find_char(c.cls, code);
            // Ends the test on a missing member, because the next line reads through the pointer.
            ASSERT_NE(found, nullptr) << c.name << " " << std::hex << code;
            EXPECT_EQ(char_code(found), code);
        }
        // Code 0 matches the terminator, so the result points at the end of the string and is not
        // null. A caller that treats any non-null result as membership must rule out code 0 first.
        EXPECT_EQ(find_char(c.cls, 0), c.cls + c.bytes) << c.name;
        // 0x8200 is a lead byte with no second byte. The digits hold 0x824F to 0x8258, so a search
        // that compared lead bytes alone would wrongly match here.
        EXPECT_EQ(find_char(c.cls, 0x8200), nullptr) << c.name;
    }
}

struct FindCase {
    CharClass cls;
    uint32_t code;
    // Counted in bytes, not members. 0x8175 is the tenth open bracket but sits at 13, after five
    // single-byte and four double-byte members (5 + 8).
    std::ptrdiff_t offset;
};

TEST(DefaultClasses, MemberOffsets) {
    const FindCase cases[] = {
        {DEFAULT_BLANKS, 0x8140, 2},         {DEFAULT_DIGITS, 0x30, 0},
        {DEFAULT_OPEN_BRACKETS, 0x8175, 13}, {DEFAULT_CLOSE_BRACKETS, 0x8176, 13},
        {DEFAULT_SEPARATORS, 0x09, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(find_char(c.cls, c.code) - c.cls, c.offset) << std::hex << c.code;
}

// Opening and closing partners share their byte offset.
struct BracketPair {
    int offset;
    uint32_t open;
    uint32_t close;
};

// Offsets rise by one over the five single-byte pairs, then by two. The partner cannot be worked
// out from the code: 0x84A4 closes with 0x84A3, and 0x84B0 with 0x84B2.
const BracketPair BRACKET_PAIRS[] = {
    {0, 0x28, 0x29},      {1, 0x5B, 0x5D},      {2, 0x7B, 0x7D},      {3, 0xA2, 0xA3},
    {4, 0x3C, 0x3E},      {5, 0x8169, 0x816A},  {7, 0x816B, 0x816C},  {9, 0x816D, 0x816E},
    {11, 0x816F, 0x8170}, {13, 0x8175, 0x8176}, {15, 0x8177, 0x8178}, {17, 0x8171, 0x8172},
    {19, 0x8173, 0x8174}, {21, 0x8179, 0x817A}, {23, 0x8183, 0x8184}, {25, 0x81E1, 0x81E2},
    {27, 0x84A1, 0x84A2}, {29, 0x84A4, 0x84A3}, {31, 0x84AC, 0x84AD}, {33, 0x84AF, 0x84AE},
    {35, 0x84A5, 0x84A7}, {37, 0x84B0, 0x84B2},
};

// Looks up each partner in its own class and reads the other class at the same offset, in both
// directions. A bracket added to one string therefore needs a partner of the same byte width at
// the same place in the other, or every later pair shifts.
TEST(DefaultClasses, BracketsPairByByteOffset) {
    for (const auto& pair : BRACKET_PAIRS) {
        EXPECT_EQ(find_char(DEFAULT_OPEN_BRACKETS, pair.open) - DEFAULT_OPEN_BRACKETS, pair.offset);
        EXPECT_EQ(char_code(DEFAULT_CLOSE_BRACKETS + pair.offset), pair.close) << pair.offset;
        EXPECT_EQ(find_char(DEFAULT_CLOSE_BRACKETS, pair.close) - DEFAULT_CLOSE_BRACKETS,
                  pair.offset);
        EXPECT_EQ(char_code(DEFAULT_OPEN_BRACKETS + pair.offset), pair.open) << pair.offset;
    }
}

TEST(DefaultClasses, OpenQuotesAreOpenBrackets) {
    // Byte offsets in the open brackets of the five quotes, in the order the quote class lists
    // them: 0x28 is at 0, 0xA2 at 3 and 0x8169 at 5.
    const std::ptrdiff_t offsets[] = {0, 3, 5, 13, 15};
    std::vector<uint32_t> quotes = members(DEFAULT_OPEN_QUOTES);
    // The loop indexes the five offsets by quote, so a different number of quotes must end the
    // test first.
    ASSERT_EQ(quotes.size(), 5u);
    for (size_t i = 0; i < quotes.size(); ++i)
        EXPECT_EQ(find_char(DEFAULT_OPEN_BRACKETS, quotes[i]) - DEFAULT_OPEN_BRACKETS, offsets[i]);
}

struct SharedMember {
    uint32_t code;
    std::vector<CharClass> classes;
};

// Only presence is checked: each code must be in the classes listed beside it, and nothing is said
// about the remaining classes.
TEST(DefaultClasses, SharedMembers) {
    const std::vector<SharedMember> cases = {
        {0x09, {DEFAULT_BLANKS, DEFAULT_SEPARATORS}},
        {0x3A, {DEFAULT_PUNCTUATION, DEFAULT_SEPARATORS, DEFAULT_LABEL_TERMINATORS}},
        {0x8146, {DEFAULT_PUNCTUATION, DEFAULT_SEPARATORS, DEFAULT_LABEL_TERMINATORS}},
        {0x8145, {DEFAULT_PUNCTUATION, DEFAULT_SYMBOL_MARKS}},
        {0x815C, {DEFAULT_PUNCTUATION, DEFAULT_SYMBOL_MARKS}},
        {0x3D, {DEFAULT_SEPARATORS, DEFAULT_SYMBOL_MARKS}},
        {0x7C, {DEFAULT_SEPARATORS, DEFAULT_SYMBOL_MARKS}},
        {0x8181, {DEFAULT_SEPARATORS, DEFAULT_SYMBOL_MARKS}},
        {0x8162, {DEFAULT_SEPARATORS, DEFAULT_SYMBOL_MARKS}},
        {0x84A0, {DEFAULT_SEPARATORS, DEFAULT_SYMBOL_MARKS}},
        {0x84AB, {DEFAULT_SEPARATORS, DEFAULT_SYMBOL_MARKS}},
        {0x84A5, {DEFAULT_OPEN_BRACKETS, DEFAULT_SEPARATORS}},
        {0x84B0, {DEFAULT_OPEN_BRACKETS, DEFAULT_SEPARATORS}},
        {0x3E, {DEFAULT_QUOTE_MARKS, DEFAULT_CLOSE_BRACKETS}},
        {0x8184, {DEFAULT_QUOTE_MARKS, DEFAULT_CLOSE_BRACKETS}},
    };
    for (const auto& c : cases)
        for (CharClass cls : c.classes)
            EXPECT_TRUE(reference::is_member(cls, c.code)) << std::hex << c.code;
    // The label terminators must stay a subset of the punctuation, so a code added to them has to
    // be added there too.
    for (uint32_t code : members(DEFAULT_LABEL_TERMINATORS))
        EXPECT_TRUE(reference::is_member(DEFAULT_PUNCTUATION, code)) << std::hex << code;
}

} // namespace
