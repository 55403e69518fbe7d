#include "host_api.h"

#include "strings.h"

#include <cstddef>

namespace {

// Every host function the plug-in needs present, by its exported name, in
// the order they are bound.
constexpr const char* kHostFunctionNames[] = {
    "_APARegistCallback@8",
    "_APASetTimer@12",
    "_APAKillTimer@4",
    "_APAIsBusy@0",
    "_APAExecALMail@4",
    "_APAGetMailbox@0",
    "_APAGetAccount@4",
    "_APAGetFolderName@4",
    "_APAImportFile@12",
    "_APASaveMail@16",
    "_APAMoveMail@8",
    "_APAMarkMail@12",
    "_APADeleteMail@4",
    "_APAFolderGetCurrentFolder@4",
    "_APAFolderGetCurrentEntry@4",
    "_APAFolderGetSelectEntry@8",
    "_APAFolderChangePassword@8",
    "_APAFolderMailTo@8",
    "_APAFolderReply@8",
    "_APAFolderForward@8",
    "_APAFolderOpenMail@12",
    "_APASendGetText@8",
    "_APASendGetHeader@4",
    "_APASendSetText@8",
    "_APASendSetHeader@8",
    "_APASendGetEditor@4",
    "_APAViewGetText@4",
    "_APAViewGetHeader@4",
    "_APAViewSetText@8",
    "_APAViewGetPath@4",
    "_APAViewGetEditor@4",
    "_APAViewChangeMail@8",
    "_APASjisToJis@12",
    "_APAJisToSjis@12",
};
constexpr std::size_t kHostFunctionCount = sizeof kHostFunctionNames / sizeof *kHostFunctionNames;
static_assert(kHostFunctionCount == 34, "the host offers 34 plug-in functions");

// Positions in the table of the functions the plug-in calls.
enum HostFunction : std::size_t {
    kRegistCallback = 0,
    kGetMailbox = 5,
    kViewGetText = 26,
    kViewSetText = 28,
    kViewGetPath = 29,
    kViewChangeMail = 31,
};

constexpr bool same_name(const char* a, const char* b) {
    while (*a && *a == *b)
        ++a, ++b;
    return *a == *b;
}
static_assert(same_name(kHostFunctionNames[kRegistCallback], "_APARegistCallback@8"));
static_assert(same_name(kHostFunctionNames[kGetMailbox], "_APAGetMailbox@0"));
static_assert(same_name(kHostFunctionNames[kViewGetText], "_APAViewGetText@4"));
static_assert(same_name(kHostFunctionNames[kViewSetText], "_APAViewSetText@8"));
static_assert(same_name(kHostFunctionNames[kViewGetPath], "_APAViewGetPath@4"));
static_assert(same_name(kHostFunctionNames[kViewChangeMail], "_APAViewChangeMail@8"));

HMODULE host_module = nullptr;
FARPROC host_functions[kHostFunctionCount] = {};

// The function at position index, as the type the caller knows it by.
template <typename Function> Function host_function(HostFunction index) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(host_functions[index]));
}

} // namespace

bool bind_host() {
    if (host_module) return true;
    host_module = LoadLibraryA(kHostModule);
    if (!host_module) return false;
    for (std::size_t i = 0; i < kHostFunctionCount; ++i) {
        host_functions[i] = GetProcAddress(host_module, kHostFunctionNames[i]);
        if (!host_functions[i]) {
            release_host();
            return false;
        }
    }
    return true;
}

void release_host() {
    if (!host_module) return;
    FreeLibrary(host_module);
    host_module = nullptr;
}

UINT host_regist_callback(CommandCallback callback) {
    using Fn = UINT(HOST_CALL*)(CommandCallback, LPARAM);
    return host_function<Fn>(kRegistCallback)(callback, 0);
}

const char* host_get_mailbox() {
    using Fn = const char*(HOST_CALL*)();
    return host_function<Fn>(kGetMailbox)();
}

const char* host_view_get_text(ViewerHandle viewer) {
    using Fn = const char*(HOST_CALL*)(ViewerHandle);
    return host_function<Fn>(kViewGetText)(viewer);
}

void host_view_set_text(ViewerHandle viewer, const char* text) {
    using Fn = BOOL(HOST_CALL*)(ViewerHandle, const char*);
    host_function<Fn>(kViewSetText)(viewer, text);
}

const char* host_view_get_path(ViewerHandle viewer) {
    using Fn = const char*(HOST_CALL*)(ViewerHandle);
    return host_function<Fn>(kViewGetPath)(viewer);
}

void host_view_change_mail(ViewerHandle viewer, const char* path) {
    using Fn = BOOL(HOST_CALL*)(ViewerHandle, const char*);
    host_function<Fn>(kViewChangeMail)(viewer, path);
}
