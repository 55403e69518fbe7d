// Display columns of characters in a terminal, from Unicode's East Asian
// Width table: wide and fullwidth characters take two columns, ambiguous
// ones (such as "‐" or "○") as configured, combining and format characters
// none, controls none.
#ifndef ZEMRAK_TEXT_DISPLAY_WIDTH_H
#define ZEMRAK_TEXT_DISPLAY_WIDTH_H

#include <cstdint>

enum class WidthClass : uint8_t { zero, wide, ambiguous };

// ambiguous_width: 1 (the usual terminal setting) or 2.
unsigned display_width(char32_t point, unsigned ambiguous_width);

#endif
