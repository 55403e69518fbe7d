// The rule passes, driven through the exported calls with whole windows of
// lines; each data file holds the scenarios of one group of rules.
#include "test_rules_support.h"

#include <gtest/gtest.h>

namespace {

void run_file(const char* file) {
    for (const rules_test::Scenario& s : rules_test::load_scenarios(file)) {
        SCOPED_TRACE(s.file + ":" + std::to_string(s.source_line) + " " + s.name);
        rules_test::run_scenario(s);
    }
}

TEST(EdgeRules, Scenarios) {
    run_file("edge.txt");
}
TEST(ItemRules, Scenarios) {
    run_file("item.txt");
}
TEST(PlainRules, Scenarios) {
    run_file("plain.txt");
}
TEST(ParagraphRules, Scenarios) {
    run_file("paragraph.txt");
}
TEST(WholeMessage, Verdicts) {
    run_file("message.txt");
}

} // namespace
