// The ten default character classes: constant NUL-terminated Shift-JIS
// strings whose characters are the members of each class.
#ifndef ZEMRAK_CHAR_CLASSES_H
#define ZEMRAK_CHAR_CLASSES_H

using CharClass = const char*;

extern const char DEFAULT_OPEN_BRACKETS[];
extern const char DEFAULT_CLOSE_BRACKETS[];
extern const char DEFAULT_SYMBOL_MARKS[];
extern const char DEFAULT_PUNCTUATION[];
extern const char DEFAULT_BLANKS[];
extern const char DEFAULT_DIGITS[];
extern const char DEFAULT_QUOTE_MARKS[];
extern const char DEFAULT_SEPARATORS[];
extern const char DEFAULT_OPEN_QUOTES[];
extern const char DEFAULT_LABEL_TERMINATORS[];

#endif
