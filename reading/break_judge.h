// Judges every break of a stretch of text at once: estimates the widths its
// senders folded at, then keeps or joins each break between two lines.
#ifndef ZEMRAK_READING_BREAK_JUDGE_H
#define ZEMRAK_READING_BREAK_JUDGE_H

#include "break_reason.h"
#include "fold_width.h"
#include "line_shape.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace reading {

// The paragraphs of a text broken by hand whose lines are kept for reaching
// the width by chance, at most: those past them stay joined. A store of this
// size, where a growing one made the WebAssembly module 225 bytes larger.
constexpr uint32_t MOST_CHANCE_PARAGRAPHS = 16;

// What a quotation's lines show when they are too few for a width.
struct Evidence {
    uint32_t longest = 0;    // the longest line, in columns, hanging 、。 not counted
    uint32_t long_lines = 0; // lines as long as the narrowest fold
};

// Which breaks the rules judge, and how.
// The breaks judged now come last: one test tells them, where two took the
// reading rules 0.3 % more instructions.
enum Candidate : uint8_t {
    not_judged,   // a layout or the quotation changes
    out_of_tail,  // a bare rest (below), then the quoted text goes on: judged once joined
    rest_of_rest, // a quoted line's rest, then the rest an earlier fold left of it with
                  // fewer marks: joined as the break into the first, or as a fold
    same_quote,   // both lines text of one quotation
    into_tail,    // a quoted line, then the bare rest of it that a fold left unquoted
};

class BreakJudge {
  public:
    // reasons[i] is set for the break between lines[i] and lines[i + 1].
    void judge(const std::vector<LineShape>& lines, std::vector<BreakReason>& reasons);

  private:
    void mark_candidates(const std::vector<LineShape>& lines, std::vector<BreakReason>& reasons);
    void estimate_widths(const std::vector<LineShape>& lines, bool first_pass);
    void estimate_key_widths(const std::vector<LineShape>& lines, bool first_pass);
    void estimate_text_widths(bool first_pass);
    void choose_own_widths(const std::vector<LineShape>& lines);
    void estimate_block_widths(const std::vector<LineShape>& lines, bool first_pass);
    void mark_quote_change(const std::vector<LineShape>& lines, size_t index, BreakReason& reason);
    size_t paragraph_end(size_t first) const;
    bool may_have_rest(const std::vector<LineShape>& lines, size_t index) const;
    bool is_rest_of_rest(const std::vector<LineShape>& lines, size_t index) const;
    // Whether line i counts as folded when the widths are estimated.
    bool counts_as_folded(size_t i) const {
        return candidate_[i] == same_quote || candidate_[i] == into_tail;
    }
    void mark_signatures(const std::vector<LineShape>& lines);
    std::array<const FoldWidth*, 3> widths_at(const LineShape& a, size_t index) const;
    bool reaches_a_width(const LineShape& a, const LineShape& b, size_t index, bool tight) const;
    bool overflows_a_width(const LineShape& a, const LineShape& b, size_t index) const;
    BreakReason judge_break(const LineShape& a, const LineShape& b, size_t index) const;
    uint32_t pause_fold_shortfall(const LineShape& a, const LineShape& b, size_t index) const;
    bool joins_again(const std::vector<LineShape>& lines, size_t k) const;
    bool ends_sentence_before_line(size_t k) const;
    void judge_folded_again(const std::vector<LineShape>& lines, std::vector<BreakReason>& reasons);
    void join_at_own_widths(const std::vector<LineShape>& lines, std::vector<BreakReason>& reasons);
    void join_at_own_width(const std::vector<LineShape>& lines, std::vector<BreakReason>& reasons,
                           size_t first, size_t end);
    bool join_folds_at_pauses(const std::vector<LineShape>& lines,
                              std::vector<BreakReason>& reasons, size_t first, size_t end);
    bool is_rest(const std::vector<BreakReason>& reasons, size_t i) const;
    bool is_comb_cut_off(const std::vector<LineShape>& lines,
                         const std::vector<BreakReason>& reasons, size_t i) const;
    void join_refolded_rests(const std::vector<LineShape>& lines,
                             std::vector<BreakReason>& reasons);
    bool is_rest_cut_off(const std::vector<LineShape>& lines,
                         const std::vector<BreakReason>& reasons, size_t i) const;
    bool is_code_rest(const std::vector<LineShape>& lines, const std::vector<BreakReason>& reasons,
                      size_t i) const;
    void judge_candidates(const std::vector<LineShape>& lines, std::vector<BreakReason>& reasons,
                          bool first_pass);
    void note_chance_paragraph(const std::vector<LineShape>& lines, size_t first, size_t end);
    void keep_chance_widths(std::vector<BreakReason>& reasons);
    void keep_hand_text_breaks(const std::vector<LineShape>& lines,
                               std::vector<BreakReason>& reasons);
    // The second pass, over the paragraphs the first joined or whose widths
    // changed.
    void keep_paragraph(const std::vector<LineShape>& lines,
                        const std::vector<BreakReason>& reasons, size_t first, size_t last);
    void keep_joined_paragraphs(const std::vector<LineShape>& lines,
                                const std::vector<BreakReason>& reasons);
    void keep_changed_paragraphs(const std::vector<LineShape>& lines,
                                 const std::vector<BreakReason>& reasons);
    bool widths_changed(const LineShape& line, size_t index) const;
    void recount_joined(const std::vector<LineShape>& lines,
                        const std::vector<BreakReason>& reasons);
    void recount_evidence(const std::vector<LineShape>& lines,
                          const std::vector<BreakReason>& reasons);
    void index_joined();
    void swap_indexes();

    const std::vector<LineShape>* judged_ = nullptr; // the lines judge_candidates judges
    FoldWidthEstimator whole_estimator_{true}, block_estimator_;
    std::vector<FoldWidthEstimator> estimators_; // per quotation
    std::vector<uint8_t> candidate_;             // per break: a Candidate
    std::vector<uint8_t> in_signature_;          // per line
    // Paragraphs [first, end) without a join whose lines may show a width.
    std::vector<std::pair<size_t, size_t>> own_width_paragraphs_;
    // Paragraphs [first, last] of candidate breaks that the first pass left
    // without a join.
    std::vector<std::pair<size_t, size_t>> unjoined_paragraphs_;
    // Paragraphs (first and last line) of the text without quote marks whose
    // joins cut no word, and whether one of the text's paragraphs was broken
    // by hand and whether one of its folds cut a word: [0] without quote
    // marks, [1] quoted.
    std::array<std::pair<size_t, size_t>, MOST_CHANCE_PARAGRAPHS> chance_paragraphs_;
    uint32_t chance_count_ = 0;
    std::array<bool, 2> text_broken_by_hand_{}, text_folds_cut_words_{};
    // The text's lines broken mid-sentence short of the width, and its
    // joins, outside signatures: [0] without quote marks, [1] quoted.
    std::array<uint32_t, 2> hand_breaks_{}, text_joins_{};
    std::vector<uint32_t> key_index_;                  // per text line: its quotation
    std::vector<uint64_t> keys_;                       // per quotation: its part, depth and marks
    uint32_t parts_ = 0;                               // openings of forwarded messages
    FoldWidthEstimator merged_estimator_;              // a quotation's parts together
    std::vector<uint32_t> folds_of_key_, cuts_of_key_; // per quotation: breaks at its width
    std::vector<FoldWidth> text_width_of_key_;         // per quotation: its parts together
    std::vector<uint8_t> keeps_own_width_;             // per quotation: not the one above
    std::vector<uint8_t> undecided_;                   // per quotation: its folds to be counted
    std::vector<FoldWidth> width_of_key_;              // per quotation: its width
    std::vector<Evidence> evidence_of_key_;            // per quotation
    std::vector<FoldWidth> block_width_;               // per line: its quoted paragraph's width
    FoldWidth whole_width_;                            // quote prefixes counted
    // The second pass: the first pass's paragraphs with a join, their
    // joined lines made one; per such line its first and last line, its
    // quotation and whether it is in a signature, and per break whether it is
    // a candidate.
    std::vector<LineShape> joined_;
    std::vector<size_t> joined_first_, joined_last_;
    std::vector<uint32_t> joined_key_index_;
    std::vector<uint8_t> joined_signature_, joined_candidate_;
    std::vector<BreakReason> joined_reasons_;
    // Lines joined to the one before and kept from the next, made whole.
    struct Rest {
        size_t index;
        uint32_t key;
        LineShape whole;
    };
    std::vector<Rest> rests_;
    std::vector<Lengths> rest_lengths_;
    std::vector<uint32_t> rests_of_key_;
    // The first pass's widths, to tell the paragraphs whose widths changed.
    std::vector<FoldWidth> first_width_of_key_;
    FoldWidth first_whole_width_;
    std::vector<Evidence> first_evidence_of_key_;
};

} // namespace reading

#endif
