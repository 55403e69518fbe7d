// The plug-in as a host sees it: the DLL beside the test program, loaded with
// LoadLibraryA, and its five exports.
#ifndef ZEMRAK_TEST_PLUGIN_H
#define ZEMRAK_TEST_PLUGIN_H

#include <windows.h>

#include <string>

struct Plugin {
    HMODULE module = nullptr;
    const char*(WINAPI* get_plug_name)() = nullptr;
    int(WINAPI* version_info)(HWND owner) = nullptr;
    int(WINAPI* start_up)(LPARAM unused) = nullptr;
    void(WINAPI* view_init_menu)(LPARAM unused, HMENU menu, int code) = nullptr;
    void(WINAPI* view_load_mail)(HWND viewer, LPARAM unused1, LPARAM unused2) = nullptr;
};

// The folder of this test program, with a trailing backslash.
std::string program_folder();

// The plug-in's path beside this program.
std::string plugin_path();

// Loads the plug-in and looks up its exports by name. module is null when
// the plug-in refused to load.
Plugin load_plugin();

// An export looked up by ordinal.
FARPROC plugin_export(const Plugin& plugin, WORD ordinal);

#endif
