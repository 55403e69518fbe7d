// The settings file's path: the plug-in's own path with ".ini" in place of
// the file name's extension, so the file lies beside the DLL and bears its
// name.
#ifndef ZEMRAK_BECKY_SETTINGS_PATH_H
#define ZEMRAK_BECKY_SETTINGS_PATH_H

#include <cstdint>

constexpr uint32_t SETTINGS_PATH_SIZE = 260; // bytes, the terminating NUL included

// Builds the settings path from module_path, the first length bytes of which
// are the module's path in the ANSI code page (as GetModuleFileNameA gives
// it). The extension is the part of the file name from its last "."; a "."
// in a directory name is no extension. A file name without one gets ".ini"
// appended. Returns false and leaves path empty when length is 0, when the
// module path filled its whole buffer (it may have been cut short) or when
// the result would not fit in SETTINGS_PATH_SIZE bytes.
bool make_settings_path(const char* module_path, uint32_t length, char* path);

#endif
