// The host's own plug-in functions, bound by name from the host executable
// when the plug-in is loaded. All of them must be there for the plug-in to
// load, though it calls only the few declared below.
#ifndef ZEMRAK_ALMAIL_HOST_API_H
#define ZEMRAK_ALMAIL_HOST_API_H

#include <windows.h>

// The host's functions take the callee-cleans convention on 32-bit Windows,
// as their decorated names ("@8": eight bytes of arguments) say.
#define HOST_CALL WINAPI

// A viewer window as the host names it in its calls.
using ViewerHandle = HWND;

// A menu command's callback: the host calls it with the viewer whose menu
// item was chosen; the second argument carries nothing the plug-in needs.
using CommandCallback = void(HOST_CALL*)(ViewerHandle viewer, LPARAM unused);

// Loads the host module and looks up every host function. True when all are
// bound (also when they already were). On failure nothing stays loaded.
bool bind_host();
// Releases the host module, when it is held.
void release_host();

// The host functions the plug-in calls. Valid only while bound.

// Registers a menu command; returns the identifier the host routes it under.
UINT host_regist_callback(CommandCallback callback);
// The host's mailbox folder.
const char* host_get_mailbox();
// The text the viewer shows; host memory, valid during a conversion.
const char* host_view_get_text(ViewerHandle viewer);
// Makes the viewer show text; the host copies it during the call.
void host_view_set_text(ViewerHandle viewer, const char* text);
// The path of the message the viewer shows, below the mailbox folder.
const char* host_view_get_path(ViewerHandle viewer);
// Reloads the viewer with the message at path (relative to the mailbox
// folder, without its extension); the host then calls APCViewLoadMail.
void host_view_change_mail(ViewerHandle viewer, const char* path);

#endif
