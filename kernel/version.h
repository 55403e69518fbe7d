/* Version and ownership texts of the kernel, shared by the code and the
 * Windows version resource (plain defines so the resource compiler reads them). */
#ifndef ZEMRAK_VERSION_H
#define ZEMRAK_VERSION_H

#define ZEMRAK_VERSION_MAJOR 2
#define ZEMRAK_VERSION_MINOR 1
#define ZEMRAK_VERSION_TEXT "2.1"
#define ZEMRAK_COMPANY "Project ZEMRAK, japan"
#define ZEMRAK_COPYRIGHT "Copyright (C) 2026 Project ZEMRAK, japan"
#define ZEMRAK_DESCRIPTION "text unfolder (kernel)"

#endif
