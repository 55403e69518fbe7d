/*
 * Fills a JoinVariant that routes text, result and memory through BeckyHooks. The driver's own
 * blocks reach the hooks by the context argument, while the kernel's go through kernel_memory,
 * which open_on_host_memory must set before the kernel is opened. A failed kernel block is only
 * noted there; join_text asks for it through kernel_block_failed once the handle is closed and
 * then drops the joined text.
 */
#include "join_text.h"

namespace {

// "\n[[EOT]]\n\n[[以下original message]]\n" in Shift-JIS.
const char footer[] = "\n[[EOT]]\n\n[[\x88\xc8"
                      "\x89\xba"
                      "original message]]\n";

const int32_t text_buffer_size = 80; // BKA_GetText's buffer
const int32_t display_mode = -2;     // BKA_SetText: show with the current message

const BeckyHooks& hooks_of(void* context) {
    return *static_cast<const BeckyHooks*>(context);
}

// The kernel's memory callbacks carry no context, so the hooks of the run
// under way and whether any of its kernel blocks failed are process-wide.
struct KernelMemory {
    const BeckyHooks* hooks;
    bool failed;
};
KernelMemory kernel_memory = {nullptr, false};

void* ZEMRAK_CALLBACK kernel_alloc(int32_t size) {
    const BeckyHooks* hooks = kernel_memory.hooks;
    void* block = hooks && size >= 0 ? hooks->alloc(hooks->context, size) : nullptr;
    // The flag stays set until the next open, so one failed block spoils the run even if later
    // ones succeed.
    if (!block) kernel_memory.failed = true;
    return block;
}

void ZEMRAK_CALLBACK kernel_release(void* block) {
    const BeckyHooks* hooks = kernel_memory.hooks;
    if (!hooks) {
        kernel_memory.failed = true;
        return;
    }
    if (block) hooks->release(hooks->context, block);
}

Unfolder* open_on_host_memory(void* context, const KernelCalls& kernel) {
    // Set before opening, because the kernel may allocate while it opens; a failure left from an
    // earlier run is cleared too.
    kernel_memory = {&hooks_of(context), false};
    return kernel.open_protected(kernel_alloc, kernel_release);
}

bool kernel_block_failed(void*) {
    return kernel_memory.failed;
}

void* host_alloc(void* context, size_t size) {
    const BeckyHooks& hooks = hooks_of(context);
    // The hook takes an int32_t, so a size of 2147483648 or more is refused rather than narrowed.
    if (size > INT32_MAX) return nullptr;
    return hooks.alloc(hooks.context, static_cast<int32_t>(size));
}

void host_release(void* context, void* block) {
    const BeckyHooks& hooks = hooks_of(context);
    hooks.release(hooks.context, block);
}

const char* current_text(void* context) {
    const BeckyHooks& hooks = hooks_of(context);
    char buffer[text_buffer_size] = "";
    return hooks.get_text(hooks.context, buffer, text_buffer_size);
}

void give_back_text(void* context, const char* text) {
    host_release(context, const_cast<char*>(text));
}

void show_with_mail(void* context, const char* joined) {
    const BeckyHooks& hooks = hooks_of(context);
    hooks.set_text(hooks.context, display_mode, joined);
}

} // namespace

JoinVariant becky_variant(const BeckyHooks& hooks) {
    JoinVariant variant{};
    variant.context = const_cast<BeckyHooks*>(&hooks);
    variant.memory = JoinMemory{variant.context, host_alloc, host_release};
    variant.header = "";
    variant.footer = footer;
    // The lengths of header and footer are ignored, so the 35-byte footer comes out of the fixed
    // 1024: a 101-byte text gets 50 * 3 + 1024 = 1174 bytes.
    variant.capacity = becky_capacity;
    variant.open = open_on_host_memory;
    variant.kernel_memory_failed = kernel_block_failed;
    variant.get_text = current_text;
    variant.release_text = give_back_text;
    variant.hand_over = show_with_mail;
    variant.release_before_hand_over = true;
    return variant;
}
