#include "conversion.h"

#include "becky_api.h"
#include "join_text.h"

#include <windows.h>

namespace {

// The host's BKA_ functions as the join driver's hooks; the context is the
// plug-in's binding.
CBeckyAPI& api_of(void* context) {
    return *static_cast<CBeckyAPI*>(context);
}

void* host_alloc(void* context, int32_t size) {
    return api_of(context).Alloc(size);
}

void host_free(void* context, void* block) {
    api_of(context).Free(block);
}

char* host_get_text(void* context, char* buffer, int32_t size) {
    return api_of(context).GetText(buffer, size);
}

void host_set_text(void* context, int32_t mode, const char* text) {
    api_of(context).SetText(mode, text);
}

} // namespace

void convert_current_message() {
    const BeckyHooks hooks = {&becky_api(), host_alloc, host_free, host_get_text, host_set_text};
    join_text(becky_variant(hooks));
}
