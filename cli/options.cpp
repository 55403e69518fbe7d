/*
 * Turns the command line into an Options value and holds the help text. parse_options lets
 * getopt_long walk the arguments, stores each value as it comes, collects the remaining words as
 * files, and checks last which options exclude each other. On failure it fills error and returns
 * false without printing, so the caller chooses the message's form and the exit status. Encoding
 * names are stored unchecked. Widths from -w and from $COLUMNS go through the same number parser.
 */
#include "options.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <getopt.h>

// The Japanese characters are spelled as UTF-8 bytes. A hex escape swallows every hex digit after
// it, so text that directly follows one must not start with 0-9 or a-f in either case; split the
// literal there if it has to.
const char usage_text[] =
    "Usage: zemrak-unfold [OPTION]... [FILE]...\n"
    "Join the soft-wrapped lines of Japanese text (standard input when FILE is\n"
    "missing or -) and write the text to standard output.\n"
    "\n"
    "  -e, --encoding=NAME  auto (default), cp932 (shift_jis, sjis), euc-jp,\n"
    "                       iso-2022-jp or utf-8; the output keeps it\n"
    "      --output-encoding=NAME  write the text in cp932, euc-jp,\n"
    "                       iso-2022-jp or utf-8 (names as for -e) instead of\n"
    "                       the input's encoding; bytes that are no character\n"
    "                       of the input and characters the output cannot\n"
    "                       hold are written as U+FFFD (the geta mark \xE3\x80\x93 in\n"
    "                       the Japanese encodings), and the status is 1\n"
    "  -r, --rules=NAME     reading (default): join the folds of the sender's\n"
    "                       mail program, found from each text's own widths and\n"
    "                       layouts; plugin: join exactly what the plug-ins join\n"
    "  -j, --joiner=TEXT    mark written at every joined break, given in UTF-8;\n"
    "                       may be empty. Default: none with --rules=reading (a\n"
    "                       space between ASCII words), \xE2\x80\x90 with --rules=plugin\n"
    "  -m, --mail           the input is one mail message: pass its header\n"
    "                       through, unfold its body\n"
    "  -x, --explain        print every line after a margin naming the verdict\n"
    "                       (with --rules=reading, the reason) of the break\n"
    "                       before it, instead of joining\n"
    "      --variant=NAME   print exactly what the almail or becky plug-in\n"
    "                       would show (CP932 input, read whole)\n"
    "      --display-mode   with --variant=almail: the display mode's header\n"
    "  -w, --width=N        fold the joined lines again at N display columns\n"
    "                       (auto: $COLUMNS, else 80) for pagers without\n"
    "                       Japanese line breaking: no line starts with\n"
    "                       \xE3\x80\x81\xE3\x80\x82\xE3\x80\x8D\xEF\xBC\x89\xE3\x83\xBC or small "
    "kana, none ends with \xE3\x80\x8C\xEF\xBC\x88, ASCII\n"
    "                       words stay whole, quote prefixes are repeated\n"
    "      --ambiguous-width=1|2  columns of East Asian ambiguous characters\n"
    "                       such as \xE2\x80\x90 or \xE2\x97\x8B with --width (default 1)\n"
    "  -h, --help           display this help and exit\n"
    "  -V, --version        output version information and exit\n"
    "\n"
    "Auto-detection reads the first 64 KiB of each input. Lines longer than\n"
    "1 MiB pass through unchanged, keeping their breaks (except with --variant,\n"
    "which reads the whole input at once).\n"
    "Exit status: 0 on success, 1 when a file, the output, memory or an\n"
    "encoding failed, 2 on a usage error.\n";

namespace {

// Used by auto_width when $COLUMNS is unset or is no usable number.
constexpr unsigned DEFAULT_WIDTH = 80;

// Codes for options without a short letter start at 256, above every character value, so they
// cannot collide with letters such as 'e' in the switch.
enum LongOnly { opt_variant = 256, opt_display_mode, opt_output_encoding, opt_ambiguous_width };

// An entry with a letter returns that letter, so long and short forms share one case. The all-zero
// entry must stay last: getopt_long finds the end of the table by it.
const option long_options[] = {
    {"encoding", required_argument, nullptr, 'e'},
    {"output-encoding", required_argument, nullptr, opt_output_encoding},
    {"width", required_argument, nullptr, 'w'},
    {"ambiguous-width", required_argument, nullptr, opt_ambiguous_width},
    {"joiner", required_argument, nullptr, 'j'},
    {"rules", required_argument, nullptr, 'r'},
    {"mail", no_argument, nullptr, 'm'},
    {"explain", no_argument, nullptr, 'x'},
    {"variant", required_argument, nullptr, opt_variant},
    {"display-mode", no_argument, nullptr, opt_display_mode},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {nullptr, 0, nullptr, 0},
};

// Runs after all options are read, so the order in which they were given does not matter.
bool check_combination(const Options& o, std::string& error) {
    if (o.display_mode && o.variant != VariantChoice::almail) {
        error = "--display-mode needs --variant=almail";
        return false;
    }
    if (o.variant != VariantChoice::none && (o.mail || o.explain)) {
        error = "--variant cannot be combined with --mail or --explain";
        return false;
    }
    // A width of 0 means that no number was given, which works because parse_columns refuses 0.
    if (o.variant != VariantChoice::none &&
        (!o.output_encoding_name.empty() || o.width > 0 || o.width_auto)) {
        error = "--variant cannot be combined with --output-encoding or --width";
        return false;
    }
    return true;
}

// A whole number from 1 to MAX_WIDTH, or none.
bool parse_columns(const char* text, unsigned& columns) {
    // strtoul would skip leading blanks and take a sign, turning "-1" into a huge value; asking
    // for a digit first refuses these and the empty string.
    if (!std::isdigit(static_cast<unsigned char>(text[0]))) return false;
    char* end = nullptr;
    // strtoul reports overflow through errno and does not clear it on success, so an old value
    // would look like a failure.
    errno = 0;
    const unsigned long value = std::strtoul(text, &end, 10);
    // "80x" stops at the x and is refused, as are "0" and anything above MAX_WIDTH. columns is
    // written only on success.
    if (*end != '\0' || errno != 0 || value == 0 || value > MAX_WIDTH) return false;
    columns = static_cast<unsigned>(value);
    return true;
}

bool parse_width(const char* text, Options& options, std::string& error) {
    // Set anew by every -w, so the last one wins: "-w auto -w 60" clears the flag and stores 60.
    options.width_auto = std::string(text) == "auto";
    if (options.width_auto || parse_columns(text, options.width)) return true;
    error = "invalid width '" + std::string(text) + "' (a number of columns or auto)";
    return false;
}

} // namespace

bool parse_options(int argc, char** argv, Options& options, std::string& error) {
    // Silences getopt's own messages; the cases below write them into error instead.
    opterr = 0;
    optind = 1;
    for (;;) {
        // The leading colon makes a missing value come back as ':' and not '?', which keeps it
        // apart from an unknown option.
        int c = getopt_long(argc, argv, ":e:j:r:w:mxhV", long_options, nullptr);
        if (c == -1) break;
        switch (c) {
        case 'e':
            options.encoding_name = optarg;
            break;
        case 'w':
            if (!parse_width(optarg, options, error)) return false;
            break;
        case opt_ambiguous_width:
            if (std::string(optarg) != "1" && std::string(optarg) != "2") {
                error = "invalid ambiguous width '" + std::string(optarg) + "' (1 or 2)";
                return false;
            }
            // The text is known to be "1" or "2" here, so its first character decides.
            options.ambiguous_width = optarg[0] == '2' ? 2 : 1;
            break;
        case opt_output_encoding:
            options.output_encoding_name = optarg;
            break;
        case 'j':
            options.joiner = optarg;
            // Records that -j was present, which the string alone cannot show: -j "" leaves joiner
            // empty but is still a choice.
            options.joiner_given = true;
            break;
        case 'r':
            if (std::string(optarg) == "reading" || std::string(optarg) == "plugin") {
                options.plugin_rules = std::string(optarg) == "plugin";
            } else {
                error = "invalid rules '" + std::string(optarg) + "' (reading or plugin)";
                return false;
            }
            break;
        case 'm':
            options.mail = true;
            break;
        case 'x':
            options.explain = true;
            break;
        case 'h':
            options.help = true;
            break;
        case 'V':
            options.version = true;
            break;
        case opt_display_mode:
            options.display_mode = true;
            break;
        case opt_variant:
            if (std::string(optarg) == "almail") {
                options.variant = VariantChoice::almail;
            } else if (std::string(optarg) == "becky") {
                options.variant = VariantChoice::becky;
            } else {
                error = "invalid variant '" + std::string(optarg) + "' (almail or becky)";
                return false;
            }
            break;
        // The option lacking its value is the last word read, and optind already points past it.
        case ':':
            error = "option '" + std::string(argv[optind - 1]) + "' needs a value";
            return false;
        default:
            // An unknown short option leaves its letter in optopt. For an unknown long one optopt
            // is 0, so the whole word is quoted from argv.
            if (optopt != 0)
                error = "invalid option -- '" + std::string(1, static_cast<char>(optopt)) + "'";
            else
                error = "unrecognized option '" + std::string(argv[optind - 1]) + "'";
            return false;
        }
    }
    // Everything from optind on is a file name. A lone "-" is no option to getopt_long and ends up
    // here too.
    for (int i = optind; i < argc; ++i)
        options.files.push_back(argv[i]);
    // A false result here comes with options already filled in, so callers must not use them
    // without checking it.
    return check_combination(options, error);
}

// Never fails: "132" gives 132, while null, an empty string, "0" or "wide" gives DEFAULT_WIDTH. A
// bad $COLUMNS is therefore no error, though the same text after -w would be.
unsigned auto_width(const char* columns) {
    unsigned width = 0;
    if (columns != nullptr && parse_columns(columns, width)) return width;
    return DEFAULT_WIDTH;
}
