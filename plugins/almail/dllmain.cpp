// Load and unload: the plug-in comes up only with every host function bound,
// and tells the user why when it does not.
#include "host_api.h"
#include "strings.h"

#include <windows.h>

namespace {

void report_load_failure() {
    char text[256];
    wsprintfA(text, LOAD_ERROR_FORMAT, PLUGIN_NAME);
    MessageBoxA(nullptr, text, LOAD_ERROR_CAPTION, MB_OK | MB_ICONHAND);
}

} // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    switch (reason) {
    case DLL_PROCESS_ATTACH:
        if (bind_host()) return TRUE;
        report_load_failure();
        return FALSE;
    case DLL_PROCESS_DETACH:
        release_host();
        return TRUE;
    default:
        return TRUE;
    }
}
