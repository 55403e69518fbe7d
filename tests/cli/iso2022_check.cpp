#include "iso2022_check.h"

#include "iso2022.h"

// Valid ISO-2022-JP: 7-bit bytes, known designations only, double-byte
// sets read in whole pairs of 0x21-0x7E, and ASCII at every line end and at
// the end.
::testing::AssertionResult valid_iso_2022_jp(const std::string& text) {
    IsoSet state = IsoSet::ascii;
    for (size_t i = 0; i < text.size();) {
        const uint8_t b = static_cast<uint8_t>(text[i]);
        IsoSet set;
        const uint32_t n =
            match_designation(text.data() + i, static_cast<uint32_t>(text.size() - i), set);
        if (n > 0) {
            state = set;
            i += n;
            continue;
        }
        if (b >= 0x80 || b == 0x1B) return ::testing::AssertionFailure() << "byte " << i;
        if (b == '\n' && state != IsoSet::ascii)
            return ::testing::AssertionFailure() << "line end outside ASCII at " << i;
        const bool pair = is_double_byte(state) && b > 0x20;
        if (pair && (i + 1 >= text.size() || static_cast<uint8_t>(text[i + 1]) < 0x21 ||
                     static_cast<uint8_t>(text[i + 1]) > 0x7E))
            return ::testing::AssertionFailure() << "broken pair at " << i;
        i += pair ? 2 : 1;
    }
    if (state != IsoSet::ascii) return ::testing::AssertionFailure() << "ends outside ASCII";
    return ::testing::AssertionSuccess();
}
