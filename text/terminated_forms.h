// Whether the text library hands the kernel its lines' CP932 forms with two
// NULs after them, for the kernel's terminated calls to read where they lie
// (the line reader keeping room for them after its lines, the converted
// forms ending in them). The WebAssembly build, whose module must stay
// small, calls the kernel's exports, which copy each line. Size: the module
// 195 bytes smaller without them.
#ifndef ZEMRAK_TEXT_TERMINATED_FORMS_H
#define ZEMRAK_TEXT_TERMINATED_FORMS_H

#ifdef __EMSCRIPTEN__
constexpr bool TERMINATED_FORMS = false;
#else
constexpr bool TERMINATED_FORMS = true;
#endif

#endif
