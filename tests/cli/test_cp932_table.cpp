// The committed CP932 table (text/cp932_table.inc) is what the C library's
// iconv gives, for every code point and every double-byte code: a newer
// glibc that converts otherwise shows up here (remake the table with the
// target cp932-table).
#include "cp932_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iconv.h>
#include <string>

namespace {

constexpr uint16_t NO_FORM = 0xFFFF;

class Converter {
  public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (ok()) iconv_close(cd_);
    }
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    // False when iconv refuses the input.
    bool convert(const char* in, size_t length, std::string& out) {
        char buffer[16];
        char* in_p = const_cast<char*>(in);
        char* out_p = buffer;
        size_t in_left = length, out_left = sizeof buffer;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd_, &in_p, &in_left, &out_p, &out_left) == static_cast<size_t>(-1) ||
            in_left != 0 ||
            iconv(cd_, nullptr, nullptr, &out_p, &out_left) == static_cast<size_t>(-1))
            return false;
        out.assign(buffer, static_cast<size_t>(out_p - buffer));
        return true;
    }

  private:
    iconv_t cd_;
};

// iconv's CP932 form of a code point as the table writes it; NO_FORM when it
// has none, or writes nothing for it (the language tags).
uint16_t iconv_form(Converter& to_cp932, uint32_t point) {
    const char in[4] = {static_cast<char>(point), static_cast<char>(point >> 8),
                        static_cast<char>(point >> 16), static_cast<char>(point >> 24)};
    std::string out;
    if (!to_cp932.convert(in, 4, out)) return NO_FORM;
    const auto byte = [&](size_t i) { return static_cast<uint16_t>(static_cast<uint8_t>(out[i])); };
    if (out.size() == 1) return byte(0);
    if (out.size() == 2) return static_cast<uint16_t>(byte(0) << 8 | byte(1));
    return out.empty() ? NO_FORM : 0; // 0: a form the table cannot hold
}

TEST(Cp932Table, FormsAreThoseOfIconv) {
    Converter to_cp932("CP932", "UTF-32LE");
    ASSERT_TRUE(to_cp932.ok());
    uint32_t mismatches = 0, forms = 0;
    for (uint32_t point = 0; point <= 0x10FFFF; ++point) {
        if (point >= 0xD800 && point <= 0xDFFF) {
            EXPECT_EQ(cp932_form(point), NO_FORM) << std::hex << point;
            continue;
        }
        const uint16_t expected = iconv_form(to_cp932, point);
        const uint16_t got = cp932_form(point);
        forms += got != NO_FORM;
        if (got != expected && ++mismatches <= 20)
            ADD_FAILURE() << std::hex << "U+" << point << ": table " << got << ", iconv "
                          << expected;
    }
    EXPECT_EQ(mismatches, 0u);
    EXPECT_EQ(forms, 9278u + 128u); // with ASCII
    EXPECT_EQ(cp932_form(0x110000), NO_FORM);
    EXPECT_EQ(cp932_form(0xFFFFFFFF), NO_FORM);
}

// The table of every form, which the UTF-8 view reads, and cp932_form, which
// the joiner asks, give one answer.
TEST(Cp932Table, FormTableIsCp932Form) {
    const uint16_t* const table = cp932_form_table();
    ASSERT_NE(table, nullptr);
    uint32_t mismatches = 0;
    for (uint32_t point = 0; point <= 0xFFFF; ++point)
        if (table[point] != cp932_form(point) && ++mismatches <= 20)
            ADD_FAILURE() << std::hex << "U+" << point << ": table " << table[point]
                          << ", cp932_form " << cp932_form(point);
    EXPECT_EQ(mismatches, 0u);
}

TEST(Cp932Table, CodePointsAreThoseOfIconv) {
    Converter from_cp932("UTF-32LE", "CP932");
    ASSERT_TRUE(from_cp932.ok());
    uint32_t mismatches = 0;
    for (uint32_t lead = 0x80; lead <= 0xFF; ++lead) {
        const bool is_lead = (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC);
        for (uint32_t trail = 0; trail <= 0xFF; ++trail) {
            const uint16_t got =
                cp932_code_point(static_cast<uint8_t>(lead), static_cast<uint8_t>(trail));
            if (!is_lead) {
                EXPECT_EQ(got, NO_FORM);
                continue;
            }
            const char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            std::string out;
            uint32_t expected = NO_FORM;
            if (from_cp932.convert(in, 2, out)) {
                const auto* u = reinterpret_cast<const uint8_t*>(out.data());
                expected = out.size() == 4
                               ? static_cast<uint32_t>(u[0] | u[1] << 8 | u[2] << 16 | u[3] << 24)
                               : 0; // 0: more than the table can hold
            }
            if (got != expected && ++mismatches <= 20)
                ADD_FAILURE() << std::hex << lead << " " << trail << ": table " << got << ", iconv "
                              << expected;
        }
    }
    EXPECT_EQ(mismatches, 0u);
}

// The forms and code points of the brief's examples, which emscripten's
// SHIFT_JIS lacks.
TEST(Cp932Table, KnowsTheWindowsForms) {
    EXPECT_EQ(cp932_form(0x2460), 0x8740); // ①
    EXPECT_EQ(cp932_form(0xFF5E), 0x8160); // ～
    EXPECT_EQ(cp932_form(0x2225), 0x8161); // ∥
    EXPECT_EQ(cp932_form(0xFF0D), 0x817C); // －
    EXPECT_EQ(cp932_form(0xFFE2), 0x81CA); // ￢
    EXPECT_EQ(cp932_form(0x3231), 0x878A); // ㈱
    EXPECT_EQ(cp932_form(0x2015), 0x815C); // ―
    EXPECT_EQ(cp932_form(0xFF61), 0xA1);   // ｡
    EXPECT_EQ(cp932_code_point(0x81, 0x60), 0xFF5E);
    EXPECT_EQ(cp932_code_point(0xED, 0x40), 0x7E8A); // NEC-selected IBM extension
    EXPECT_EQ(cp932_code_point(0xFA, 0x40), 0x2170);
    EXPECT_EQ(cp932_code_point(0xF0, 0x40), 0xE000); // user-defined
}

// The UTF-8 view finds a line's blanks from its ends by their bytes: that
// holds only while U+3000 alone of the code points above ASCII has a blank
// form.
TEST(Cp932Table, OnlyTheIdeographicSpaceHasABlankForm) {
    for (uint32_t c = 0x80; c <= 0x10FFFF; ++c) {
        const uint16_t form = cp932_form(c);
        const bool blank = form == ' ' || form == '\t' || form == 0x8140;
        EXPECT_EQ(blank, c == 0x3000) << std::hex << c;
    }
}

} // namespace
