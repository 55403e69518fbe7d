/*
 * Plays the host for join_text in memory: a StringHost supplies the caller's text and copies the
 * joined text into the caller's string. Both kinds share host_text and keep_result; the becky
 * functions only adapt them to the wider hook signatures.
 */
#include "join_text.h"

#include <cstdlib>

namespace {

// A host that holds the text and keeps what is handed over.
struct StringHost {
    const char* text;
    std::string* out;
};

StringHost& host_of(void* context) {
    return *static_cast<StringHost*>(context);
}

const char* host_text(void* context) {
    return host_of(context).text;
}
void keep_result(void* context, const char* joined) {
    host_of(context).out->assign(joined);
}

char* becky_text(void* context, char*, int32_t) {
    return const_cast<char*>(host_text(context));
}
void becky_keep_result(void* context, int32_t, const char* joined) {
    keep_result(context, joined);
}
void* heap_alloc(void*, int32_t size) {
    // kernel_alloc and host_alloc pass on no negative size, so the cast cannot produce a huge
    // request.
    return std::malloc(static_cast<size_t>(size));
}
void heap_release(void*, void* block) {
    std::free(block);
}

} // namespace

bool join_to_string(const char* text, JoinKind kind, bool display_mode, std::string& out,
                    const KernelCalls* kernel) {
    StringHost host = {text, &out};
    if (kind == JoinKind::almail) {
        AlmailHooks hooks = {&host, host_text, keep_result};
        JoinVariant variant = almail_variant(display_mode, hooks);
        variant.kernel = kernel;
        return join_text(variant);
    }
    BeckyHooks hooks = {&host, heap_alloc, heap_release, becky_text, becky_keep_result};
    JoinVariant variant = becky_variant(hooks);
    // Must follow becky_variant, which sets give_back_text; that would end in free() on the
    // caller's text.
    variant.release_text = nullptr; // the caller keeps its text
    variant.kernel = kernel;
    return join_text(variant);
}
