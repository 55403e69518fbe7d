/*
 * Copies the fixed texts into the caller's record, driven by a table of byte offsets.
 */
#include "plugin_info.h"

#include "strings.h"

#include <windows.h>

namespace {

constexpr int INFO_FIELD_SIZE = 80; // bytes between the record's text fields

struct InfoField {
    int offset;
    const char* text;
};

constexpr InfoField INFO_FIELDS[] = {
    {0 * INFO_FIELD_SIZE, PLUGIN_NAME},
    {1 * INFO_FIELD_SIZE, PLUGIN_VENDOR},
    {2 * INFO_FIELD_SIZE, PLUGIN_VERSION},
    {3 * INFO_FIELD_SIZE, PLUGIN_DESCRIPTION},
};

} // namespace

void fill_plugin_info(char* record) {
    // lstrcpyA checks no length: a text over 79 bytes plus its NUL would run into the next field.
    for (const InfoField& field : INFO_FIELDS)
        lstrcpyA(record + field.offset, field.text);
}
