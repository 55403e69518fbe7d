#include "settings.h"

#include "becky_api.h"
#include "settings_path.h"
#include "strings.h"

namespace {

// Empty when the path could not be built: nothing is read or written then.
char settings_path[SETTINGS_PATH_SIZE];

// The current folder's key, or null when there is no usable settings file
// or no current folder. A null key would make the profile functions act on
// the whole section (a write would delete every folder's switch).
LPCSTR current_folder_key() {
    if (settings_path[0] == '\0') return nullptr;
    return becky_api().GetCurrentFolder();
}

bool switch_on(LPCSTR folder) {
    return GetPrivateProfileIntA(AUTO_SECTION, folder, 0, settings_path) != 0;
}

} // namespace

void load_settings_path(HMODULE plugin) {
    char module_path[SETTINGS_PATH_SIZE];
    const DWORD length = GetModuleFileNameA(plugin, module_path, SETTINGS_PATH_SIZE);
    make_settings_path(module_path, length, settings_path);
}

bool auto_conversion_on() {
    const LPCSTR folder = current_folder_key();
    return folder != nullptr && switch_on(folder);
}

void toggle_auto_conversion() {
    const LPCSTR folder = current_folder_key();
    if (folder == nullptr) return;
    const LPCSTR value = switch_on(folder) ? SWITCH_OFF : SWITCH_ON;
    WritePrivateProfileStringA(AUTO_SECTION, folder, value, settings_path);
}
