/*
 * Binds the host's exports once and gives the rest of the plug-in typed calls to six of them.
 * bind_host fills an array of addresses running parallel to the table of names, so one index
 * serves both. The wrappers at the end fetch an address by its HostFunction position and call it
 * without testing for null, so bind_host must have succeeded first. A non-null host_module marks
 * the binding as held, and release_host ends it.
 */
#include "host_api.h"

#include "strings.h"

#include <cstddef>

namespace {

// Every host function the plug-in needs present, by its exported name, in
// the order they are bound.
constexpr const char* HOST_FUNCTION_NAMES[] = {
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
// Taken from the table itself, so the address array and the binding loop follow its length; the
// check below stops the build when a name is dropped or added.
constexpr std::size_t HOST_FUNCTION_COUNT =
    sizeof HOST_FUNCTION_NAMES / sizeof *HOST_FUNCTION_NAMES;
static_assert(HOST_FUNCTION_COUNT == 34, "the host offers 34 plug-in functions");

// Positions in the table of the functions the plug-in calls.
enum HostFunction : std::size_t {
    // The values are zero-based indexes into HOST_FUNCTION_NAMES: GET_MAILBOX = 5 is the sixth
    // name. Inserting or moving a name shifts the positions after it, and these numbers must then
    // follow.
    REGIST_CALLBACK = 0,
    GET_MAILBOX = 5,
    VIEW_GET_TEXT = 26,
    VIEW_SET_TEXT = 28,
    VIEW_GET_PATH = 29,
    VIEW_CHANGE_MAIL = 31,
};

// Compares at compile time. The loop stops at the first difference or at the end of a, and the
// strings are equal only if both stand at their NUL there: "ab" against "abc" ends on NUL against
// 'c', which is false.
constexpr bool same_name(const char* a, const char* b) {
    while (*a && *a == *b)
        ++a, ++b;
    return *a == *b;
}
// Ties each position used by a wrapper to its full decorated name, so a shifted table fails to
// compile instead of calling another function with the wrong arguments.
static_assert(same_name(HOST_FUNCTION_NAMES[REGIST_CALLBACK], "_APARegistCallback@8"));
static_assert(same_name(HOST_FUNCTION_NAMES[GET_MAILBOX], "_APAGetMailbox@0"));
static_assert(same_name(HOST_FUNCTION_NAMES[VIEW_GET_TEXT], "_APAViewGetText@4"));
static_assert(same_name(HOST_FUNCTION_NAMES[VIEW_SET_TEXT], "_APAViewSetText@8"));
static_assert(same_name(HOST_FUNCTION_NAMES[VIEW_GET_PATH], "_APAViewGetPath@4"));
static_assert(same_name(HOST_FUNCTION_NAMES[VIEW_CHANGE_MAIL], "_APAViewChangeMail@8"));

HMODULE host_module = nullptr;
FARPROC host_functions[HOST_FUNCTION_COUNT] = {};

// The function at position index, as the type the caller knows it by.
template <typename Function> Function host_function(HostFunction index) {
    // The compiler cannot check Function against the real export. Its convention and argument list
    // must agree with the host's, or a 32-bit call leaves the stack unbalanced.
    return reinterpret_cast<Function>(reinterpret_cast<void*>(host_functions[index]));
}

} // namespace

bool bind_host() {
    // A repeated call takes no second reference on the module, so a single release_host still
    // balances it.
    if (host_module) return true;
    host_module = LoadLibraryA(HOST_MODULE);
    if (!host_module) return false;
    for (std::size_t i = 0; i < HOST_FUNCTION_COUNT; ++i) {
        host_functions[i] = GetProcAddress(host_module, HOST_FUNCTION_NAMES[i]);
        if (!host_functions[i]) {
            // Dropping the module also nulls host_module, so a later bind_host tries again from
            // the start instead of reporting success for a half-filled array.
            release_host();
            return false;
        }
    }
    return true;
}

void release_host() {
    if (!host_module) return;
    FreeLibrary(host_module);
    // With the handle cleared, a second release does nothing.
    host_module = nullptr;
}

UINT host_regist_callback(CommandCallback callback) {
    using Fn = UINT(HOST_CALL*)(CommandCallback, LPARAM);
    return host_function<Fn>(REGIST_CALLBACK)(callback, 0);
}

const char* host_get_mailbox() {
    using Fn = const char*(HOST_CALL*)();
    return host_function<Fn>(GET_MAILBOX)();
}

const char* host_view_get_text(ViewerHandle viewer) {
    using Fn = const char*(HOST_CALL*)(ViewerHandle);
    return host_function<Fn>(VIEW_GET_TEXT)(viewer);
}

void host_view_set_text(ViewerHandle viewer, const char* text) {
    using Fn = BOOL(HOST_CALL*)(ViewerHandle, const char*);
    // The host's BOOL result is dropped, so callers cannot learn whether the text was taken.
    host_function<Fn>(VIEW_SET_TEXT)(viewer, text);
}

const char* host_view_get_path(ViewerHandle viewer) {
    using Fn = const char*(HOST_CALL*)(ViewerHandle);
    return host_function<Fn>(VIEW_GET_PATH)(viewer);
}

void host_view_change_mail(ViewerHandle viewer, const char* path) {
    using Fn = BOOL(HOST_CALL*)(ViewerHandle, const char*);
    host_function<Fn>(VIEW_CHANGE_MAIL)(viewer, path);
}
