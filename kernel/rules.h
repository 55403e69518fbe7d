// The window and the rule passes that turn the window's records into a verdict.
#ifndef ZEMRAK_RULES_H
#define ZEMRAK_RULES_H

#include "unfolder.h"

#include <cstdint>

// Moves every slot one towards 0, brings the oldest slot's records to the
// newest end and resets the newest DecisionRecord to all zero.
void rotate_window(Unfolder* u);

// Hard breaks and meeting marks between the newest two lines.
void edge_rules(Unfolder* u);
// Column-0 quotes, bracket boundaries, indentation and item score over the
// newest three lines.
void item_rules(Unfolder* u);
// Runs of plain lines among the newest three lines.
void plain_rules(Unfolder* u);
// Item confirmation, indentation and complete lines over slots 0 to 3.
void paragraph_rules(Unfolder* u);

// The verdict for the break between slots 0 and 1, stored in decisions[1].
int32_t decide_verdict(Unfolder* u);

#endif
