/*
 * Runs lines through the kernel's pre-read on a counting heap and compares the resulting records
 * with expectations looked up by field name. A handle is opened with the heap's callbacks and
 * configured once; feeding it a line checks the scratch allocation and leaves the record to be
 * read as the newest one. The heap counters are static, so they are shared by all handles, and the
 * request list is restarted by each feed.
 */
#include "test_analysis_support.h"

#include "byte_class.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

void* ZEMRAK_CALLBACK TestHeap::allocate(int32_t size) {
    // Recorded before the failure check, so a request that is made to fail is still listed.
    requests.push_back(size);
    if (fail_next) {
        fail_next = false;
        return nullptr;
    }
    void* block = std::malloc(static_cast<size_t>(size));
    if (block != nullptr) ++outstanding;
    return block;
}

void ZEMRAK_CALLBACK TestHeap::release(void* block) {
    --outstanding;
    std::free(block);
}

TestHandle::TestHandle() : u(zemrak_open_protected(TestHeap::allocate, TestHeap::release)) {
    zemrak_end_config(u);
}

TestHandle::~TestHandle() {
    zemrak_close(u);
}

void TestHandle::feed(std::string_view line) {
    // The handle may already hold blocks, so the count must return to this level, not to zero.
    int32_t held = TestHeap::outstanding;
    TestHeap::requests.clear();
    zemrak_preread(u, line.data(), static_cast<uint32_t>(line.size()));
    // Stops here unless there is exactly one request, since the next line reads element 0. A
    // two-byte line must ask for 4 bytes.
    ASSERT_EQ(TestHeap::requests.size(), 1u) << "one scratch copy per line";
    EXPECT_EQ(TestHeap::requests[0], static_cast<int32_t>(line.size() + 2));
    EXPECT_EQ(TestHeap::outstanding, held) << "the scratch copy is given back";
}

ParseResult analyse(std::string_view line, int32_t tab_width) {
    TestHandle handle;
    handle.u->tab_width = tab_width;
    handle.feed(line);
    // The record is copied out before the handle's destructor closes it; a returned reference
    // would outlive its owner.
    return handle.newest();
}

namespace {

using IntField = int32_t ParseResult::*;
using CharField = char (ParseResult::*)[8];

const std::pair<const char*, CharField> char_fields[] = {
    {"first_char", &ParseResult::first_char},
    {"last_char", &ParseResult::last_char},
};

template <typename Table> auto find_field(const Table& table, const char* name) {
    for (const auto& entry : table) {
        if (std::strcmp(entry.first, name) == 0) return entry.second;
    }
    // An unknown name gives a null member pointer, which callers test before using it.
    return decltype(table[0].second){};
}

} // namespace

// The comparison with the reference analysis also walks this list, so a field left out here goes
// unchecked there.
const std::vector<std::pair<const char*, int32_t ParseResult::*>> int_fields = {
    {"lead_len", &ParseResult::lead_len},
    {"body_len", &ParseResult::body_len},
    {"trail_len", &ParseResult::trail_len},
    {"lead_chars", &ParseResult::lead_chars},
    {"body_chars", &ParseResult::body_chars},
    {"body_column", &ParseResult::body_column},
    {"body_width", &ParseResult::body_width},
    {"open_bracket_pos", &ParseResult::open_bracket_pos},
    {"close_bracket_pos", &ParseResult::close_bracket_pos},
    {"first_close_at", &ParseResult::first_close_at},
    {"last_open_at", &ParseResult::last_open_at},
    {"enclosed", &ParseResult::enclosed},
    {"first_is_digit", &ParseResult::first_is_digit},
    {"last_is_digit", &ParseResult::last_is_digit},
    {"marker_class", &ParseResult::marker_class},
    {"last_is_punct", &ParseResult::last_is_punct},
    {"first_is_quote", &ParseResult::first_is_quote},
    {"ornamental", &ParseResult::ornamental},
    {"quote_class", &ParseResult::quote_class},
    {"punct_at", &ParseResult::punct_at},
    {"separator_at", &ParseResult::separator_at},
    {"separator_pos", &ParseResult::separator_pos},
    {"invalid", &ParseResult::invalid},
};

void expect_fields(const ParseResult& r, const std::vector<FieldValue>& expected) {
    for (const FieldValue& e : expected) {
        // The type held by the expected value picks the table to search, so an int field needs an
        // int32_t.
        if (const auto* number = std::get_if<int32_t>(&e.value)) {
            IntField field = find_field(int_fields, e.field);
            ASSERT_NE(field, nullptr) << "no int field " << e.field;
            EXPECT_EQ(r.*field, *number) << e.field;
        } else {
            CharField field = find_field(char_fields, e.field);
            ASSERT_NE(field, nullptr) << "no character field " << e.field;
            // The array is read up to its first NUL. Escaping both sides keeps different bytes
            // different, because a backslash is itself escaped.
            EXPECT_EQ(escaped(r.*field), escaped(std::get<std::string_view>(e.value))) << e.field;
        }
    }
}

std::vector<std::string> members_of(CharClass cls) {
    std::vector<std::string> members;
    for (const char* p = cls; *p != '\0';) {
        // Bytes 0x81 0x40 make one member under code page 932. A class string must not end in a
        // lone lead byte, or the step of two would pass the terminator.
        size_t width = is_lead_byte(static_cast<unsigned char>(*p)) ? 2 : 1;
        members.emplace_back(p, width);
        p += width;
    }
    return members;
}

std::string escaped(std::string_view bytes) {
    std::string out;
    for (char c : bytes) {
        // Where char is signed, 0x82 would be negative and fail to print as two hex digits.
        unsigned char b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7F && b != '\\') {
            out += c;
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", b);
            out += hex;
        }
    }
    return out;
}
