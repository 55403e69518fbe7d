#include "plugin_info.h"

#include "strings.h"

#include <windows.h>

namespace {

constexpr int kFieldSize = 80; // bytes between the record's text fields

struct InfoField {
    int offset;
    const char* text;
};

constexpr InfoField kInfoFields[] = {
    {0 * kFieldSize, kPluginName},
    {1 * kFieldSize, kPluginVendor},
    {2 * kFieldSize, kPluginVersion},
    {3 * kFieldSize, kPluginDescription},
};

} // namespace

void fill_plugin_info(char* record) {
    for (const InfoField& field : kInfoFields)
        lstrcpyA(record + field.offset, field.text);
}
