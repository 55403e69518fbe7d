// Hostile texts through both variants on the real kernel: texts of nothing
// but "\r", ten million empty lines, lines of 100 MB, and invalid bytes and
// lone lead bytes in every position of a wrapped message. Whatever is
// joined, the text's characters all come through unaltered.
#include "join_text.h"
#include "text_essence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string joiner = "\x81\x5D";
const std::string becky_footer = "\n[[EOT]]\n\n[[\x88\xc8\x89\xba"
                                 "original message]]\n";
const std::string almail_header = "[[\x95\xcf\x8a\xb7\x8d\xcf\x82\xdd]]\n";

// The joined text without header and footer; both variants must agree.
std::string joined(const std::string& text) {
    std::string almail, becky;
    EXPECT_TRUE(join_to_string(text.c_str(), JoinKind::almail, false, almail));
    EXPECT_TRUE(join_to_string(text.c_str(), JoinKind::becky, false, becky));
    EXPECT_EQ(almail.compare(0, almail_header.size(), almail_header), 0);
    EXPECT_GE(becky.size(), becky_footer.size());
    std::string body = becky.substr(0, becky.size() - becky_footer.size());
    EXPECT_EQ(becky.substr(body.size()), becky_footer);
    EXPECT_EQ(almail.substr(almail_header.size()), body);
    return body;
}

TEST(HostileTexts, CarriageReturnsAlone) {
    struct Case {
        std::string text, expected;
    } const cases[] = {
        {"\r", "\r\n"},         {"\r\r\r", "\r\r\r\n"},
        {"\r\n", "\n\n"},       {"\n\r", "\n\r\n"},
        {"\r\n\r", "\n\r\n"},   {"\r\r\n\r\r", "\r\n\r\r\n"},
        {"\r\n\r\n", "\n\n\n"}, {std::string(1000, '\r'), std::string(1000, '\r') + "\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(joined(c.text), c.expected) << c.text.size() << " bytes";
}

TEST(HostileTexts, TenMillionEmptyLines) {
    const size_t lines = 10'000'000;
    EXPECT_EQ(joined(std::string(lines - 1, '\n')), std::string(lines, '\n'));
    std::string crlf;
    crlf.reserve(2 * lines);
    for (size_t i = 1; i < lines; ++i)
        crlf += "\r\n";
    EXPECT_EQ(joined(crlf), std::string(lines, '\n'));
}

TEST(HostileTexts, LinesOf100MB) {
    std::string line;
    line.reserve(100u << 20);
    while (line.size() < (100u << 20))
        line += "\x82\xa0";
    // One line: written whole.
    EXPECT_TRUE(joined(line) == line + "\n");
    // Two: kept apart or joined, nothing else.
    std::string out = joined(line + "\n" + line);
    EXPECT_TRUE(out == line + "\n" + line + "\n" || out == line + joiner + line + "\n")
        << out.size() << " bytes";
}

// A wrapped message whose lines the kernel joins, spoilt in every line at
// every position by one byte.
const std::vector<std::string> wrapped = {
    "\x82\xb1\x82\xea\x82\xcd\x81\x41\x92\xb7\x82\xa2\x95\xb6\x8f\xcd\x82\xcc\x93\x72",
    "\x92\x86\x82\xc5\x90\xdc\x82\xe8\x95\xd4\x82\xb3\x82\xea\x82\xbd\x8d\x73\x82\xc5",
    "\x82\xb7\x81\x42\x82\xbb\x82\xb5\x82\xc4\x8e\x9f\x82\xcc\x8d\x73\x82\xc9\x91\xb1",
    "\x82\xab\x82\xdc\x82\xb7\x81\x42",
};

std::string text_of(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

TEST(HostileTexts, WrappedMessageJoins) {
    EXPECT_NE(joined(text_of(wrapped)).find(joiner), std::string::npos);
}

TEST(HostileTexts, OneSpoiltByteAnywhereLosesNothing) {
    const unsigned char spoilers[] = {0x01, 0x09, 0x7F, 0x80, 0x81, 0x82, 0x9F, 0xA0,
                                      0xDF, 0xE0, 0xFC, 0xFD, 0xFE, 0xFF, 0x20, 0x0D};
    for (unsigned char spoiler : spoilers) {
        for (size_t line = 0; line < wrapped.size(); ++line) {
            for (size_t at = 0; at <= wrapped[line].size(); ++at) {
                std::vector<std::string> lines = wrapped;
                lines[line].insert(at, 1, static_cast<char>(spoiler));
                std::string text = text_of(lines);
                SCOPED_TRACE("byte " + std::to_string(spoiler) + " in line " +
                             std::to_string(line) + " at " + std::to_string(at));
                EXPECT_EQ(essence(joined(text)), essence(text));
            }
        }
    }
}

} // namespace
