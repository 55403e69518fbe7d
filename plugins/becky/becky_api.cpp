/*
 * Binds the host's exports by name and forwards typed calls to them. InitAPI supplies the running
 * program's module and a lookup to Bind, which fills functions_ in table order, all or nothing.
 * The wrappers then pick an address by its BeckyFunction value and cast it to the signature they
 * restate. None of them checks IsBound, so a successful bind must come before any other call.
 */
#include "becky_api.h"

// The order must match enum BeckyFunction entry by entry. Two swapped names would still compile
// and bind, but a wrapper would then call the wrong host function.
const char* const BECKY_FUNCTION_NAMES[BECKY_FUNCTION_COUNT] = {
    "BKA_GetVersion",
    "BKA_Command",
    "BKA_GetWindowHandles",
    "BKA_RegisterCommand",
    "BKA_RegisterUICallback",
    "BKA_GetDataFolder",
    "BKA_GetTempFolder",
    "BKA_GetTempFileName",
    "BKA_GetCurrentMailBox",
    "BKA_SetCurrentMailBox",
    "BKA_GetCurrentFolder",
    "BKA_SetCurrentFolder",
    "BKA_GetFolderDisplayName",
    "BKA_SetMessageText",
    "BKA_GetCurrentMail",
    "BKA_SetCurrentMail",
    "BKA_GetNextMail",
    "BKA_SetSel",
    "BKA_AppendMessage",
    "BKA_MoveSelectedMessages",
    "BKA_GetStatus",
    "BKA_ComposeMail",
    "BKA_GetCharSet",
    "BKA_GetSource",
    "BKA_SetSource",
    "BKA_GetHeader",
    "BKA_GetText",
    "BKA_SetText",
    "BKA_GetSpecifiedHeader",
    "BKA_SetSpecifiedHeader",
    "BKA_CompGetCharSet",
    "BKA_CompGetSource",
    "BKA_CompSetSource",
    "BKA_CompGetHeader",
    "BKA_CompGetSpecifiedHeader",
    "BKA_CompSetSpecifiedHeader",
    "BKA_CompGetText",
    "BKA_CompSetText",
    "BKA_CompAttachFile",
    "BKA_Alloc",
    "BKA_ReAlloc",
    "BKA_Free",
    "BKA_ISO_2022_JP",
    "BKA_ISO_2022_KR",
    "BKA_HZ_GB2312",
    "BKA_ISO_8859_2",
    "BKA_EUC_JP",
    "BKA_UTF_7",
    "BKA_UTF_8",
    "BKA_B64Convert",
    "BKA_QPConvert",
    "BKA_MIMEHeader",
    "BKA_SerializeRcpts",
    "BKA_Connect",
};

namespace {

// Adapts GetProcAddress to the BeckyLookup shape; context is the module handle that InitAPI passed
// to Bind.
FARPROC lookup_in_module(void* module, const char* name) {
    return GetProcAddress(static_cast<HMODULE>(module), name);
}

} // namespace

bool CBeckyAPI::InitAPI() {
    // A null name yields the module of the process's executable. This call adds no reference, so
    // there is nothing to free later.
    HMODULE host = GetModuleHandleA(nullptr);
    if (host == nullptr) return false;
    return Bind(lookup_in_module, host);
}

bool CBeckyAPI::Bind(BeckyLookup lookup, void* context) {
    // Cleared before the first lookup, so a failed rebinding does not leave the object reporting
    // an earlier success.
    bound_ = false;
    for (std::size_t i = 0; i < BECKY_FUNCTION_COUNT; ++i) {
        functions_[i] = lookup(context, BECKY_FUNCTION_NAMES[i]);
        if (functions_[i] == nullptr) {
            // Wipes the whole array, not just the entries filled in this pass: after a failure at
            // i = 5, entries 0 to 4 are new and later ones may date from an earlier bind.
            for (FARPROC& f : functions_)
                f = nullptr;
            return false;
        }
    }
    bound_ = true;
    return true;
}

// The index is not checked against bound_; before a successful bind the result is a null pointer,
// and calling it would crash.
template <typename Fn> Fn CBeckyAPI::function(BeckyFunction which) const {
    // A bound address is the host's function of that name; the host defines
    // its signature, which the typed wrappers below restate.
    return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(functions_[which]));
}

int CBeckyAPI::RegisterCommand(LPCSTR description, int menu_type, BeckyCommandCallback callback) {
    using Fn = int(WINAPI*)(LPCSTR, int, BeckyCommandCallback);
    return function<Fn>(BKA_RegisterCommand_)(description, menu_type, callback);
}

int CBeckyAPI::RegisterUICallback(int command_id, BeckyStateCallback callback) {
    using Fn = int(WINAPI*)(int, BeckyStateCallback);
    return function<Fn>(BKA_RegisterUICallback_)(command_id, callback);
}

LPCSTR CBeckyAPI::GetCurrentFolder() {
    using Fn = LPCSTR(WINAPI*)();
    return function<Fn>(BKA_GetCurrentFolder_)();
}

LPCSTR CBeckyAPI::GetCurrentMail() {
    using Fn = LPCSTR(WINAPI*)();
    return function<Fn>(BKA_GetCurrentMail_)();
}

BOOL CBeckyAPI::SetCurrentMail(LPCSTR mail_id) {
    using Fn = BOOL(WINAPI*)(LPCSTR);
    return function<Fn>(BKA_SetCurrentMail_)(mail_id);
}

LPSTR CBeckyAPI::GetText(LPSTR buffer, int size) {
    using Fn = LPSTR(WINAPI*)(LPSTR, int);
    return function<Fn>(BKA_GetText_)(buffer, size);
}

int CBeckyAPI::SetText(int mode, LPCSTR text) {
    using Fn = int(WINAPI*)(int, LPCSTR);
    return function<Fn>(BKA_SetText_)(mode, text);
}

LPVOID CBeckyAPI::Alloc(int size) {
    using Fn = LPVOID(WINAPI*)(int);
    return function<Fn>(BKA_Alloc_)(size);
}

void CBeckyAPI::Free(LPVOID block) {
    using Fn = void(WINAPI*)(LPVOID);
    function<Fn>(BKA_Free_)(block);
}

CBeckyAPI& becky_api() {
    // Constructed on the first call, so it is ready whenever it is first asked for, independent of
    // the initialization order of other source files. It starts unbound until InitAPI succeeds.
    static CBeckyAPI api;
    return api;
}
