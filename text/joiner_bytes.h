// The joiner, given in UTF-8, in the bytes of a text encoding.
#ifndef ZEMRAK_TEXT_JOINER_BYTES_H
#define ZEMRAK_TEXT_JOINER_BYTES_H

#include "encoding.h"

#include <string>

// The bytes of the UTF-8 text joiner in encoding (not auto_detect), as iconv
// converts it (ISO-2022-JP ends in ASCII); false when it has no form there
// or is not valid UTF-8.
bool joiner_bytes(const std::string& joiner, Encoding encoding, std::string& bytes);

#endif
