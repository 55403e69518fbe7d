// The life of a line's DecisionRecord: which fields the passes may change
// while the record sits in each slot of the window, checked after every
// feeding call of every scenario.
#include "test_rules_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>

namespace {

using rules_test::decision_fields;
using rules_test::field_value;

// Which pass writes which fields in which slots: the table next to the
// passes in rules.h, row for row.
struct PassWrites {
    const char* pass;
    int32_t first_slot;
    int32_t last_slot;
    std::set<std::string> fields;
};

const PassWrites PASS_WRITES[] = {
    {"zemrak_preread", 4, 4, {"first_line", "verdict"}},
    {"edge_rules",
     4,
     4,
     {"first_line", "kept_by_end", "kept_by_start", "opaque_start", "repeated_mark", "split_number",
      "bracket_pair"}},
    {"item_rules", 4, 4, {"first_line", "indent_delta"}},
    {"item_rules",
     3,
     3,
     {"kept_by_end", "kept_by_start", "opaque_start", "structural", "indent_delta", "item_score"}},
    {"plain_rules", 2, 4, {"plain_run"}},
    {"paragraph_rules", 1, 3, {"item_start", "kept_by_start", "structural", "prev_complete"}},
    {"paragraph_rules", 0, 0, {"prev_complete"}},
    {"decide_verdict", 1, 1, {"verdict"}},
};

// The fields some pass may write in a slot.
std::set<std::string> writable_in(int32_t slot) {
    std::set<std::string> fields;
    for (const PassWrites& row : PASS_WRITES) {
        if (row.first_slot <= slot && slot <= row.last_slot)
            fields.insert(row.fields.begin(), row.fields.end());
    }
    return fields;
}

// Findings that only ever rise, except prev_complete in slot 0.
const std::set<std::string> RISING = {"first_line",    "structural",  "plain_run", "prev_complete",
                                      "kept_by_start", "kept_by_end", "item_start"};

class LifeObserver : public rules_test::Observer {
  public:
    explicit LifeObserver(std::string where) : where_(std::move(where)) {}

    void before_call(const Unfolder* u) override {
        decisions_.clear();
        parses_.clear();
        for (int32_t k = 0; k < u->window_size; ++k) {
            decisions_[u->decisions[k]] = *u->decisions[k];
            parses_[u->parse[k]] = *u->parse[k];
        }
    }

    void after_call(const Unfolder* u) override {
        ++call_;
        for (int32_t slot = 0; slot < WINDOW_SIZE; ++slot)
            check_slot(u, slot);
        // The passes write no ParseResult but the newest one.
        for (int32_t k = 0; k + 1 < u->window_size; ++k) {
            const ParseResult& now = *u->parse[k];
            EXPECT_EQ(std::memcmp(&now, &parses_[u->parse[k]], sizeof now), 0)
                << where_ << " call " << call_ << ": ParseResult in slot " << k << " changed";
        }
    }

  private:
    // Slot 4 is compared with the all-zero record that the rotation leaves
    // there.
    void check_slot(const Unfolder* u, int32_t slot) {
        const std::set<std::string> writable = writable_in(slot);
        const DecisionRecord* record = u->decisions[slot];
        const DecisionRecord before =
            slot == WINDOW_SIZE - 1 ? DecisionRecord{} : decisions_[record];
        for (const auto& f : decision_fields()) {
            const int32_t was = field_value(&before, f.offset);
            const int32_t is = field_value(record, f.offset);
            if (was == is) continue;
            EXPECT_TRUE(writable.count(f.name))
                << where_ << " call " << call_ << ": " << f.name << " changed in slot " << slot
                << " from " << was << " to " << is;
            if (RISING.count(f.name) && slot != 0) {
                EXPECT_GT(is, was)
                    << where_ << " call " << call_ << ": " << f.name << " fell in slot " << slot;
            }
            if (slot == 0) {
                EXPECT_EQ(is, 0) << where_ << " call " << call_ << ": slot 0 sets " << f.name;
            }
        }
    }

    std::string where_;
    int call_ = 0;
    std::map<const DecisionRecord*, DecisionRecord> decisions_;
    std::map<const ParseResult*, ParseResult> parses_;
};

TEST(RecordLife, FieldsChangeOnlyInTheirSlots) {
    for (const char* file : {"edge.txt", "item.txt", "plain.txt", "paragraph.txt", "message.txt"}) {
        for (const rules_test::Scenario& s : rules_test::load_scenarios(file)) {
            SCOPED_TRACE(s.file + ":" + std::to_string(s.source_line) + " " + s.name);
            LifeObserver observer(s.file + ":" + std::to_string(s.source_line));
            // Expectations are checked by the scenario tests; here every
            // scenario runs to the end of its text, so that each record passes
            // through every slot.
            rules_test::Scenario fed = s;
            fed.steps.push_back({rules_test::Step::Finish, {}, 0, false, false, 0, {}, {}, 0});
            rules_test::run_scenario(fed, &observer, false);
        }
    }
}

} // namespace
