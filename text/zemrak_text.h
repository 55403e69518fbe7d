/*
 * zemrak text library: joins the soft-wrapped lines of hard-wrapped Japanese
 * text, a whole text at a time.
 *
 * A text goes in with its length (a NUL is data like any other byte); the
 * joined text comes out in the same encoding, either in memory the library
 * allocates (free it with zemrak_text_free) or in the caller's buffer. For
 * front ends that edit a document in place, zemrak_text_breaks tells for
 * every line break whether it is joined, why, and which bytes a join
 * replaces. Nothing is global: calls may run at the same time on different
 * threads.
 *
 * Every call returns ZEMRAK_TEXT_OK (0) or a negative error code;
 * zemrak_text_error_message says what a code means. Bytes that are no
 * character of the encoding never fail a call: the lines that hold them
 * keep their breaks and every byte is written as it came.
 */
#ifndef ZEMRAK_TEXT_H
#define ZEMRAK_TEXT_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Error codes. */
#define ZEMRAK_TEXT_OK 0
#define ZEMRAK_TEXT_ERROR_ARGUMENT (-1) /* a null pointer, or an option out of range */
#define ZEMRAK_TEXT_ERROR_JOINER                                                                   \
    (-2)                              /* the joiner is not UTF-8, or has no form in the encoding   \
                                       */
#define ZEMRAK_TEXT_ERROR_MEMORY (-3) /* memory ran out */
#define ZEMRAK_TEXT_ERROR_SPACE (-4)  /* the caller's buffer is too small for the result */
#define ZEMRAK_TEXT_ERROR_KERNEL (-5) /* the kernel refused the text */

/* Which rules join: the reading rules (joining nearly every soft wrap), or
 * the kernel's rules exactly as the mail client plug-ins use them. */
#define ZEMRAK_TEXT_RULES_READING 0
#define ZEMRAK_TEXT_RULES_PLUGIN 1

/* The text's encoding. AUTO tells UTF-8, CP932, EUC-JP and ISO-2022-JP apart
 * from the text's first bytes. */
#define ZEMRAK_TEXT_ENCODING_UTF8 0
#define ZEMRAK_TEXT_ENCODING_AUTO 1
#define ZEMRAK_TEXT_ENCODING_CP932 2
#define ZEMRAK_TEXT_ENCODING_EUC_JP 3
#define ZEMRAK_TEXT_ENCODING_ISO_2022_JP 4

typedef struct zemrak_text_options {
    int32_t rules;    /* ZEMRAK_TEXT_RULES_* */
    int32_t encoding; /* ZEMRAK_TEXT_ENCODING_* */
    /* What marks a join, in UTF-8, joiner_length bytes (may be 0). Null: the
     * rules' own, which is nothing for the reading rules (one space between
     * ASCII words) and U+2010 for the kernel's. */
    const char* joiner;
    size_t joiner_length;
    int32_t explain; /* non-zero: keep every break and start each line with its reason */
    int32_t mail;    /* non-zero: the text is a mail; its header passes as it is */
} zemrak_text_options;

/* Sets the options to their defaults: reading rules, UTF-8, the rules' own
 * joiner, no explanation, no mail header. */
void zemrak_text_default_options(zemrak_text_options* options);

/* Joins the text. On success *output holds the joined text (followed by a
 * NUL that *output_length does not count), which the caller frees with
 * zemrak_text_free; on failure *output is null. options may be null for the
 * defaults. */
int32_t zemrak_text_unfold(const char* text, size_t length, const zemrak_text_options* options,
                           char** output, size_t* output_length);

/* Joins the text into the caller's buffer of capacity bytes (no NUL is
 * added). *output_length is the length of the result; when that exceeds
 * capacity the call returns ZEMRAK_TEXT_ERROR_SPACE and the buffer holds
 * nothing useful. buffer may be null when capacity is 0. */
int32_t zemrak_text_unfold_into(const char* text, size_t length, const zemrak_text_options* options,
                                char* buffer, size_t capacity, size_t* output_length);

/* Why a break is kept or joined. */
#define ZEMRAK_TEXT_REASON_PASSED 0 /* not judged: the mail header, a line too long to judge */
/* The reading rules' reasons. */
#define ZEMRAK_TEXT_REASON_BLANK_LINE 1          /* one of the lines is empty */
#define ZEMRAK_TEXT_REASON_BAD_BYTES 2           /* bytes that are no character */
#define ZEMRAK_TEXT_REASON_CONTROL_CODES 3       /* terminal codes */
#define ZEMRAK_TEXT_REASON_QUOTE_CHANGE 4        /* the quotation differs */
#define ZEMRAK_TEXT_REASON_LIST_ITEM 5           /* the next line opens a list item */
#define ZEMRAK_TEXT_REASON_RULED_LINE 6          /* a ruled line on either side */
#define ZEMRAK_TEXT_REASON_SIGNATURE_SEPARATOR 7 /* "-- " on either side */
#define ZEMRAK_TEXT_REASON_TABLE_ROW 8           /* columns split by tabs or bars */
#define ZEMRAK_TEXT_REASON_BRACKETED 9           /* a heading or marker in brackets */
#define ZEMRAK_TEXT_REASON_LABEL 10              /* the next line starts with "key:" */
#define ZEMRAK_TEXT_REASON_SHORT_LINE 11         /* the line ends short of the fold width */
#define ZEMRAK_TEXT_REASON_LONE_FOLD 12          /* joined: a fold where no width shows */
#define ZEMRAK_TEXT_REASON_SENTENCE_LINES 13     /* a paragraph written a sentence a line */
#define ZEMRAK_TEXT_REASON_SIGNATURE_BLOCK 14    /* a line of a signature */
#define ZEMRAK_TEXT_REASON_LONG_LINE 15          /* a line too long to have been folded */
#define ZEMRAK_TEXT_REASON_FOLDED 16             /* joined: the line reaches the fold width */
#define ZEMRAK_TEXT_REASON_FOLDED_AGAIN 17       /* joined: folded again, narrower */
/* The kernel's verdicts (plug-in rules). */
#define ZEMRAK_TEXT_REASON_HARD 18      /* first line, empty or ruled line, quotes */
#define ZEMRAK_TEXT_REASON_PLAIN 19     /* inside a run of short plain lines */
#define ZEMRAK_TEXT_REASON_COMPLETE 20  /* the line before looks complete */
#define ZEMRAK_TEXT_REASON_STRUCTURE 21 /* brackets, list items, indentation */
#define ZEMRAK_TEXT_REASON_JOIN 22      /* joined: a soft wrap */
/* Reading rules' reasons added since. */
#define ZEMRAK_TEXT_REASON_LONE_BRACKET 23 /* joined: a bracket a fold left alone on a line */
#define ZEMRAK_TEXT_REASON_ATTRIBUTION 24  /* the next line, set in, introduces a quotation */
#define ZEMRAK_TEXT_REASON_HAND_BROKEN 25  /* a paragraph broken by hand throughout */
#define ZEMRAK_TEXT_REASON_SET_IN 26       /* after a sentence, a line set in further */
#define ZEMRAK_TEXT_REASON_TEXT_LEFT_OUT 27 /* "..." after a sentence: text left out */
/* The highest reason code. */
#define ZEMRAK_TEXT_REASON_LAST ZEMRAK_TEXT_REASON_TEXT_LEFT_OUT

/* What a join writes in place of the bytes it replaces. */
#define ZEMRAK_TEXT_MARK_NONE 0   /* nothing */
#define ZEMRAK_TEXT_MARK_SPACE 1  /* one space */
#define ZEMRAK_TEXT_MARK_JOINER 2 /* the joiner */

/* One line break: the line end after line number line (from 0). A joined
 * break replaces the bytes from cut_start to cut_end (the line end, the
 * blanks around it and the quote prefix of the next line) by its mark; a
 * kept break's cut is its line end ("\n" or "\r\n"). Offsets are in bytes
 * of the text. */
typedef struct zemrak_text_break {
    uint64_t line;
    uint64_t cut_start;
    uint64_t cut_end;
    int32_t join;   /* 1: joined, 0: kept */
    int32_t reason; /* ZEMRAK_TEXT_REASON_* */
    int32_t mark;   /* ZEMRAK_TEXT_MARK_*; NONE for a kept break */
    int32_t reserved;
} zemrak_text_break;

/* Judges every line break of the text as zemrak_text_unfold would (with
 * explain off): *breaks gets one record per line end followed by more text,
 * in order, *count of them; the caller frees *breaks with zemrak_text_free.
 * A text without line breaks gives *count 0 and *breaks null. */
int32_t zemrak_text_breaks(const char* text, size_t length, const zemrak_text_options* options,
                           zemrak_text_break** breaks, size_t* count);

/* Frees what zemrak_text_unfold or zemrak_text_breaks handed out; null is
 * allowed. */
void zemrak_text_free(void* pointer);

/* A few words of English for an error code; "unknown error" for others. */
const char* zemrak_text_error_message(int32_t code);

/* The words --explain shows for a reason, at most 18 characters; null for a
 * code that is no reason. */
const char* zemrak_text_reason_name(int32_t reason);

#ifdef __cplusplus
}
#endif

#endif
