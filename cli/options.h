// The command line of zemrak-unfold.
#ifndef ZEMRAK_CLI_OPTIONS_H
#define ZEMRAK_CLI_OPTIONS_H

#include "encoding.h"

#include <optional>
#include <string>
#include <vector>

enum class VariantChoice { none, almail, becky };

struct Options {
    std::string encoding_name = "auto"; // checked by the caller: a bad name is no usage error
    std::string output_encoding_name;   // empty: the input's encoding
    unsigned width = 0;                 // --width: columns; 0: no folding
    bool width_auto = false;            // --width=auto: from COLUMNS
    unsigned ambiguous_width = 1;
    std::string joiner = "\xE2\x80\x90";
    bool mail = false;
    bool explain = false;
    bool plugin_rules = false; // --rules=plugin
    bool joiner_given = false;
    VariantChoice variant = VariantChoice::none;
    bool display_mode = false;
    bool help = false;
    bool version = false;
    std::vector<std::string> files; // "-" for standard input; none means standard input
};

// Parses the arguments; on a usage error returns false and sets error to a
// short message.
bool parse_options(int argc, char** argv, Options& options, std::string& error);

extern const char usage_text[];

// The widest --width.
constexpr unsigned MAX_WIDTH = 100000;

// The columns of --width=auto: COLUMNS when it holds a width, else 80.
unsigned auto_width(const char* columns);

#endif
