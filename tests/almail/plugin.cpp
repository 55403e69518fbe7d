/*
 * Loads the DLL from the running program's own folder and fills a struct of function pointers by
 * export name; a name that is not found leaves its pointer null.
 */
#include "plugin.h"

namespace {

template <typename Function> void find(HMODULE module, const char* name, Function& function) {
    function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

} // namespace

std::string program_folder() {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, length);
    // Adding 1 keeps the backslash; with none, npos + 1 wraps to 0 and the folder is empty.
    return folder.substr(0, folder.find_last_of('\\') + 1);
}

std::string plugin_path() {
    return program_folder() + "zemrakAL.dll";
}

Plugin load_plugin() {
    Plugin plugin;
    plugin.module = LoadLibraryA(plugin_path().c_str());
    if (!plugin.module) return plugin;
    find(plugin.module, "APCGetPlugName", plugin.get_plug_name);
    find(plugin.module, "APCVersionInfo", plugin.version_info);
    find(plugin.module, "APCStartUp", plugin.start_up);
    find(plugin.module, "APCViewInitMenu", plugin.view_init_menu);
    find(plugin.module, "APCViewLoadMail", plugin.view_load_mail);
    return plugin;
}

FARPROC plugin_export(const Plugin& plugin, WORD ordinal) {
    // The ordinal travels in the low word of the name pointer.
    return GetProcAddress(plugin.module, MAKEINTRESOURCEA(ordinal));
}
