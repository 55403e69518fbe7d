// The plug-in's two menu commands and the conversion of a loaded message,
// around the process-wide display mode.
#ifndef ZEMRAK_ALMAIL_COMMANDS_H
#define ZEMRAK_ALMAIL_COMMANDS_H

#include "host_api.h"

// Sets the display mode off (the state at load and at host start-up).
void reset_display_mode();

// Converts what the viewer shows now, whatever the display mode.
void HOST_CALL convert_command(ViewerHandle viewer, LPARAM unused);

// Flips the display mode and reloads the viewer's message, which the reload
// then shows converted (mode on) or as stored (mode off). Does nothing when
// the viewer's path does not leave a message path below the mailbox folder.
void HOST_CALL display_mode_command(ViewerHandle viewer, LPARAM unused);

// A message was loaded into the viewer: converts it while the display mode
// is on.
void convert_on_load(ViewerHandle viewer);

#endif
