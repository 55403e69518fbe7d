#include "rules.h"

void edge_rules(Unfolder*) {}
