// What the reading rules know of one line: its quotation, its lengths in
// each way a mail program may count them, its first and last characters and
// the layouts it starts or belongs to. Made from the line's CP932 form.
#ifndef ZEMRAK_READING_LINE_SHAPE_H
#define ZEMRAK_READING_LINE_SHAPE_H

#include "char_kinds.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace reading {

// The ways a mail program counts a line's width.
enum Unit : uint8_t {
    columns,        // double-byte 2, single-byte 1, tabs to the next multiple of 8
    narrow_columns, // as columns, with the ambiguous-width symbols 1
    bytes,          // double-byte 2, single-byte and tab 1
    characters,     // every character 1
    unit_count
};

using Lengths = std::array<uint32_t, unit_count>;

// A line's quote marks are kept in a key, this many bits a mark.
constexpr uint32_t BITS_PER_QUOTE_MARK = 3;

// The cell gaps counted at most.
constexpr uint8_t CELL_GAPS_MOST = 255;

// A line's first clause is measured up to this many characters: more than a
// fold at a pause leaves free in any unit.
constexpr uint32_t FIRST_CLAUSE_MOST = 24;

// Aligned to 8 bytes, a shape takes 128, a power of two: a stretch's count
// of lines and a line's place in it are found by shifts, where 124 bytes
// took a multiplication each: the reading rules took 0.7 % fewer
// instructions.
struct alignas(8) LineShape {
    bool broken = false;   // holds bytes that are no CP932 character
    bool controls = false; // holds terminal codes: ESC, BEL, …
    bool blank = false;    // nothing but blanks after the quote marks
    // Quote marks: how many, and which in which order, the outermost in the
    // lowest bits.
    uint8_t quote_depth = 0;
    uint32_t quote_key = 0;
    uint32_t content_offset = 0;  // bytes of the quote prefix
    uint32_t body_offset = 0;     // bytes before the first non-blank after the prefix
    uint32_t trailing_blanks = 0; // bytes of blanks at the end
    uint16_t first = 0, last = 0; // first and last non-blank characters after the prefix
    Lengths whole{};              // the line without its trailing blanks
    Lengths content{};            // the same after the quote prefix; of a blank line, bytes only
    Lengths content_untrimmed{};
    Lengths first_unit{}; // the body's first piece a fold cannot split
    // The body up to its first 、。，． or the whole body, at most
    // FIRST_CLAUSE_MOST characters of it: measured only after a line that
    // ends a clause or a sentence.
    Lengths first_clause{};
    uint32_t longest_ascii_run = 0;
    bool list_item = false; // starts with a list marker or item number
    bool ruled = false;     // a line drawn with one or two symbols
    bool table_row = false; // columns split by tabs or bars
    // The columns of a 、。，． or . , that ends the line and may hang past the
    // width: 2, 1, else 0; in characters 1, else 0. Told once here, where the
    // widths' counts and tests looked its character up each time: the
    // reading rules took 0.6 % fewer instructions, 2.7 % less CPU time.
    uint8_t hang = 0;
    uint16_t column_rules = 0; // bars, and runs of tabs inside the text
    // Runs of two blanks or more inside the text, counted only in a line with
    // two wide blanks or more: the cells of a table padded with them. At
    // most CELL_GAPS_MOST.
    uint8_t cell_gaps = 0;
    // The rest of an address in angle brackets the line before opened
    // without closing it ("From: 山田 太郎 <taro@example.j", "p>"): a fold cut
    // it.
    bool address_rest = false;
    // A line of nothing but one or two rule symbols: they, else 0; found only
    // in the line after a ruled line.
    std::array<uint16_t, 2> rule_marks{};
    bool label = false;               // starts with a short key and a colon
    bool bracketed = false;           // one bracket group
    bool signature_separator = false; // "-- " or "--"
    bool opens_part = false;          // "-----Original Message-----"
    bool code_indent = false;         // set in by a tab or two ASCII blanks or more
    bool attribution = false;         // "... wrote:"
    // The rest of an attribution a fold cut ("<taro@example.jp> wrote:",
    // "<taro@example.jp>:", "e:") or of a message's title between runs of a
    // rule symbol ("---- 山田 太郎 さんからのメッセージ (2019/02", "09 (Sat))
    // ----"): what the line before must end in, or AFTER_ANY_LINE; else 0.
    uint16_t attribution_rest = 0;
};

// Makes shapes; keeps its scratch space from line to line. Lines are shaped
// in their order: what the rules ask of a line only after certain lines is
// measured only there.
class LineShaper {
  public:
    LineShaper();
    LineShaper(const LineShaper&) = delete;
    LineShaper& operator=(const LineShaper&) = delete;
    // s is new, as LineShape{} makes it: the window's lines are made so, and
    // made anew here they took the reading rules 1 % more instructions.
    void shape(const char* line, uint32_t length, LineShape& s);

  private:
    bool decode(const char* line, uint32_t length);
    void find_quote(LineShape& s);
    void measure_line(LineShape& s, uint32_t content, uint32_t body, uint32_t end);
    void measure_sums(LineShape& s, uint32_t content, uint32_t body, uint32_t end);
    void measure_tabs(LineShape& s, uint32_t content, uint32_t body, uint32_t end);
    void measure_first_clause(LineShape& s, uint32_t body, uint32_t end);
    uint32_t bytes_of(uint32_t from, uint32_t to) const;   // of the characters [from, to)
    Lengths lengths_of(uint32_t from, uint32_t end) const; // as measure, of this line's codes
    bool is_ruled(uint32_t from, uint32_t end);
    bool ends_in_open_address(uint32_t end) const;
    bool closes_address(uint32_t body, uint32_t end) const;
    void find_rule_marks(uint32_t from, uint32_t end, LineShape& s) const;
    bool top_two_are_symbols(uint32_t from, uint32_t end);
    uint8_t count_cell_gaps(uint32_t body, uint32_t end) const;

    // What decode asks of a double-byte character of the rows the tables
    // list, found by its lead byte's row and its trail byte; the lead bytes
    // of other rows find a row of no marks. The marks are summed: a line has
    // fewer than BAR_OR_COLON_MARK double-byte characters. A wide blank's
    // mark counts them above the ambiguous symbols' count; 128 of them or
    // more run into the bars' mark, which only has decode count the bars.
    static constexpr uint32_t AMBIGUOUS_MARK = 1, WIDE_BLANK_MARK = 1u << 24,
                              BAR_OR_COLON_MARK = 1u << 31;
    static constexpr uint32_t LISTED_ROWS = (char_flags::ROWS_END - char_flags::FIRST_ROW) / 0x100;
    // Each lead byte's row of marks, where it was the row's start in them:
    // one addition less a character, the reading rules took 0.6 % fewer
    // instructions (CPU time as before). They point into the shaper's own
    // marks: it is not copied.
    std::array<const uint32_t*, 0x100> row_of_{};
    std::array<uint32_t, (LISTED_ROWS + 1) * 0x100> row_marks_{};

    std::vector<uint16_t> codes_; // the characters, chars_ of them
    uint32_t chars_ = 0;
    // What decode summed over the line.
    struct Sums {
        Lengths lengths;
        uint32_t bars, longest_ascii_run;
        bool tabs, controls, colons; // colons: ":" or "："
        bool angle;                  // a "<"
        bool wide_blanks;            // two "　" or more
    } sums_{};
    std::vector<std::pair<uint16_t, uint32_t>> counts_; // is_ruled's scratch
    bool after_clause_ = false, after_rule_ = false;    // what the line before ended or was
    // The line before, without quote marks, had column rules: a bar that
    // starts this line is the rest of a row a fold cut, no quote mark.
    bool after_row_ = false;
    uint16_t title_rule_ = 0; // the rule symbol that opened a title a fold cut on the line before
    // The line before ends inside an address in angle brackets that a fold
    // cut ("From: 山田 太郎 <taro@example.j", "> On ... <taro@example.j"):
    // letters and a ">" that start this line are its rest ("p>", "p>
    // wrote:"), no initials before a quote mark; after a line without quote
    // marks, the line has none.
    bool after_open_address_ = false, open_address_quoted_ = false;
};

// The lengths of codes [from, end) starting at column start_column.
Lengths measure(const uint16_t* codes, uint32_t from, uint32_t end, uint32_t start_column = 0);

} // namespace reading

#endif
