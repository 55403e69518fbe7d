#include "menu.h"

#include "becky_api.h"
#include "commands.h"
#include "settings.h"
#include "strings.h"

namespace {

// Identifiers the host gave the two commands at the last menu set-up.
int convert_command_id;
int auto_command_id;

constexpr UINT kStateConvertActive = 1;
constexpr UINT kStateAutoActive = 2;

int add_command(HMENU submenu, LPCSTR description, int menu_type, BeckyCommandCallback callback,
                LPCSTR caption) {
    CBeckyAPI& api = becky_api();
    const int id = api.RegisterCommand(description, menu_type, callback);
    AppendMenuA(submenu, MF_STRING, static_cast<UINT_PTR>(id), caption);
    api.RegisterUICallback(id, command_state);
    return id;
}

} // namespace

void set_up_menu(HMENU menu, int menu_type) {
    if (menu_type != kMenuTypeMain) return;
    HMENU submenu = GetSubMenu(menu, kCommandSubmenu);
    AppendMenuA(submenu, MF_SEPARATOR, 0, nullptr);
    convert_command_id =
        add_command(submenu, kConvertDescription, menu_type, convert_command, kConvertCaption);
    auto_command_id =
        add_command(submenu, kAutoDescription, menu_type, auto_conversion_command, kAutoCaption);
}

UINT WINAPI command_state(HWND /*window*/, LPARAM command_id) {
    if (!auto_conversion_on()) return 0;
    const int id = LOWORD(command_id);
    if (id == convert_command_id) return kStateConvertActive;
    if (id == auto_command_id) return kStateAutoActive;
    return 0;
}
