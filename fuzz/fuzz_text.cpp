// Runs the text library's C interface two ways. Texts made of the pieces
// mail is made of (folded lines, quotes, list marks, signatures, blanks,
// CRLF) with random options: the break records rebuild the joined text, and
// the caller's buffer takes exactly the joined text's length. Random bytes in
// every encoding: each call succeeds and every line end has its record.
#include "apply_breaks.h"
#include "zemrak_text.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "text interface invariant broken: %s\n", what);
    std::abort();
}

// No byte order mark among the pieces: at a fold the joined text writes it
// without the blanks around it, an edit in place keeps the blanks too.
const char* const PIECES[] = {
    "日本語の文章がここで折り返されて次の行へと続いていきます",
    "、",
    "。",
    "「",
    "」",
    "（",
    "）",
    "・",
    "①",
    "～",
    "㈱",
    "ｱｲｳ",
    "abc",
    "def",
    "123",
    " ",
    "　",
    "\t",
    "\n",
    "\r\n",
    "\n\n",
    "> ",
    ">> ",
    "-- \n",
    "――――――――",
    "* ",
    "1. ",
    "日時：",
    "Key: ",
    "http://example.jp/a-b",
    "apt-get",
    "山田 太郎\n",
    "よろしくお願いいたします。\n",
};

const char* const JOINERS[] = {nullptr, "", "\xE2\x80\x90", "<>", " "};

std::string built_text(FuzzedDataProvider& data) {
    std::string text;
    while (data.remaining_bytes() > 0 && text.size() < 16384)
        text += data.PickValueInArray(PIECES);
    return text;
}

std::string joined(const std::string& text, const zemrak_text_options& options) {
    char* output = nullptr;
    size_t length = 0;
    check(zemrak_text_unfold(text.data(), text.size(), &options, &output, &length) ==
              ZEMRAK_TEXT_OK,
          "unfold succeeds");
    std::string result(output, length);
    zemrak_text_free(output);
    return result;
}

std::vector<zemrak_text_break> breaks_of(const std::string& text,
                                         const zemrak_text_options& options) {
    zemrak_text_break* breaks = nullptr;
    size_t count = 0;
    check(zemrak_text_breaks(text.data(), text.size(), &options, &breaks, &count) == ZEMRAK_TEXT_OK,
          "breaks succeed");
    std::vector<zemrak_text_break> records(breaks, breaks + count);
    zemrak_text_free(breaks);
    size_t line_ends = 0;
    for (size_t k = 0; k + 1 < text.size(); ++k)
        line_ends += text[k] == '\n';
    check(records.size() == line_ends, "a record for every line end before the text's end");
    return records;
}

void check_built(FuzzedDataProvider& data) {
    zemrak_text_options options;
    zemrak_text_default_options(&options);
    options.rules = data.ConsumeBool() ? ZEMRAK_TEXT_RULES_PLUGIN : ZEMRAK_TEXT_RULES_READING;
    options.mail = data.ConsumeBool();
    const char* joiner = data.PickValueInArray(JOINERS);
    options.joiner = joiner;
    options.joiner_length = joiner ? std::char_traits<char>::length(joiner) : 0;
    const std::string text = built_text(data);

    const std::string result = joined(text, options);
    std::string mark = joiner ? joiner : "\xE2\x80\x90"; // the plug-in rules' own
    check(apply_breaks(text, breaks_of(text, options), mark) == result,
          "the records rebuild the joined text");

    std::string buffer(result.size() + 1, '\0');
    size_t length = 0;
    check(zemrak_text_unfold_into(text.data(), text.size(), &options, &buffer[0], result.size(),
                                  &length) == ZEMRAK_TEXT_OK &&
              length == result.size() && buffer.compare(0, length, result) == 0,
          "the caller's buffer takes the joined text");
    if (!result.empty())
        check(zemrak_text_unfold_into(text.data(), text.size(), &options, &buffer[0],
                                      result.size() - 1, &length) == ZEMRAK_TEXT_ERROR_SPACE &&
                  length == result.size(),
              "a buffer one byte short is refused with the length needed");
}

void check_bytes(FuzzedDataProvider& data) {
    zemrak_text_options options;
    zemrak_text_default_options(&options);
    options.rules = data.ConsumeBool() ? ZEMRAK_TEXT_RULES_PLUGIN : ZEMRAK_TEXT_RULES_READING;
    options.encoding = data.ConsumeIntegralInRange<int32_t>(ZEMRAK_TEXT_ENCODING_UTF8,
                                                            ZEMRAK_TEXT_ENCODING_ISO_2022_JP);
    options.mail = data.ConsumeBool();
    options.explain = data.ConsumeBool();
    const std::string text = data.ConsumeRemainingBytesAsString();
    joined(text, options);
    breaks_of(text, options);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    FuzzedDataProvider data(bytes, size);
    if (data.ConsumeBool())
        check_built(data);
    else
        check_bytes(data);
    return 0;
}
