// The simulated AL-Mail32 host: the state behind the 34 plug-in functions
// that this program exports under the host's names (the Almail.exe of the
// tests). It keeps a mail store, viewers with the text they show, the menu
// commands registered with it, and a record of every call a plug-in makes.
#ifndef ZEMRAK_TEST_SIMULATED_HOST_H
#define ZEMRAK_TEST_SIMULATED_HOST_H

#include <windows.h>

#include <ostream>
#include <string>
#include <vector>

// One call of a host function, as the plug-in made it.
struct HostCall {
    std::string function;  // the function's name without decoration, e.g. "APAViewSetText"
    HWND viewer = nullptr; // for the viewer functions
    std::string argument;  // the text or path handed in, where there is one
    LPARAM number = 0;     // the second argument of APARegistCallback

    bool operator==(const HostCall& other) const {
        return function == other.function && viewer == other.viewer && argument == other.argument &&
               number == other.number;
    }
};

inline std::ostream& operator<<(std::ostream& out, const HostCall& call) {
    return out << call.function << "(viewer " << call.viewer << ", \"" << call.argument << "\", "
               << call.number << ")";
}

using MenuCallback = void(WINAPI*)(HWND viewer, LPARAM unused);
using LoadMailHandler = void(WINAPI*)(HWND viewer, LPARAM unused1, LPARAM unused2);

namespace host {

// Forgets viewers, mail, commands and calls; sets the mailbox folder.
void reset(const std::string& mailbox);

// What a reload of the mail at relative_path (without extension) shows.
void store_mail(const std::string& relative_path, const std::string& text);

// A viewer that shows text and has the full path of its message.
void open_viewer(HWND viewer, const std::string& full_path, const std::string& text);

// What the viewer shows now.
std::string shown(HWND viewer);

// The plug-in export the host calls after every reload of a viewer.
void on_load_mail(LoadMailHandler handler);

// Chooses the menu command that the host registered under id.
void choose_command(UINT id, HWND viewer);

// The identifiers handed out by APARegistCallback, in order.
std::vector<UINT> registered_ids();

// The calls since the last reset or take_calls, oldest first; forgets them.
std::vector<HostCall> take_calls();

} // namespace host

#endif
