// The CP932 form of a line that the kernel judges, made from a line in the
// input's encoding, with the places where the line's body starts and ends
// both in that form and in the original bytes. The output is always made
// from the original bytes; the CP932 form only carries the kernel's verdicts
// and blank counts back to them.
//
// Each character becomes one CP932 character: its own CP932 form; the
// neutral kanji 0x88 0x9F (in no character class) when it has none; the
// invalid byte 0xFF for each byte that does not decode. ISO-2022-JP
// designations and a UTF-8 byte order mark have no CP932 form at all.
#ifndef ZEMRAK_TEXT_KERNEL_VIEW_H
#define ZEMRAK_TEXT_KERNEL_VIEW_H

#include "cp932_forms.h"
#include "encoding.h"
#include "iso2022.h"
#include "terminated_forms.h"

#include <cstdint>
#include <string>

constexpr char NEUTRAL_CHARACTER[] = "\x88\x9F";
constexpr char UNDECODABLE_BYTE = '\xFF';

// A place in the original line and the shift state there.
struct LinePlace {
    uint32_t offset;
    IsoSet state;
};

struct KernelView {
    const char* bytes = nullptr; // the CP932 form (the line itself for CP932 input)
    uint32_t length = 0;
    bool identical = false; // the CP932 form is the line
    // The body runs from its first to its last non-blank character.
    // Places in the CP932 form, and in the original line with its states.
    uint32_t view_body_start = 0, view_body_end = 0;
    LinePlace start{0, IsoSet::ascii}, body_start{0, IsoSet::ascii};
    LinePlace body_end{0, IsoSet::ascii}, end{0, IsoSet::ascii};
    std::string storage;
};

class LineDecoder {
  public:
    LineDecoder(Encoding encoding, Cp932Forms& forms) : encoding_(encoding), forms_(forms) {}

    // Makes the CP932 form of the next line of the text; the ISO-2022-JP
    // shift state carries over from the line before. A CP932 line is its own
    // form, set here inline. Speed: 26 fewer instructions per line (1588 to
    // 1562; callgrind, zemrak-unfold on the corpus).
    void view(const char* line, uint32_t length, KernelView& out) {
        if (encoding_ != Encoding::cp932) {
            view_converted(line, length, out);
            return;
        }
        out.start = {0, state_};
        out.bytes = line;
        out.length = length;
        out.identical = true;
        out.end = {length, state_};
    }

    // The place in the line where its CP932 form reaches view_offset bytes
    // (the end of the character that crosses it), reading from the line's
    // start in the given state.
    LinePlace locate(const char* line, uint32_t length, IsoSet state, uint32_t view_offset);

    // The shift state after the last line viewed.
    IsoSet state() const { return state_; }

    // Carries the shift state over bytes that are passed on without a view.
    void pass(const char* bytes, uint32_t length);

    // The first character of line bytes [from, to) that has no CP932 form and
    // is no shift designation (a UTF-8 byte order mark); length 0 when there
    // is none. The range must start at a character.
    struct Span {
        uint32_t offset, length;
    };
    Span next_unseen(const char* line, uint32_t from, uint32_t to) const;

  private:
    struct Unit {
        uint32_t length;      // original bytes
        uint32_t view_length; // 0, 1 or 2
        char view[2];
    };
    void view_converted(const char* line, uint32_t length, KernelView& out);
    Unit next(const char* bytes, uint32_t length, IsoSet& state);
    char* view_utf8(const char* line, uint32_t length, char* p, KernelView& out);
    Unit utf8_unit(const uint8_t* bytes, uint32_t length);
    Unit euc_unit(const uint8_t* bytes, uint32_t length);
    Unit iso_unit(const uint8_t* bytes, uint32_t length, IsoSet& state);
    Unit from_code(uint32_t length, uint16_t code);

    Encoding encoding_;
    Cp932Forms& forms_;
    IsoSet state_ = IsoSet::ascii;
};

#endif
