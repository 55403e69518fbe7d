// Shared pieces of the line analysis tests: Shift-JIS characters by name, a
// handle on a counting heap, and expectations on ParseResult fields by name.
#ifndef ZEMRAK_TEST_ANALYSIS_SUPPORT_H
#define ZEMRAK_TEST_ANALYSIS_SUPPORT_H

#include "analysis.h"
#include "unfolder.h"
#include "zemrak.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

using namespace std::string_view_literals;

// Shift-JIS characters used by the cases, as string literal pieces.
#define IDEO_SPACE "\x81\x40"   // ideographic space
#define IDEO_COMMA "\x81\x41"   // 、
#define IDEO_STOP "\x81\x42"    // 。
#define FW_STOP "\x81\x44"      // ．
#define NAKAGURO "\x81\x45"     // ・
#define FW_COLON "\x81\x46"     // ：
#define CHOON "\x81\x5B"        // ー (second byte is '[')
#define CORNER_OPEN "\x81\x75"  // 「
#define CORNER_CLOSE "\x81\x76" // 」
#define FW_GT "\x81\x84"        // ＞
#define WHITE_STAR "\x81\x99"   // ☆
#define BLACK_STAR "\x81\x9A"   // ★
#define KOME "\x81\xA6"         // ※
#define FW_0 "\x82\x4F"         // ０
#define FW_1 "\x82\x50"         // １
#define FW_2 "\x82\x51"         // ２
#define HIRA_A "\x82\xA0"       // あ
#define HIRA_I "\x82\xA2"       // い
#define HIRA_U "\x82\xA4"       // う
#define KATA_A "\x83\x41"       // ア
#define CIRCLED_1 "\x87\x40"    // ①
#define ROMAN_1 "\x87\x54"      // Ⅰ
#define KAN_NICHI "\x93\xFA"    // 日
#define KAN_HON "\x96\x7B"      // 本
#define LONE_LEAD "\x82"        // a lead byte with nothing after it

// Every block the kernel takes goes through these; a test can make the next
// scratch copy fail and see which sizes were asked for.
struct TestHeap {
    static inline int32_t outstanding = 0;
    static inline bool fail_next = false;
    static inline std::vector<int32_t> requests;

    static void* ZEMRAK_CALLBACK allocate(int32_t size);
    static void ZEMRAK_CALLBACK release(void* block);
};

// A configured handle on the test heap.
class TestHandle {
  public:
    TestHandle();
    ~TestHandle();
    TestHandle(const TestHandle&) = delete;
    TestHandle& operator=(const TestHandle&) = delete;

    // Feeds one line through the pre-read and checks that the scratch copy
    // was asked for at length + 2 bytes and given back.
    void feed(std::string_view line);
    ParseResult& newest() const { return *u->parse[u->window_size - 1]; }

    Unfolder* u;
};

// The analysis of one line on a fresh handle, before any rule runs.
ParseResult analyse(std::string_view line, int32_t tab_width = DEFAULT_TAB_WIDTH);

// An expected value of one ParseResult field, named as in the record.
struct FieldValue {
    const char* field;
    std::variant<int32_t, std::string_view> value;
};

// The 32-bit fields of ParseResult by name, in record order.
extern const std::vector<std::pair<const char*, int32_t ParseResult::*>> int_fields;

// Checks every listed field of r.
void expect_fields(const ParseResult& r, const std::vector<FieldValue>& expected);

// The members of a class, one string per character.
std::vector<std::string> members_of(CharClass cls);

// Printable form of a line for failure messages.
std::string escaped(std::string_view bytes);

#endif
