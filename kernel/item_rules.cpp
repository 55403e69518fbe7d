#include "rules.h"

void item_rules(Unfolder*) {}
