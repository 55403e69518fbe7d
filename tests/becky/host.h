// A stand-in for the Becky! host: the program itself exports the BKA_
// functions (see host.def), so a plug-in loaded into it binds them from the
// main module as it would in the real host. The state below is what the host
// shows the plug-in and what it saw the plug-in do.
#ifndef ZEMRAK_TESTS_BECKY_HOST_H
#define ZEMRAK_TESTS_BECKY_HOST_H

#include <windows.h>

#include <map>
#include <set>
#include <string>
#include <vector>

using HostCommandFn = void(WINAPI*)(HWND, LPARAM);
using HostStateFn = UINT(WINAPI*)(HWND, LPARAM);
using OpenMailFn = int(WINAPI*)(LPCSTR);

struct RegisteredCommand {
    std::string description;
    int menu_type;
    HostCommandFn callback;
    int id;
};

struct HandedText {
    int mode;
    std::string text;
};

struct HostState {
    // What the host shows.
    std::string folder = "1234abcd.mb\\!!!!Inbox\\";
    bool no_folder = false; // BKA_GetCurrentFolder returns null
    std::string mail = "1234abcd.mb\\!!!!Inbox\\00000001.mbx?17";
    std::string message = "A\r\n";
    // The n-th BKA_Alloc (counted from 1) fails; 0: none fails.
    long fail_alloc_at = 0;
    // Called back by BKA_SetCurrentMail, as the host re-opens the message.
    OpenMailFn open_mail = nullptr;

    // What the host saw.
    long allocs = 0;
    long frees = 0;
    std::set<void*> live_blocks;
    std::vector<RegisteredCommand> commands;
    std::map<int, HostStateFn> state_callbacks;
    std::vector<HandedText> handed;    // every BKA_SetText
    std::vector<std::string> selected; // every BKA_SetCurrentMail
    long get_text_calls = 0;
    std::vector<std::string> faults; // calls the plug-in must never make
};

// The one host of this process. reset_host() starts a fresh one.
HostState& host();
void reset_host();

// The command identifiers the host hands out start here.
constexpr int FIRST_COMMAND_ID = 40001;

#endif
