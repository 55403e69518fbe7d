#include "menu.h"

#include "commands.h"
#include "host_api.h"
#include "strings.h"

namespace {
constexpr int kCommandSubmenu = 3; // the fourth submenu
} // namespace

void init_viewer_menu(HMENU menu, int code) {
    if (code != kViewerMenuCode) return;
    HMENU submenu = GetSubMenu(menu, kCommandSubmenu);
    AppendMenuA(submenu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(submenu, MF_STRING, host_regist_callback(convert_command), kConvertCaption);
    AppendMenuA(submenu, MF_STRING, host_regist_callback(display_mode_command),
                kDisplayModeCaption);
}
