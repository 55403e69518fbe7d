#include "line_joiner.h"

// The joiner the plug-ins, the text functions and the tests use, compiled
// once here.
template class BasicLineJoiner<JoinSink>;
