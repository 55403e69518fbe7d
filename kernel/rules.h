// The window and the rule passes that turn the window's records into a verdict.
//
// Slots are numbered 0 (oldest) to 4 (newest); a line's DecisionRecord
// describes the break before that line and moves with it, from slot 4 down
// to slot 0, one slot per feeding call. Each call runs the passes in the
// order below, and each pass writes only these fields in these slots (the
// rule life test, tests/kernel/test_rules_life.cpp, checks every call
// against this table):
//
//   pass             slot  DecisionRecord fields written
//   rotate_window    4     all, reset to zero
//   zemrak_preread   4     first_line, verdict (the first line of a text)
//   edge_rules       4     first_line, kept_by_end, kept_by_start, opaque_start,
//                          repeated_mark, split_number, bracket_pair
//   item_rules       4     first_line, indent_delta
//                    3     kept_by_end, kept_by_start, opaque_start, structural,
//                          indent_delta, item_score
//   plain_rules      2-4   plain_run
//   paragraph_rules  1-3   item_start, kept_by_start, structural, prev_complete
//                    0     prev_complete (cleared)
//   decide_verdict   1     verdict
//
// Of the ParseResults only slot 4's changes after its analysis: edge_rules
// lowers its marker_class from MARKER_SYMBOL to MARKER_NONE.
// Every finding but indent_delta, item_score and verdict only ever rises
// from 0 to 1 (item_start to an ITEM_START_ code), except prev_complete in
// slot 0.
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

// The verdict for the break between slots 0 and 1, stored in decisions[1]:
// ZEMRAK_VERDICT_HARD for first_line, else _STRUCTURE for structural, else
// _PLAIN for plain_run, else _COMPLETE for prev_complete, else _JOIN.
int32_t decide_verdict(Unfolder* u);

#endif
