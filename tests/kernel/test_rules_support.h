// Scenario support for the rule tests: lines written in UTF-8 and sent to the
// kernel in Shift-JIS, fed through the exported calls the way the join driver
// feeds a message, with expectations on the window's records by field name.
#ifndef ZEMRAK_TEST_RULES_SUPPORT_H
#define ZEMRAK_TEST_RULES_SUPPORT_H

#include "unfolder.h"
#include "zemrak.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rules_test {

// UTF-8 to Shift-JIS (code page 932). Throws on a character without a code.
std::string to_sjis(const std::string& utf8);

// A scenario line: UTF-8 text plus escapes that stand for raw bytes.
//   \t tab, \s space, \0 NUL, \xNN any byte, \\ \{ \} \* literal characters,
//   {text*N} the text N times.
std::string line_bytes(const std::string& written);

// One step of a scenario, run in order.
struct Step {
    enum Kind { Line, NullLine, Option, Expect, Verdicts, Finish } kind;
    std::string text;      // Line: the Shift-JIS bytes; Option: the option name
    int32_t value = 0;     // Option: the value
    bool only = false;     // Expect: every field not named must be 0
    bool decision = false; // Expect: slot names a DecisionRecord
    int32_t slot = 0;      // Expect: window slot 0..4
    std::vector<std::pair<std::string, int32_t>> fields; // Expect
    std::vector<int32_t> verdicts;                       // Verdicts
    int source_line = 0;
};

struct Scenario {
    std::string file;
    std::string name;
    int source_line = 0;
    std::vector<Step> steps;
};

// Reads every scenario of a file under the rules data directory.
std::vector<Scenario> load_scenarios(const std::string& file);

// Field tables: the offset of each 32-bit field by name.
struct Field {
    const char* name;
    std::size_t offset;
};
const std::vector<Field>& decision_fields();
const std::vector<Field>& parse_fields();
int32_t field_value(const void* record, std::size_t offset);

// A configured handle fed as the join driver feeds one: pre-reads until the
// kernel answers 0, then one decision per line. Every verdict is kept.
class Feeder {
  public:
    Feeder();
    ~Feeder();
    Feeder(const Feeder&) = delete;
    Feeder& operator=(const Feeder&) = delete;

    Unfolder* handle() const { return u_; }
    // Feeds one line (null for a line past the end).
    void feed(const std::string* line);
    // Feeds null lines until every break between the lines fed so far has a
    // verdict.
    void finish();
    // Feeds one null line past the end of the text.
    void feed_past_end();
    bool complete() const { return int(verdicts_.size()) >= lines_ - 1; }
    const std::vector<int32_t>& verdicts() const { return verdicts_; }
    int lines_fed() const { return lines_; }

  private:
    Unfolder* u_;
    bool primed_ = false;
    int lines_ = 0; // real lines fed
    std::vector<int32_t> verdicts_;
};

// Runs a scenario; failures are reported through GoogleTest. The optional
// observer is called around every feeding call. Without check, expectations
// and verdict lists are skipped.
struct Observer {
    virtual ~Observer() = default;
    virtual void before_call(const Unfolder*) {}
    virtual void after_call(const Unfolder*) {}
};
void run_scenario(const Scenario& s, Observer* observer = nullptr, bool check = true);

} // namespace rules_test

#endif
