#include "commands.h"

#include "join_text.h"
#include "reload_path.h"

namespace {

// Shared by every viewer of the process; the host calls one at a time.
bool display_mode = false;

const char* viewer_text(void* viewer) {
    return host_view_get_text(static_cast<ViewerHandle>(viewer));
}

void show_in_viewer(void* viewer, const char* text) {
    host_view_set_text(static_cast<ViewerHandle>(viewer), text);
}

void convert_viewer(ViewerHandle viewer) {
    const AlmailHooks hooks{viewer, viewer_text, show_in_viewer};
    join_text(almail_variant(display_mode, hooks));
}

} // namespace

void reset_display_mode() {
    display_mode = false;
}

void HOST_CALL convert_command(ViewerHandle viewer, LPARAM) {
    convert_viewer(viewer);
}

void HOST_CALL display_mode_command(ViewerHandle viewer, LPARAM) {
    const char* full_path = host_view_get_path(viewer);
    const int mailbox_length = lstrlenA(host_get_mailbox());
    ReloadPath path;
    if (!reload_path(full_path, mailbox_length, path)) return;
    // Flipped before the reload, which converts or not by the new mode.
    display_mode = !display_mode;
    host_view_change_mail(viewer, path.bytes);
}

void convert_on_load(ViewerHandle viewer) {
    if (display_mode) convert_viewer(viewer);
}
