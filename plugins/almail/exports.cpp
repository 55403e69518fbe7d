// The functions the host calls, exported by undecorated name and fixed
// ordinal (zemrakAL.def).
#include "commands.h"
#include "host_api.h"
#include "menu.h"
#include "strings.h"

#include <windows.h>

extern "C" {

const char* WINAPI APCGetPlugName() {
    return PLUGIN_NAME;
}

int WINAPI APCVersionInfo(HWND owner) {
    return MessageBoxA(owner, VERSION_TEXT, VERSION_CAPTION, MB_OK);
}

int WINAPI APCStartUp(LPARAM) {
    reset_display_mode();
    return 1;
}

void WINAPI APCViewInitMenu(LPARAM, HMENU menu, int code) {
    init_viewer_menu(menu, code);
}

void WINAPI APCViewLoadMail(ViewerHandle viewer, LPARAM, LPARAM) {
    convert_on_load(viewer);
}

} // extern "C"
