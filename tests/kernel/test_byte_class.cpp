// The byte-class table and byte_type, checked against the code page 932
// classification for every byte value.
#include "byte_class.h"
#include "text.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The code page 932 classification, one row per byte range.
struct ByteRange {
    int first;
    int last;
    bool lead;
    bool second;
    // ORed into the expected flags as it stands, so it must be a flag value and not a yes or no.
    uint8_t halfwidth; // BYTE_KATAKANA, BYTE_HALFWIDTH_PUNCT or 0
    // What byte_type gives when no lead byte is pending: 1 for a lead byte, 0 for a valid single
    // byte, -1 for an invalid one.
    int32_t type_at_start;
};

// The rows cover 0x00 to 0xFF with no gap or overlap, both ends included, so each byte has exactly
// one row.
const ByteRange CP932_ROWS[] = {
    {0x00, 0x00, false, false, 0, -1},
    {0x01, 0x1F, false, true, 0, -1},
    {0x20, 0x7E, false, true, 0, 0},
    {0x7F, 0x80, false, true, 0, -1},
    {0x81, 0x9F, true, true, 0, 1},
    {0xA0, 0xA0, false, true, 0, -1},
    {0xA1, 0xA5, false, true, BYTE_HALFWIDTH_PUNCT, 0},
    {0xA6, 0xDF, false, true, BYTE_KATAKANA, 0},
    {0xE0, 0xFC, true, true, 0, 1},
    {0xFD, 0xFE, false, true, 0, -1},
    {0xFF, 0xFF, false, false, 0, -1},
};

const ByteRange& row_of(int b) {
    for (const auto& row : CP932_ROWS)
        if (b >= row.first && b <= row.last) return row;
    // The failure is recorded and the first row returned, so callers still get a valid reference.
    ADD_FAILURE() << "no row for " << b;
    return CP932_ROWS[0];
}

// For 0x81 this gives BYTE_LEAD with BYTE_SECOND; for 0xB1 it gives BYTE_SECOND with
// BYTE_KATAKANA.
uint8_t expected_flags(const ByteRange& row) {
    return static_cast<uint8_t>((row.lead ? BYTE_LEAD : 0) | (row.second ? BYTE_SECOND : 0) |
                                row.halfwidth);
}

TEST(ByteClassTable, LoadedTableIsCodePage932) {
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(byte_class_table[b], expected_flags(row_of(b))) << "byte " << std::hex << b;
}

TEST(ByteClassTable, BuildsCodePage932FromItsLeadRanges) {
    const uint8_t ranges[] = {0x81, 0x9F, 0xE0, 0xFC, 0, 0};
    uint8_t table[256];
    // Filled with a value no row expects, so an entry the builder fails to write shows up as a
    // mismatch.
    std::memset(table, 0xEE, sizeof table);
    build_byte_class_table(table, ranges, 2, 932);
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(table[b], expected_flags(row_of(b))) << "byte " << std::hex << b;
}

TEST(ByteClassTable, SingleByteCodePageSetsNoFlag) {
    const uint8_t ranges[] = {0, 0};
    // Page 932 is included to show that a character size of 1 alone clears the flags, whatever the
    // page number.
    for (unsigned code_page : {1252u, 932u}) {
        uint8_t table[256];
        std::memset(table, 0xEE, sizeof table);
        build_byte_class_table(table, ranges, 1, code_page);
        for (int b = 0; b < 256; ++b)
            EXPECT_EQ(table[b], 0) << "code page " << code_page << " byte " << std::hex << b;
    }
}

TEST(ByteClassTable, OtherDoubleByteCodePageHasNoHalfWidthFlags) {
    // Code page 936 lists one lead range reaching 0xFE.
    const uint8_t ranges[] = {0x81, 0xFE, 0, 0};
    uint8_t table[256];
    build_byte_class_table(table, ranges, 2, 936);
    for (int b = 0; b < 256; ++b) {
        // 0xA1 to 0xDF fall inside this lead range, so they expect the lead and second flags and
        // no half-width one.
        bool lead = b >= 0x81 && b <= 0xFE;
        bool second = b >= 0x01 && b <= 0xFE;
        uint8_t want = static_cast<uint8_t>((lead ? BYTE_LEAD : 0) | (second ? BYTE_SECOND : 0));
        EXPECT_EQ(table[b], want) << "byte " << std::hex << b;
    }
}

// The top of the range is the last value a byte can hold, so a loop over it must not rely on a
// byte counter passing 0xFF. 0xFF itself is a lead byte here but still no second byte.
TEST(ByteClassTable, LeadRangeMayEndAtFF) {
    const uint8_t ranges[] = {0xF0, 0xFF, 0, 0};
    uint8_t table[256];
    build_byte_class_table(table, ranges, 2, 999);
    EXPECT_EQ(table[0xFF], BYTE_LEAD);
    EXPECT_EQ(table[0xEF], BYTE_SECOND);
}

int32_t expected_type(int b, int32_t previous) {
    const ByteRange& row = row_of(b);
    // A previous type of 1 means a lead byte is waiting. 0x40 then gives 2, although after type 0
    // it gives 0; 0xFF cannot complete the pair and gives -1.
    if (previous == 1) return row.second ? 2 : -1;
    // After a single byte, a finished pair or an invalid byte, classification starts afresh. Other
    // previous values give -1 for every byte.
    if (previous == 0 || previous == 2 || previous == -1) return row.type_at_start;
    return -1;
}

TEST(ByteType, EveryByteAfterEveryPreviousType) {
    const int32_t previous_types[] = {-1, 0, 1, 2, 3, 5, -2, 256, 0x7FFFFFFF, INT32_MIN};
    for (int32_t previous : previous_types)
        for (int b = 0; b < 256; ++b)
            EXPECT_EQ(byte_type(b, previous), expected_type(b, previous))
                << "byte " << std::hex << b << " previous " << std::dec << previous;
}

TEST(ByteType, OnlyTheLowEightBitsCount) {
    // The added amounts are multiples of 0x100, so the low byte stays: 0x41 - 0x100 is negative
    // but still ends in 0x41.
    const int32_t bytes[] = {0x41, 0x82, 0x09, 0xB1, 0xFF, 0x00};
    for (int32_t b : bytes)
        for (int32_t high : {0x100, 0x7F00, -0x100})
            for (int32_t previous : {0, 1})
                EXPECT_EQ(byte_type(b + high, previous), byte_type(b, previous))
                    << std::hex << b + high;
    EXPECT_EQ(byte_type(-1, 1), -1); // 0xFF
    // Where char is signed this passes -126, whose low byte is still the lead byte 0x82.
    EXPECT_EQ(byte_type(static_cast<char>(0x82), 0), 1);
}

// Swaps in a table built for a single-byte code page for one test.
class SingleByteCodePage : public ::testing::Test {
  protected:
    void SetUp() override {
        // The table is global and read by other tests, so it is saved before the rebuild and put
        // back in TearDown.
        std::memcpy(saved_, byte_class_table, sizeof saved_);
        const uint8_t ranges[] = {0, 0};
        build_byte_class_table(byte_class_table, ranges, 1, 1252);
    }
    void TearDown() override { std::memcpy(byte_class_table, saved_, sizeof saved_); }

  private:
    uint8_t saved_[256];
};

TEST_F(SingleByteCodePage, HighBytesAreInvalidAndNothingIsALeadByte) {
    for (int b = 0; b < 256; ++b) {
        // With no lead or half-width flags only 0x20 to 0x7E stay valid; 0xB1, type 0 under page
        // 932, becomes -1.
        int32_t want = (b >= 0x20 && b <= 0x7E) ? 0 : -1;
        EXPECT_EQ(byte_type(b, 0), want) << std::hex << b;
        EXPECT_EQ(byte_type(b, 1), -1) << std::hex << b;
    }
    // Under page 932 these two bytes are one character; here each counts alone, so the code is the
    // first byte only.
    EXPECT_EQ(char_code("\x82\xA0"), 0x82u);
    EXPECT_EQ(char_bytes("\x82\xA0", 1), 1u);
    EXPECT_EQ(count_chars("\x82\xA0", 2), 2u);
}

} // namespace
