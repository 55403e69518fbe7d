// join_text: turns one message body into joined text and hands it to the
// host. A variant says where the text comes from, which memory the run uses,
// what goes before and after the joined lines and where the result goes; the
// line handling is LineJoiner's and the same for every variant.
//
// Joined text: the header, the first line unchanged, then for every further
// line either "\n" and the line unchanged or, where the kernel joins the
// break, the previous line's trailing blanks removed, the joiner "\x81\x5D"
// and the line without its leading blanks; then "\n", the footer and a NUL.
// Lines end at "\n", a "\r" before it is dropped; the last line (after the
// last "\n", possibly empty) keeps a final "\r".
//
// A run hands over either the whole joined text or nothing: nothing is handed
// over when the kernel gives no handle or no window, the host gives no text,
// a block cannot be obtained (the kernel's included, where the variant can
// see them) or the output would not fit. Every block obtained is released
// in every case.
#ifndef ZEMRAK_JOIN_TEXT_H
#define ZEMRAK_JOIN_TEXT_H

#include "kernel_calls.h"
#include "line_joiner.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Memory for the driver's own blocks: the output buffer and the line window.
struct JoinMemory {
    void* context;
    void* (*alloc)(void* context, size_t size); // null when the block cannot be had
    void (*release)(void* context, void* block);
};

// Memory on the process heap (malloc and free).
JoinMemory plain_heap();

struct JoinVariant {
    void* context; // handed to every host hook below
    JoinMemory memory;
    const char* header; // NUL-terminated; "" for none
    const char* footer; // NUL-terminated; "" for none
    // Bytes of the output buffer, NUL included, for a text of text_length
    // bytes; allocated once, never grown.
    uint64_t (*capacity)(uint64_t text_length, uint32_t header_length, uint32_t footer_length);
    // Opens the run's handle with kernel.open or kernel.open_protected; null
    // ends the run before the text is asked for.
    Unfolder* (*open)(void* context, const KernelCalls& kernel);
    // True when a block the kernel asked for during the run could not be had
    // (checked after the handle is closed); null when the variant cannot tell.
    bool (*kernel_memory_failed)(void* context);
    // The host's NUL-terminated text, or null.
    const char* (*get_text)(void* context);
    // Gives the text back to the host; null when the host keeps it.
    void (*release_text)(void* context, const char* text);
    // Gives the joined text to the host, which copies it during the call.
    void (*hand_over)(void* context, const char* joined);
    // After closing the handle: true releases the line window and the text
    // before the hand-over, false after it. The output goes last.
    bool release_before_hand_over;
    const KernelCalls* kernel = nullptr; // null: the linked kernel
};

// Runs the variant once. True when the joined text was handed over.
bool join_text(const JoinVariant& variant);

// Output capacities: at least L + 2049 and always enough for the joined
// text (L + header + L / 2 + 2); and (L / 2) * 3 + 1024.
uint64_t almail_capacity(uint64_t text_length, uint32_t header_length, uint32_t footer_length);
uint64_t becky_capacity(uint64_t text_length, uint32_t header_length, uint32_t footer_length);

// AL-Mail32: the viewer's text and result; the kernel and the output on the
// process heap; header "[[変換表示モード]]\n" with display_mode on, else
// "[[変換済み]]\n". The variant refers to the hooks: keep them alive while it
// is used.
struct AlmailHooks {
    void* context;                                     // e.g. the viewer handle
    const char* (*get_text)(void* context);            // _APAViewGetText@4(viewer)
    void (*set_text)(void* context, const char* text); // _APAViewSetText@8(viewer, text)
};
JoinVariant almail_variant(bool display_mode, const AlmailHooks& hooks);

// Becky!: every block, the kernel's included, from the host's allocator; the
// text from BKA_GetText(buffer of 80, 80), given back with BKA_Free; the
// result to BKA_SetText(-2, text); footer "\n[[EOT]]\n\n[[以下original
// message]]\n". The kernel's memory callbacks forward to the hooks through
// process-wide state, so one Becky! run at a time. The variant refers to the
// hooks: keep them alive while it is used.
struct BeckyHooks {
    void* context;
    void* (*alloc)(void* context, int32_t size);                     // BKA_Alloc
    void (*release)(void* context, void* block);                     // BKA_Free
    char* (*get_text)(void* context, char* buffer, int32_t size);    // BKA_GetText
    void (*set_text)(void* context, int32_t mode, const char* text); // BKA_SetText
};
JoinVariant becky_variant(const BeckyHooks& hooks);

// The bytes a plug-in would hand its host for this text, computed on the
// process heap. False (out untouched) when a plug-in would hand nothing over.
enum class JoinKind { almail, becky };
bool join_to_string(const char* text, JoinKind kind, bool display_mode, std::string& out,
                    const KernelCalls* kernel = nullptr);

#endif
