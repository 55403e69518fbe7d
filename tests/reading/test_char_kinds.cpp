// The classes the reading rules look up for a CP932 code, at the bounds of
// the lookup table: the single-byte codes, the listed rows 0x81 to 0x87 and
// the codes past them, which have no class.
#include "char_kinds.h"

#include <gtest/gtest.h>

namespace {

struct KindCase {
    uint16_t code;
    bool hangs, sentence_end, ambiguous, rule_symbol;
};

TEST(CharKinds, ClassesAtTheBoundsOfTheListedRows) {
    const KindCase cases[] = {
        {'.', true, false, false, true},      // single-byte, the first codes
        {'?', false, true, false, true},      // a sentence end
        {'a', false, false, false, false},    // a letter
        {0xDF, false, false, false, false},   // ﾟ: the last single-byte character
        {0x8141, true, false, false, true},   // 、: the first row
        {0x8149, false, true, false, true},   // ！
        {0x81A6, false, false, true, true},   // ※
        {0x8740, false, false, true, false},  // ①: the last listed row
        {0x8790, false, false, false, false}, // ≒ of the last row: no class
        {0x889F, false, false, false, false}, // 亜: past the rows
        {0x8941, false, false, false, false}, // 右: a trail byte that is one of 、
        {0x9F42, false, false, false, false}, // the last lead byte below 0xE0
        {0xE040, false, false, false, false}, // the lead bytes from 0xE0
        {0xFC4B, false, false, false, false}, // the last code
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.code);
        EXPECT_EQ(reading::may_hang(c.code), c.hangs);
        EXPECT_EQ(reading::ends_sentence(c.code), c.sentence_end);
        EXPECT_EQ(reading::is_ambiguous_width(c.code), c.ambiguous);
        EXPECT_EQ(reading::is_rule_symbol(c.code), c.rule_symbol);
    }
}

} // namespace
