// The two commands in the host's menu and the state shown for them.
#ifndef ZEMRAK_BECKY_MENU_H
#define ZEMRAK_BECKY_MENU_H

#include <windows.h>

// Appends a separator and the two commands to the fifth submenu of a menu of
// type 0 and registers them with the host; other menu types are left alone.
// Every call with type 0 registers anew and keeps the new identifiers.
void set_up_menu(HMENU menu, int menu_type);

// The host asks for a command's state before showing it: 1 for the convert
// command and 2 for the automatic-conversion command while the current
// folder converts automatically, 0 otherwise.
UINT WINAPI command_state(HWND window, LPARAM command_id);

#endif
