// The character tables of the reading rules, apart from the logic that
// reads them. CP932 codes: the byte of a single-byte character, or lead byte
// * 256 + trail byte.
#ifndef ZEMRAK_READING_CHAR_TABLES_H
#define ZEMRAK_READING_CHAR_TABLES_H

#include <cstdint>

namespace reading {

struct CodeRange {
    uint16_t first, last;
};

// Characters a fold never puts at the start of a line (kinsoku).
constexpr uint16_t NO_LINE_START[] = {
    0x8141, 0x8142, 0x8143, 0x8144, 0x8145, 0x8146, 0x8147, 0x8148, // 、 。 ， ． ・ ： ； ？
    0x8149, 0x815B, 0x8176, 0x8178, 0x816A, 0x817A, 0x816C, 0x816E, // ！ ー 」 』 ） 】 〕 ］
    0x8170, 0x8172, 0x8174, 0x8158, 0x8154, 0x8155, 0x8152, 0x8153, // ｝ 〉 》 々 ゝ ゞ ヽ ヾ
    0x829F, 0x82A1, 0x82A3, 0x82A5, 0x82A7, 0x82C1, 0x82E1, 0x82E3, // ぁ ぃ ぅ ぇ ぉ っ ゃ ゅ
    0x82E5, 0x82EC, 0x8340, 0x8342, 0x8344, 0x8346, 0x8348, 0x8362, // ょ ゎ ァ ィ ゥ ェ ォ ッ
    0x8383, 0x8385, 0x8387, 0x838E, 0x8395, 0x8396, 0x814A, 0x814B, // ャ ュ ョ ヮ ヵ ヶ ゛ ゜
    ')',    ',',    '.',    ';',    ':',    '!',    '?',    ']',    // ) , . ; : ! ? ]
    '}',                                                            // }
};

// Characters a fold never leaves at the end of a line.
constexpr uint16_t NO_LINE_END[] = {
    0x8175, 0x8177, 0x8169, 0x8179, 0x816B, 0x816D, 0x816F, 0x8171, // 「 『 （ 【 〔 ［ ｛ 〈
    0x8173, '(',    '[',    '{',                                    // 《 ( [ {
};

// Punctuation that may hang one character past the width.
constexpr uint16_t HANGING_PUNCTUATION[] = {
    0x8141, 0x8142, 0x8143, 0x8144, ',', '.', // 、 。 ， ． , .
};

// What ends a sentence.
constexpr uint16_t SENTENCE_ENDS[] = {
    0x8142, 0x8149, 0x8148, '!', '?', // 。 ！ ？ ! ?
};

// Symbols of East Asian ambiguous width (one column in some terminals).
constexpr uint16_t AMBIGUOUS_SYMBOLS[] = {
    0x8198, 0x814E, 0x818B, 0x817D, 0x814C, 0x81F7, 0x817E, 0x8180, // § ¨ ° ± ´ ¶ × ÷
    0x815D, 0x815C, 0x8165, 0x8166, 0x8167, 0x8168, 0x81F5, 0x81F6, // ‐ ― ‘ ’ “ ” † ‡
    0x8164, 0x8163, 0x818C, 0x818D, 0x81A6, 0x81A9, 0x81AA, 0x81A8, // ‥ … ′ ″ ※ ← ↑ →
    0x81AB, 0x81B8, 0x81B9, 0x81BA, 0x81BB, 0x81BC, 0x81BD, 0x81BE, // ↓ ∈ ∋ ⊆ ⊇ ⊂ ⊃ ∪
    0x81BF, 0x81C8, 0x81C9, 0x81CB, 0x81CC, 0x81CD, 0x81CE, 0x81DA, // ∩ ∧ ∨ ⇒ ⇔ ∀ ∃ ∠
    0x81DB, 0x81DC, 0x81DD, 0x81DE, 0x81DF, 0x81E0, 0x81E1, 0x81E2, // ⊥ ⌒ ∂ ∇ ≡ ≒ ≪ ≫
    0x81E3, 0x81E4, 0x81E5, 0x81E6, 0x81E7, 0x81E8, 0x81F1, 0x81F2, // √ ∽ ∝ ∵ ∫ ∬ ‰ ♯
    0x81F3, 0x81F4, 0x819B, 0x819C, 0x819D, 0x819E, 0x819F, 0x81A0, // ♭ ♪ ○ ● ◎ ◇ ◆ □
    0x81A1, 0x81A2, 0x81A3, 0x81A4, 0x81A5, 0x819A, 0x8199, 0x81AC, // ■ △ ▲ ▽ ▼ ★ ☆ 〓
};

// Marks that open a list item.
constexpr uint16_t LIST_MARKS[] = {
    0x8145, 0x81A6, 0x819C, 0x819B, 0x819D, 0x81A1, 0x81A0, 0x819F, // ・ ※ ● ○ ◎ ■ □ ◆
    0x819E, 0x81A5, 0x81A4, 0x81A3, 0x81A2, 0x819A, 0x8199, 0x81A8, // ◇ ▼ ▽ ▲ △ ★ ☆ →
    0x8196, 0x817C, 0x817B, '-',    '*',    '+',    '#',    'o',    // ＊ － ＋ - * + # o
};

// What follows the number or letter of a list item.
constexpr uint16_t ITEM_NUMBER_ENDS[] = {
    '.', ')', 0x8144, 0x816A, 0x8141, // . ) ． ） 、
};

// Brackets that open and close a group, in pairs.
struct BracketPair {
    uint16_t open, close;
};
constexpr BracketPair BRACKET_PAIRS[] = {
    {'(', ')'},       {'[', ']'},       {'{', '}'},       {0x8169, 0x816A}, // ( [ { （
    {0x816D, 0x816E}, {0x816F, 0x8170}, {0x8175, 0x8176}, {0x8177, 0x8178}, // ［ ｛ 「 『
    {0x8179, 0x817A}, {0x816B, 0x816C}, {0x8171, 0x8172}, {0x8173, 0x8174}, // 【 〔 〈 《
};

// Greek, Cyrillic, box drawing and circled numbers: ambiguous width too.
constexpr CodeRange AMBIGUOUS_RANGES[] = {
    {0x839F, 0x83D6}, {0x8440, 0x8491}, {0x849F, 0x84BE}, {0x8740, 0x875D}};
constexpr CodeRange SYMBOL_ROW[] = {{0x8141, 0x81FC}}; // 、 … ◯
constexpr CodeRange BOX_DRAWING_RANGES[] = {{0x849F, 0x84BE}};
constexpr CodeRange KATAKANA_RANGES[] = {{0x8340, 0x8396}, {0x815B, 0x815B}}; // ァ … ヶ, ー
constexpr CodeRange HIRAGANA_RANGES[] = {{0x829F, 0x82F1}};                   // ぁ … ん
constexpr CodeRange KANJI_RANGES[] = {
    {0x889F, 0x9FFC}, {0xE040, 0xEAA4}, {0x8158, 0x8158}}; // 亜 … 熙, 々

} // namespace reading

#endif
