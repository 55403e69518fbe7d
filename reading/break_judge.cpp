#include "break_judge.h"

#include "char_kinds.h"
#include "layout_marks.h"

#include <algorithm>
#include <cstring>

namespace reading {

namespace {

// How far short of the width a folded line may end (a long word moved to
// the next line), in columns; half of it in characters.
constexpr uint32_t LOOSE_SLACK_COLUMNS = 16;
// A fold that prefers to break after a sentence's end moves back only a few
// characters for it: a line that ends a sentence further short of the width
// was written so.
constexpr uint32_t SENTENCE_PAUSE_SLACK_COLUMNS = 6;
// A line that ends in a 、 this close to the width folded there, whatever
// the paragraph's other lines show.
constexpr uint32_t CLOSE_CLAUSE_SLACK_COLUMNS = 3;
static_assert(LOOSE_SLACK_COLUMNS < FIRST_CLAUSE_MOST, "a clause measured past every slack");
// A text with more lines as long as a fold than this shows its width, or
// was broken by hand.
constexpr uint32_t LONE_FOLD_LONG_LINES = 2;
// A paragraph shows a width of its own with this many lines at it.
constexpr size_t OWN_WIDTH_BREAKS = 3;
// The parts of a text, each with widths of its own, at most: the rest share
// the last part's (a text of many "---- x ----" lines would otherwise keep
// an estimate for each).
constexpr uint32_t MOST_PARTS = 16;
// A forwarded message's part of the text keeps a width of its own when this
// many of its folds, and one in this many, cut a word.
constexpr uint32_t PART_WIDTH_CUTS = 2;
constexpr uint32_t PART_FOLDS_PER_CUT = 3;
// A quotation refolded by the replier shows its sender's width in this many
// of its lines made whole again.
constexpr uint32_t REFOLDED_LINES = 3;
// A text without quote marks needs two more: lines broken by hand at much
// the same length and folded once make such pairs too.
constexpr uint32_t REFOLDED_PLAIN_LINES = REFOLDED_LINES + 2;
// Two such lines of a quotation are a guess at the width: a pair at it
// joins the next line only where the break cuts a word.
constexpr uint32_t REFOLDED_LINES_GUESSED = 2;
// Two rests of one line folded twice together take up at most this part of
// it (a half): a line and a shorter one of a paragraph are no such rests.
constexpr uint32_t TWO_RESTS_PARTS = 2;
// The codes past ASCII's.
constexpr uint16_t ASCII_END = 0x80;
// A line shorter than this part of the width (a half) may be a lead that a
// writer set a URL under by hand.
constexpr uint32_t SHORT_LEAD_PARTS = 2;
// An ASCII run this long is a URL or a path, not a word.
constexpr uint32_t URL_LIKE_RUN = 12;
// A text without quote marks with at least this many lines broken
// mid-sentence short of the width, and this many such lines (3) for every
// two joins (2), was broken by hand.
constexpr uint32_t LEAST_HAND_BREAKS = 2;
constexpr uint32_t HAND_BREAKS_PER_JOINS = 3, JOINS_PER_HAND_BREAKS = 2;

bool same_quotation(const LineShape& a, const LineShape& b) {
    return a.quote_depth == b.quote_depth && a.quote_key == b.quote_key;
}

bool is_text(const LineShape& s) {
    return !s.broken && !s.blank;
}

// A fold inside a word: katakana or kanji on both sides, kanji before
// kana, kana on both sides, an ASCII word cut, or a character a fold without
// kinsoku put at the start.
bool inside_word(const LineShape& a, const LineShape& b) {
    if (is_double(b.first) && cannot_start_line(b.first)) return true;
    if (a.trailing_blanks) return false;
    WordKind before = word_kind(a.last), after = word_kind(b.first);
    switch (before) {
    case WordKind::katakana:
        return after == WordKind::katakana;
    case WordKind::kanji:
        return after == WordKind::kanji || after == WordKind::hiragana;
    case WordKind::hiragana:
        return after == WordKind::hiragana;
    case WordKind::ascii_word:
        return after == WordKind::ascii_word;
    default:
        return false;
    }
}

// The quote marks of outer are the first of inner's.
bool outer_quotation(const LineShape& outer, const LineShape& inner) {
    if (outer.quote_depth >= inner.quote_depth) return false;
    const uint32_t bits = BITS_PER_QUOTE_MARK * outer.quote_depth;
    const uint32_t mask = bits >= 32 ? ~0u : (1u << bits) - 1;
    return (inner.quote_key & mask) == outer.quote_key;
}

// rest may be what a fold left of the quoted line: less quoted and no longer
// than a whole line. This and may_be_second_rest are not inlined: the
// WebAssembly module is 225 bytes smaller, and they are asked only where the
// quotation changes.
[[gnu::noinline]] bool may_be_rest(const LineShape& quoted, const LineShape& rest) {
    if (!is_text(quoted) || !is_text(rest) || !outer_quotation(rest, quoted)) return false;
    return rest.content[columns] <= quoted.whole[columns];
}

// Whether the quoted text goes on at line, or ends.
bool quotation_goes_on(const LineShape& quoted, const LineShape* line) {
    return !line || !is_text(*line) || same_quotation(*line, quoted);
}

// Whether the quoted text goes on at line: two rests are told from two lines
// of a reply only by the quoted text that follows them.
bool quotation_resumes(const LineShape& quoted, const LineShape* line) {
    return line && is_text(*line) && same_quotation(*line, quoted);
}

// Whether second, after first, may be the second rest of the quoted line:
// two folds, each narrower than the line, cut less than a line off it, and
// the quoted text goes on after them.
[[gnu::noinline]] bool may_be_second_rest(const LineShape& quoted, const LineShape& first,
                                          const LineShape& second, const LineShape* after) {
    if (!may_be_rest(quoted, second) || !quotation_resumes(quoted, after)) return false;
    return first.content[columns] + second.content[columns] <= quoted.whole[columns];
}

// rest, after the quoted line, may be the bare rest of it: the quoted text
// goes on after it, or after one more rest. Two rests are two folds of one
// line: the replier's mail program folded the quoted line again, and the
// one before it had left its own rest with other marks ("> > ...", "rest",
// "> rest", "> > ...").
bool is_bare_tail(const LineShape& quoted, const LineShape& rest, const LineShape* next,
                  const LineShape* after) {
    if (!may_be_rest(quoted, rest)) return false;
    return quotation_goes_on(quoted, next) || may_be_second_rest(quoted, rest, *next, after);
}

// Blanks before the body, in bytes.
uint32_t indent(const LineShape& s) {
    return s.body_offset - s.content_offset;
}

// List marks that also join words: an arrow of a menu path ("ツール →
// オプション") or a dash, which a fold may leave at the start of a rest.
inline bool joins_words(uint16_t c) {
    return c == 0x81A8 || c == '-' || c == 0x817C; // → - －
}

// The blank a fold that keeps the space between words leaves at the start
// of the rest.
constexpr uint32_t FOLD_BLANK_BYTES = 1;

// An ASCII letter, either case.
inline bool is_letter(uint16_t c) {
    return static_cast<uint16_t>((c | 0x20) - 'a') < 26;
}

// A list mark of one ASCII letter ("o ", "y.", "p、") right after an ASCII
// letter: the end of a word a fold cut. Not inlined: the WebAssembly module
// 24 bytes smaller.
[[gnu::noinline]] bool cuts_ascii_word(const LineShape& a, const LineShape& b) {
    return !a.trailing_blanks && indent(b) == 0 && is_letter(a.last) && is_letter(b.first);
}

// A ruled line or a table row a fold cut: the rest holds only the symbols
// the rule starts and ends with, or fewer of the row's column rules, and
// starts at the margin or after the blank the fold left (a row set in as
// the row above is the next row). A line of text that ends mid-sentence,
// its rest starting with an arrow or a dash no further in (a list set under
// it is): judged as text, at the width itself.
bool continues_layout(const LineShape& a, const LineShape& b) {
    if (b.list_item && (joins_words(b.first) || cuts_ascii_word(a, b)))
        return !a.list_item && !ends_sentence(a.last) && !is_colon(a.last) &&
               indent(b) <= indent(a) + FOLD_BLANK_BYTES;
    if (a.ruled) {
        const auto of_rule = [&a](uint16_t c) { return c == a.first || c == a.last; };
        const uint16_t first = b.rule_marks[0], second = b.rule_marks[1];
        return first != 0 && of_rule(first) && (second == 0 || of_rule(second));
    }
    if (b.ruled || b.list_item || b.label || b.bracketed) return false;
    return a.table_row && b.column_rules < a.column_rules && indent(b) <= FOLD_BLANK_BYTES;
}

// A line set in with a tab: a mail program starts the rest of a fold at the
// margin or under blanks, never after a tab. A tab is the one character
// wider in columns than in bytes.
bool set_in_with_tab(const LineShape& s) {
    return indent(s) > 0 && s.content[columns] > s.content[bytes];
}

// The bytes of a line's body: after its quote prefix and leading blanks.
uint32_t body_bytes(const LineShape& s) {
    return s.content[bytes] - indent(s);
}

// A double-byte bracket alone on a line ("（", "）", "）。"): no one breaks a
// line so by hand; a fold left it there, pushed on or back around a word too
// long for the line, such as a URL.
bool lone_bracket(const LineShape& a, const LineShape& b) {
    if (body_bytes(a) == 2 && is_double(a.first) && opens_group(a.first)) return true;
    const uint32_t n = body_bytes(b);
    return (n == 2 || (n == 4 && may_hang(b.last))) && is_double(b.first) &&
           is_closing_bracket(b.first);
}

// A mail program that folds at a blank may leave it at the start of the
// rest: a line set in by no more blanks than this may be a fold's rest.
constexpr uint32_t FOLD_LEFT_BLANKS = 1;

// A table row a fold cut where it dropped the blanks that padded the cells:
// in a table whose rows neither start nor end with a column rule, the rest
// starts with one ("  12:15 | はじめに", "| 小野"); in any table, the rest
// holds nothing but one ("|").
bool cut_row(const LineShape& a, const LineShape& b) {
    if (a.column_rules == 0 || !is_bar(b.first)) return false;
    if (is_bar(b.last)) return b.column_rules == 1;
    return !is_bar(a.first) && !is_bar(a.last) && indent(b) <= indent(a);
}

// An attribution set in under a line of its own ("In message ...",
// "    ... wrote:"): a fold starts no line with more blanks than it left.
// Counted from the line's start, as a blank after the quote marks may be
// the prefix's (">In ...", ">  ... wrote:").
bool indented_attribution(const LineShape& a, const LineShape& b) {
    return b.attribution && b.body_offset > a.body_offset + FOLD_LEFT_BLANKS;
}

// "On Sat, 9 Feb 2019 18:35:00 +0900, Taro Yamada" cut before
// "<taro@example.jp> wrote:", "2019年2月9日(土) 18:35 山田 太郎" before
// "<taro@example.jp>:", or "... wrot" before "e:": an attribution a fold cut.
bool cut_attribution(const LineShape& a, const LineShape& b) {
    // The rest's mark told first, where both its tests were asked of every
    // break: the reading rules took 0.2 % fewer instructions.
    if (!b.attribution_rest) return false;
    const bool rest = b.attribution_rest == AFTER_ANY_LINE || b.attribution_rest == a.last;
    return rest && !indented_attribution(a, b) && !ends_sentence(a.last);
}

// A line of ASCII only: one column a byte a character.
bool ascii_only(const LineShape& s) {
    return s.content[bytes] == s.content[characters];
}

// An attribution a fold cut twice at a narrow width ("2019/02/09 (Sat)
// 18:35,", "Taro Yam", "ada <taro@example.jp> wrote:"): its middle piece,
// ASCII as its head, joins both, as the rest joins it. Not after a message
// ID ("In <...>"), under which the writer's program sets the name in.
bool cut_attribution_twice(const LineShape& head, const LineShape& middle, const LineShape& rest) {
    return cut_attribution(middle, rest) && ascii_only(head) && ascii_only(middle) &&
           !middle.attribution_rest && head.last != '>' && !ends_sentence(head.last) &&
           indent(middle) <= FOLD_LEFT_BLANKS;
}

// A title that starts with a run of a rule symbol, too long for the line,
// its closing run cut or moved whole by a fold ("---------- Forwarded
// message -------", "---"): the next line holds only that symbol and is
// short beside it (a box's rule under its title is as long as the title),
// the title as long as the narrowest fold (a block's "}" under "}" is no
// title).
[[gnu::noinline]] bool cut_title_rule(const LineShape& a, const LineShape& b) {
    const bool only_symbol =
        b.last == a.first && (b.ruled || b.content[characters] == b.longest_ascii_run);
    return !a.ruled && is_rule_symbol(a.first) && only_symbol &&
           a.content[characters] >= NARROWEST_FOLD[characters] &&
           b.content[columns] * TWO_RESTS_PARTS < a.content[columns];
}

// A key whose value did not fit after it ("E-mail:", "URL："), or a name whose
// address did not ("From: 山田 太郎", "<taro@example.jp>"): the value is one
// ASCII word on the next line, flush left or after the blank a fold left
// there, and a fold moved it whole.
bool one_word_moved(const LineShape& b) {
    return indent(b) <= 1 && b.content[characters] == b.longest_ascii_run + indent(b);
}

// The same after a key or before an address.
bool moved_value(const LineShape& a, const LineShape& b) {
    // The word told first, rarer than the key's colon or the bracket: the
    // reading rules took 0.2 % fewer instructions.
    if (!one_word_moved(b)) return false;
    return is_colon(a.last) || b.first == '<' || b.first == '[';
}

bool weak(const FoldWidth& width) {
    return width.support < 2;
}

// Kanji or katakana: the words Japanese sets apart with a space in names
// and organisations ("株式会社サンプル 開発部", "山田 太郎"). Told by the
// code alone (the kanji rows and the codes past them, 々, the katakana row,
// ー, half-width katakana), where word_kind's range tests, inlined in
// each caller, made the WebAssembly module 590 bytes larger.
inline bool is_kanji_or_katakana(uint16_t c) {
    const CodeRange &kanji = KANJI_RANGES[0], &katakana = KATAKANA_RANGES[0];
    return c >= kanji.first || (c >= katakana.first && c <= katakana.last) ||
           c == KATAKANA_RANGES[1].first || c == KANJI_RANGES[2].first || is_halfwidth_katakana(c);
}

// Hiragana, told so too: word_kind, inlined in a second caller, made the
// WebAssembly module 215 bytes larger.
inline bool is_hiragana(uint16_t c) {
    const CodeRange& hiragana = HIRAGANA_RANGES[0];
    return c >= hiragana.first && c <= hiragana.last;
}

// Kana or kanji, told so too.
inline bool is_japanese_letter(uint16_t c) {
    return is_kanji_or_katakana(c) || is_hiragana(c);
}

// A header's address moved whole under the name it did not fit after, or
// cut there too: a mail program writes a header on one line. In square
// brackets ("From: Taro Yamada", "[mailto:taro@example.jp]") it is one;
// in angle brackets ("From: 山田 太郎", "<taro@example.jp>") where the two
// would not have fitted at the text's width read in characters too: a
// forwarder's program that counts characters folds the header it writes
// over a text whose lines of Japanese read the same in columns. So is a
// label's last word in round brackets ("OS: Debian GNU/Linux 12",
// "(bookworm)"), not after a word of Japanese: a log line's sentence ends
// before a writer's "(snip)".
bool moved_address(const LineShape& a, const LineShape& b, const FoldWidth& width) {
    if (!a.label || is_colon(a.last)) return false;
    if (b.first == '(' && b.bracketed && !is_japanese_letter(a.last)) return one_word_moved(b);
    if (!moved_value(a, b)) return false;
    if (b.bracketed) return true;
    if (weak(width)) return false;
    const uint32_t in_characters = width.unit == characters ? width.width : width.width / 2;
    return a.content[characters] + 1 + b.content[characters] > in_characters;
}

// A fold inside a word that leaves no kanji and no ASCII word at the start
// of the next line (kana, or a mark kinsoku keeps from it): a line of
// names, an address or a number ends so by hand too. Kanji told by the code
// alone, as above.
bool cuts_kana_word(const LineShape& a, const LineShape& b) {
    const uint16_t c = b.first;
    return c >= ASCII_END && c < KANJI_RANGES[0].first && inside_word(a, b);
}

// Whether a rest of a line without quote marks, which a forwarder's mail
// program folded again, and the sender's next line, where a fold cut a kana
// word between them, are one line: a word of hiragana cut (a list of names
// or titles breaks between katakana or kanji words too), and the next line
// flush left and going on past its end. A writer who breaks his lines by
// hand leaves such a rest where a line of his was too long, then ends his
// sentence on the next line, or sets in a paragraph there.
bool plain_rest_goes_on(const LineShape& rest, const LineShape& next) {
    return is_hiragana(rest.last) && is_hiragana(next.first) && indent(next) == 0 &&
           !ends_sentence(next.last);
}

// A line that looks like "key: value" but starts with the rest of a Japanese
// word that a fold cut ("…プ", "ロパティが使用されます: …"): no key.
bool cut_key(const LineShape& a, const LineShape& b) {
    return is_japanese_letter(b.first) && inside_word(a, b);
}

// A time that starts a line under a header's line ("Sent: Monday, June 3,
// 2024", "10:15 AM"): the rest of its value, no key; a key is a word.
bool moved_time(const LineShape& a, const LineShape& b) {
    return a.label && b.first >= '0' && b.first <= '9' && is_ascii_alnum(a.last);
}

// "...", "……": a writer's mark for text left out of a quotation, never the
// rest of a fold after a line that ends in a mark, not in a word's letter
// (a sentence's end, a bracket, a quote): a word trailing off ("待って
// います...", "foo.deb ...") may leave its dots to a fold.
constexpr uint32_t LEFT_OUT_MARK_MOST_COLUMNS = 6;

bool leaves_text_out(const LineShape& a, const LineShape& b) {
    const auto dots = [](uint16_t c) { return c == '.' || c == 0x8163 || c == 0x8164; }; // . … ‥
    return word_kind(a.last) == WordKind::other && dots(b.first) && dots(b.last) &&
           b.content[columns] <= LEFT_OUT_MARK_MOST_COLUMNS;
}

// A fold at the blank before a word too long for the rest of the line, a
// URL, may leave the blank alone on a line ("URL:", " ", "https://..."), or
// the quote marks alone: the breaks on both sides of it are folds, after a
// line that ends no sentence, where the word fills the line (a paragraph
// may start with a path). Asked of a blank line, which holds no terminal
// codes.
bool leaves_blank_before_long_word(const std::vector<LineShape>& lines, size_t i) {
    const LineShape &a = lines[i - 1], &blank = lines[i], &b = lines[i + 1];
    if (!is_text(a) || !is_text(b) || a.controls || b.controls) return false;
    if (!same_quotation(a, blank) || !same_quotation(a, b) || ends_sentence(a.last)) return false;
    const uint32_t blanks = blank.content[bytes], word = b.first_unit[characters];
    if (blanks > FOLD_LEFT_BLANKS || (blanks == 0 && blank.quote_depth == 0)) return false;
    return is_ascii_graphic(b.first) && !b.ruled && word >= URL_LIKE_RUN &&
           b.content[characters] == word;
}

// The same fold of a URL that a writer set in by a full-width blank or two
// ("　https://..."): the blanks stay alone on a line, the writer's line
// end before them, and the break after them is the fold's.
constexpr uint32_t SET_IN_BLANK_BYTES = 2;

bool leaves_indent_before_long_word(const std::vector<LineShape>& lines, size_t i) {
    const LineShape &blank = lines[i], &b = lines[i + 1];
    if (!is_text(b) || b.controls || !same_quotation(blank, b)) return false;
    return blank.content[bytes] == SET_IN_BLANK_BYTES && is_ascii_graphic(b.first) && !b.ruled &&
           b.first_unit[characters] >= URL_LIKE_RUN &&
           b.content[characters] == b.first_unit[characters];
}

// A title between two marks of one wide symbol ("■□■ お知らせ ■□■"); a list
// item between dashes ("- ... --") may be cut, its rest hung under its text.
bool is_framed_title(const LineShape& s) {
    return s.first == s.last && is_double(s.first) && s.content[characters] > 1 &&
           word_kind(s.last) == WordKind::other;
}

// A line that ends a sentence, an address or a message ID in angle
// brackets ("In <20240307.1234@example.jp>"), or a framed title: what is set
// in further under it is a block of its own, as a fold starts no line with
// blanks.
bool ends_block_line(const LineShape& s) {
    return ends_sentence(s.last) || s.last == '>' || is_framed_title(s);
}

// Two rows of a table whose cells are padded with blanks, wide ones among
// them: a line of text a fold cut holds no such gaps, and the rest of a row
// seldom two.
constexpr uint8_t ROW_CELL_GAPS = 1;

bool padded_rows(const LineShape& a, const LineShape& b) {
    return a.cell_gaps >= ROW_CELL_GAPS && b.cell_gaps >= ROW_CELL_GAPS;
}

// A mail address or a URL on a line of its own under a line that ends in a
// number or a closing bracket, as a signature's telephone or a name with its
// reading or address ("Tel: 03-1234-5678", "山田 太郎（Taro Yamada）",
// "山田 太郎 <taro@example.jp>", then "taro@example.jp"): a fold that moved
// the word whole would have left its key before it ("E-mail:"), and one that
// cuts words would have cut it.
bool address_of_its_own(const LineShape& a, const LineShape& b) {
    // The next line told first: few lines are one long word, and most end in
    // a double-byte character, whose bracket test costs a look-up.
    if (!is_letter(b.first) || b.longest_ascii_run < URL_LIKE_RUN ||
        b.content[bytes] != b.longest_ascii_run + indent(b))
        return false;
    return static_cast<uint16_t>(a.last - '0') < 10 || a.last == '>' ||
           (is_double(a.last) && is_closing_bracket(a.last));
}

BreakReason layout_break(const LineShape& a, const LineShape& b) {
    if (b.list_item) return BreakReason::list_item;
    if (a.ruled || b.ruled) return BreakReason::ruled_line;
    if (a.signature_separator || b.signature_separator) return BreakReason::signature_separator;
    if (a.table_row || b.table_row || padded_rows(a, b)) return BreakReason::table_row;
    if (a.bracketed || b.bracketed) return BreakReason::bracketed;
    if (b.label && !cut_key(a, b) && !moved_time(a, b)) return BreakReason::label;
    if (indented_attribution(a, b)) return BreakReason::attribution;
    if (indent(b) > indent(a) && ends_block_line(a)) return BreakReason::set_in;
    if (set_in_with_tab(b)) return BreakReason::set_in;
    return BreakReason::folded;
}

// Too few lines to show a width: a line that stops mid-phrase at a length
// mail programs fold at, the next line no longer and ending the sentence.
bool lone_fold(const LineShape& a, const LineShape& b, const Evidence& evidence) {
    if (!is_fold_width(columns, a.content[columns])) return false;
    if (evidence.long_lines > LONE_FOLD_LONG_LINES) return false;
    if (fitted_length(a, columns, false) + fold_tolerance(columns) < evidence.longest) return false;
    if (!is_double(a.last) || ends_sentence(a.last) || is_closing_bracket(a.last)) return false;
    if (!ends_sentence(b.last)) return false;
    return fitted_length(b, columns, false) <= a.content[columns] + fold_tolerance(columns);
}

bool same_width(const FoldWidth& a, const FoldWidth& b) {
    return a.support == b.support && a.unit == b.unit && a.width == b.width &&
           a.whole_line == b.whole_line;
}

// Line b joined to s, the line made of a line and the lines joined to it so
// far: changed in place where a copy was made and copied back, with the
// lines shaped in place, the reading rules took 1 % fewer instructions.
void append(LineShape& s, const LineShape& b) {
    for (int u = 0; u < unit_count; ++u) {
        const uint32_t before = s.content_untrimmed[u], content = s.content[u];
        s.content[u] = before + b.content[u];
        s.content_untrimmed[u] = before + b.content_untrimmed[u];
        s.whole[u] = s.whole[u] - content + s.content[u];
    }
    s.last = b.last;
    s.hang = b.hang;
    s.trailing_blanks = b.trailing_blanks;
    s.longest_ascii_run = std::max(s.longest_ascii_run, b.longest_ascii_run);
    s.column_rules = static_cast<uint16_t>(std::min(s.column_rules + b.column_rules, UINT16_MAX));
}

void add_evidence(Evidence& evidence, const LineShape& line) {
    const uint32_t length = fitted_length(line, columns, false);
    evidence.longest = std::max(evidence.longest, length);
    evidence.long_lines += is_fold_width(columns, length);
}

// Takes a line added before back from the lines as long as a fold; the
// longest stays.
void remove_long_line(Evidence& evidence, const LineShape& line) {
    evidence.long_lines -= is_fold_width(columns, fitted_length(line, columns, false));
}

// Whether a fold between these characters may have taken a space: between
// two ASCII words, or where Japanese text sets an ASCII word apart. Inline,
// as with one caller it was: the reading rules took 0.7 % fewer instructions.
inline bool dropped_space(uint16_t last, uint16_t first) {
    if (is_ascii_alnum(last) && is_ascii_alnum(first)) return true;
    return (is_ascii_graphic(last) && is_japanese_letter(first)) ||
           (is_ascii_graphic(first) && is_japanese_letter(last));
}

// Whether a fold may have taken a space between two such words: asked only
// where the space decides whether the next word fitted.
inline bool dropped_space_between_names(uint16_t last, uint16_t first) {
    return is_kanji_or_katakana(last) && is_kanji_or_katakana(first);
}

// A line's length as the width counts it: with its quote prefix or without.
inline uint32_t length_at(const LineShape& line, const FoldWidth& width) {
    return width.whole_line ? line.whole[width.unit] : line.content[width.unit];
}

// Whether the start of b would not have fitted after a, at the width given,
// with a space between them.
inline bool start_overflows(const LineShape& a, const LineShape& b, const FoldWidth& width) {
    return length_at(a, width) + 1 + b.first_unit[width.unit] > width.width;
}

// An ASCII word too long for the rest of line a, a URL or a path, that a
// fold moved whole to the start of b: a may end short of the width by up to
// the word's length. Only after a line that stops mid-phrase (kana, kanji,
// an opening bracket) or is set in (a command, whose rest the fold starts
// at the margin), and where b goes on after the word or a is no short lead:
// a writer sets a URL on a line of its own under "詳しくはこちら".
inline bool moved_long_word(const LineShape& a, const LineShape& b, uint32_t length,
                            uint32_t width) {
    if (!is_ascii_graphic(b.first) || indent(b) > 0) return false;
    if (indent(a) == 0 && !is_japanese_letter(a.last) && !opens_group(a.last)) return false;
    return b.content[characters] > b.first_unit[characters] || length * SHORT_LEAD_PARTS >= width;
}

// Whether a fold could have ended line a where it ends, the next piece being
// the start of b, with the width given. Here, where it inlines: the reading
// rules took 1 % fewer instructions. Marked inline, where the compiler had
// stopped inlining it: 2.5 % fewer instructions, 1 % less CPU time, the
// WebAssembly module as large.
inline bool reaches_width(const LineShape& a, const LineShape& b, const FoldWidth& width,
                          bool tight) {
    if (width.support == 0) return false;
    const Unit u = width.unit;
    const bool guessed = width.support == 1;
    uint32_t length = length_at(a, width);
    uint32_t slack = u == characters ? LOOSE_SLACK_COLUMNS / 2 : LOOSE_SLACK_COLUMNS;
    if (tight || guessed) slack = fold_tolerance(u);
    // A line too far short of the width, or after which the next line's
    // start would have fitted, with a space dropped there or not: told
    // before its ends are looked at, the reading rules took 1.5 % fewer
    // instructions. Too far short, the start would not have fitted: a
    // word longer than the slack, which may have been moved whole.
    if (!start_overflows(a, b, width)) return false;
    if (length + 1 + slack < width.width)
        return !tight && !guessed && moved_long_word(a, b, length, width.width);
    if (guessed && !inside_word(a, b)) return false;
    if (a.trailing_blanks || dropped_space(a.last, b.first) ||
        (length + b.first_unit[u] <= width.width && dropped_space_between_names(a.last, b.first)))
        ++length;
    return length + b.first_unit[u] > width.width && length + slack >= width.width;
}

// Whether enough lines of [first, end) end near the longest's length, in
// columns or characters.
bool lines_at_one_length(const std::vector<LineShape>& lines, size_t first, size_t end) {
    for (Unit u : {columns, characters}) {
        uint32_t longest = 0;
        for (size_t k = first; k < end; ++k)
            longest = std::max(longest, lines[k].content[u]);
        size_t at_longest = 0;
        for (size_t k = first; k < end; ++k)
            at_longest += lines[k].content[u] + 2 * fold_tolerance(u) > longest;
        if (at_longest >= OWN_WIDTH_BREAKS) return true;
    }
    return false;
}

// The width the lines [first, end] show: the longest of those a fold may
// end, which at most one line exceeds, in the unit most of them reach.
// Found so, where the estimator counted the paragraph's lines, the reading
// rules took 1 % fewer instructions.
FoldWidth paragraph_width(const std::vector<LineShape>& lines, size_t first, size_t end) {
    FoldWidth best;
    for (int u = 0; u < unit_count; ++u) {
        const Unit unit = static_cast<Unit>(u);
        uint32_t longest = 0;
        for (size_t k = first; k < end; ++k)
            longest = std::max(longest, fitted_length(lines[k], unit, false));
        if (!is_fold_width(unit, longest)) continue;
        uint32_t support = 0;
        for (size_t k = first; k < end; ++k)
            support += fitted_length(lines[k], unit, false) + fold_tolerance(unit) > longest;
        const bool last_over = fitted_length(lines[end], unit, false) > longest;
        if (!last_over && support > best.support) best = {support, unit, longest, false};
    }
    return best;
}

// Breaks through a word in [first, end).
size_t breaks_in_words(const std::vector<LineShape>& lines, size_t first, size_t end) {
    size_t count = 0;
    for (size_t k = first; k < end; ++k)
        count += inside_word(lines[k], lines[k + 1]);
    return count;
}

// The width most of the lengths show, the lengths of a quotation's lines
// that a refold cut in two: the length with the most lengths at it or up to
// the tolerance below, in the unit where they gather most.
// Counted per length, not compared pair by pair: a quotation of a thousand
// rests costs a thousand steps.
FoldWidth refolded_width(const std::vector<Lengths>& lengths) {
    constexpr uint32_t SLOTS = FoldWidthEstimator::SLOTS; // past every fold width
    FoldWidth best;
    for (int u = 0; u < unit_count; ++u) {
        const Unit unit = static_cast<Unit>(u);
        std::array<uint32_t, SLOTS> counts{};
        for (const Lengths& length : lengths)
            if (length[u] < SLOTS) ++counts[length[u]];
        for (uint32_t width = 0; width < SLOTS; ++width) {
            if (counts[width] == 0 || !is_fold_width(unit, width)) continue;
            uint32_t support = 0;
            for (uint32_t k = 0; k < fold_tolerance(unit) && k <= width; ++k)
                support += counts[width - k];
            if (support > best.support || (support == best.support && width > best.width))
                best = {support, unit, width, false};
        }
    }
    return best;
}

// Whether another ruled line follows the one at i before a blank line.
bool closes_box(const std::vector<LineShape>& lines, size_t i) {
    for (size_t k = i + 1; k < lines.size() && !lines[k].blank; ++k)
        if (lines[k].ruled) return true;
    return false;
}

// A break through a URL or a path: a writer who breaks his lines by hand cuts
// one too where it does not fit, so that it tells nothing of a mail program.
bool cuts_long_run(const LineShape& a, const LineShape& b) {
    return !a.ruled && a.longest_ascii_run >= URL_LIKE_RUN && is_ascii_graphic(a.last) &&
           is_ascii_graphic(b.first);
}

// A break kept where the line ends mid-sentence (after kana or a 、) short
// of the width: a writer's own line end.
bool breaks_mid_sentence(const LineShape& a, BreakReason reason) {
    return reason == BreakReason::short_line && (ends_clause(a.last) || is_hiragana(a.last));
}

// A break through a word, not a URL: a fold's, or a writer's who cuts words.
// One copy for its callers: the WebAssembly module 138 bytes smaller.
[[gnu::noinline]] bool cuts_word_at(const std::vector<LineShape>& lines, size_t k) {
    return inside_word(lines[k], lines[k + 1]) && !cuts_long_run(lines[k], lines[k + 1]);
}

// What the breaks [first, end) of a paragraph show.
struct ParagraphSigns {
    bool folded = false;         // a break joins
    bool sentence_lines = false; // a line ends a sentence short of the width
    uint32_t phrase_breaks = 0;  // lines that end mid-sentence (kana, 、) short of it
    uint32_t joins = 0;          // breaks that join
    bool cuts_word = false;      // a break cuts a word, not a URL
    bool join_cuts_word = false; // a join does
};

// With counted, the counts of a paragraph without a join are read too;
// with hand_signs, its word cuts as well, and whether a join cuts a word.
ParagraphSigns read_paragraph(const std::vector<LineShape>& lines,
                              const std::vector<BreakReason>& reasons, size_t first, size_t end,
                              bool counted, bool hand_signs) {
    ParagraphSigns signs;
    // The other signs count only where a break joins: told first, the
    // reading rules took 0.8 % fewer instructions.
    const auto from = reasons.begin() + static_cast<long>(first);
    signs.folded = std::any_of(from, from + static_cast<long>(end - first), joins);
    if (!signs.folded && !counted && !hand_signs) return signs;
    for (size_t k = first; k < end; ++k) {
        const BreakReason reason = reasons[k];
        const uint16_t last = lines[k].last;
        const bool short_of_width =
            reason == BreakReason::short_line || reason == BreakReason::signature_block;
        signs.sentence_lines |= short_of_width && ends_sentence(last);
        signs.phrase_breaks += breaks_mid_sentence(lines[k], reason);
        signs.joins += joins(reason);
    }
    // Looked for only where it decides: the reading rules took 4 % fewer
    // instructions; not in a paragraph without a join only counted, 0.15 %.
    const bool cuts_asked = signs.phrase_breaks && (signs.folded || hand_signs);
    for (size_t k = first; cuts_asked && k < end && !signs.cuts_word; ++k)
        signs.cuts_word = cuts_word_at(lines, k);
    for (size_t k = first; hand_signs && signs.folded && k < end && !signs.join_cuts_word; ++k)
        signs.join_cuts_word = joins(reasons[k]) && cuts_word_at(lines, k);
    return signs;
}

// Lines of a block set in under a line this many lines up at most are
// looked at for the line they hang under: past them the block is code.
constexpr size_t MOST_HUNG_LINES = 32;

// Lines i and i + 1 of code set in by the same blanks ("    c4 d e f",
// "    g a b c"): a mail program starts a fold's rest at the margin or after
// the blank it left. One that hangs its rests under a label's or a list
// item's text sets them in so too: lines at that indent under such a line
// are its rests.
bool same_code_indent(const std::vector<LineShape>& lines, size_t i) {
    const LineShape &a = lines[i], &b = lines[i + 1];
    if (!a.code_indent || !b.code_indent || indent(a) != indent(b) || a.first >= ASCII_END ||
        a.last >= ASCII_END || b.first >= ASCII_END)
        return false;
    size_t k = i;
    while (k > 0 && i - k < MOST_HUNG_LINES && is_text(lines[k - 1]) &&
           same_quotation(lines[k - 1], a) && indent(lines[k - 1]) == indent(a))
        --k;
    if (k == 0 || !is_text(lines[k - 1]) || !same_quotation(lines[k - 1], a)) return true;
    const LineShape& head = lines[k - 1];
    return !head.list_item && !head.label;
}

} // namespace

// Lines of one quotation in one part of the text (the parts start at the
// openings of forwarded messages).
uint64_t quotation_key(const LineShape& line, uint32_t part) {
    const uint64_t quotation = line.quote_key | static_cast<uint32_t>(line.quote_depth) << 30;
    return quotation | static_cast<uint64_t>(part) << 32;
}

// A key's quotation, its part left out: 0 for the lines without quote marks.
uint32_t quotation_of(uint64_t key) {
    return static_cast<uint32_t>(key);
}

// One pass over the lines feeds the whole text's estimate and each
// quotation's, where each quotation rescanned the lines: the reading rules'
// CPU time fell by a tenth.
void BreakJudge::estimate_widths(const std::vector<LineShape>& lines, bool first_pass) {
    const size_t n = lines.size();
    whole_estimator_.clear();
    keys_.clear();
    key_index_.assign(n, 0);
    size_t last = 0;
    parts_ = 0;
    for (size_t i = 0; i < n; ++i) {
        const LineShape& line = lines[i];
        if (!is_text(line)) continue;
        if (line.opens_part && parts_ < MOST_PARTS) ++parts_;
        const bool folded = i + 1 < n && counts_as_folded(i);
        if (line.quote_depth > 0) whole_estimator_.add(line, folded);
        const uint64_t key = quotation_key(line, parts_);
        if (last >= keys_.size() || keys_[last] != key) {
            last = static_cast<size_t>(std::find(keys_.begin(), keys_.end(), key) - keys_.begin());
            if (last == keys_.size()) {
                keys_.push_back(key);
                if (estimators_.size() < keys_.size()) estimators_.emplace_back();
                estimators_[last].clear();
                evidence_of_key_.resize(keys_.size());
                evidence_of_key_[last] = Evidence{};
            }
        }
        key_index_[i] = static_cast<uint32_t>(last);
        estimators_[last].add(line, folded);
        add_evidence(evidence_of_key_[last], line);
    }
    // A line without quote marks, whole, is its content: it counts in the
    // whole text as in its quotation, whose counts are merged, where each
    // such line was counted twice: the reading rules took 2 % fewer
    // instructions.
    for (size_t k = 0; k < keys_.size(); ++k)
        if (quotation_of(keys_[k]) == 0) whole_estimator_.merge(estimators_[k]);
    whole_width_ = whole_estimator_.estimate(first_pass);
    estimate_key_widths(lines, first_pass);
}

// Each quotation of each part of the text at its own width: a forwarded
// message was folded by its sender's mail program. A part too short to show
// one takes its quotation's width in the whole text.
void BreakJudge::estimate_key_widths(const std::vector<LineShape>& lines, bool first_pass) {
    width_of_key_.clear();
    for (size_t k = 0; k < keys_.size(); ++k)
        width_of_key_.push_back(estimators_[k].estimate(first_pass));
    if (parts_ == 0) return;
    estimate_text_widths(first_pass);
    choose_own_widths(lines);
    for (size_t k = 0; k < keys_.size(); ++k)
        if (!keeps_own_width_[k]) width_of_key_[k] = text_width_of_key_[k];
}

// Each quotation's width with its parts together: merged once for all of
// its parts.
void BreakJudge::estimate_text_widths(bool first_pass) {
    text_width_of_key_.resize(keys_.size());
    for (size_t k = 0; k < keys_.size(); ++k) {
        const auto same_quotation = [&](uint64_t key) {
            return quotation_of(key) == quotation_of(keys_[k]);
        };
        const size_t first = static_cast<size_t>(
            std::find_if(keys_.begin(), keys_.end(), same_quotation) - keys_.begin());
        if (first < k) {
            text_width_of_key_[k] = text_width_of_key_[first];
            continue;
        }
        merged_estimator_.clear();
        for (size_t m = k; m < keys_.size(); ++m)
            if (same_quotation(keys_[m])) merged_estimator_.merge(estimators_[m]);
        text_width_of_key_[k] = merged_estimator_.estimate(first_pass);
    }
}

// Lines broken by hand at much the same length end where a phrase does;
// folds cut words. A part keeps a width of its own, where it differs from
// the text's, when enough of its folds at it cut words.
void BreakJudge::choose_own_widths(const std::vector<LineShape>& lines) {
    const size_t count = keys_.size();
    keeps_own_width_.resize(count);
    // Decided at once where the widths agree, or where the part shows none
    // of its own (then no fold reaches it): only the others' folds are
    // counted, which took the reading rules 1 % fewer instructions.
    undecided_.resize(count);
    for (size_t k = 0; k < count; ++k) {
        keeps_own_width_[k] = same_width(width_of_key_[k], text_width_of_key_[k]);
        undecided_[k] = !keeps_own_width_[k] && width_of_key_[k].support > 0;
    }
    folds_of_key_.assign(count, 0);
    cuts_of_key_.assign(count, 0);
    // The count read once, where the calls in the loop had it read again for
    // each line: with two other loops so, 0.5 % fewer instructions.
    for (size_t i = 0, n = lines.size(); i + 1 < n; ++i) {
        const uint32_t k = key_index_[i];
        // A candidate break has text on both sides: asked no more whether the
        // line is text, the reading rules took 0.1 % fewer instructions.
        if (!undecided_[k] || candidate_[i] != same_quote) continue;
        if (!reaches_width(lines[i], lines[i + 1], width_of_key_[k], true)) continue;
        ++folds_of_key_[k];
        cuts_of_key_[k] += inside_word(lines[i], lines[i + 1]);
    }
    for (size_t k = 0; k < count; ++k) {
        const uint32_t folds = folds_of_key_[k], cuts = cuts_of_key_[k];
        if (undecided_[k] && cuts >= PART_WIDTH_CUTS && cuts * PART_FOLDS_PER_CUT >= folds)
            keeps_own_width_[k] = 1;
    }
}

// Quoted paragraphs may come from several earlier messages, each folded at
// its own width: each paragraph of quoted lines gets its own estimate.
void BreakJudge::estimate_block_widths(const std::vector<LineShape>& lines, bool first_pass) {
    const size_t n = lines.size();
    block_width_.assign(n, FoldWidth{});
    for (size_t i = 0; i < n;) {
        const size_t j = paragraph_end(i);
        if (j > i && lines[i].quote_depth > 0) {
            block_estimator_.clear();
            for (size_t k = i; k <= j; ++k)
                block_estimator_.add(lines[k], k < j && counts_as_folded(k));
            FoldWidth width = block_estimator_.estimate(first_pass);
            std::fill(block_width_.begin() + static_cast<long>(i),
                      block_width_.begin() + static_cast<long>(j) + 1, width);
        }
        i = j + 1;
    }
}

// A signature runs from "-- " or a ruled line to a blank line or the next
// ruled line. A ruled line right under a line of text opens one only when
// another closes it before a blank line: else it underlines a heading, and
// a paragraph follows.
void BreakJudge::mark_signatures(const std::vector<LineShape>& lines) {
    const size_t n = lines.size();
    in_signature_.assign(n, 0);
    bool inside = false;
    for (size_t i = 0; i < n; ++i) {
        const LineShape& s = lines[i];
        if (s.blank)
            inside = false;
        else if (s.ruled)
            inside = !inside && (i == 0 || !is_text(lines[i - 1]) || closes_box(lines, i));
        else if (s.signature_separator)
            inside = true;
        in_signature_[i] = inside;
    }
}

// The widths a fold of line a at break i may show: its quotation's, its
// quoted paragraph's and, for a quoted line, the whole text's with the quote
// prefixes counted (else none).
std::array<const FoldWidth*, 3> BreakJudge::widths_at(const LineShape& a, size_t i) const {
    return {&width_of_key_[key_index_[i]], &block_width_[i],
            a.quote_depth > 0 ? &whole_width_ : nullptr};
}

// The widths of widths_at, each tested in a call of its own: 1.2 % fewer
// instructions than a loop over them.
bool BreakJudge::reaches_a_width(const LineShape& a, const LineShape& b, size_t i,
                                 bool tight) const {
    return reaches_width(a, b, width_of_key_[key_index_[i]], tight) ||
           reaches_width(a, b, block_width_[i], tight) ||
           (a.quote_depth > 0 && reaches_width(a, b, whole_width_, tight));
}

// Whether the start of b would not have fitted after a, a space between them.
bool BreakJudge::overflows_a_width(const LineShape& a, const LineShape& b, size_t i) const {
    for (const FoldWidth* width : widths_at(a, i)) {
        if (!width || weak(*width)) continue;
        if (start_overflows(a, b, *width)) return true;
    }
    return false;
}

BreakReason BreakJudge::judge_break(const LineShape& a, const LineShape& b, size_t i) const {
    if (lone_bracket(a, b)) return BreakReason::lone_bracket;
    if (cut_attribution(a, b) || cut_row(a, b) || b.address_rest ||
        (b.first == a.first && cut_title_rule(a, b)) ||
        moved_address(a, b, width_of_key_[key_index_[i]]))
        return BreakReason::folded;
    const BreakReason layout = layout_break(a, b);
    const bool laid_out = layout != BreakReason::folded;
    if (laid_out && !continues_layout(a, b)) return layout;
    // No one draws a shorter rule of the same symbols right under a rule: it
    // is the rest a fold cut off, at a width the text may not show.
    if (a.ruled && b.content[characters] < a.content[characters]) return BreakReason::folded;
    // A rule or a row cut only at the width itself. One call, where the
    // rules inline it: 1 % fewer instructions.
    const bool tight = laid_out || in_signature_[i];
    if (address_of_its_own(a, b))
        return tight ? BreakReason::signature_block : BreakReason::short_line;
    if (reaches_a_width(a, b, i, tight)) {
        // Lines of code at one indent: asked only where a line reaches the
        // width, where asked of every join the reading rules took 0.6 %
        // more instructions.
        if (a.code_indent && same_code_indent(*judged_, i)) return BreakReason::set_in;
        return leaves_text_out(a, b) ? BreakReason::text_left_out : BreakReason::folded;
    }
    if (!laid_out && moved_value(a, b) && overflows_a_width(a, b, i)) return BreakReason::folded;
    if (laid_out) return layout;
    const FoldWidth& group_width = width_of_key_[key_index_[i]];
    const bool no_width =
        weak(group_width) && weak(block_width_[i]) && (a.quote_depth == 0 || weak(whole_width_));
    if (no_width && !tight && lone_fold(a, b, evidence_of_key_[key_index_[i]]))
        return BreakReason::lone_fold;
    return tight ? BreakReason::signature_block : BreakReason::short_line;
}

// The last line of the paragraph whose first line is i: the break after the
// last line is never a candidate, so the scan needs no bound. Found here, in
// one scan without a bound, the reading rules took 1.2 % fewer instructions.
size_t BreakJudge::paragraph_end(size_t i) const {
    while (candidate_[i])
        ++i;
    return i;
}

void BreakJudge::mark_candidates(const std::vector<LineShape>& lines,
                                 std::vector<BreakReason>& reasons) {
    const size_t n = lines.size();
    reasons.assign(n ? n - 1 : 0, BreakReason::short_line);
    candidate_.assign(n, 0);
    for (size_t i = 0; i + 1 < n; ++i) {
        const LineShape &a = lines[i], &b = lines[i + 1];
        if (a.broken || b.broken)
            reasons[i] = BreakReason::bad_bytes;
        else if (a.controls || b.controls)
            reasons[i] = BreakReason::control_codes;
        else if (a.blank || b.blank)
            reasons[i] = BreakReason::blank_line;
        else if (!same_quotation(a, b))
            mark_quote_change(lines, i, reasons[i]);
        else if (i > 0 && candidate_[i - 1] == into_tail && is_rest_of_rest(lines, i))
            candidate_[i] = rest_of_rest; // two bare rests (a repeated rest changes quotation)
        else
            candidate_[i] = same_quote;
    }
}

// Whether line i may be the first rest of the quoted line i - 1: its bare
// rest, or the rest a fold that repeated the marks left, which ends no
// sentence (a reply may follow a quoted sentence).
bool BreakJudge::may_have_rest(const std::vector<LineShape>& lines, size_t i) const {
    return candidate_[i - 1] == into_tail ||
           (candidate_[i - 1] == same_quote && !ends_sentence(lines[i].last));
}

// Whether line i + 1 is the second rest of the quoted line i - 1, its first
// rest being line i.
bool BreakJudge::is_rest_of_rest(const std::vector<LineShape>& lines, size_t i) const {
    const LineShape* after = i + 2 < lines.size() ? &lines[i + 2] : nullptr;
    return may_be_second_rest(lines[i - 1], lines[i], lines[i + 1], after);
}

// A mail program that folds a quoted line without repeating its quote marks
// leaves the rest of the line bare: "> ...", "rest", "> ...". The break into
// the rest is judged as a fold of the quoted line; the break after it once
// the rest is joined back. A second rest, which an earlier reply's fold left
// with its own marks, joins as the first does.
void BreakJudge::mark_quote_change(const std::vector<LineShape>& lines, size_t i,
                                   BreakReason& reason) {
    reason = BreakReason::quote_change;
    const LineShape &a = lines[i], &b = lines[i + 1];
    const size_t n = lines.size();
    const LineShape* next = i + 2 < n ? &lines[i + 2] : nullptr;
    const LineShape* after = i + 3 < n ? &lines[i + 3] : nullptr;
    if (i > 0 && candidate_[i - 1] == into_tail && same_quotation(lines[i - 1], b))
        candidate_[i] = out_of_tail;
    else if (i > 1 && candidate_[i - 1] == rest_of_rest && same_quotation(lines[i - 2], b))
        candidate_[i] = out_of_tail;
    else if (i > 0 && may_have_rest(lines, i) && is_rest_of_rest(lines, i))
        candidate_[i] = rest_of_rest;
    else if (is_bare_tail(a, b, next, after))
        candidate_[i] = into_tail;
}

// Some mail programs fold after the last 、 or 。 before the width: a line
// that ends so a little short of a width, where the next line's first
// clause would not have fitted. How far short, in columns (a character two),
// at the nearest such width; NO_PAUSE_FOLD where none.
constexpr uint32_t NO_PAUSE_FOLD = UINT32_MAX;

uint32_t BreakJudge::pause_fold_shortfall(const LineShape& a, const LineShape& b, size_t i) const {
    uint32_t nearest = NO_PAUSE_FOLD;
    if (!ends_pause(a.last)) return nearest;
    for (const FoldWidth* width : widths_at(a, i)) {
        if (!width || weak(*width)) continue;
        const Unit u = width->unit;
        const uint32_t length = length_at(a, *width);
        if (length <= width->width && length + b.first_clause[u] > width->width)
            nearest = std::min(nearest, (width->width - length) << (u == characters));
    }
    return nearest;
}

// A paragraph of a text without quote marks may still come from another
// mail program, as a forwarded message does: when no line reaches the text's
// width, its lines may show their own, at which they join.
void BreakJudge::join_at_own_width(const std::vector<LineShape>& lines,
                                   std::vector<BreakReason>& reasons, size_t first, size_t end) {
    const FoldWidth width = paragraph_width(lines, first, end);
    if (width.support < OWN_WIDTH_BREAKS) return;
    // Lines broken by hand at the same length, or a table's rows, end where a
    // phrase or a cell does; folds cut words, at least half of them.
    size_t folds = 0, in_words = 0;
    for (size_t k = first; k < end; ++k) {
        const bool fold = reasons[k] == BreakReason::short_line &&
                          reaches_width(lines[k], lines[k + 1], width, true);
        folds += fold;
        in_words += fold && inside_word(lines[k], lines[k + 1]);
    }
    if (in_words < 2 || in_words * 2 < folds) return;
    for (size_t k = first; k < end; ++k)
        if (reasons[k] == BreakReason::short_line &&
            reaches_width(lines[k], lines[k + 1], width, true))
            reasons[k] = BreakReason::folded;
}

// In a paragraph folded elsewhere (its breaks [first, end)), the lines that
// end short of the width are such folds, unless one of them cannot be: then
// its lines were broken by hand. A writer who breaks a line after each
// sentence never breaks one after a 、: lines that end a sentence are folds
// only beside a fold at a 、. Whether its lines were joined. Where they
// were not, a line of text without quote marks that ends in a 、 close to
// the width is still such a fold: a writer who breaks a line after a clause
// seldom does so this close to the width.
bool BreakJudge::join_folds_at_pauses(const std::vector<LineShape>& lines,
                                      std::vector<BreakReason>& reasons, size_t first, size_t end) {
    bool at_clause = false, at_sentence = false, all_paused = true;
    for (size_t k = first; k < end; ++k) {
        const bool sentence = ends_sentence(lines[k].last), clause = ends_clause(lines[k].last);
        if (reasons[k] == BreakReason::signature_block && sentence) return false;
        if (reasons[k] != BreakReason::short_line) continue;
        const uint32_t shortfall = pause_fold_shortfall(lines[k], lines[k + 1], k);
        all_paused &= shortfall <= (sentence ? SENTENCE_PAUSE_SLACK_COLUMNS : LOOSE_SLACK_COLUMNS);
        if (clause && shortfall <= CLOSE_CLAUSE_SLACK_COLUMNS && lines[k].quote_depth == 0)
            reasons[k] = BreakReason::folded;
        at_clause |= clause;
        at_sentence |= sentence;
    }
    if (!all_paused || (at_sentence && !at_clause)) return false;
    for (size_t k = first; k < end; ++k)
        if (reasons[k] == BreakReason::short_line) reasons[k] = BreakReason::folded;
    return true;
}

// A line of prose: nothing of a layout marks it.
// One copy for its callers: the WebAssembly module 79 bytes smaller.
[[gnu::noinline]] bool plain_prose(const LineShape& s) {
    return !(s.list_item || s.ruled || s.table_row || s.label || s.bracketed ||
             s.signature_separator || s.attribution || s.attribution_rest);
}

// A break between lines of prose at the margin that may be a writer's: it
// cuts no word, and it is not one between ASCII words, where mail programs
// fold English text.
bool may_break_by_hand(const std::vector<LineShape>& lines, size_t k) {
    const LineShape &a = lines[k], &b = lines[k + 1];
    if (!plain_prose(a) || !plain_prose(b) || indent(a) > 0 || indent(b) > 0) return false;
    if (is_ascii_graphic(a.last) && is_ascii_graphic(b.first)) return false;
    return !cuts_word_at(lines, k);
}

// The joins of breaks [first, end) kept: the lines were broken by hand. One
// copy for its callers: the WebAssembly module 267 bytes smaller.
[[gnu::noinline]] void keep_hand_breaks(std::vector<BreakReason>& reasons, size_t first,
                                        size_t end) {
    for (size_t k = first; k < end; ++k)
        if (joins(reasons[k])) reasons[k] = BreakReason::hand_broken;
}

// The paragraphs noted by note_chance_paragraph: a writer who broke a
// paragraph of a text without quote marks by hand mid-sentence, where no fold
// of it cut a word, broke the others by hand too, and the lines of their prose
// that reach the width do so by chance.
void BreakJudge::keep_chance_widths(std::vector<BreakReason>& reasons) {
    if (!text_broken_by_hand_[0] || text_folds_cut_words_[0]) return;
    for (uint32_t p = 0; p < chance_count_; ++p)
        keep_hand_breaks(reasons, chance_paragraphs_[p].first, chance_paragraphs_[p].second);
}

// Notes for keep_chance_widths the paragraph of lines [first, end] of a text
// without quote marks, whose joins cut no word, where its lines are prose.
void BreakJudge::note_chance_paragraph(const std::vector<LineShape>& lines, size_t first,
                                       size_t end) {
    const bool prose = !in_signature_[first] &&
                       std::all_of(lines.begin() + static_cast<long>(first),
                                   lines.begin() + static_cast<long>(end) + 1, plain_prose);
    if (prose && chance_count_ < MOST_CHANCE_PARAGRAPHS)
        chance_paragraphs_[chance_count_++] = {first, end};
}

// Whether a text with these lines broken mid-sentence short of the width
// and these joins was broken by hand.
bool broken_by_hand(uint32_t hand_breaks, uint32_t joins) {
    return joins > 0 && hand_breaks >= LEAST_HAND_BREAKS &&
           hand_breaks * JOINS_PER_HAND_BREAKS >= joins * HAND_BREAKS_PER_JOINS;
}

// A text with more lines broken mid-sentence short of the width than joins
// was broken by hand, its lines as long as the width by chance: its joins
// that a writer may have made stay. Its own lines and the quoted ones are
// counted apart: the quoted lines are another writer's. Its
// lines are looked at again only then.
void BreakJudge::keep_hand_text_breaks(const std::vector<LineShape>& lines,
                                       std::vector<BreakReason>& reasons) {
    // Quoted text with a paragraph broken by hand, where no fold cuts a
    // word, was broken by hand too: it was not folded again.
    const bool quotation_by_hand = text_broken_by_hand_[1] && !text_folds_cut_words_[1];
    const std::array<bool, 2> by_hand = {broken_by_hand(hand_breaks_[0], text_joins_[0]),
                                         quotation_by_hand ||
                                             broken_by_hand(hand_breaks_[1], text_joins_[1])};
    if (!by_hand[0] && !by_hand[1]) return;
    const size_t n = lines.size();
    for (size_t k = 0; k + 1 < n; ++k) {
        const bool quoted = lines[k].quote_depth > 0;
        if (candidate_[k] != same_quote || !by_hand[quoted] || in_signature_[k] ||
            !joins(reasons[k]) || !may_break_by_hand(lines, k))
            continue;
        // A reply's mail program that folds quoted lines at pauses ends them
        // in 、 short of the width, and leaves rests whose break cuts the word
        // the sender's fold cut: such joins stay.
        if (quoted &&
            (ends_clause(lines[k].last) ||
             (k + 2 < n && candidate_[k + 1] == same_quote && cuts_word_at(lines, k + 1))))
            continue;
        reasons[k] = BreakReason::hand_broken;
    }
}

void BreakJudge::judge_candidates(const std::vector<LineShape>& lines,
                                  std::vector<BreakReason>& reasons, bool first_pass) {
    const size_t n = lines.size();
    judged_ = &lines;
    for (size_t i = 0; i + 1 < n; ++i) {
        if (candidate_[i] > rest_of_rest)
            reasons[i] = judge_break(lines[i], lines[i + 1], i);
        else if (candidate_[i] == rest_of_rest) // as the first rest, or as a fold
            reasons[i] = joins(reasons[i - 1]) ? BreakReason::folded
                                               : judge_break(lines[i], lines[i + 1], i);
    }
    for (size_t i = 0; i + 1 < n;) {
        const size_t j = paragraph_end(i);
        const bool quoted = lines[i].quote_depth > 0;
        const bool hand_signs = first_pass && !text_folds_cut_words_[quoted];
        const ParagraphSigns signs =
            read_paragraph(lines, reasons, i, j, first_pass && quoted, hand_signs);
        // Folded at pauses: no line of it was broken by hand.
        const bool paused = signs.folded && join_folds_at_pauses(lines, reasons, i, j);
        // Noted here, where every paragraph was looked at again after the
        // second pass: the reading rules took 1.5 % fewer instructions.
        if (first_pass && !signs.folded && j - i >= OWN_WIDTH_BREAKS && lines[i].quote_depth == 0 &&
            lines_at_one_length(lines, i, j))
            own_width_paragraphs_.emplace_back(i, j);
        // Broken by hand mid-sentence, and no break cuts a word: the writer
        // broke every line, and those that reach the width do so by chance.
        const bool kept = !paused && signs.folded && signs.phrase_breaks && !signs.cuts_word;
        if (kept) keep_hand_breaks(reasons, i, j);
        // Counted for keep_hand_text_breaks where the signs were read: the
        // lines short of the width a pause fold joined end no line broken by
        // hand, and the joins just kept count no more.
        if (first_pass && !in_signature_[i]) {
            hand_breaks_[quoted] += paused ? 0 : signs.phrase_breaks;
            text_joins_[quoted] += kept ? 0 : signs.joins;
        }
        // Written a sentence a line: its sentence ends at the width stay too.
        for (size_t k = i; !paused && signs.sentence_lines && k < j; ++k)
            if (joins(reasons[k]) && ends_sentence(lines[k].last))
                reasons[k] = BreakReason::sentence_lines;
        // A paragraph broken by hand, kept above or without a join, a fold
        // that cuts a word, or joins that may reach the width by chance,
        // noted for keep_chance_widths and keep_hand_text_breaks; in quoted
        // text also where folded at pauses, a reply's fold, that may cut one.
        if (hand_signs && (quoted || !paused) && j > i) {
            text_broken_by_hand_[quoted] |= signs.phrase_breaks && !signs.cuts_word;
            if (signs.folded && signs.join_cuts_word)
                text_folds_cut_words_[quoted] = true;
            else if (signs.folded && !quoted)
                note_chance_paragraph(lines, i, j);
        }
        i = j + 1;
    }
    if (first_pass) {
        keep_chance_widths(reasons);
        keep_hand_text_breaks(lines, reasons);
    }
}

// The second pass judges the paragraphs (runs of candidate breaks) the first
// joined, their joined lines made one line each, and those whose widths the
// joins changed; the others would be judged as before, without a join.
// Judging only these again, where every line was copied and judged, with the
// counts updated rather than made anew: the reading rules took 3 % fewer
// instructions.
void BreakJudge::keep_paragraph(const std::vector<LineShape>& lines,
                                const std::vector<BreakReason>& reasons, size_t i, size_t j) {
    for (size_t k = i; k <= j; ++k) {
        if (k > i && joins(reasons[k - 1])) {
            append(joined_.back(), lines[k]);
            joined_last_.back() = k;
        } else {
            joined_.push_back(lines[k]);
            joined_first_.push_back(k);
            joined_last_.push_back(k);
            joined_candidate_.push_back(same_quote);
        }
    }
    joined_candidate_.back() = 0; // no candidate break into the next paragraph kept
}

// The paragraphs with a join kept, the others noted for
// keep_changed_paragraphs: the lines looked at once, where they were looked
// at again for those, took the reading rules 0.4 % fewer instructions.
void BreakJudge::keep_joined_paragraphs(const std::vector<LineShape>& lines,
                                        const std::vector<BreakReason>& reasons) {
    const size_t n = lines.size();
    unjoined_paragraphs_.clear();
    for (size_t i = 0; i < n;) {
        const size_t j = paragraph_end(i);
        bool any_join = false;
        for (size_t k = i; k < j; ++k)
            any_join |= joins(reasons[k]);
        if (j > i && any_join)
            keep_paragraph(lines, reasons, i, j);
        else if (j > i)
            unjoined_paragraphs_.emplace_back(i, j);
        i = j + 1;
    }
}

// The paragraphs without a join whose widths changed, a count of a width
// too: the second pass is no replay of the first (a text broken by hand
// keeps its joins in the first only). Told by what the rules read of a width
// (its unit and length, none, one or more lines at it), 12 lines of the
// benchmark corpus joined otherwise; with paragraphs broken by hand judged
// again as well, 0.2 % fewer instructions only: most of these widths move.
void BreakJudge::keep_changed_paragraphs(const std::vector<LineShape>& lines,
                                         const std::vector<BreakReason>& reasons) {
    for (const auto& [first, last] : unjoined_paragraphs_)
        if (widths_changed(lines[first], first)) keep_paragraph(lines, reasons, first, last);
}

bool BreakJudge::widths_changed(const LineShape& line, size_t i) const {
    const uint32_t key = key_index_[i];
    const FoldWidth& block = block_width_[i];
    if (!same_width(width_of_key_[key], first_width_of_key_[key])) return true;
    const bool quoted = line.quote_depth > 0;
    // A block width guessed from one line is not guessed in the second pass.
    if (quoted && (!same_width(whole_width_, first_whole_width_) || block.support == 1))
        return true;
    // The evidence counts only where no width does.
    if (!weak(width_of_key_[key]) || !weak(block) || (quoted && !weak(whole_width_))) return false;
    const Evidence &now = evidence_of_key_[key], &before = first_evidence_of_key_[key];
    return now.longest != before.longest || now.long_lines != before.long_lines;
}

// The second pass's counts are the first pass's with the lines joined taken
// out and the joined line put in: the other lines count as before.
// A joined line is at least as long as each of its lines: a quotation's
// longest line stays, or a longer one, unless it was a line joined to
// another quotation's line (a bare rest), and only then are the lines
// looked at again. Where they always were: the reading rules took 1.8 %
// fewer instructions.
void BreakJudge::recount_joined(const std::vector<LineShape>& lines,
                                const std::vector<BreakReason>& reasons) {
    const size_t count = joined_.size();
    bool longest_left = false;
    for (size_t k = 0; k < count; ++k) {
        const size_t first = joined_first_[k], last = joined_last_[k];
        const uint32_t key = key_index_[first];
        if (first == last) continue;
        for (size_t m = first; m <= last; ++m) {
            whole_estimator_.remove(lines[m], counts_as_folded(m));
            estimators_[key_index_[m]].remove(lines[m], counts_as_folded(m));
            Evidence& evidence = evidence_of_key_[key_index_[m]];
            remove_long_line(evidence, lines[m]);
            longest_left |=
                key_index_[m] != key && fitted_length(lines[m], columns, false) >= evidence.longest;
        }
        // A quoted line and the bare rest a fold left of it, the quotation
        // going on after them, end where the sender's program folded.
        const bool folded = counts_as_folded(last) || candidate_[last] == out_of_tail;
        whole_estimator_.add(joined_[k], folded);
        estimators_[key].add(joined_[k], folded);
        add_evidence(evidence_of_key_[key], joined_[k]);
    }
    if (longest_left) recount_evidence(lines, reasons);
    whole_width_ = whole_estimator_.estimate(false);
    estimate_key_widths(lines, false);
}

// Each quotation's evidence from its lines not joined and the joined lines.
void BreakJudge::recount_evidence(const std::vector<LineShape>& lines,
                                  const std::vector<BreakReason>& reasons) {
    const size_t n = lines.size();
    for (Evidence& evidence : evidence_of_key_)
        evidence = Evidence{};
    for (size_t i = 0; i < n; ++i) {
        const bool member = (i > 0 && joins(reasons[i - 1])) || (i + 1 < n && joins(reasons[i]));
        if (is_text(lines[i]) && !member) add_evidence(evidence_of_key_[key_index_[i]], lines[i]);
    }
    for (size_t k = 0; k < joined_.size(); ++k)
        if (joined_first_[k] != joined_last_[k])
            add_evidence(evidence_of_key_[key_index_[joined_first_[k]]], joined_[k]);
}

// The second pass's lines take their quotation and signature from their
// first line, and their breaks the candidates of the paragraphs kept.
void BreakJudge::index_joined() {
    const size_t count = joined_.size();
    joined_key_index_.resize(count);
    joined_signature_.resize(count);
    for (size_t k = 0; k < count; ++k) {
        joined_key_index_[k] = key_index_[joined_first_[k]];
        joined_signature_[k] = in_signature_[joined_first_[k]];
    }
    swap_indexes();
}

// Between the lines' indexes and the second pass's.
void BreakJudge::swap_indexes() {
    key_index_.swap(joined_key_index_);
    in_signature_.swap(joined_signature_);
    candidate_.swap(joined_candidate_);
}

// A line of the second pass kept from the line before it in both passes has
// only the widths the other joins changed to show that it was folded, and a
// line broken by hand reaches them by chance: it joins the next only where
// the break cuts a word or may have taken a space beside an ASCII word.
bool BreakJudge::joins_again(const std::vector<LineShape>& lines, size_t k) const {
    const size_t last = joined_last_[k];
    if (joined_first_[k] < last || k == 0 || !candidate_[k - 1] || joins(joined_reasons_[k - 1]))
        return true;
    const LineShape &a = lines[last], &b = lines[last + 1];
    return breaks_in_words(lines, last, last + 1) || dropped_space(a.last, b.first);
}

// A line of the second pass without quote marks that ends a sentence, the
// next line not made whole: a text folded again shows lines made whole one
// after another, where a writer who starts each sentence on a line of its
// own leaves the line after a sentence alone.
bool BreakJudge::ends_sentence_before_line(size_t k) const {
    const LineShape& line = joined_[k];
    return ends_sentence(line.last) && line.quote_depth == 0 &&
           joined_first_[k + 1] == joined_last_[k + 1];
}

// Text folded once and then again at a narrower width: the lines joined so
// far are the first fold's lines, and their own folds are joined too.
void BreakJudge::judge_folded_again(const std::vector<LineShape>& lines,
                                    std::vector<BreakReason>& reasons) {
    joined_.clear();
    joined_first_.clear();
    joined_last_.clear();
    joined_candidate_.clear();
    keep_joined_paragraphs(lines, reasons);
    if (joined_.empty()) return;
    first_width_of_key_ = width_of_key_;
    first_whole_width_ = whole_width_;
    first_evidence_of_key_ = evidence_of_key_;
    recount_joined(lines, reasons);
    keep_changed_paragraphs(lines, reasons);
    index_joined();
    estimate_block_widths(joined_, false);
    joined_reasons_.assign(joined_.size() - 1, BreakReason::short_line);
    judge_candidates(joined_, joined_reasons_, false);
    // The count read once, where the calls in the loop had it read again for
    // each line: with two other loops so, 0.5 % fewer instructions.
    for (size_t k = 0, n = joined_.size(); k + 1 < n; ++k) {
        if (!joins(joined_reasons_[k])) continue;
        if (joins_again(lines, k) && !ends_sentence_before_line(k))
            reasons[joined_last_[k]] = BreakReason::folded_again;
        else
            joined_reasons_[k] = BreakReason::short_line;
    }
    swap_indexes();
}

// The paragraphs noted in the first pass that are still without a join.
void BreakJudge::join_at_own_widths(const std::vector<LineShape>& lines,
                                    std::vector<BreakReason>& reasons) {
    for (const auto& [first, end] : own_width_paragraphs_) {
        const auto from = reasons.begin() + static_cast<long>(first);
        if (std::any_of(from, from + static_cast<long>(end - first), joins)) continue;
        if (breaks_in_words(lines, first, end) >= 2) join_at_own_width(lines, reasons, first, end);
    }
}

// A replier's mail program may fold a quoted line well short of its width
// (after the last 、 or 。 before it, or before a long word) and leave the
// rest bare: "> ...、", "rest", "> ...". Where the rest and the quoted text
// that goes on are one word, which the sender's own fold cut, the rest is
// no reply: both breaks are folds.
// The same with the marks repeated, "> ...", "> rest", "> ...", where no
// width shows (a quotation of a few lines): the line before the rest is as
// long as a fold and goes on into it (no bracket closes it, the rest is set
// in no further); the rest is short beside it and ends in a word of
// hiragana, or before a mark kinsoku keeps from a line's start, that the
// sender's fold cut. A line of names and a greeting under it end so by
// hand, katakana terms listed a line each too; no list item is a rest, and
// none goes on one ("・" starts no line of a fold, but starts an item).
bool BreakJudge::is_rest_cut_off(const std::vector<LineShape>& lines,
                                 const std::vector<BreakReason>& reasons, size_t i) const {
    const uint8_t into = candidate_[i - 1], out = candidate_[i];
    const bool bare = into == into_tail && out == out_of_tail;
    const LineShape &before = lines[i - 1], &rest = lines[i], &next = lines[i + 1];
    if (!bare && (into != same_quote || out != same_quote || rest.quote_depth == 0)) return false;
    if (joins(reasons[i - 1]) || joins(reasons[i])) return false;
    if (bare) return inside_word(rest, next);
    const uint32_t line = before.content[columns];
    if (line < NARROWEST_FOLD[columns] || rest.content[columns] * TWO_RESTS_PARTS > line)
        return false;
    if (indent(rest) > indent(before) || is_closing_bracket(before.last) || rest.list_item ||
        next.list_item)
        return false;
    const uint16_t c = next.first;
    return is_hiragana(c) ? inside_word(rest, next) : is_double(c) && cannot_start_line(c);
}

// A quoted line folded by one reply's mail program at a pause, its rest
// left bare, after an earlier reply's fold had left a short rest with the
// marks ("> ...、", "rest", "> rest", "> ..."): the two rests together are
// short beside the line, and the second and the sender's next line are one
// word the sender's fold cut.
bool BreakJudge::is_comb_cut_off(const std::vector<LineShape>& lines,
                                 const std::vector<BreakReason>& reasons, size_t i) const {
    if (candidate_[i - 1] != into_tail || candidate_[i] != out_of_tail ||
        candidate_[i + 1] != same_quote)
        return false;
    if (joins(reasons[i - 1]) || joins(reasons[i]) || joins(reasons[i + 1])) return false;
    const LineShape &line = lines[i - 1], &bare = lines[i], &rest = lines[i + 1];
    return (bare.content[columns] + rest.content[columns]) * TWO_RESTS_PARTS <=
               line.content[columns] &&
           inside_word(rest, lines[i + 2]);
}

// Whether line i, joined to the line before it, may be the rest a refold
// left: the text goes on after it, kept apart. A quoted line after a bare
// rest may be the rest an earlier reply's fold left with the marks, the
// bare rest a later reply's fold of the line before ("> > ...", "rest",
// "> > rest", "> > ...").
bool BreakJudge::is_rest(const std::vector<BreakReason>& reasons, size_t i) const {
    if (!joins(reasons[i - 1]) || joins(reasons[i])) return false;
    if (candidate_[i - 1] == into_tail || candidate_[i - 1] == rest_of_rest)
        return candidate_[i] == out_of_tail;
    if (candidate_[i - 1] == out_of_tail) return candidate_[i] == same_quote;
    return candidate_[i - 1] == same_quote && candidate_[i] == same_quote &&
           reasons[i] == BreakReason::short_line;
}

// A reply's mail program that folds the quoted lines again, repeating the
// marks, cuts each line longer than its width in two: "> ...at the width",
// "> rest". The sender's own folds then follow a rest, where the first
// passes see only a short line. A line joined to the one before and kept
// from the next may be such a rest: when enough of these pairs, made whole,
// end at one length, that is the sender's width, and a pair that reaches it
// joins the next line. A forwarded message that the forwarder's mail
// program folded again shows the same pairs without quote marks. The walk
// that finds the rests also joins those a fold cut from the text after
// them, which need no width.
void BreakJudge::join_refolded_rests(const std::vector<LineShape>& lines,
                                     std::vector<BreakReason>& reasons) {
    rests_.clear();
    // The count read once, where the calls in the loop had it read again for
    // each line: with two other loops so, 0.5 % fewer instructions.
    for (size_t i = 1, n = lines.size(); i + 1 < n; ++i) {
        // A blank line is no rest: the blank's test asked of blank lines
        // only, where it was asked of every line, the reading rules took
        // 0.3 % fewer instructions.
        if (lines[i].blank) {
            if (leaves_blank_before_long_word(lines, i))
                reasons[i - 1] = reasons[i] = BreakReason::folded;
            else if (leaves_indent_before_long_word(lines, i))
                reasons[i] = BreakReason::folded;
            continue;
        }
        if (is_rest_cut_off(lines, reasons, i))
            reasons[i - 1] = reasons[i] = BreakReason::folded_again;
        // The count read once here too: the reading rules took 0.4 % fewer
        // instructions.
        else if (i + 2 < n && is_comb_cut_off(lines, reasons, i))
            reasons[i - 1] = reasons[i] = reasons[i + 1] = BreakReason::folded_again;
        // A line of code a fold cut: asked in this walk, where a walk of its
        // own made the WebAssembly module 126 bytes larger.
        if (is_code_rest(lines, reasons, i)) reasons[i - 1] = BreakReason::folded;
        // The rest's mark told first: asked of every line, the test took the
        // reading rules 0.5 % more instructions.
        if (lines[i + 1].attribution_rest && candidate_[i - 1] == same_quote &&
            !joins(reasons[i - 1]) && joins(reasons[i]) &&
            cut_attribution_twice(lines[i - 1], lines[i], lines[i + 1]))
            reasons[i - 1] = BreakReason::folded;
        if (!is_rest(reasons, i)) continue;
        // A bare rest that ends in a 、, the quoted text going on after it:
        // the sender's line ended at a pause, where mail programs that
        // prefer to fold there do; a reply written between quoted lines
        // ends a sentence.
        if (candidate_[i] == out_of_tail && ends_clause(lines[i].last))
            reasons[i] = BreakReason::folded_again;
        // A line folded twice leaves two short rests, with its marks or
        // without: both join the line, as a bare rest and the quoted one
        // after it always do.
        const bool after_bare = candidate_[i - 1] == out_of_tail;
        const bool second_rest =
            i > 1 && joins(reasons[i - 2]) &&
            (after_bare ||
             (lines[i - 1].content[columns] + lines[i].content[columns]) * TWO_RESTS_PARTS <=
                 lines[i - 2].content[columns]);
        const size_t first = second_rest ? i - 2 : i - 1;
        LineShape whole = lines[first];
        for (size_t k = first + 1; k <= i; ++k)
            append(whole, lines[k]);
        rests_.push_back({i, key_index_[after_bare ? i : i - 1], whole});
        // A rest that a fold cut from the sender's next line.
        if (cuts_kana_word(lines[i], lines[i + 1]) &&
            (lines[i - 1].quote_depth > 0 || plain_rest_goes_on(lines[i], lines[i + 1])))
            reasons[i] = BreakReason::folded_again;
    }
    // Only a quotation with enough rests is looked at: a text of many
    // quotations with a rest or two each costs a step per rest.
    rests_of_key_.assign(keys_.size(), 0);
    for (const Rest& rest : rests_)
        ++rests_of_key_[rest.key];
    for (size_t k = 0; k < keys_.size(); ++k) {
        const bool quoted = quotation_of(keys_[k]);
        const uint32_t least = quoted ? REFOLDED_LINES_GUESSED : REFOLDED_PLAIN_LINES;
        if (rests_of_key_[k] < least) continue;
        rest_lengths_.clear();
        for (const Rest& rest : rests_)
            if (rest.key == k) rest_lengths_.push_back(rest.whole.content);
        const FoldWidth width = refolded_width(rest_lengths_);
        if (width.support < least) continue;
        const bool guessed = width.support < (quoted ? REFOLDED_LINES : REFOLDED_PLAIN_LINES);
        for (const Rest& rest : rests_) {
            if (rest.key != k || ends_sentence(rest.whole.last)) continue;
            if (rest.whole.content[width.unit] > width.width) continue;
            const LineShape& next = lines[rest.index + 1];
            if (guessed && !inside_word(rest.whole, next)) continue;
            if (reaches_width(rest.whole, next, width, true))
                reasons[rest.index] = BreakReason::folded_again;
        }
    }
}

// A line of code or of a log, set in, that a fold cut: the mail program
// starts the rest at the margin (or after the blank it left), shorter than
// the line, and the block goes on set in under it, its next line no longer
// (else the width was past the line's end). No one writes a line of
// a block at the margin between two set in, but a line that ends a
// sentence, a statement (";") or a bracket ends where its writer broke it,
// and a line that closes a block ("}", ")", "]") or starts with a prompt or
// a comment ("$", "#") is one of its own. Not inlined: the WebAssembly
// module 8 bytes smaller.
[[gnu::noinline]] bool cut_code_line(const LineShape& a, const LineShape& rest,
                                     const LineShape& next) {
    if (!a.code_indent || !next.code_indent || indent(rest) > FOLD_BLANK_BYTES || rest.list_item ||
        rest.label || rest.content[columns] >= a.content[columns] ||
        next.content[columns] > a.content[columns])
        return false;
    const uint16_t c = rest.first;
    if (c < ASCII_END && std::strchr("})]$#", c)) return false;
    return !ends_sentence(a.last) && !is_closing_bracket(a.last) && a.last != ';';
}

// Whether line i is the rest of a line of code cut_code_line tells.
bool BreakJudge::is_code_rest(const std::vector<LineShape>& lines,
                              const std::vector<BreakReason>& reasons, size_t i) const {
    return reasons[i - 1] == BreakReason::short_line && candidate_[i] == same_quote &&
           !in_signature_[i - 1] && cut_code_line(lines[i - 1], lines[i], lines[i + 1]);
}

void BreakJudge::judge(const std::vector<LineShape>& lines, std::vector<BreakReason>& reasons) {
    mark_candidates(lines, reasons);
    estimate_widths(lines, true);
    estimate_block_widths(lines, true);
    mark_signatures(lines);
    own_width_paragraphs_.clear();
    chance_count_ = 0;
    text_broken_by_hand_ = text_folds_cut_words_ = {};
    hand_breaks_ = text_joins_ = {};
    judge_candidates(lines, reasons, true);
    judge_folded_again(lines, reasons);
    join_at_own_widths(lines, reasons);
    join_refolded_rests(lines, reasons);
}

} // namespace reading
