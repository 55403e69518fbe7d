/*
 * Maps the reading rules' reasons and the kernel's verdicts to one set of public codes, and the
 * codes back to their words. The codes form three runs: the first reading reasons, the kernel's
 * verdicts and the later reading reasons. Both directions count from the start of a run, so the
 * enumerators, the verdict table and the public constants must keep the same order.
 */
#include "break_listener.h"
#include "unfold.h"
#include "zemrak.h"
#include "zemrak_text.h"

#include <iterator>

namespace {

// The kernel's verdicts in the order of their public codes, from
// ZEMRAK_TEXT_REASON_HARD on.
const int32_t KERNEL_VERDICTS[] = {ZEMRAK_VERDICT_HARD, ZEMRAK_VERDICT_PLAIN,
                                   ZEMRAK_VERDICT_COMPLETE, ZEMRAK_VERDICT_STRUCTURE,
                                   ZEMRAK_VERDICT_JOIN};
// Five verdicts put the last at ZEMRAK_TEXT_REASON_HARD + 4, which must be the join code.
static_assert(ZEMRAK_TEXT_REASON_HARD + std::size(KERNEL_VERDICTS) - 1 == ZEMRAK_TEXT_REASON_JOIN,
              "a code for every verdict");

} // namespace

// The reading rules' reasons added after the kernel's verdicts had their
// codes, in their order from ZEMRAK_TEXT_REASON_LONE_BRACKET on.
constexpr reading::BreakReason FIRST_LATER_REASON = reading::BreakReason::lone_bracket;

int32_t reason_code(reading::BreakReason reason) {
    static_assert(ZEMRAK_TEXT_REASON_BLANK_LINE +
                          static_cast<int>(reading::BreakReason::folded_again) ==
                      ZEMRAK_TEXT_REASON_FOLDED_AGAIN,
                  "the public codes follow the reading rules' reasons in order");
    // Later reasons count from their own start: lone_bracket adds 0, the enumerator after it 1.
    if (reason >= FIRST_LATER_REASON)
        return ZEMRAK_TEXT_REASON_LONE_BRACKET + static_cast<int32_t>(reason) -
               static_cast<int32_t>(FIRST_LATER_REASON);
    return ZEMRAK_TEXT_REASON_BLANK_LINE + static_cast<int32_t>(reason);
}

int32_t verdict_reason_code(int32_t verdict) {
    // The position in the table makes the code, not the verdict's value: ZEMRAK_VERDICT_PLAIN, at
    // 1, gives ZEMRAK_TEXT_REASON_HARD + 1. An unlisted verdict counts as hard.
    for (size_t k = 0; k < std::size(KERNEL_VERDICTS); ++k)
        if (KERNEL_VERDICTS[k] == verdict) return ZEMRAK_TEXT_REASON_HARD + static_cast<int32_t>(k);
    return ZEMRAK_TEXT_REASON_HARD;
}

const char* reason_name(int32_t code) {
    if (code == ZEMRAK_TEXT_REASON_PASSED) return "passed as is";
    if (code >= ZEMRAK_TEXT_REASON_BLANK_LINE && code <= ZEMRAK_TEXT_REASON_FOLDED_AGAIN)
        return reading::reason_label(
            static_cast<reading::BreakReason>(code - ZEMRAK_TEXT_REASON_BLANK_LINE));
    if (code >= ZEMRAK_TEXT_REASON_HARD && code <= ZEMRAK_TEXT_REASON_JOIN)
        return verdict_name(KERNEL_VERDICTS[code - ZEMRAK_TEXT_REASON_HARD]);
    // Undoes the offset from reason_code. A new reason at the end must move
    // ZEMRAK_TEXT_REASON_LAST too, or its code gets null here.
    if (code >= ZEMRAK_TEXT_REASON_LONE_BRACKET && code <= ZEMRAK_TEXT_REASON_LAST)
        return reading::reason_label(static_cast<reading::BreakReason>(
            static_cast<int32_t>(FIRST_LATER_REASON) + code - ZEMRAK_TEXT_REASON_LONE_BRACKET));
    return nullptr;
}
