/*
 * Extends the host's viewer menu; each command is registered while its item is appended, because
 * the identifier the host returns becomes the item's own.
 */
#include "menu.h"

#include "commands.h"
#include "host_api.h"
#include "strings.h"

namespace {
constexpr int COMMAND_SUBMENU = 3; // the fourth submenu
} // namespace

void init_viewer_menu(HMENU menu, int code) {
    if (code != VIEWER_MENU_CODE) return;
    HMENU submenu = GetSubMenu(menu, COMMAND_SUBMENU);
    AppendMenuA(submenu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(submenu, MF_STRING, host_regist_callback(convert_command), CONVERT_CAPTION);
    AppendMenuA(submenu, MF_STRING, host_regist_callback(display_mode_command),
                DISPLAY_MODE_CAPTION);
}
