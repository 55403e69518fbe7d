// The breaks of a text as the rules settled them, told one by one to a
// listener, for front ends that edit a document in place instead of taking
// the joined text.
#ifndef ZEMRAK_TEXT_BREAK_LISTENER_H
#define ZEMRAK_TEXT_BREAK_LISTENER_H

#include "break_reason.h"

#include <cstdint>

// What a join writes in place of the bytes it removes.
enum class JoinMark : uint8_t { none, space, joiner };

// One judged break. The pointers are into the lines the reader handed out.
struct BreakEvent {
    // After the kept bytes of the line before the break; for a kept break,
    // that line's end.
    const char* cut_start = nullptr;
    // A join: where the kept bytes of the next line begin. A kept break: null.
    const char* cut_end = nullptr;
    bool join = false;
    JoinMark mark = JoinMark::none;
    int32_t reason = 0; // ZEMRAK_TEXT_REASON_*
};

class BreakListener {
  public:
    virtual void on_break(const BreakEvent& event) = 0;

  protected:
    ~BreakListener() = default;
};

// The public reason code of a reading rule's reason, and of a kernel verdict.
int32_t reason_code(reading::BreakReason reason);
int32_t verdict_reason_code(int32_t verdict);
// The words --explain shows for a public reason code; null for no reason.
const char* reason_name(int32_t code);

#endif
