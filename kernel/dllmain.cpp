// Entry point of zemrak.dll. The library has no per-process or per-thread
// work of its own (the byte-class table is built by a static initializer,
// which the runtime runs before this), so every notification succeeds.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) {
    return TRUE;
}
