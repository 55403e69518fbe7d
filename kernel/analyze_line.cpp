#include "analysis.h"

void analyze_line(Unfolder*, const char*, uint32_t) {}
