// What the plug-in does when the user chooses a command or opens a message.
#ifndef ZEMRAK_BECKY_COMMANDS_H
#define ZEMRAK_BECKY_COMMANDS_H

#include <windows.h>

// Shows the current message converted.
void WINAPI convert_command(HWND window, LPARAM unused);

// Turns automatic conversion in the current folder on or off, then has the
// host open the current message again under the new setting.
void WINAPI auto_conversion_command(HWND window, LPARAM unused);

// A message was opened: converts it when its folder converts automatically.
void open_mail();

#endif
