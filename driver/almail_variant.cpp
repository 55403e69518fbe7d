/*
 * Fills a JoinVariant that join_text can run with the viewer as its host. The variant's context is
 * the AlmailHooks pointer itself; viewer_text and show_in_viewer turn it back into hooks and pass
 * on the hooks' own context.
 */
#include "join_text.h"

namespace {

// "[[変換表示モード]]\n" and "[[変換済み]]\n" in Shift-JIS.
const char display_mode_header[] = "[[\x95\xcf"
                                   "\x8a\xb7"
                                   "\x95\x5c"
                                   "\x8e\xa6"
                                   "\x83\x82"
                                   "\x81\x5b"
                                   "\x83\x68"
                                   "]]\n";
const char converted_header[] = "[[\x95\xcf"
                                "\x8a\xb7"
                                "\x8d\xcf"
                                "\x82\xdd"
                                "]]\n";

const AlmailHooks& hooks_of(void* context) {
    return *static_cast<const AlmailHooks*>(context);
}

Unfolder* open_on_kernel_heap(void*, const KernelCalls& kernel) {
    return kernel.open();
}

const char* viewer_text(void* context) {
    const AlmailHooks& hooks = hooks_of(context);
    return hooks.get_text(hooks.context);
}

void show_in_viewer(void* context, const char* joined) {
    const AlmailHooks& hooks = hooks_of(context);
    hooks.set_text(hooks.context, joined);
}

} // namespace

JoinVariant almail_variant(bool display_mode, const AlmailHooks& hooks) {
    JoinVariant variant{};
    // The context field is not const, but hooks_of restores the const before the hooks are read.
    variant.context = const_cast<AlmailHooks*>(&hooks);
    variant.memory = plain_heap();
    variant.header = display_mode ? display_mode_header : converted_header;
    variant.footer = "";
    // A 100-byte text with the 13-byte converted_header gets the floor of 2149 bytes, since 100 +
    // 13 + 50 + 2 is only 165; a 10000-byte text gets 15015.
    variant.capacity = almail_capacity;
    variant.open = open_on_kernel_heap;
    variant.kernel_memory_failed = nullptr; // the kernel's own heap is out of sight
    variant.get_text = viewer_text;
    variant.release_text = nullptr; // the viewer's text stays the host's
    variant.hand_over = show_in_viewer;
    variant.release_before_hand_over = false;
    return variant;
}
