// The viewer menu's two commands.
#ifndef ZEMRAK_ALMAIL_MENU_H
#define ZEMRAK_ALMAIL_MENU_H

#include <windows.h>

// The menu code under which the host builds a viewer's menu.
constexpr int VIEWER_MENU_CODE = 201;

// For the viewer menu: appends a separator and the two commands, registered
// with the host, to the menu's fourth submenu. Any other code: nothing.
void init_viewer_menu(HMENU menu, int code);

#endif
