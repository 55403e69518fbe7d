// CBeckyAPI: the binding to the host's BKA_ functions. The host exports them
// from its main module; the plug-in binds all of them by name at load and
// refuses to load when any is missing. Only the functions the plug-in calls
// have typed wrappers; the others are bound to prove the host is complete.
#ifndef ZEMRAK_BECKY_API_H
#define ZEMRAK_BECKY_API_H

#include <windows.h>

#include <cstddef>

// Called by the host when the user chooses a command (both arguments unused).
using BeckyCommandCallback = void(WINAPI*)(HWND window, LPARAM unused);
// Called by the host before it shows a command: returns the command's state
// code for the identifier in the low 16 bits of command_id.
using BeckyStateCallback = UINT(WINAPI*)(HWND window, LPARAM command_id);

// The host functions in the order of binding.
enum BeckyFunction : std::size_t {
    BKA_GetVersion_,
    BKA_Command_,
    BKA_GetWindowHandles_,
    BKA_RegisterCommand_,
    BKA_RegisterUICallback_,
    BKA_GetDataFolder_,
    BKA_GetTempFolder_,
    BKA_GetTempFileName_,
    BKA_GetCurrentMailBox_,
    BKA_SetCurrentMailBox_,
    BKA_GetCurrentFolder_,
    BKA_SetCurrentFolder_,
    BKA_GetFolderDisplayName_,
    BKA_SetMessageText_,
    BKA_GetCurrentMail_,
    BKA_SetCurrentMail_,
    BKA_GetNextMail_,
    BKA_SetSel_,
    BKA_AppendMessage_,
    BKA_MoveSelectedMessages_,
    BKA_GetStatus_,
    BKA_ComposeMail_,
    BKA_GetCharSet_,
    BKA_GetSource_,
    BKA_SetSource_,
    BKA_GetHeader_,
    BKA_GetText_,
    BKA_SetText_,
    BKA_GetSpecifiedHeader_,
    BKA_SetSpecifiedHeader_,
    BKA_CompGetCharSet_,
    BKA_CompGetSource_,
    BKA_CompSetSource_,
    BKA_CompGetHeader_,
    BKA_CompGetSpecifiedHeader_,
    BKA_CompSetSpecifiedHeader_,
    BKA_CompGetText_,
    BKA_CompSetText_,
    BKA_CompAttachFile_,
    BKA_Alloc_,
    BKA_ReAlloc_,
    BKA_Free_,
    BKA_ISO_2022_JP_,
    BKA_ISO_2022_KR_,
    BKA_HZ_GB2312_,
    BKA_ISO_8859_2_,
    BKA_EUC_JP_,
    BKA_UTF_7_,
    BKA_UTF_8_,
    BKA_B64Convert_,
    BKA_QPConvert_,
    BKA_MIMEHeader_,
    BKA_SerializeRcpts_,
    BKA_Connect_,
    BECKY_FUNCTION_COUNT
};

// The exported names, indexed by BeckyFunction.
extern const char* const BECKY_FUNCTION_NAMES[BECKY_FUNCTION_COUNT];

// Finds one exported function by name; null when it is missing.
using BeckyLookup = FARPROC (*)(void* context, const char* name);

class CBeckyAPI {
  public:
    // Binds every host function from the host's main module (the program
    // that loaded the plug-in). True only when all were found.
    bool InitAPI();
    // Binds every host function through lookup, in table order. True only
    // when all were found; on failure nothing stays bound.
    bool Bind(BeckyLookup lookup, void* context);
    bool IsBound() const { return bound_; }

    int RegisterCommand(LPCSTR description, int menu_type, BeckyCommandCallback callback);
    int RegisterUICallback(int command_id, BeckyStateCallback callback);
    LPCSTR GetCurrentFolder();
    LPCSTR GetCurrentMail();
    BOOL SetCurrentMail(LPCSTR mail_id);
    LPSTR GetText(LPSTR buffer, int size);
    int SetText(int mode, LPCSTR text);
    LPVOID Alloc(int size);
    void Free(LPVOID block);

  private:
    template <typename Fn> Fn function(BeckyFunction which) const;

    FARPROC functions_[BECKY_FUNCTION_COUNT] = {};
    bool bound_ = false;
};

// The plug-in's one binding, shared by every part of it.
CBeckyAPI& becky_api();

#endif
