/*
 * Plays the mail program for a plug-in: the exported C functions work on one state object, and the
 * functions in namespace host let a test prepare and inspect that same object. Each exported
 * function records its call before doing its work, so the record keeps the order in which calls
 * began, nested ones included. Texts leave through hand_out, which keeps a copy alive until the
 * next reset. A run goes from reset through storing mail and opening viewers to choosing a
 * registered command, after which shown and take_calls tell what happened.
 */
#include "simulated_host.h"

#include "guarded_text.h"

#include <map>
#include <memory>

namespace {

struct Viewer {
    std::string path;
    std::string text;
};

struct HostState {
    std::string mailbox;
    // Keyed by the path below the mailbox, without extension. APAViewChangeMail looks up the exact
    // string, so case and backslashes must match.
    std::map<std::string, std::string> mail;
    std::map<HWND, Viewer> viewers;
    std::vector<MenuCallback> commands;
    std::vector<HostCall> calls;
    // Every string handed to the plug-in stays valid until the next reset.
    std::vector<std::unique_ptr<GuardedText>> handed_out;
    // Null means that nobody is told about a reload.
    LoadMailHandler load_mail = nullptr;
};

HostState state;

// Menu command identifiers, as a host hands them out.
constexpr UINT FIRST_COMMAND_ID = 40001;

// Copies the text first, so a pointer from APAViewGetText still shows the old text after
// APAViewSetText. The unique_ptr keeps each copy in place while the vector grows.
const char* hand_out(const std::string& text) {
    state.handed_out.push_back(std::make_unique<GuardedText>(text));
    return state.handed_out.back()->c_str();
}

// A null argument is stored as an empty string, so the record does not tell the two apart.
void record(const char* function, HWND viewer = nullptr, const char* argument = nullptr,
            LPARAM number = 0) {
    state.calls.push_back({function, viewer, argument ? argument : "", number});
}

} // namespace

namespace host {

void reset(const std::string& mailbox) {
    // The handler is saved across the wipe, so it needs to be set only once, while commands must
    // be registered again after every reset.
    LoadMailHandler load_mail = state.load_mail;
    state = HostState{};
    state.mailbox = mailbox;
    state.load_mail = load_mail;
}

void store_mail(const std::string& relative_path, const std::string& text) {
    state.mail[relative_path] = text;
}

void open_viewer(HWND viewer, const std::string& full_path, const std::string& text) {
    state.viewers[viewer] = {full_path, text};
}

std::string shown(HWND viewer) {
    // A viewer that was never opened makes at() throw instead of creating an empty entry.
    return state.viewers.at(viewer).text;
}

void on_load_mail(LoadMailHandler handler) {
    state.load_mail = handler;
}

void choose_command(UINT id, HWND viewer) {
    // Identifier 40002 picks index 1. An identifier below 40001 wraps to a huge unsigned index,
    // which at() rejects with an exception.
    state.commands.at(id - FIRST_COMMAND_ID)(viewer, 0);
}

std::vector<UINT> registered_ids() {
    std::vector<UINT> ids;
    for (size_t i = 0; i < state.commands.size(); ++i)
        ids.push_back(FIRST_COMMAND_ID + static_cast<UINT>(i));
    return ids;
}

std::vector<HostCall> take_calls() {
    std::vector<HostCall> taken;
    taken.swap(state.calls);
    return taken;
}

} // namespace host

// The host functions, exported by this program under their decorated names
// (almail_host.def, made from data/host_functions.txt).
extern "C" {

UINT WINAPI APARegistCallback(MenuCallback callback, LPARAM number) {
    record("APARegistCallback", nullptr, nullptr, number);
    state.commands.push_back(callback);
    // The size is taken after the push, so the first command gets 40001 + 1 - 1 = 40001.
    return FIRST_COMMAND_ID + static_cast<UINT>(state.commands.size() - 1);
}

const char* WINAPI APAGetMailbox() {
    record("APAGetMailbox");
    return hand_out(state.mailbox);
}

const char* WINAPI APAViewGetText(HWND viewer) {
    record("APAViewGetText", viewer);
    return hand_out(state.viewers.at(viewer).text);
}

BOOL WINAPI APAViewSetText(HWND viewer, const char* text) {
    record("APAViewSetText", viewer, text);
    state.viewers.at(viewer).text = text;
    return TRUE;
}

const char* WINAPI APAViewGetPath(HWND viewer) {
    record("APAViewGetPath", viewer);
    return hand_out(state.viewers.at(viewer).path);
}

// Loads the stored mail into the viewer and tells the plug-in, as the host
// does after every load.
BOOL WINAPI APAViewChangeMail(HWND viewer, const char* path) {
    // Recorded before the lookup, so a reload that finds no mail still shows up in the calls.
    record("APAViewChangeMail", viewer, path);
    const auto mail = state.mail.find(path);
    if (mail == state.mail.end()) return FALSE;
    // Mailbox "C:\Mail\" and path "inbox\17" give "C:\Mail\inbox\17.txt". The viewer must hold the
    // new text before the handler runs, because the handler may read it back.
    state.viewers.at(viewer) = {state.mailbox + path + ".txt", mail->second};
    if (state.load_mail) state.load_mail(viewer, 0, 0);
    return TRUE;
}

// The functions a plug-in may bind but this one must never call.
#define UNCALLED_HOST_FUNCTION(name)                                                               \
    LRESULT WINAPI name() {                                                                        \
        record(#name);                                                                             \
        return 0;                                                                                  \
    }
// A call to one of these changes nothing but the record, where it appears as an extra entry when a
// test compares the calls.
UNCALLED_HOST_FUNCTION(APASetTimer)
UNCALLED_HOST_FUNCTION(APAKillTimer)
UNCALLED_HOST_FUNCTION(APAIsBusy)
UNCALLED_HOST_FUNCTION(APAExecALMail)
UNCALLED_HOST_FUNCTION(APAGetAccount)
UNCALLED_HOST_FUNCTION(APAGetFolderName)
UNCALLED_HOST_FUNCTION(APAImportFile)
UNCALLED_HOST_FUNCTION(APASaveMail)
UNCALLED_HOST_FUNCTION(APAMoveMail)
UNCALLED_HOST_FUNCTION(APAMarkMail)
UNCALLED_HOST_FUNCTION(APADeleteMail)
UNCALLED_HOST_FUNCTION(APAFolderGetCurrentFolder)
UNCALLED_HOST_FUNCTION(APAFolderGetCurrentEntry)
UNCALLED_HOST_FUNCTION(APAFolderGetSelectEntry)
UNCALLED_HOST_FUNCTION(APAFolderChangePassword)
UNCALLED_HOST_FUNCTION(APAFolderMailTo)
UNCALLED_HOST_FUNCTION(APAFolderReply)
UNCALLED_HOST_FUNCTION(APAFolderForward)
UNCALLED_HOST_FUNCTION(APAFolderOpenMail)
UNCALLED_HOST_FUNCTION(APASendGetText)
UNCALLED_HOST_FUNCTION(APASendGetHeader)
UNCALLED_HOST_FUNCTION(APASendSetText)
UNCALLED_HOST_FUNCTION(APASendSetHeader)
UNCALLED_HOST_FUNCTION(APASendGetEditor)
UNCALLED_HOST_FUNCTION(APAViewGetHeader)
UNCALLED_HOST_FUNCTION(APAViewGetEditor)
UNCALLED_HOST_FUNCTION(APASjisToJis)
UNCALLED_HOST_FUNCTION(APAJisToSjis)

} // extern "C"
