#include "rules.h"

void paragraph_rules(Unfolder*) {}
