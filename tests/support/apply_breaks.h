// Rebuilds a joined text from the text library's break records, as a front
// end that edits the text in place would: each joined break's cut replaced
// by its mark, each kept break's line end written as "\n" (as the joined
// text has them; "\r\n" becomes "\n" at the end too).
#ifndef ZEMRAK_TESTS_APPLY_BREAKS_H
#define ZEMRAK_TESTS_APPLY_BREAKS_H

#include "zemrak_text.h"

#include <string>
#include <vector>

inline std::string apply_breaks(const std::string& text,
                                const std::vector<zemrak_text_break>& breaks,
                                const std::string& joiner) {
    std::string out;
    size_t at = 0;
    for (const zemrak_text_break& b : breaks) {
        out.append(text, at, b.cut_start - at);
        if (!b.join) out += '\n';
        if (b.mark == ZEMRAK_TEXT_MARK_SPACE) out += ' ';
        if (b.mark == ZEMRAK_TEXT_MARK_JOINER) out += joiner;
        at = b.cut_end;
    }
    std::string tail = text.substr(at);
    if (tail.size() >= 2 && tail.compare(tail.size() - 2, 2, "\r\n") == 0)
        tail.replace(tail.size() - 2, 2, "\n");
    return out + tail;
}

#endif
