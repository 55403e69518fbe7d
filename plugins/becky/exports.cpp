// The functions the host calls. Every one returns 0; most have nothing to do.
#include "commands.h"
#include "menu.h"
#include "plugin_info.h"

#include <windows.h>

// Exported by name and ordinal through zemrakB2.def, undecorated.
#define BECKY_EXPORT extern "C" int WINAPI

BECKY_EXPORT BKC_OnStart() {
    return 0;
}

BECKY_EXPORT BKC_OnExit() {
    return 0;
}

BECKY_EXPORT BKC_OnMenuInit(HWND /*window*/, HMENU menu, int menu_type) {
    set_up_menu(menu, menu_type);
    return 0;
}

BECKY_EXPORT BKC_OnOpenFolder(LPCSTR /*folder*/) {
    return 0;
}

BECKY_EXPORT BKC_OnOpenMail(LPCSTR /*mail*/) {
    open_mail();
    return 0;
}

BECKY_EXPORT BKC_OnEveryMinute() {
    return 0;
}

BECKY_EXPORT BKC_OnOpenCompose(HWND /*window*/, int /*mode*/) {
    return 0;
}

BECKY_EXPORT BKC_OnOutgoing(HWND /*window*/, int /*mode*/) {
    return 0;
}

BECKY_EXPORT BKC_OnKeyDispatch(HWND /*window*/, int /*key*/, int /*shift*/) {
    return 0;
}

BECKY_EXPORT BKC_OnRetrieve(LPCSTR /*mail*/, LPCSTR /*mail_id*/) {
    return 0;
}

BECKY_EXPORT BKC_OnSend(LPCSTR /*mail*/) {
    return 0;
}

BECKY_EXPORT BKC_OnFinishRetrieve(int /*count*/) {
    return 0;
}

BECKY_EXPORT BKC_OnPlugInSetup(HWND /*window*/) {
    return 0;
}

BECKY_EXPORT BKC_OnPlugInInfo(LPSTR record) {
    fill_plugin_info(record);
    return 0;
}

BECKY_EXPORT BKC_OnDragDrop(LPCSTR /*target*/, LPCSTR /*source*/, int /*count*/,
                            int /*drop_effect*/) {
    return 0;
}
