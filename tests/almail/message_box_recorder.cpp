/*
 * Overwrites the start of MessageBoxA with a jump to a function that appends each request to a
 * shared list and returns a preset result; taking the requests empties that list.
 */
#include "message_box_recorder.h"

#include <cstring>
#include <stdexcept>

namespace {

std::vector<MessageBoxRequest> requests;
int box_result = IDOK;

int WINAPI record_request(HWND owner, LPCSTR text, LPCSTR caption, UINT style) {
    // A null text or caption is stored as an empty string, because std::string cannot be built
    // from a null pointer.
    requests.push_back({owner, text ? text : "", caption ? caption : "", style});
    return box_result;
}

// Overwrites the entry of target with "mov rax, destination; jmp rax".
void redirect(void* target, void* destination) {
#if defined(__x86_64__)
    unsigned char jump[12] = {0x48, 0xB8, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xE0};
    // Fills the eight zero bytes, the operand of the mov, with the destination's address.
    std::memcpy(jump + 2, &destination, sizeof destination);
#else
#error "the test hosts run on x86_64 only"
#endif
    DWORD old_protection;
    if (!VirtualProtect(target, sizeof jump, PAGE_EXECUTE_READWRITE, &old_protection))
        throw std::runtime_error("cannot write to MessageBoxA");
    std::memcpy(target, jump, sizeof jump);
    VirtualProtect(target, sizeof jump, old_protection, &old_protection);
    FlushInstructionCache(GetCurrentProcess(), target, sizeof jump);
}

} // namespace

void record_message_boxes(int result) {
    // Set before the early return, so a later call still changes the result although the jump is
    // written once.
    box_result = result;
    static bool redirected = false;
    if (redirected) return;
    HMODULE user32 = LoadLibraryA("user32.dll");
    FARPROC message_box = GetProcAddress(user32, "MessageBoxA");
    if (!message_box) throw std::runtime_error("no MessageBoxA");
    redirect(reinterpret_cast<void*>(message_box), reinterpret_cast<void*>(&record_request));
    redirected = true;
}

std::vector<MessageBoxRequest> take_message_box_requests() {
    std::vector<MessageBoxRequest> taken;
    taken.swap(requests);
    return taken;
}
