// What joining must keep of a Shift-JIS text: for the tests and fuzz targets
// that check the join driver loses or alters nothing.
#ifndef ZEMRAK_TESTS_TEXT_ESSENCE_H
#define ZEMRAK_TESTS_TEXT_ESSENCE_H

#include "cp932_text.h"

#include <string>

// The text with line ends, blanks (space, tab, ideographic space) and joiners
// (0x81 0x5D) taken out, read character by character with the code page 932
// lead bytes. A lead byte before a line end stands alone, so the same rule
// reads input and output alike.
inline std::string essence(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        if (b == '\n' || b == '\r' || b == ' ' || b == '\t') {
            ++i;
            continue;
        }
        const bool pair =
            is_cp932_lead(b) && i + 1 < text.size() && text[i + 1] != '\n' && text[i + 1] != '\r';
        if (!pair) {
            out += text[i++];
            continue;
        }
        const bool blank_or_joiner = text.compare(i, 2, ZEMRAK_SJIS_IDEOGRAPHIC_SPACE) == 0 ||
                                     text.compare(i, 2, ZEMRAK_SJIS_JOINER) == 0;
        if (!blank_or_joiner) out.append(text, i, 2);
        i += 2;
    }
    return out;
}

#endif
