/*
 * Joins standard input with the plug-ins' rules through the text library's C
 * interface and writes the joined text to standard output. The install
 * checks build it against an installed zemrak_text.h and libzemrak_text.a
 * (tests/cli/install_check.sh, debian/tests/builds-against-text-library).
 */
#include <stdio.h>
#include <zemrak_text.h>

static char text[1 << 16];

int main(void) {
    size_t length = fread(text, 1, sizeof text, stdin);
    if (length == sizeof text) {
        fputs("join_stdin: the input is too long\n", stderr);
        return 1;
    }
    zemrak_text_options options;
    zemrak_text_default_options(&options);
    options.rules = ZEMRAK_TEXT_RULES_PLUGIN;
    char* joined = NULL;
    size_t joined_length = 0;
    int32_t status = zemrak_text_unfold(text, length, &options, &joined, &joined_length);
    if (status != ZEMRAK_TEXT_OK) {
        fprintf(stderr, "join_stdin: %s\n", zemrak_text_error_message(status));
        return 1;
    }
    fwrite(joined, 1, joined_length, stdout);
    zemrak_text_free(joined);
    return 0;
}
