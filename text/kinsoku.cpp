/*
 * Tells whether a code point is barred from the start or the end of a line by searching one of two
 * fixed tables; a point in neither may stand at both.
 */
#include "kinsoku.h"

#include <algorithm>
#include <iterator>

namespace {

const char32_t NO_LINE_START[] = {
    // punctuation
    U'、', U'。', U'，', U'．', U'・', U'：', U'；', U'？', U'！', U'‼', U'⁇', U'⁈', U'⁉', U'゛',
    U'゜', U'ヽ', U'ヾ', U'ゝ', U'ゞ', U'々', U'〻', U'ー', U'‐', U'゠', U'–', U'〜', U'～', U'…',
    U'‥', U'°', U'′', U'″', U'℃', U'％', U'‰',
    // closing brackets and quotes
    U'’', U'”', U'）', U'〕', U'］', U'｝', U'〉', U'》', U'」', U'』', U'】', U'〙', U'〗', U'〟',
    U'｠', U'»',
    // small kana
    U'ぁ', U'ぃ', U'ぅ', U'ぇ', U'ぉ', U'っ', U'ゃ', U'ゅ', U'ょ', U'ゎ', U'ゕ', U'ゖ', U'ァ',
    U'ィ', U'ゥ', U'ェ', U'ォ', U'ッ', U'ャ', U'ュ', U'ョ', U'ヮ', U'ヵ', U'ヶ', U'ㇰ', U'ㇱ',
    U'ㇲ', U'ㇳ', U'ㇴ', U'ㇵ', U'ㇶ', U'ㇷ', U'ㇸ', U'ㇹ', U'ㇺ', U'ㇻ', U'ㇼ', U'ㇽ', U'ㇾ',
    U'ㇿ',
    // half-width forms
    U'｡', U'｣', U'､', U'･', U'ｰ', U'ｧ', U'ｨ', U'ｩ', U'ｪ', U'ｫ', U'ｬ', U'ｭ', U'ｮ', U'ｯ', U'ﾞ', U'ﾟ',
    // ASCII
    U')', U']', U'}', U',', U'.', U':', U';', U'!', U'?', U'%'};

// The straight quotes " and ' are in neither table, since the same character both opens and
// closes.
const char32_t NO_LINE_END[] = {U'（', U'〔', U'［', U'｛', U'〈', U'《', U'「',
                                U'『', U'【', U'〘', U'〖', U'〝', U'｟', U'«',
                                U'‘',  U'“',  U'｢',  U'(',  U'[',  U'{'};

// Takes the array by reference so that N is deduced and entries can be added without updating a
// count; the linear search needs no sorted order.
template <size_t N> bool listed(const char32_t (&table)[N], char32_t point) {
    return std::find(std::begin(table), std::end(table), point) != std::end(table);
}

} // namespace

bool may_not_start_line(char32_t point) {
    return listed(NO_LINE_START, point);
}

// For U'「' this is true and may_not_start_line() false; for U'」' it is the reverse.
bool may_not_end_line(char32_t point) {
    return listed(NO_LINE_END, point);
}
