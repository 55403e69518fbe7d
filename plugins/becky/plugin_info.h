// The plug-in's name, vendor, version and description for the host.
#ifndef ZEMRAK_BECKY_PLUGIN_INFO_H
#define ZEMRAK_BECKY_PLUGIN_INFO_H

// Writes the four texts, each with its NUL, into the host's record at byte
// offsets 0, 80, 160 and 240.
void fill_plugin_info(char* record);

#endif
