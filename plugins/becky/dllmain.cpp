// The plug-in binds the host's functions when it is loaded and refuses to
// load (silently) when the host lacks any of them.
#include "becky_api.h"
#include "settings.h"

#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID /*reserved*/) {
    if (reason != DLL_PROCESS_ATTACH) return TRUE;
    if (!becky_api().InitAPI()) return FALSE;
    load_settings_path(instance);
    return TRUE;
}
