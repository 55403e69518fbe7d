#include "rules.h"

void plain_rules(Unfolder*) {}
