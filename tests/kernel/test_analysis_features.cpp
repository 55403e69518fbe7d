// Line features: bracket groups (for every bracket pair of the class data),
// list markers, separators and bracket quotes, ruled and ornamental lines.
#include "test_analysis_support.h"

#include "char_classes.h"

#include <algorithm>
#include <iterator>

namespace {

// A bracket shape: '(' and ')' stand for the opening and closing bracket of
// a pair. Offsets are given as indices into the shape and mapped to byte
// offsets once the pair is filled in; 0 means none.
struct BracketCase {
    const char* shape;
    // A false here means the test expects position 0, the value for an end of the body that holds
    // no such bracket.
    bool opens;  // open_bracket_pos is the pair's position
    bool closes; // close_bracket_pos is the pair's position
    // Index 0 can double as none because a closer that ends the body is not counted: "(abc)"
    // expects 0, while "(a)b)" expects 2 for the inner closer.
    int first_close_at;
    int last_open_at;
    // 1 when one pair wraps the whole body. "(a)b)" expects 0 because its first bracket is already
    // closed at index 2; "(a(b)c)" expects 1 because the closer at index 4 belongs to the opening
    // at index 2.
    int enclosed;
};

// The inner offsets are expected only for a bracket standing at an end of the body. "a)b(c" holds
// both brackets but neither at its own end, so all its expectations are 0. Trailing blanks do not
// count as the end, as the second case shows.
const BracketCase bracket_cases[] = {
    {"(abc)", true, true, 0, 0, 1},   {"(abc)  ", true, true, 0, 0, 1},
    {"(a(b)c)", true, true, 4, 0, 1}, // nested opening before the first close
    {"(a)b(c)", true, true, 2, 2, 0}, // an opening after the first close
    {"(a)b)", true, true, 2, 0, 0},   {"(1) x", true, false, 2, 0, 0},
    {"a(b)", false, true, 0, 1, 0},   {"a(b)c)", false, true, 0, 1, 0},
    {"(abc", true, false, 0, 0, 0},   {"abc)", false, true, 0, 0, 0},
    {"(", true, false, 0, 0, 0},      {"a)b(c", false, false, 0, 0, 0},
};

struct Filled {
    std::string line;
    std::vector<int> offset; // byte offset of each shape index
};

// Builds the line and, for each shape character, notes the line's size before appending, which is
// that character's first byte. With a two-byte pair "a(b)" becomes six bytes with offsets 0, 1, 3
// and 4. Characters other than the parentheses are copied as single bytes.
Filled fill_shape(const char* shape, const std::string& open, const std::string& close) {
    Filled f;
    for (const char* p = shape; *p != '\0'; ++p) {
        f.offset.push_back(static_cast<int>(f.line.size()));
        f.line += *p == '(' ? open : *p == ')' ? close : std::string(1, *p);
    }
    return f;
}

// Runs the whole shape table once per pair, so a pair that is missing from a table or has the
// wrong partner fails under its own trace. Positions are byte offsets into the class string plus
// one, which leaves 0 free for none.
TEST(LineFeatures, EveryBracketPairBehavesAlike) {
    std::vector<std::string> opens = members_of(DEFAULT_OPEN_BRACKETS);
    std::vector<std::string> closes = members_of(DEFAULT_CLOSE_BRACKETS);
    // Counts characters, not bytes. A change to the bracket classes has to be matched here, and
    // the next check keeps closes[pair] in range.
    ASSERT_EQ(opens.size(), 22u);
    ASSERT_EQ(closes.size(), opens.size());
    int position = 1;
    for (size_t pair = 0; pair < opens.size(); ++pair) {
        // One position serves for both classes, which holds only while the two brackets of a pair
        // have the same byte length.
        ASSERT_EQ(opens[pair].size(), closes[pair].size()) << "parallel classes";
        for (const BracketCase& c : bracket_cases) {
            Filled f = fill_shape(c.shape, opens[pair], closes[pair]);
            SCOPED_TRACE(std::string(c.shape) + " as " + escaped(f.line));
            // offset[0] is 0 for any shape, so an index of 0 passes through the mapping unchanged
            // and still means none.
            expect_fields(analyse(f.line), {{"open_bracket_pos", c.opens ? position : 0},
                                            {"close_bracket_pos", c.closes ? position : 0},
                                            {"first_close_at", f.offset[c.first_close_at]},
                                            {"last_open_at", f.offset[c.last_open_at]},
                                            {"enclosed", c.enclosed}});
        }
        // Advances by bytes: after a two-byte bracket the next pair's position is two higher, not
        // one.
        position += static_cast<int>(opens[pair].size());
    }
}

struct FeatureCase {
    const char* name;
    std::string_view line;
    std::vector<FieldValue> expected;
};

// Takes a half-open range so that tables of different lengths share one loop. The trace lives for
// one iteration and puts the case's name and bytes on its failures.
void run(const FeatureCase* begin, const FeatureCase* end) {
    for (const FeatureCase* c = begin; c != end; ++c) {
        SCOPED_TRACE(std::string(c->name) + ": " + escaped(c->line));
        expect_fields(analyse(c->line), c->expected);
    }
}

// Each end bracket is matched with its own partner, whatever the other end holds. In the second
// case "(" is byte 0, the two-byte corner bracket starts at 1 and ")" is at 3, giving 3 and 1, yet
// no single pair encloses the body.
const FeatureCase bracket_mix_cases[] = {
    {"different kinds at both ends",
     "(a" CORNER_CLOSE ""sv,
     {{"open_bracket_pos", 1},
      {"close_bracket_pos", 14},
      {"first_close_at", 0},
      {"last_open_at", 0},
      {"enclosed", 0}}},
    {"different kinds, both partners inside",
     "(" CORNER_OPEN ")" CORNER_CLOSE ""sv,
     {{"first_close_at", 3}, {"last_open_at", 1}, {"enclosed", 0}}},
    {"blank before the closer, trailing blank",
     "(a ) "sv,
     {{"close_bracket_pos", 1}, {"first_close_at", 0}, {"enclosed", 1}}},
};

TEST(LineFeatures, BracketsOfDifferentKinds) {
    run(std::begin(bracket_mix_cases), std::end(bracket_mix_cases));
}

// Class 0 is no marker, 1 a leading symbol mark, 2 a number followed by something other than a
// digit, 3 a letter label or a number whose punctuation is followed by a digit or the line's end.
// "1." and "1. " differ because the trailing blank counts as a follower. One or two digits are
// accepted, counted as characters, so "123.4" gives 0.
const FeatureCase marker_cases[] = {
    {"digit and full stop, line end", "1."sv, {{"marker_class", 3}}},
    {"digit and full stop, trailing space", "1. "sv, {{"marker_class", 2}}},
    {"digit, full stop, letters", "1.abc"sv, {{"marker_class", 2}}},
    {"digit, full stop, digit", "1.2"sv, {{"marker_class", 3}}},
    {"two digits, full stop, digit", "12.5"sv, {{"marker_class", 3}}},
    {"three digits", "123.4"sv, {{"marker_class", 0}}},
    {"full-width digits and stop", FW_1 FW_2 FW_STOP KATA_A ""sv, {{"marker_class", 2}}},
    {"full-width digit and comma, digit", FW_1 IDEO_COMMA FW_0 ""sv, {{"marker_class", 3}}},
    {"letter and full stop", "a."sv, {{"marker_class", 3}}},
    {"katakana and ideographic comma", KATA_A IDEO_COMMA HIRA_A HIRA_I ""sv, {{"marker_class", 3}}},
    {"letter and semicolon", "A;"sv, {{"marker_class", 0}}},
    {"letter and full-width colon", "A" FW_COLON "x"sv, {{"marker_class", 3}}},
    {"digit, letter, full stop", "1a."sv, {{"marker_class", 0}}},
    {"two letters, full stop", "ab."sv, {{"marker_class", 0}}},
    {"no punctuation", "1abc"sv, {{"marker_class", 0}}},
    {"nakaguro", NAKAGURO "abc"sv, {{"marker_class", 1}}},
    {"circled one", CIRCLED_1 " 1."sv, {{"marker_class", 1}}},
    {"Roman one", ROMAN_1 "."sv, {{"marker_class", 1}}},
    {"hyphen", "-1."sv, {{"marker_class", 1}}},
};

TEST(LineFeatures, ListMarkers) {
    run(std::begin(marker_cases), std::end(marker_cases));
}

// "1.2" alone would be class 3, so getting 1 shows that the mark is judged before the number
// behind it.
TEST(LineFeatures, EverySymbolMarkStartsAMarker) {
    for (const std::string& mark : members_of(DEFAULT_SYMBOL_MARKS)) {
        SCOPED_TRACE(escaped(mark));
        expect_fields(analyse(mark + "1.2"), {{"marker_class", 1}});
    }
}

// The second line puts the digit in all three places, so each member is tried as first digit,
// second digit and follower.
TEST(LineFeatures, EveryDigitBeforePunctuationNumbersAnItem) {
    for (const std::string& digit : members_of(DEFAULT_DIGITS)) {
        SCOPED_TRACE(escaped(digit));
        expect_fields(analyse(digit + "." + HIRA_A), {{"marker_class", 2}});
        expect_fields(analyse(digit + digit + "." + digit), {{"marker_class", 3}});
    }
}

TEST(LineFeatures, OnlyLabelTerminatorsEndALabel) {
    std::vector<std::string> terminators = members_of(DEFAULT_LABEL_TERMINATORS);
    for (const std::string& punct : members_of(DEFAULT_PUNCTUATION)) {
        SCOPED_TRACE(escaped(punct));
        // The expectation comes from the class data, and whole characters are compared, so a
        // two-byte mark cannot match by one of its bytes.
        bool terminates =
            std::find(terminators.begin(), terminators.end(), punct) != terminators.end();
        expect_fields(analyse("a" + punct + "b"), {{"marker_class", terminates ? 3 : 0}});
    }
}

// separator_at uses -1 for none because 0 is a real offset, as in "=abc"; separator_pos is
// one-based and uses 0. The half-width case is split into two literals because a hex escape takes
// in all hex digits after it, and "cd" would be read as part of it.
const FeatureCase quote_cases[] = {
    {"label, colon, quotation ending the body",
     KAN_NICHI KAN_HON FW_COLON CORNER_OPEN HIRA_A HIRA_I CORNER_CLOSE ""sv,
     {{"separator_at", 4}, {"separator_pos", 5}, {"quote_class", 4}}},
    {"one character between colon and quote",
     KAN_NICHI KAN_HON FW_COLON HIRA_A CORNER_OPEN HIRA_I CORNER_CLOSE ""sv,
     {{"quote_class", 4}}},
    {"two characters between colon and quote",
     KAN_NICHI KAN_HON FW_COLON HIRA_A HIRA_U CORNER_OPEN HIRA_I CORNER_CLOSE ""sv,
     {{"quote_class", 3}}},
    {"quotation not closed", KAN_NICHI FW_COLON CORNER_OPEN HIRA_A ""sv, {{"quote_class", 3}}},
    {"quotation closed before the end",
     KAN_NICHI FW_COLON "(" HIRA_A ")" HIRA_I ""sv,
     {{"quote_class", 3}}},
    {"label, colon, text",
     KAN_NICHI KAN_HON FW_COLON KAN_NICHI KAN_HON ""sv,
     {{"separator_at", 4}, {"quote_class", 3}}},
    {"quotation never closed",
     "ab" CORNER_OPEN HIRA_A HIRA_I ""sv,
     {{"separator_at", -1}, {"separator_pos", 0}, {"quote_class", 1}}},
    {"quotation ending the body",
     "ab" CORNER_OPEN HIRA_A HIRA_I CORNER_CLOSE ""sv,
     {{"quote_class", 2}}},
    {"quotation ending before the body does",
     "ab" CORNER_OPEN HIRA_A CORNER_CLOSE "c"sv,
     {{"quote_class", 0}}},
    {"quotation after the punctuation",
     "a" IDEO_COMMA CORNER_OPEN HIRA_A ""sv,
     {{"quote_class", 0}}},
    {"quotation before the punctuation",
     "a" CORNER_OPEN HIRA_A IDEO_STOP ""sv,
     {{"quote_class", 1}}},
    {"a trailing tab is found as a separator",
     "abc\t"sv,
     {{"separator_at", 3}, {"separator_pos", 1}, {"quote_class", 0}}},
    {"separator after the first character, no punctuation",
     "a=b"sv,
     {{"separator_at", 1}, {"separator_pos", 3}, {"quote_class", 0}}},
    {"separator first", "=abc"sv, {{"separator_at", 0}, {"quote_class", 3}}},
    {"separator after the punctuation", "a.b=c"sv, {{"separator_at", 3}, {"quote_class", 0}}},
    {"body starts with an opening bracket",
     CORNER_OPEN "a" CORNER_CLOSE FW_COLON "b"sv,
     {{"separator_at", 5}, {"quote_class", 0}}},
    {"half-width quote bracket",
     "ab\xA2"
     "cd\xA3"sv,
     {{"quote_class", 2}}},
};

// Without a separator an open quotation gives 1, one closing at the body's end 2, and one with
// text after it 0. After a label and colon, a closing quotation gives 4 if at most one character
// precedes it, otherwise 3.
TEST(LineFeatures, SeparatorsAndQuotes) {
    run(std::begin(quote_cases), std::end(quote_cases));
}

// The offset stays 2 for one-byte and two-byte separators alike, since it marks where the
// separator starts.
TEST(LineFeatures, EverySeparatorIsFoundWithItsPosition) {
    int position = 1;
    for (const std::string& separator : members_of(DEFAULT_SEPARATORS)) {
        SCOPED_TRACE(escaped(separator));
        expect_fields(analyse("ab" + separator + "cd"),
                      {{"separator_at", 2}, {"separator_pos", position}});
        position += static_cast<int>(separator.size());
    }
}

TEST(LineFeatures, EveryOpeningQuoteClosesWithItsPartner) {
    std::vector<std::string> opens = members_of(DEFAULT_OPEN_BRACKETS);
    std::vector<std::string> closes = members_of(DEFAULT_CLOSE_BRACKETS);
    for (const std::string& quote : members_of(DEFAULT_OPEN_QUOTES)) {
        SCOPED_TRACE(escaped(quote));
        auto pair = std::find(opens.begin(), opens.end(), quote);
        // Must stop the test here: a quote missing from the opening brackets would make the index
        // below run past the end of closes.
        ASSERT_NE(pair, opens.end());
        const std::string& closer = closes[pair - opens.begin()];
        expect_fields(analyse("ab" + quote + "cd" + closer), {{"quote_class", 2}});
        expect_fields(analyse("x" FW_COLON + quote + "cd" + closer), {{"quote_class", 4}});
    }
}

// The repetition cases fit a budget of a quarter of the characters, rounded down, minus one
// change. Eight characters allow one change, nine still one, twelve two, and fewer than four never
// qualify. Characters are compared whole, so equal second bytes do not make a repeat.
const FeatureCase ornament_cases[] = {
    {"four hyphens", "----"sv, {{"ornamental", 1}}},
    {"three hyphens", "---"sv, {{"ornamental", 0}}},
    {"five identical hiragana", HIRA_A HIRA_A HIRA_A HIRA_A HIRA_A ""sv, {{"ornamental", 1}}},
    {"four different hiragana", HIRA_A HIRA_I HIRA_U HIRA_A ""sv, {{"ornamental", 0}}},
    {"double-byte characters whose bytes repeat",
     "\x82\x82\x82\x82\x82\x82\x82\x82"sv,
     {{"body_chars", 4}, {"ornamental", 1}}},
    {"double-byte characters alike in their second bytes only",
     "\x82\x60\x83\x60\x82\x60\x83\x60\x82\x60"sv,
     {{"body_chars", 5}, {"ornamental", 0}}},
    {"one change among eight", "aaaabbbb"sv, {{"ornamental", 1}}},
    {"two changes among nine", "aaaabbbbc"sv, {{"ornamental", 0}}},
    {"two changes among twelve", "aaaabbbbcccc"sv, {{"ornamental", 1}}},
    {"three changes among twelve", "aaaabbbbccca"sv, {{"ornamental", 0}}},
    {"trailing blanks are not walked", "aaaa   "sv, {{"ornamental", 1}}},
    {"leading blanks are not walked", "  aaaa"sv, {{"ornamental", 1}}},
    {"same symbol at both ends", KOME KAN_NICHI KAN_HON KOME ""sv, {{"ornamental", 1}}},
    {"same symbol at both ends, too short", KOME KAN_NICHI KOME ""sv, {{"ornamental", 0}}},
    {"symbols second and last",
     BLACK_STAR WHITE_STAR BLACK_STAR WHITE_STAR ""sv,
     {{"ornamental", 1}}},
    {"lone opening bracket", CORNER_OPEN ""sv, {{"ornamental", 1}}},
    {"bracket group", "(abc)"sv, {{"ornamental", 0}}},
    {"bracket with symbols second and last", "(-ab-"sv, {{"ornamental", 1}}},
    {"same letter at both ends, no marker", "abca"sv, {{"ornamental", 0}}},
    {"eight hyphens and a lone lead byte", "--------" LONE_LEAD ""sv, {{"ornamental", 1}}},
    // The lone lead byte is compared with the character before it, then the
    // walk ends: one change fits the budget of eight characters, two do not.
    {"eight letters and a lone lead byte",
     "aaaaaaaa" LONE_LEAD ""sv,
     {{"body_chars", 8}, {"ornamental", 1}}},
    {"one change and a lone lead byte", "aaaaaaab" LONE_LEAD ""sv, {{"ornamental", 0}}},
    {"four letters and a lone lead byte", "aaaa" LONE_LEAD ""sv, {{"ornamental", 0}}},
};

// Repetition is not the sole way to 1: a lone opening bracket, or matching symbols at first and
// last or second and last place, also qualify. Matching letters do not, as "abca" shows, and three
// characters are too short for the first-and-last match.
TEST(LineFeatures, OrnamentalLines) {
    run(std::begin(ornament_cases), std::end(ornament_cases));
}

} // namespace
