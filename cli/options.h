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

#endif
