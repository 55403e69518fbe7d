// The fold width estimate of an estimator that is used again and again:
// cleared, merged, with lines taken back. Lines are Japanese text: two
// columns a character.
#include "fold_width.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

// A line of so many columns and characters: their difference in ASCII.
reading::LineShape line_of(uint32_t columns, uint32_t characters) {
    reading::LineShape s;
    s.content = s.whole = {columns, columns, columns, characters};
    s.first = s.last = 0x82A0; // あ
    return s;
}

reading::LineShape japanese_line(uint32_t columns) {
    return line_of(columns, columns / 2);
}

void add_folded(reading::FoldWidthEstimator& e, const std::vector<uint32_t>& columns) {
    for (uint32_t c : columns)
        e.add(japanese_line(c), true);
}

TEST(FoldWidth, AClearedEstimatorForgetsItsLongerLines) {
    reading::FoldWidthEstimator e;
    add_folded(e, {96, 96});
    EXPECT_EQ(e.estimate(false).width, 96u);
    e.clear();
    add_folded(e, {60, 60, 59});
    e.add(japanese_line(97), false); // a longer line, no fold: one is allowed
    const reading::FoldWidth w = e.estimate(false);
    EXPECT_EQ(w.unit, reading::columns);
    EXPECT_EQ(w.width, 60u);
    EXPECT_EQ(w.support, 3u);
    e.clear();
    EXPECT_EQ(e.estimate(false).support, 0u);
}

TEST(FoldWidth, LinesTakenBackNoLongerCount) {
    reading::FoldWidthEstimator e;
    add_folded(e, {80, 80, 64, 64});
    EXPECT_EQ(e.estimate(false).width, 80u);
    for (uint32_t c : {80u, 80u})
        e.remove(japanese_line(c), true);
    EXPECT_EQ(e.estimate(false).width, 64u);
}

TEST(FoldWidth, MergedEstimatorsCountEachOthersLines) {
    reading::FoldWidthEstimator a, b, merged;
    add_folded(a, {72});
    add_folded(b, {72, 40});
    EXPECT_EQ(a.estimate(false).support, 0u);
    merged.clear();
    merged.merge(a);
    merged.merge(b);
    EXPECT_EQ(merged.estimate(false).width, 72u);
    EXPECT_EQ(merged.estimate(false).support, 2u);
}

TEST(FoldWidth, ManyLinesPastTheWidthRefuteIt) {
    reading::FoldWidthEstimator e;
    add_folded(e, {70, 70, 70});
    for (int k = 0; k < 3; ++k)
        e.add(japanese_line(90), false); // not folded, longer
    EXPECT_EQ(e.estimate(false).support, 0u);
    reading::FoldWidthEstimator beyond;
    add_folded(beyond, {70, 70, 70});
    for (int k = 0; k < 3; ++k)
        beyond.add(japanese_line(200), false); // past every fold width
    EXPECT_EQ(beyond.estimate(false).support, 0u);
}

// Lines of Japanese only read the same at 80 columns and 40 characters; the
// lines with ASCII tell the units apart.
TEST(FoldWidth, LinesWithAsciiTellColumnsFromCharacters) {
    struct Case {
        const char* what;
        uint32_t japanese_folds;                           // lines at 80 columns, 40 characters
        std::vector<std::pair<uint32_t, uint32_t>> others; // columns, characters
        reading::Unit unit;
        uint32_t width;
    };
    const Case cases[] = {
        {"Japanese only, no line longer than 40 characters",
         3,
         {{60, 34}},
         reading::characters,
         40},
        {"a line with ASCII 44 characters long", 3, {{70, 44}}, reading::columns, 80},
        {"two lines at the width: no unit told", 2, {{60, 34}}, reading::columns, 80},
    };
    for (const Case& c : cases) {
        reading::FoldWidthEstimator e;
        for (uint32_t k = 0; k < c.japanese_folds; ++k)
            e.add(japanese_line(80), true);
        for (const auto& [columns, characters] : c.others)
            e.add(line_of(columns, characters), false);
        const reading::FoldWidth w = e.estimate(false);
        EXPECT_EQ(w.unit, c.unit) << c.what;
        EXPECT_EQ(w.width, c.width) << c.what;
    }
}

// One line at the top, with ASCII, 73 columns and 38 characters long: a
// width guessed from it in columns that a line of Japanese only exceeds
// (76 columns, 38 characters) is a width in characters.
TEST(FoldWidth, AGuessALongerLineExceedsIsTakenInCharacters) {
    const struct {
        const char* what;
        uint32_t other_columns, other_characters;
        reading::Unit unit;
        uint32_t width;
    } cases[] = {
        {"a line of Japanese only longer in columns", 76, 38, reading::characters, 38},
        {"no line longer in either unit", 60, 30, reading::columns, 73},
    };
    for (const auto& c : cases) {
        reading::FoldWidthEstimator e;
        e.add(line_of(73, 38), true);
        e.add(line_of(c.other_columns, c.other_characters), false);
        const reading::FoldWidth w = e.estimate(true);
        EXPECT_EQ(w.support, 1u) << c.what;
        EXPECT_EQ(w.unit, c.unit) << c.what;
        EXPECT_EQ(w.width, c.width) << c.what;
    }
}

} // namespace
