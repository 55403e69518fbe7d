/*
 * Turns scenario files into lists of steps and plays them against a kernel handle, comparing
 * window records by field name through tables of offsets. load_scenarios decodes and converts the
 * text up front, so a bad escape or field name throws before a step of that file runs.
 * run_scenario then gives each scenario its own Feeder, so no window state passes from one to the
 * next. The Feeder first pre-reads, then collects verdicts, and null lines past the end bring out
 * the last ones. Mismatches are reported through GoogleTest, while parse errors are exceptions.
 */
#include "test_rules_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

namespace rules_test {

#ifdef _WIN32
std::string to_sjis(const std::string& utf8) {
    // MultiByteToWideChar fails on a length of zero, which would be reported below as text that is
    // not UTF-8.
    if (utf8.empty()) return {};
    const int wide_len = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                                             int(utf8.size()), nullptr, 0);
    if (wide_len <= 0) throw std::runtime_error("not UTF-8: " + utf8);
    std::wstring wide(std::size_t(wide_len), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), &wide[0], wide_len);
    // Set when a character has no code in page 932 and the default character was put in its place.
    // The first call only measures, the second fills the buffer.
    BOOL lossy = FALSE;
    const int len = WideCharToMultiByte(932, 0, wide.data(), wide_len, nullptr, 0, nullptr, &lossy);
    std::string out(std::size_t(len), '\0');
    WideCharToMultiByte(932, 0, wide.data(), wide_len, &out[0], len, nullptr, &lossy);
    if (lossy) throw std::runtime_error("no Shift-JIS code: " + utf8);
    return out;
}
#else
std::string to_sjis(const std::string& utf8) {
    iconv_t cd = iconv_open("CP932", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no CP932 converter");
    std::string in = utf8;
    // A UTF-8 character has at least one byte and gives at most two here, so twice the input is
    // enough. A three-byte kana needs 2 bytes and gets 3 * 2 + 8 = 14.
    std::string out(in.size() * 2 + 8, '\0');
    char* src = &in[0];
    std::size_t src_left = in.size();
    char* dst = &out[0];
    std::size_t dst_left = out.size();
    // iconv moves the pointers and lowers the counts, so the bytes written are out.size() -
    // dst_left.
    const std::size_t r = iconv(cd, &src, &src_left, &dst, &dst_left);
    // Closed before the result is tested, so that the throw below does not leak the converter.
    iconv_close(cd);
    if (r == std::size_t(-1)) throw std::runtime_error("no Shift-JIS code: " + utf8);
    out.resize(out.size() - dst_left);
    return out;
}
#endif

namespace {

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    throw std::runtime_error("bad hex digit");
}

// Parses written[pos..] up to the end or to an unescaped stop character.
std::string parse_text(const std::string& written, std::size_t& pos, char stop) {
    // pos belongs to the caller and is left on the stop character, not after it, or at the end of
    // the text. The repeat branch depends on this to tell a found '*' from a missing one.
    std::string out;
    std::string pending; // UTF-8 text not yet converted
    // Plain text is gathered because one UTF-8 character spans several chars. It must be flushed
    // before raw bytes are appended, or the output order would change; the raw bytes themselves
    // never go through the converter.
    auto flush = [&] {
        out += to_sjis(pending);
        pending.clear();
    };
    while (pos < written.size() && written[pos] != stop) {
        const char c = written[pos++];
        if (c == '\\') {
            if (pos >= written.size()) throw std::runtime_error("dangling escape");
            const char e = written[pos++];
            flush();
            switch (e) {
            case 't':
                out += '\t';
                break;
            case 's':
                out += ' ';
                break;
            case '0':
                out += '\0';
                break;
            case 'x':
                // For \x82 this is 8 * 16 + 2 = 0x82. at() throws if the text ends before both
                // digits.
                out += char(hex_digit(written.at(pos)) * 16 + hex_digit(written.at(pos + 1)));
                pos += 2;
                break;
            // Covers \\, \{, \} and \*. The character was consumed together with its backslash, so
            // an escaped stop character does not end the loop.
            default:
                out += e;
                break;
            }
        } else if (c == '{') {
            flush();
            // The recursion lets repeats nest: {a{b*2}*3} gives abbabbabb.
            const std::string unit = parse_text(written, pos, '*');
            if (pos >= written.size()) throw std::runtime_error("repeat without count");
            // Steps over the '*' first. In {ab*3} the star is at 3, the count starts at 4 and the
            // brace is at 5, so reading goes on at 6.
            const std::size_t end = written.find('}', ++pos);
            if (end == std::string::npos) throw std::runtime_error("repeat without }");
            const int count = std::stoi(written.substr(pos, end - pos));
            pos = end + 1;
            // A count of zero or less adds nothing.
            for (int i = 0; i < count; ++i)
                out += unit;
        } else {
            pending += c;
        }
    }
    flush();
    return out;
}

std::vector<std::string> words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

// DN/DP/DE and D0..D4 name DecisionRecords; N/P/E and L0..L4 ParseResults.
bool parse_slot(const std::string& name, bool& decision, int32_t& slot) {
    // A lone letter or digit means a ParseResult, so E is slot 2 of the parses and DE slot 2 of
    // the decisions.
    decision = name.size() == 2 && name[0] == 'D';
    char key = 0;
    if (decision || (name.size() == 2 && name[0] == 'L'))
        key = name[1];
    else if (name.size() == 1)
        key = name[0];
    switch (key) {
    case 'N':
        slot = 4;
        return true;
    case 'P':
        slot = 3;
        return true;
    case 'E':
        slot = 2;
        return true;
    default:
        break;
    }
    // key is still 0 for a name of another length or prefix, which is below '0' and so is refused
    // here.
    if (key < '0' || key > '4') return false;
    slot = key - '0';
    return true;
}

const Field* find_field(const std::vector<Field>& table, const std::string& name) {
    for (const Field& f : table)
        if (name == f.name) return &f;
    return nullptr;
}

Step parse_expect(const std::vector<std::string>& w, int source_line) {
    Step step{Step::Expect, {}, 0, w[0] == "only", false, 0, {}, {}, source_line};
    if (w.size() < 2 || !parse_slot(w[1], step.decision, step.slot))
        throw std::runtime_error("bad slot name at line " + std::to_string(source_line));
    // Names are checked against the table now because check_record walks the table and would never
    // come across an unknown name, leaving the expectation untested.
    const auto& table = step.decision ? decision_fields() : parse_fields();
    for (std::size_t i = 2; i < w.size(); ++i) {
        // Without '=' the name is the whole word and the test below throws before eq + 1 is used.
        const std::size_t eq = w[i].find('=');
        const std::string name = w[i].substr(0, eq);
        if (eq == std::string::npos || !find_field(table, name))
            throw std::runtime_error("bad field " + w[i] + " at line " +
                                     std::to_string(source_line));
        step.fields.emplace_back(name, std::stoi(w[i].substr(eq + 1)));
    }
    return step;
}

} // namespace

std::string line_bytes(const std::string& written) {
    // The NUL stop makes '*' and '}' plain text outside a repeat. The escape \0 is two written
    // characters, so it does not end the parse.
    std::size_t pos = 0;
    return parse_text(written, pos, '\0');
}

std::vector<Scenario> load_scenarios(const std::string& file) {
    // Binary mode hands over the bytes unchanged on each platform; a carriage return is removed by
    // hand below.
    std::ifstream in(std::string(ZEMRAK_TEST_DATA) + "/rules/" + file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file);
    std::vector<Scenario> out;
    std::string text;
    // Blank and comment lines are counted too, so the number in a failure message matches the data
    // file.
    for (int number = 1; std::getline(in, text); ++number) {
        if (!text.empty() && text.back() == '\r') text.pop_back();
        if (text.empty() || text[0] == '#') continue;
        if (text.rfind("==", 0) == 0) {
            // For "== name" the name starts at 3. A heading without a name makes substr throw.
            out.push_back({file, text.substr(text.find_first_not_of("= ")), number, {}});
            continue;
        }
        if (out.empty()) throw std::runtime_error("step before a scenario in " + file);
        auto& steps = out.back().steps;
        if (text[0] == '|') {
            // The bar and the character after it are dropped, so a bar alone stands for an empty
            // line.
            const std::string written = text.size() > 2 ? text.substr(2) : std::string();
            steps.push_back({Step::Line, line_bytes(written), 0, false, false, 0, {}, {}, number});
            continue;
        }
        const auto w = words(text);
        // A null line differs from an empty one: the kernel gets a null pointer instead of a
        // pointer with length 0.
        if (w[0] == "~") {
            steps.push_back({Step::NullLine, {}, 0, false, false, 0, {}, {}, number});
        } else if (w[0] == "option" && w.size() == 3) {
            // The option name is not checked here; an unknown one becomes a test failure when the
            // step runs.
            steps.push_back({Step::Option, w[1], std::stoi(w[2]), false, false, 0, {}, {}, number});
        } else if (w[0] == "expect" || w[0] == "only") {
            steps.push_back(parse_expect(w, number));
        } else if (w[0] == "verdicts") {
            Step step{Step::Verdicts, {}, 0, false, false, 0, {}, {}, number};
            // Without numbers the list stays empty, which fits a scenario of one line, as it has
            // no break to decide.
            for (std::size_t i = 1; i < w.size(); ++i)
                step.verdicts.push_back(std::stoi(w[i]));
            steps.push_back(step);
        } else {
            throw std::runtime_error(file + ":" + std::to_string(number) + ": " + text);
        }
    }
    return out;
}

// Name and offset come from the same token, so they cannot drift apart. The member must be 32 bits
// wide, since field_value reads that much.
#define ZEMRAK_FIELD(type, name)                                                                   \
    Field {                                                                                        \
#name, offsetof(type, name)                                                                \
    }

const std::vector<Field>& decision_fields() {
    // A field missing here cannot be named in a scenario, and an "only" step does not notice its
    // value.
    static const std::vector<Field> table = {
        ZEMRAK_FIELD(DecisionRecord, first_line),    ZEMRAK_FIELD(DecisionRecord, plain_run),
        ZEMRAK_FIELD(DecisionRecord, prev_complete), ZEMRAK_FIELD(DecisionRecord, structural),
        ZEMRAK_FIELD(DecisionRecord, repeated_mark), ZEMRAK_FIELD(DecisionRecord, bracket_pair),
        ZEMRAK_FIELD(DecisionRecord, split_number),  ZEMRAK_FIELD(DecisionRecord, item_score),
        ZEMRAK_FIELD(DecisionRecord, item_start),    ZEMRAK_FIELD(DecisionRecord, kept_by_start),
        ZEMRAK_FIELD(DecisionRecord, kept_by_end),   ZEMRAK_FIELD(DecisionRecord, opaque_start),
        ZEMRAK_FIELD(DecisionRecord, indent_delta),  ZEMRAK_FIELD(DecisionRecord, verdict),
    };
    return table;
}

const std::vector<Field>& parse_fields() {
    static const std::vector<Field> table = {
        ZEMRAK_FIELD(ParseResult, lead_len),          ZEMRAK_FIELD(ParseResult, body_len),
        ZEMRAK_FIELD(ParseResult, trail_len),         ZEMRAK_FIELD(ParseResult, lead_chars),
        ZEMRAK_FIELD(ParseResult, body_chars),        ZEMRAK_FIELD(ParseResult, body_column),
        ZEMRAK_FIELD(ParseResult, body_width),        ZEMRAK_FIELD(ParseResult, open_bracket_pos),
        ZEMRAK_FIELD(ParseResult, close_bracket_pos), ZEMRAK_FIELD(ParseResult, first_close_at),
        ZEMRAK_FIELD(ParseResult, last_open_at),      ZEMRAK_FIELD(ParseResult, enclosed),
        ZEMRAK_FIELD(ParseResult, first_is_digit),    ZEMRAK_FIELD(ParseResult, last_is_digit),
        ZEMRAK_FIELD(ParseResult, marker_class),      ZEMRAK_FIELD(ParseResult, last_is_punct),
        ZEMRAK_FIELD(ParseResult, first_is_quote),    ZEMRAK_FIELD(ParseResult, ornamental),
        ZEMRAK_FIELD(ParseResult, quote_class),       ZEMRAK_FIELD(ParseResult, punct_at),
        ZEMRAK_FIELD(ParseResult, separator_at),      ZEMRAK_FIELD(ParseResult, separator_pos),
        ZEMRAK_FIELD(ParseResult, invalid),
    };
    return table;
}

#undef ZEMRAK_FIELD

int32_t field_value(const void* record, std::size_t offset) {
    int32_t v;
    // Copying avoids reading through a cast pointer. The offset must come from the table of the
    // record's own type, as the void pointer hides a mix-up.
    std::memcpy(&v, static_cast<const char*>(record) + offset, sizeof v);
    return v;
}

// Configuration ends here, before the first line; a null handle is kept and caught by
// run_scenario.
Feeder::Feeder() : u_(zemrak_open()) {
    if (u_) zemrak_end_config(u_);
}

Feeder::~Feeder() {
    zemrak_close(u_);
}

void Feeder::feed(const std::string* line) {
    const char* bytes = line ? line->data() : nullptr;
    const uint32_t length = line ? uint32_t(line->size()) : 0;
    if (!primed_) {
        // The line answered with 0 is used up by the pre-read and adds no verdict, so verdicts lag
        // behind lines. If the third call answers 0, five lines give two verdicts and two null
        // lines must follow.
        primed_ = zemrak_preread(u_, bytes, length) == 0;
    } else {
        verdicts_.push_back(zemrak_decision(u_, bytes, length));
    }
    ++lines_;
}

void Feeder::feed_past_end() {
    feed(nullptr);
    // Undoes the count made by feed. Otherwise each verdict would raise the number complete()
    // waits for, and the loop would not end.
    --lines_;
}

void Feeder::finish() {
    // Relies on the pre-read answering 0 at some point, because until then no call adds a verdict.
    while (!complete())
        feed_past_end();
}

namespace {

void check_record(const Unfolder* u, const Step& step, const std::string& where) {
    // The casts give both branches one type, as the two record pointers have none in common.
    const void* record = step.decision ? static_cast<const void*>(u->decisions[step.slot])
                                       : static_cast<const void*>(u->parse[step.slot]);
    const auto& table = step.decision ? decision_fields() : parse_fields();
    const std::string slot_name = (step.decision ? "D" : "L") + std::to_string(step.slot);
    // Walks the table rather than the expectations so that unnamed fields are seen too. "only D1
    // verdict=1" wants 1 there and 0 in the other 13 fields.
    for (const Field& f : table) {
        const int32_t actual = field_value(record, f.offset);
        bool named = false;
        for (const auto& [name, expected] : step.fields) {
            if (name != f.name) continue;
            named = true;
            EXPECT_EQ(actual, expected) << where << ": " << slot_name << "." << name;
        }
        if (step.only && !named) {
            EXPECT_EQ(actual, 0) << where << ": " << slot_name << "." << f.name
                                 << " (not named, so expected 0)";
        }
    }
}

} // namespace

void run_scenario(const Scenario& s, Observer* observer, bool check) {
    Feeder feeder;
    Unfolder* u = feeder.handle();
    // A fatal failure leaves the function, so the steps below can use u.
    ASSERT_NE(u, nullptr);
    auto feed = [&](const std::string* line) {
        if (observer) observer->before_call(u);
        feeder.feed(line);
        if (observer) observer->after_call(u);
    };
    for (const Step& step : s.steps) {
        const std::string where = s.file + ":" + std::to_string(step.source_line);
        switch (step.kind) {
        case Step::Line:
            feed(&step.text);
            break;
        case Step::NullLine:
            feed(nullptr);
            break;
        // Written straight into the handle, since the Feeder has already ended configuration.
        case Step::Option:
            if (step.text == "keep_on_invalid")
                u->keep_on_invalid = step.value;
            else if (step.text == "keep_on_single_byte")
                u->keep_on_single_byte = step.value;
            else
                ADD_FAILURE() << where << ": unknown option " << step.text;
            break;
        // Reads the window as the calls so far have left it, so the step's place among the lines
        // matters.
        case Step::Expect:
            if (check) check_record(u, step, where);
            break;
        case Step::Verdicts:
        case Step::Finish: {
            // Repeats the loop of finish() so that the observer also sees the calls past the end.
            // It runs even when check is false.
            while (!feeder.complete()) {
                if (observer) observer->before_call(u);
                feeder.feed_past_end();
                if (observer) observer->after_call(u);
            }
            if (check && step.kind == Step::Verdicts) {
                // The list covers the whole scenario from its first break, not just the verdicts
                // since an earlier step.
                EXPECT_EQ(feeder.verdicts(), step.verdicts) << where;
            }
            break;
        }
        }
    }
}

} // namespace rules_test
