// Reads the characters of a text in one of the filter's encodings, one step
// at a time, as Unicode code points. Bytes that are no character of the
// encoding make an invalid step. CP932 is read with the CP932 table
// (cp932_table.h), EUC-JP and ISO-2022-JP with iconv.
#ifndef ZEMRAK_TEXT_CHAR_DECODER_H
#define ZEMRAK_TEXT_CHAR_DECODER_H

#include "char_iconv.h"
#include "encoding.h"
#include "iso2022.h"

#include <cstdint>

class CharDecoder {
  public:
    explicit CharDecoder(Encoding encoding);

    enum class Status {
        text,       // count code points (0 for an ISO-2022-JP designation)
        invalid,    // length bytes that are no character
        incomplete, // the bytes end inside a character; more are needed
    };
    struct Step {
        Status status = Status::invalid;
        uint32_t length = 1; // bytes read
        uint32_t count = 0;
        char32_t points[2] = {0, 0}; // a JIS X 0213 character may be two
    };

    // The next step at bytes (length > 0). At the end of the text a cut
    // character is invalid rather than incomplete.
    Step next(const char* bytes, uint32_t length, bool at_end);
    // ISO-2022-JP: the set designated last.
    IsoSet state() const { return state_; }

  private:
    Step utf8(const uint8_t* b, uint32_t length) const;
    Step cp932(const uint8_t* b, uint32_t length);
    Step euc(const uint8_t* b, uint32_t length);
    Step iso(const uint8_t* b, uint32_t length, bool at_end);
    Step iso_double(const uint8_t* b);
    Step through(CharIconv& iconv, const uint8_t* b, uint32_t length);

    Encoding encoding_;
    IsoSet state_ = IsoSet::ascii;
    CharIconv euc_{"EUC-JP-MS", "UTF-32LE"};
    CharIconv jisx0213_{"EUC-JISX0213", "UTF-32LE"};
};

#endif
