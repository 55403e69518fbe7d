// The path under which the host reloads the message a viewer shows: the
// viewer's full path without the mailbox folder in front and without the
// four-byte extension at its end.
#ifndef ZEMRAK_ALMAIL_RELOAD_PATH_H
#define ZEMRAK_ALMAIL_RELOAD_PATH_H

// Room for a Windows path and its NUL.
struct ReloadPath {
    static constexpr int CAPACITY = 260;
    char bytes[CAPACITY];
};

// Fills path from the viewer's full path and the byte length of the mailbox
// path. False, path untouched, when the full path is not longer than the
// mailbox path by at least the extension, or when what follows the mailbox
// path does not fit the buffer: a cut path would name another message.
bool reload_path(const char* full_path, int mailbox_length, ReloadPath& path);

#endif
