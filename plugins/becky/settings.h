// The per-folder switch for automatic conversion, kept in the settings file
// beside the plug-in (section "AutoExecOnFolder", one key per folder).
#ifndef ZEMRAK_BECKY_SETTINGS_H
#define ZEMRAK_BECKY_SETTINGS_H

#include <windows.h>

// Builds the settings path from the plug-in's module. When the path cannot
// be built in full, the switch reads as off everywhere and nothing is
// written.
void load_settings_path(HMODULE plugin);

// True when the current folder converts every opened message. Reads the
// file afresh on every call; any non-zero value counts as on.
bool auto_conversion_on();

// Turns the current folder's switch over: writes "0" when it was on, "1"
// when it was off.
void toggle_auto_conversion();

#endif
