/*
 * Acts as the mail program for a plug-in: the exported functions answer from one shared HostState
 * and note in it what the plug-in did. Memory is tracked from BKA_Alloc to BKA_Free through the
 * set of live blocks, and BKA_GetText draws on the same allocator. Misuse does not stop the run;
 * it is added to the list of faults, where a test can find it afterwards. reset_host puts every
 * setting and every record back to its default.
 */
#include "host.h"

#include <cstdlib>
#include <cstring>

// The state is built on the first call, so it is ready however early that call comes.
HostState& host() {
    static HostState state;
    return state;
}

void reset_host() {
    // Assigns into the same object, so references from host() stay valid and show the fresh state.
    host() = HostState();
}

namespace {

void fault(const std::string& what) {
    host().faults.push_back(what);
}

} // namespace

// The functions a plug-in may call. Exported undecorated through host.def.
extern "C" {

LPVOID WINAPI BKA_Alloc(int size) {
    HostState& h = host();
    // Counted before the failure check, so failed requests count too: with fail_alloc_at at 2, the
    // second call returns null. The default 0 never matches, as the count is at least 1 here.
    ++h.allocs;
    if (size < 0) fault("BKA_Alloc with a negative size");
    if (h.allocs == h.fail_alloc_at) return nullptr;
    // Asks for at least one byte, because malloc(0) may return null, which would look like a
    // failed allocation.
    void* block = std::malloc(size > 0 ? size : 1);
    h.live_blocks.insert(block);
    return block;
}

void WINAPI BKA_Free(LPVOID block) {
    HostState& h = host();
    ++h.frees;
    // Erasing tells whether the block is live. A foreign block or a second free is noted and not
    // passed to free, which would damage the heap.
    if (h.live_blocks.erase(block) == 0) {
        fault("BKA_Free of a block the host did not hand out");
        return;
    }
    std::free(block);
}

LPVOID WINAPI BKA_ReAlloc(LPVOID, int) {
    fault("BKA_ReAlloc");
    return nullptr;
}

int WINAPI BKA_RegisterCommand(LPCSTR description, int menu_type, HostCommandFn callback) {
    HostState& h = host();
    // Taken before the push, so the first command gets 40001 and the third 40003.
    const int id = FIRST_COMMAND_ID + static_cast<int>(h.commands.size());
    h.commands.push_back({description ? description : "(null)", menu_type, callback, id});
    return id;
}

int WINAPI BKA_RegisterUICallback(int command_id, HostStateFn callback) {
    // A second callback for the same command replaces the first.
    host().state_callbacks[command_id] = callback;
    return 0;
}

LPCSTR WINAPI BKA_GetCurrentFolder() {
    const HostState& h = host();
    // The pointer leads into the state itself, so it holds only until the folder is changed or the
    // host is reset.
    return h.no_folder ? nullptr : h.folder.c_str();
}

LPCSTR WINAPI BKA_GetCurrentMail() {
    return host().mail.c_str();
}

BOOL WINAPI BKA_SetCurrentMail(LPCSTR mail_id) {
    HostState& h = host();
    // Noted before the callback runs, so selections made from within it come later in the list.
    h.selected.push_back(mail_id ? mail_id : "(null)");
    if (h.open_mail != nullptr) h.open_mail(mail_id);
    return TRUE;
}

// Hands out the message in a block of host memory, which the plug-in gives
// back with BKA_Free. The host may scribble over the buffer it was given.
LPSTR WINAPI BKA_GetText(LPSTR buffer, int size) {
    HostState& h = host();
    ++h.get_text_calls;
    if (size != 80) fault("BKA_GetText with a buffer size other than 80");
    if (buffer == nullptr || buffer[0] != '\0') fault("BKA_GetText buffer not an empty string");
    // Fills all 80 bytes and leaves no terminator, so a plug-in that reads its own buffer instead
    // of the returned block gets junk.
    if (buffer != nullptr) std::memset(buffer, 'h', 80);
    // Goes through BKA_Alloc, so the block counts for fail_alloc_at and stays live until freed.
    // The default message of 3 bytes takes 4 with its terminator.
    char* text = static_cast<char*>(BKA_Alloc(static_cast<int>(h.message.size() + 1)));
    if (text != nullptr) std::memcpy(text, h.message.c_str(), h.message.size() + 1);
    return text;
}

int WINAPI BKA_SetText(int mode, LPCSTR text) {
    // Only notes the text. The message stays as it was, so a later BKA_GetText returns the same
    // text as before.
    host().handed.push_back({mode, text ? text : "(null)"});
    return 0;
}

} // extern "C"

// Every other host function: the plug-in binds them but must not call them.
#define UNUSED_HOST_FUNCTION(name)                                                                 \
    extern "C" int WINAPI name() {                                                                 \
        fault(#name);                                                                              \
        return 0;                                                                                  \
    }

// Each of these returns 0 and leaves its own name in the list of faults.
UNUSED_HOST_FUNCTION(BKA_GetVersion)
UNUSED_HOST_FUNCTION(BKA_Command)
UNUSED_HOST_FUNCTION(BKA_GetWindowHandles)
UNUSED_HOST_FUNCTION(BKA_GetDataFolder)
UNUSED_HOST_FUNCTION(BKA_GetTempFolder)
UNUSED_HOST_FUNCTION(BKA_GetTempFileName)
UNUSED_HOST_FUNCTION(BKA_GetCurrentMailBox)
UNUSED_HOST_FUNCTION(BKA_SetCurrentMailBox)
UNUSED_HOST_FUNCTION(BKA_SetCurrentFolder)
UNUSED_HOST_FUNCTION(BKA_GetFolderDisplayName)
UNUSED_HOST_FUNCTION(BKA_SetMessageText)
UNUSED_HOST_FUNCTION(BKA_GetNextMail)
UNUSED_HOST_FUNCTION(BKA_SetSel)
UNUSED_HOST_FUNCTION(BKA_AppendMessage)
UNUSED_HOST_FUNCTION(BKA_MoveSelectedMessages)
UNUSED_HOST_FUNCTION(BKA_GetStatus)
UNUSED_HOST_FUNCTION(BKA_ComposeMail)
UNUSED_HOST_FUNCTION(BKA_GetCharSet)
UNUSED_HOST_FUNCTION(BKA_GetSource)
UNUSED_HOST_FUNCTION(BKA_SetSource)
UNUSED_HOST_FUNCTION(BKA_GetHeader)
UNUSED_HOST_FUNCTION(BKA_GetSpecifiedHeader)
UNUSED_HOST_FUNCTION(BKA_SetSpecifiedHeader)
UNUSED_HOST_FUNCTION(BKA_CompGetCharSet)
UNUSED_HOST_FUNCTION(BKA_CompGetSource)
UNUSED_HOST_FUNCTION(BKA_CompSetSource)
UNUSED_HOST_FUNCTION(BKA_CompGetHeader)
UNUSED_HOST_FUNCTION(BKA_CompGetSpecifiedHeader)
UNUSED_HOST_FUNCTION(BKA_CompSetSpecifiedHeader)
UNUSED_HOST_FUNCTION(BKA_CompGetText)
UNUSED_HOST_FUNCTION(BKA_CompSetText)
UNUSED_HOST_FUNCTION(BKA_CompAttachFile)
UNUSED_HOST_FUNCTION(BKA_ISO_2022_JP)
UNUSED_HOST_FUNCTION(BKA_ISO_2022_KR)
UNUSED_HOST_FUNCTION(BKA_HZ_GB2312)
UNUSED_HOST_FUNCTION(BKA_ISO_8859_2)
UNUSED_HOST_FUNCTION(BKA_EUC_JP)
UNUSED_HOST_FUNCTION(BKA_UTF_7)
UNUSED_HOST_FUNCTION(BKA_UTF_8)
UNUSED_HOST_FUNCTION(BKA_B64Convert)
UNUSED_HOST_FUNCTION(BKA_QPConvert)
UNUSED_HOST_FUNCTION(BKA_MIMEHeader)
UNUSED_HOST_FUNCTION(BKA_SerializeRcpts)
UNUSED_HOST_FUNCTION(BKA_Connect)
