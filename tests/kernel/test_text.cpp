// The double-byte text primitives at their edges: NUL, a lone lead byte
// before the NUL, null strings and unsigned counts.
#include "char_classes.h"
#include "reference_analysis.h"
#include "text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Shift-JIS samples: a hiragana letter (0x82 0xA0), the ideographic space and
// comma, and a lone lead byte.
const char HIRAGANA[] = "\x82\xA0";
// The terminator follows directly, so code that took it for a second byte would run past the end
// of the string.
const char LONE_LEAD[] = "\x82";

// Turns a result pointer into an offset, so that the tables can state it as a number.
std::ptrdiff_t offset(const char* base, const char* found) {
    return found == nullptr ? -1 : found - base;
}

struct CharCodeCase {
    const char* text;
    uint32_t code;
};

TEST(CharCode, ReadsOneOrTwoBytes) {
    // A double-byte code is the first byte times 256 plus the second: 0x82 and 0xA0 give 0x82A0. A
    // lone lead byte takes the NUL as its second byte, hence 0x8200. 0xA0, 0xB1 and 0xFD are above
    // ASCII but still single bytes.
    const CharCodeCase cases[] = {
        {"", 0},          {"A", 0x41},          {"\x82\xA0", 0x82A0}, {"\x81\x40x", 0x8140},
        {"\x82", 0x8200}, {"\xB1", 0xB1},       {"\xE0\x40", 0xE040}, {"\x01", 0x01},
        {"\xFD", 0xFD},   {"\x9F\xFC", 0x9FFC}, {"\xA0\x41", 0xA0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(char_code(c.text), c.code) << c.text;
}

struct FindCharCase {
    const char* text;
    uint32_t code;
    std::ptrdiff_t expected; // byte offset, -1 for null
};

TEST(FindChar, FindsByCode) {
    // The literals are split because a hex escape takes in every hex digit that follows, and 'c'
    // is one. Code 0 finds the terminator, here at offset 5.
    const FindCharCase cases[] = {
        {"ab\x82\xA0"
         "c",
         0x82A0, 2},
        {"ab\x82\xA0"
         "c",
         'c', 4},
        {"ab\x82\xA0"
         "c",
         0, 5},
        // The second byte of a double-byte character is never a character.
        {"\x82\x61", 'a', -1},
        {"\x82\x61", 0x8261, 0},
        {"abc", 'z', -1},
        {"", 0, 0},
        {"", 'a', -1},
        // A lone lead byte at the end matches nothing but the terminator.
        {"a\x82", 0x8200, -1},
        {"a\x82", 0x82, -1},
        {"a\x82", 0, 2},
        // Codes beyond 16 bits match no character.
        {"A", 0x10041, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(offset(c.text, find_char(c.text, c.code)), c.expected)
            << c.text << " code " << std::hex << c.code;
}

// Shared by two tests with opposite units: for char_bytes n counts characters and the result is
// bytes, for count_chars it is the other way round.
struct CountCase {
    const char* text;
    uint32_t n;
    uint32_t expected;
};

TEST(CharBytes, CountsBytesOfWholeCharacters) {
    // Three characters in 2 + 2 + 1 = 5 bytes, so n = 1 gives 2 and any n from 3 up gives 5.
    const char two_wide_one_narrow[] = "\x82\xA0\x81\x40z";
    // The largest count would be -1 if taken as signed and would then stop at once. A lone lead
    // byte is not a whole character and adds no bytes.
    const CountCase cases[] = {
        {two_wide_one_narrow, 3, 5},
        {two_wide_one_narrow, 10, 5},
        {two_wide_one_narrow, 1, 2},
        {two_wide_one_narrow, 0, 0},
        {two_wide_one_narrow, 0xFFFFFFFFu, 5},
        {LONE_LEAD, 1, 0},
        {"ab\x82", 5, 2},
        {"", 4, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(char_bytes(c.text, c.n), c.expected) << "n " << c.n;
}

TEST(CountChars, CountsWholeCharactersInTheFirstBytes) {
    const char hiragana_a[] = "\x82\xA0"
                              "a";
    // With n = 2 the kana is complete and counts as 1; with n = 1 it is cut in half and counts as
    // 0.
    const CountCase cases[] = {
        {hiragana_a, 3, 2}, {hiragana_a, 1, 0}, // the lead byte is the last of the n bytes
        {hiragana_a, 2, 1}, {hiragana_a, 0, 0}, {hiragana_a, 0xFFFFFFFFu, 2},
        {"abc", 2, 2},      {"a\x82", 5, 1}, // a lead byte before the NUL
        {"", 3, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(count_chars(c.text, c.n), c.expected) << "n " << c.n;
}

TEST(AdvanceChars, MovesWholeCharactersAndAcceptsNull) {
    const char text[] = "\x82\xA0xy";
    EXPECT_EQ(advance_chars(nullptr, 1), nullptr);
    EXPECT_EQ(advance_chars(text, 0), text);
    EXPECT_EQ(advance_chars(text, 1), text + 2);
    EXPECT_EQ(advance_chars(text, 2), text + 3);
    // A count beyond the text ends on the terminator, at 2 + 1 + 1 = 4, and not past it.
    EXPECT_EQ(advance_chars(text, 99), text + 4);
    // There is no whole character to step over, so the pointer stays on the lead byte.
    EXPECT_EQ(advance_chars(LONE_LEAD, 1), LONE_LEAD);
}

struct AppendCase {
    const char* name;
    std::string dest; // initial contents
    const char* src;
    uint32_t n;
    std::string expected;
};

TEST(AppendChars, AppendsWholeCharacters) {
    // A dangling lead byte at the end of dest would join with the first appended byte into a wrong
    // character, so it is overwritten. In "a\x82\xA0\x83" writing starts at offset 3, which keeps
    // the complete kana before it.
    const AppendCase cases[] = {
        {"double-byte onto empty", "", HIRAGANA, 1, HIRAGANA},
        {"lone lead byte onto empty", "", LONE_LEAD, 1, ""},
        {"n 0 writes nothing", "xy", "ab", 0, "xy"},
        {"stops at n", "", "abc", 2, "ab"},
        {"stops at the NUL", "a", "bc", 9, "abc"},
        {"stops before a lone lead byte", "", "b\x82", 9, "b"},
        {"mixed widths", "", "\x82\xA0z\x81\x40", 2, "\x82\xA0z"},
        {"overwrites a dangling lead byte", "\x82", "z", 1, "z"},
        {"overwrites only a dangling lead", "a\x82\xA0\x83", HIRAGANA, 1, "a\x82\xA0\x82\xA0"},
        {"keeps a complete last character", "\x82\xA0", "z", 1, "\x82\xA0z"},
        // A lead byte after an invalid byte still starts a character.
        {"lead after an invalid byte", "\x01\x82", "z", 1, "\x01z"},
    };
    for (const auto& c : cases) {
        // The longest expected result is 5 bytes and a NUL, so '#' bytes remain behind it to
        // reveal a write too far.
        char buffer[16];
        std::memset(buffer, '#', sizeof buffer);
        // The extra byte is the terminator, which append_chars needs to find the end of dest.
        std::memcpy(buffer, c.dest.c_str(), c.dest.size() + 1);
        char before[16];
        // Taken after dest is in place, so that the comparison below covers its bytes as well as
        // the filler.
        std::memcpy(before, buffer, sizeof buffer);
        EXPECT_EQ(reference::append_chars(buffer, c.src, c.n), buffer) << c.name;
        EXPECT_EQ(std::string(buffer), c.expected) << c.name;
        // Starts after the terminator of the result; the bytes up to there were compared as a
        // string.
        for (size_t i = c.expected.size() + 1; i < sizeof buffer; ++i)
            EXPECT_EQ(buffer[i], before[i]) << c.name << ": byte " << i << " written";
    }
}

// The buffer holds no NUL, so the call depends on a zero count returning before dest is searched
// for its end.
TEST(AppendChars, ZeroCountLeavesEvenTheTerminatorAlone) {
    char buffer[4] = {'#', '#', '#', '#'};
    reference::append_chars(buffer, "a", 0);
    EXPECT_EQ(buffer[0], '#');
}

// The expected values are exactly -1, 0 or 1, unlike compare_text, which returns a difference. n
// counts characters, not bytes.
struct CompareCharsCase {
    const char* a;
    const char* b;
    uint32_t n;
    int32_t expected;
};

TEST(CompareChars, ComparesCodesAsUnsigned) {
    // With signed chars 0xB1 would be negative and sort below 'a'. A shorter string sorts first
    // because its terminator reads as code 0, as in "ab" against "abc".
    const CompareCharsCase cases[] = {
        {"ab", "ac", 1, 0},
        {"ab", "ac", 2, -1},
        {"ac", "ab", 2, 1},
        {"a", HIRAGANA, 1, -1}, // single-byte codes order first
        {HIRAGANA, "a", 1, 1},
        {"\x82\xA0x", "\x82\xA0x", 0xFFFFFFFFu, 0},
        {"abc", "abd", 0, 0},
        {"ab", "abc", 5, -1},
        {"", "", 3, 0},
        {"\xB1", "a", 1, 1},         // half-width katakana above ASCII
        {"\x82", "", 1, 0},          // a lone lead byte reads as the end
        {"\x82", "\x82\xA0", 1, -1}, // lone lead byte against the full character
    };
    for (const auto& c : cases)
        EXPECT_EQ(reference::compare_chars(c.a, c.b, c.n), c.expected)
            << c.a << " / " << c.b << " n " << c.n;
}

// Serves find_any and skip_any; for both, null means that the end came before a match.
struct ScanCase {
    const char* name;
    const char* text;
    ClassBit cls;
    std::ptrdiff_t expected; // byte offset, -1 for null
};

TEST(FindAny, FindsTheFirstMember) {
    // Membership is tested by whole character, so a byte that is a member by itself does not count
    // as the second half of another.
    const ScanCase cases[] = {
        {"ideographic comma",
         "abc\x81\x41"
         "def",
         PUNCTUATION_BIT, 3},
        {"no member", "abc", PUNCTUATION_BIT, -1},
        {"empty", "", PUNCTUATION_BIT, -1},
        {"first character", ",x", PUNCTUATION_BIT, 0},
        {"stops at a lone lead byte", "ab\x81", PUNCTUATION_BIT, -1},
        // 0x81 0x5B is no member even though 0x5B '[' is one.
        {"second byte is not a character", "\x81\x5B", OPEN_BRACKETS_BIT, -1},
        {"double-byte member", "x\x81\x75", OPEN_BRACKETS_BIT, 1},
        {"half-width katakana member", "\x82\xA0\xA2", OPEN_BRACKETS_BIT, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(offset(c.text, find_any(c.text, c.cls)), c.expected) << c.name;
}

TEST(SkipAny, FindsTheFirstNonMember) {
    // Offsets are in bytes: two spaces and one ideographic space make 2 + 2 = 4. A lone lead byte
    // is returned here as a non-member, whereas find_any ends on it with null.
    const ScanCase cases[] = {
        {"blanks then a letter", "  \x81\x40x", BLANKS_BIT, 4},
        {"only blanks", "   ", BLANKS_BIT, -1},
        {"empty", "", BLANKS_BIT, -1},
        {"tab is a blank", "\t\tz", BLANKS_BIT, 2},
        {"first character", "x ", BLANKS_BIT, 0},
        {"lone lead byte is returned", "  \x81", BLANKS_BIT, 2},
        {"double-byte non-member", " \x82\xA0", BLANKS_BIT, 1},
        {"digits",
         "12\x82\x4F"
         "a",
         DIGITS_BIT, 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(offset(c.text, skip_any(c.text, c.cls)), c.expected) << c.name;
}

// The reference scans of a class string (reference_analysis.h), which the
// class tables are checked against.
TEST(ClassMembership, LeadByteAtTheEndOfAClassMatchesNothing) {
    // The class ends in the same byte that starts the kana in text, so a comparison by single
    // bytes would find a false match.
    const char cls[] = "a\x82";
    const char text[] = "a\x82\xA0";
    EXPECT_EQ(reference::find_any(text + 1, cls), nullptr);
    // Skips the 'a', which is a member, and stops at the kana.
    EXPECT_EQ(reference::skip_any(text, cls), text + 1);
    EXPECT_FALSE(reference::is_member(cls, 0x8200));
    // Code 0 counts as a member because the terminator of the class string matches it.
    EXPECT_TRUE(reference::is_member(cls, 0));
}

struct CompareTextCase {
    const char* a;
    const char* b;
    int32_t expected;
};

TEST(CompareText, ReturnsTheByteDifference) {
    // Bytes are compared as unsigned: 0xFF against 0x01 gives 254, where signed chars would give
    // -2. At the end of the shorter string the other byte is compared with 0, so "abc" against
    // "ab" gives 'c'.
    const CompareTextCase cases[] = {
        {"abc", "abc", 0},         {"", "", 0},
        {"abc", "abd", 'c' - 'd'}, {"ab", "abc", -'c'},
        {"abc", "ab", 'c'},        {"\x82\xA0", "\x82\xA1", -1},
        {"\xFF", "\x01", 0xFE},    {"\x81", "a", 0x81 - 'a'},
    };
    for (const auto& c : cases)
        EXPECT_EQ(compare_text(c.a, c.b), c.expected) << c.a << " / " << c.b;
}

TEST(IsControl, FlagsControlBytesOnly) {
    // Goes past 0xFF to cover codes whose low byte alone would be a control character.
    for (uint32_t v = 0; v <= 0x1FF; ++v) {
        bool control = v < 0x20 || v == 0x7F;
        // Compared with 0 first, because any nonzero result counts as true.
        EXPECT_EQ(is_control(v) != 0, control) << std::hex << v;
    }
    EXPECT_EQ(is_control(0xFFFFFFFFu), 0);
    // Looking at the low byte only would take 0x109 for a tab.
    EXPECT_EQ(is_control(0x100u | 0x09u), 0);
}

} // namespace
