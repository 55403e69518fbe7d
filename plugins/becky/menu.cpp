/*
 * Adds the two commands to the host's menu and answers its queries about their state. set_up_menu
 * stores the identifiers the host hands out, and command_state later compares against them.
 */
#include "menu.h"

#include "becky_api.h"
#include "commands.h"
#include "settings.h"
#include "strings.h"

namespace {

// Identifiers the host gave the two commands at the last menu set-up.
int convert_command_id;
int auto_command_id;

constexpr UINT STATE_CONVERT_ACTIVE = 1;
constexpr UINT STATE_AUTO_ACTIVE = 2;

int add_command(HMENU submenu, LPCSTR description, int menu_type, BeckyCommandCallback callback,
                LPCSTR caption) {
    CBeckyAPI& api = becky_api();
    // Registration comes first because both the menu item and the state callback are attached to
    // the identifier it returns.
    const int id = api.RegisterCommand(description, menu_type, callback);
    AppendMenuA(submenu, MF_STRING, static_cast<UINT_PTR>(id), caption);
    api.RegisterUICallback(id, command_state);
    return id;
}

} // namespace

void set_up_menu(HMENU menu, int menu_type) {
    if (menu_type != MENU_TYPE_MAIN) return;
    HMENU submenu = GetSubMenu(menu, COMMAND_SUBMENU);
    AppendMenuA(submenu, MF_SEPARATOR, 0, nullptr);
    convert_command_id =
        add_command(submenu, CONVERT_DESCRIPTION, menu_type, convert_command, CONVERT_CAPTION);
    auto_command_id =
        add_command(submenu, AUTO_DESCRIPTION, menu_type, auto_conversion_command, AUTO_CAPTION);
}

UINT WINAPI command_state(HWND /*window*/, LPARAM command_id) {
    if (!auto_conversion_on()) return 0;
    // Only the low word names the command: 0x00018005 is compared as 0x8005, so the upper bits
    // cannot prevent a match.
    const int id = LOWORD(command_id);
    if (id == convert_command_id) return STATE_CONVERT_ACTIVE;
    if (id == auto_command_id) return STATE_AUTO_ACTIVE;
    return 0;
}
