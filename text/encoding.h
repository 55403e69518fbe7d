// Text encodings the filter reads and writes, their names on the command
// line, and the guess made from the start of an input.
#ifndef ZEMRAK_TEXT_ENCODING_H
#define ZEMRAK_TEXT_ENCODING_H

#include <cstddef>
#include <optional>
#include <string>

enum class Encoding { auto_detect, cp932, euc_jp, iso_2022_jp, utf_8 };

// The encoding named on the command line (case-insensitive; "shift_jis",
// "shift-jis" and "sjis" mean cp932, "eucjp" euc-jp, "utf8" utf-8), or none.
std::optional<Encoding> parse_encoding(const std::string& name);

// The name shown to users: "CP932", "EUC-JP", "ISO-2022-JP", "UTF-8".
const char* encoding_label(Encoding encoding);

// Bytes of the input that detection looks at.
constexpr size_t DETECTION_PREFIX = 64 * 1024;

// Guesses the encoding of a text from its first bytes: ISO-2022-JP when it has
// designation escapes and no byte above 0x7F; UTF-8 when it is valid UTF-8
// (pure ASCII included; a character cut at the end of the prefix is
// accepted); otherwise the likelier of CP932 and EUC-JP.
Encoding detect_encoding(const char* bytes, size_t length);

#endif
