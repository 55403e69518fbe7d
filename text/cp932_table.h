// CP932 as the C library's iconv (glibc) converts it, from a table made once
// (text/gen_cp932_table.cpp, target cp932-table) and kept in
// text/cp932_table.inc: no iconv at run time, which emscripten's lacks for
// CP932.
#ifndef ZEMRAK_TEXT_CP932_TABLE_H
#define ZEMRAK_TEXT_CP932_TABLE_H

#include <cstdint>

// The CP932 form of a code point: a code below 0x100 for one byte, else
// lead * 256 + trail; 0xFFFF when it has none (surrogates and code points
// beyond U+10FFFF included). ASCII is its own form.
uint16_t cp932_form(uint32_t code_point);

// The CP932 forms of the code points below 0x10000, cp932_form's answers in
// one table of 64K entries (0x80 and above: never 0), made by the compiler;
// in the WebAssembly build, whose module the 128 KB would double, at first
// use.
const uint16_t* cp932_form_table();

// The code point of a double-byte CP932 character (a lead byte 0x81-0x9F or
// 0xE0-0xFC and any byte); 0xFFFF when the two bytes are no character.
uint16_t cp932_code_point(uint8_t lead, uint8_t trail);

#endif
