// Japanese line-breaking rules (kinsoku): the characters no line may start
// with (closing brackets, punctuation, small kana, the prolonged sound mark)
// and those no line may end with (opening brackets).
#ifndef ZEMRAK_TEXT_KINSOKU_H
#define ZEMRAK_TEXT_KINSOKU_H

bool may_not_start_line(char32_t point);
bool may_not_end_line(char32_t point);

#endif
