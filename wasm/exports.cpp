// The module has no program of its own: the link exports the text library's
// calls (zemrak_text.h) listed in CMakeLists.txt, and JavaScript calls them
// through zemrak.mjs.
#include "zemrak_text.h"
