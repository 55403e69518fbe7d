#include "break_judge.h"

#include "char_kinds.h"

#include <algorithm>

namespace reading {

namespace {

// How far short of the width a folded line may end (a long word moved to
// the next line), in columns; half of it in characters.
constexpr uint32_t loose_slack_columns = 16;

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

BreakReason layout_break(const LineShape& a, const LineShape& b) {
    if (b.list_item) return BreakReason::list_item;
    if (a.ruled || b.ruled) return BreakReason::ruled_line;
    if (a.signature_separator || b.signature_separator) return BreakReason::signature_separator;
    if (a.table_row || b.table_row) return BreakReason::table_row;
    if (b.label) return BreakReason::label;
    return BreakReason::folded;
}

// The line made of a and the lines joined to it, seen as one line.
LineShape append(const LineShape& a, const LineShape& b) {
    LineShape s = a;
    for (int u = 0; u < unit_count; ++u) {
        uint32_t before = a.content_untrimmed[u];
        s.content[u] = before + b.content[u];
        s.content_untrimmed[u] = before + b.content_untrimmed[u];
        s.whole[u] = a.whole[u] - a.content[u] + s.content[u];
    }
    s.last = b.last;
    s.trailing_blanks = b.trailing_blanks;
    s.longest_ascii_run = std::max(a.longest_ascii_run, b.longest_ascii_run);
    s.ruled = s.table_row = false;
    return s;
}

} // namespace

bool reaches_width(const LineShape& a, const LineShape& b, const FoldWidth& width, bool tight) {
    if (width.support == 0) return false;
    const Unit u = width.unit;
    const bool guessed = width.support == 1;
    if (guessed && !inside_word(a, b)) return false;
    uint32_t length = width.whole_line ? a.whole[u] : a.content[u];
    // The space the fold removed between two ASCII words.
    if (a.trailing_blanks || (is_ascii_alnum(a.last) && is_ascii_alnum(b.first))) ++length;
    uint32_t slack = u == characters ? loose_slack_columns / 2 : loose_slack_columns;
    if (tight || guessed) slack = fold_tolerance(u);
    return length + b.first_unit[u] > width.width && length + slack >= width.width;
}

void BreakJudge::estimate_widths(const std::vector<LineShape>& lines, bool first_pass) {
    const size_t n = lines.size();
    keys_.clear();
    folded_.clear();
    all_.clear();
    for (size_t i = 0; i < n; ++i) {
        if (is_text(lines[i])) all_.push_back(&lines[i]);
        if (i + 1 < n && candidate_[i]) folded_.push_back(&lines[i]);
    }
    whole_width_ = estimator_.estimate(folded_, all_, true, first_pass);
    group_width_.assign(n, FoldWidth{});
    for (size_t i = 0; i + 1 < n; ++i) {
        if (!candidate_[i]) continue;
        const LineShape& line = lines[i];
        uint32_t key = line.quote_key | static_cast<uint32_t>(line.quote_depth) << 30;
        if (std::find(keys_.begin(), keys_.end(), key) != keys_.end()) continue;
        keys_.push_back(key);
        folded_.clear();
        all_.clear();
        for (size_t k = 0; k < n; ++k) {
            if (!is_text(lines[k]) || !same_quotation(lines[k], line)) continue;
            all_.push_back(&lines[k]);
            if (k + 1 < n && candidate_[k]) folded_.push_back(&lines[k]);
        }
        FoldWidth width = estimator_.estimate(folded_, all_, false, first_pass);
        for (size_t k = 0; k < n; ++k)
            if (is_text(lines[k]) && same_quotation(lines[k], line)) group_width_[k] = width;
    }
}

// Quoted paragraphs may come from several earlier messages, each folded at
// its own width: each paragraph of quoted lines gets its own estimate.
void BreakJudge::estimate_block_widths(const std::vector<LineShape>& lines, bool first_pass) {
    const size_t n = lines.size();
    block_width_.assign(n, FoldWidth{});
    for (size_t i = 0; i < n;) {
        size_t j = i;
        while (j + 1 < n && candidate_[j])
            ++j;
        if (j > i && lines[i].quote_depth > 0) {
            folded_.clear();
            all_.clear();
            for (size_t k = i; k <= j; ++k) {
                all_.push_back(&lines[k]);
                if (k < j) folded_.push_back(&lines[k]);
            }
            FoldWidth width = estimator_.estimate(folded_, all_, false, first_pass);
            std::fill(block_width_.begin() + static_cast<long>(i),
                      block_width_.begin() + static_cast<long>(j) + 1, width);
        }
        i = j + 1;
    }
}

// A signature runs from "-- " or a ruled line to a blank line or the next
// ruled line.
void BreakJudge::mark_signatures(const std::vector<LineShape>& lines) {
    in_signature_.assign(lines.size(), 0);
    bool inside = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        const LineShape& s = lines[i];
        if (s.blank)
            inside = false;
        else if (s.ruled)
            inside = !inside;
        else if (s.signature_separator)
            inside = true;
        in_signature_[i] = inside;
    }
}

BreakReason BreakJudge::judge_break(const LineShape& a, const LineShape& b, size_t i) const {
    BreakReason layout = layout_break(a, b);
    if (layout != BreakReason::folded) return layout;
    const bool tight = in_signature_[i];
    if (reaches_width(a, b, group_width_[i], tight) || reaches_width(a, b, block_width_[i], tight))
        return BreakReason::folded;
    if (a.quote_depth > 0 && reaches_width(a, b, whole_width_, tight)) return BreakReason::folded;
    return tight ? BreakReason::signature_block : BreakReason::short_line;
}

void BreakJudge::judge_pass(const std::vector<LineShape>& lines, bool first_pass,
                            std::vector<BreakReason>& reasons) {
    const size_t n = lines.size();
    reasons.assign(n ? n - 1 : 0, BreakReason::short_line);
    candidate_.assign(n, 0);
    for (size_t i = 0; i + 1 < n; ++i) {
        const LineShape &a = lines[i], &b = lines[i + 1];
        if (a.broken || b.broken)
            reasons[i] = BreakReason::bad_bytes;
        else if (a.blank || b.blank)
            reasons[i] = BreakReason::blank_line;
        else if (!same_quotation(a, b))
            reasons[i] = BreakReason::quote_change;
        else
            candidate_[i] = 1;
    }
    estimate_widths(lines, first_pass);
    estimate_block_widths(lines, first_pass);
    mark_signatures(lines);
    for (size_t i = 0; i + 1 < n; ++i)
        if (candidate_[i]) reasons[i] = judge_break(lines[i], lines[i + 1], i);
    // A paragraph with a line that ends a sentence short of the width is
    // written a sentence a line: its sentence ends at the width stay too.
    for (size_t i = 0; i + 1 < n;) {
        size_t j = i;
        bool sentence_lines = false;
        while (j + 1 < n && candidate_[j]) {
            bool short_of_width =
                reasons[j] == BreakReason::short_line || reasons[j] == BreakReason::signature_block;
            if (short_of_width && ends_sentence(lines[j].last)) sentence_lines = true;
            ++j;
        }
        for (size_t k = i; sentence_lines && k < j; ++k)
            if (reasons[k] == BreakReason::folded && ends_sentence(lines[k].last))
                reasons[k] = BreakReason::sentence_lines;
        i = j + 1;
    }
}

void BreakJudge::combine_joined(const std::vector<LineShape>& lines,
                                const std::vector<BreakReason>& reasons) {
    joined_.clear();
    joined_start_.clear();
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0 && joins(reasons[i - 1]))
            joined_.back() = append(joined_.back(), lines[i]);
        else {
            joined_.push_back(lines[i]);
            joined_start_.push_back(i);
        }
    }
}

void BreakJudge::judge(const std::vector<LineShape>& lines, std::vector<BreakReason>& reasons) {
    judge_pass(lines, true, reasons);
    // Text folded once and then again at a narrower width: the lines joined
    // so far are the first fold's lines, and their own folds are joined too.
    combine_joined(lines, reasons);
    if (joined_.size() == lines.size()) return;
    judge_pass(joined_, false, joined_reasons_);
    for (size_t k = 0; k + 1 < joined_.size(); ++k)
        if (joins(joined_reasons_[k]))
            reasons[joined_start_[k + 1] - 1] = BreakReason::folded_again;
}

} // namespace reading
