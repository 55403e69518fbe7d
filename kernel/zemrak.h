/*
 * zemrak.h - the line-joining kernel's exported interface.
 *
 * A caller opens an unfolder handle, feeds the lines of a Shift-JIS (code page
 * 932) text one at a time, and gets back for each line break a verdict that
 * says whether the break is a soft wrap, to be joined, or a real break.
 *
 * The kernel keeps the newest five lines in a window. A verdict returned by
 * zemrak_decision() concerns the break between the two oldest lines of the
 * window, so the caller's output trails its input by four lines:
 *
 *     Unfolder *u = zemrak_open();
 *     int32_t count = zemrak_end_config(u);        // 4: the look-ahead
 *     // feed the first lines with zemrak_preread() until it returns 0,
 *     // then one line per zemrak_decision(), and null lines past the end.
 *     zemrak_close(u);
 *
 * Every export takes and returns 32-bit values and pointers. On 32-bit
 * Windows the exports use __stdcall and the memory callbacks __cdecl.
 * Nothing throws; failure is a null handle or a zero result.
 */
#ifndef ZEMRAK_H
#define ZEMRAK_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(_WIN32) && !defined(_WIN64)
#define ZEMRAK_CALL __stdcall
#define ZEMRAK_CALLBACK __cdecl
#else
#define ZEMRAK_CALL
#define ZEMRAK_CALLBACK
#endif

#if defined(_WIN32)
#define ZEMRAK_API
#else
#define ZEMRAK_API __attribute__((visibility("default")))
#endif

/* Verdict codes returned by zemrak_decision(). Only ZEMRAK_VERDICT_JOIN has
 * ZEMRAK_VERDICT_JOIN_BIT; callers test only that bit, the other codes differ
 * only in the reason why the break stays. */
#define ZEMRAK_VERDICT_HARD 0      /* first line, empty/invalid/ruled line, quotes */
#define ZEMRAK_VERDICT_PLAIN 1     /* inside a run of plain lines (names, addresses) */
#define ZEMRAK_VERDICT_COMPLETE 2  /* the line before the break looks complete */
#define ZEMRAK_VERDICT_STRUCTURE 3 /* brackets, list items, indentation */
#define ZEMRAK_VERDICT_JOIN 7      /* a soft wrap: join the two lines */
#define ZEMRAK_VERDICT_JOIN_BIT 4

/* zemrak_getparseresult() field selectors. */
#define ZEMRAK_FIELD_LEAD_LEN 1  /* bytes of leading blanks */
#define ZEMRAK_FIELD_BODY_LEN 2  /* bytes of the body; -1 for a slot without a line */
#define ZEMRAK_FIELD_TRAIL_LEN 3 /* bytes of trailing blanks */

/* The unfolder record behind a handle. Opaque to callers. */
typedef struct Unfolder Unfolder;

/* Memory callbacks: alloc returns a block of at least size bytes or null;
 * release gives back a block that alloc returned. */
typedef void*(ZEMRAK_CALLBACK* zemrak_alloc_fn)(int32_t size);
typedef void(ZEMRAK_CALLBACK* zemrak_release_fn)(void* block);

/* Opens a handle on the library's own heap. Null on failure. */
ZEMRAK_API Unfolder* ZEMRAK_CALL zemrak_open(void);

/* Opens a handle whose every block comes from alloc and goes back through
 * release. Null when either callback is null (nothing is allocated then) or
 * when the record cannot be obtained. */
ZEMRAK_API Unfolder* ZEMRAK_CALL zemrak_open_protected(zemrak_alloc_fn alloc,
                                                       zemrak_release_fn release);

/* Releases every block of the handle; null is accepted. Always 0. */
ZEMRAK_API int32_t ZEMRAK_CALL zemrak_close(Unfolder* handle);

/* Stores the version 2.1 (major 2, minor 1), the company text and the
 * copyright notice; each address may be null and is then skipped. The texts
 * are constants of the library. */
ZEMRAK_API void ZEMRAK_CALL zemrak_getversion0(int32_t* major, int32_t* minor, const char** company,
                                               const char** copyright);

/* Configuration calls: accepted and ignored; always 0. */
ZEMRAK_API int32_t ZEMRAK_CALL zemrak_config(int32_t a, int32_t b);
ZEMRAK_API int32_t ZEMRAK_CALL zemrak_config_getstring(int32_t a, int32_t b);
ZEMRAK_API int32_t ZEMRAK_CALL zemrak_config_setstring(int32_t a, int32_t b, int32_t c);

/* Builds the window of five line slots. Returns the look-ahead (4) that the
 * caller keeps besides the current line; 0 when the window cannot be
 * allocated (nothing is kept then) or the handle is null. A second call on a
 * configured handle changes nothing. */
ZEMRAK_API int32_t ZEMRAK_CALL zemrak_end_config(Unfolder* handle);

/* Reads lead_len (selector 1), body_len (2) or trail_len (3) of the line in
 * window slot index (0 the oldest). 0 for any other selector or index. */
ZEMRAK_API int32_t ZEMRAK_CALL zemrak_getparseresult(Unfolder* handle, int32_t index,
                                                     int32_t selector);

/* Feeds one of the first lines of a text. line may be null (an empty line)
 * and need not be NUL-terminated; length excludes the line end. Returns the
 * number of empty slots - 1: 3, 2, 1, 0 on a fresh handle, then -1. */
ZEMRAK_API int32_t ZEMRAK_CALL zemrak_preread(Unfolder* handle, const char* line, uint32_t length);

/* Feeds the next line (null past the end of the text) and returns the
 * verdict for the break between the lines now in slots 0 and 1.
 * A line whose scratch copy cannot be allocated is taken all the same, as one
 * body of its length with no blanks, and both breaks around it are hard. */
ZEMRAK_API int32_t ZEMRAK_CALL zemrak_decision(Unfolder* handle, const char* line, uint32_t length);

#ifdef __cplusplus
}
#endif

#endif /* ZEMRAK_H */
