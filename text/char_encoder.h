// Writes Unicode code points in one of the filter's encodings. ISO-2022-JP
// output designates JIS X 0208 (with the CP932 extensions of row 13),
// JIS X 0212 or JIS X 0201 katakana as a character needs, and is back in
// ASCII before every control character (a line end) and at the end. CP932
// is written with the CP932 table (cp932_table.h), EUC-JP and ISO-2022-JP
// with iconv.
#ifndef ZEMRAK_TEXT_CHAR_ENCODER_H
#define ZEMRAK_TEXT_CHAR_ENCODER_H

#include "char_iconv.h"
#include "encoding.h"
#include "iso2022.h"

#include <string>

class CharEncoder {
  public:
    explicit CharEncoder(Encoding encoding);

    // Appends the character to out; false (nothing appended) when the
    // encoding has no form for it.
    bool put(char32_t point, std::string& out);
    // Appends the encoding's replacement character: U+FFFD in UTF-8, the
    // geta mark (U+3013) in the others.
    void put_replacement(std::string& out);
    // Ends the text (ISO-2022-JP: back to ASCII).
    void finish(std::string& out);

  private:
    bool put_iso(char32_t point, std::string& out);
    void enter(IsoSet set, std::string& out);

    Encoding encoding_;
    IsoSet state_ = IsoSet::ascii;
    CharIconv iconv_; // to EUC-JP, for EUC-JP and ISO-2022-JP
};

#endif
