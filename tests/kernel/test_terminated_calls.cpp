// The feeding calls for lines followed by two NULs: the same records and
// verdicts as the exported calls, which copy each line, and no call of the
// handle's heap for a line without a NUL.
#include "terminated_calls.h"
#include "test_analysis_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Blanks, letters, a separator, brackets, a lead byte that pairs with the
// bytes after it or stands alone at the end, NUL and a byte never valid.
const char alphabet[] = {' ', '\t', 'a', ':', '(', ')', '\x81', '\x40', '\x75', '\0', '\xFF'};

// Every line of up to max_length bytes over the alphabet.
template <typename Visit> void for_every_line(size_t max_length, Visit visit) {
    std::string line;
    for (size_t length = 0; length <= max_length; ++length) {
        size_t total = 1;
        for (size_t i = 0; i < length; ++i)
            total *= sizeof alphabet;
        for (size_t n = 0; n < total; ++n) {
            line.clear();
            for (size_t k = 0, rest = n; k < length; ++k, rest /= sizeof alphabet)
                line += alphabet[rest % sizeof alphabet];
            visit(line);
        }
    }
}

// The line in a buffer that holds two NULs after it, and bytes that are no
// NUL after those.
std::string terminated(const std::string& line) {
    return line + std::string(2, '\0') + "\x81\x81";
}

TEST(TerminatedCalls, EveryShortLineGivesTheRecordOfItsCopy) {
    TestHandle copied, in_place;
    for_every_line(5, [&](const std::string& line) {
        const std::string buffer = terminated(line);
        const uint32_t length = static_cast<uint32_t>(line.size());
        analyze_line(copied.u, line.data(), length);
        const size_t requests = TestHeap::requests.size();
        analyze_terminated_line(in_place.u, buffer.data(), length);
        const bool has_nul = line.find('\0') != std::string::npos;
        ASSERT_EQ(TestHeap::requests.size() - requests, has_nul ? 1u : 0u) << escaped(line);
        ASSERT_EQ(std::memcmp(&copied.newest(), &in_place.newest(), sizeof(ParseResult)), 0)
            << escaped(line);
    });
}

TEST(TerminatedCalls, AMessageGetsTheVerdictsOfTheExportedCalls) {
    const std::string message[] = {
        HIRA_A HIRA_I HIRA_U HIRA_A HIRA_I,
        HIRA_U HIRA_A IDEO_STOP,
        "",
        IDEO_SPACE CORNER_OPEN HIRA_A CORNER_CLOSE,
        "1. a" LONE_LEAD,
        std::string("a\0b", 3),
        KAN_NICHI KAN_HON "\t" KATA_A,
        "\xFF" HIRA_A,
    };
    TestHandle exported, in_place;
    int32_t filling = 1;
    for (const std::string& line : message) {
        const std::string buffer = terminated(line);
        const uint32_t length = static_cast<uint32_t>(line.size());
        if (filling > 0) {
            filling = zemrak_preread(exported.u, line.data(), length);
            EXPECT_EQ(terminated_line_preread(in_place.u, buffer.data(), length), filling);
        } else {
            EXPECT_EQ(terminated_line_decision(in_place.u, buffer.data(), length),
                      zemrak_decision(exported.u, line.data(), length))
                << escaped(line);
        }
    }
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(terminated_line_decision(in_place.u, nullptr, 0),
                  zemrak_decision(exported.u, nullptr, 0));
    for (int32_t slot = 0; slot < WINDOW_SIZE; ++slot)
        EXPECT_EQ(std::memcmp(exported.u->decisions[slot], in_place.u->decisions[slot],
                              sizeof(DecisionRecord)),
                  0)
            << "slot " << slot;
}

} // namespace
