// Writes the byte-class table and the class tables of code page 932, as
// tables_at_load.cpp builds them, into a C++ source file that defines them
// with their contents, so the library has them without building them at
// every load. Usage: gen_class_tables OUTPUT.cpp
#include "byte_class.h"
#include "class_masks.h"

#include <cstdio>

namespace {

void write_values(std::FILE* out, const char* indent, const uint16_t* values, size_t count) {
    for (size_t i = 0; i < count; ++i)
        std::fprintf(out, "%s%u,%s", i % 16 == 0 ? indent : "", values[i],
                     i % 16 == 15 ? "\n" : " ");
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen_class_tables OUTPUT.cpp\n");
        return 2;
    }
    std::FILE* out = std::fopen(argv[1], "w");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(out, "// Written by gen_class_tables (kernel/gen_class_tables.cpp) from the\n"
                      "// class strings under code page 932. Not to be edited.\n"
                      "#include \"byte_class.h\"\n#include \"class_masks.h\"\n\n");
    uint16_t bytes[256];
    for (int b = 0; b < 256; ++b)
        bytes[b] = byte_class_table[b];
    std::fprintf(out, "uint8_t byte_class_table[256] = {\n");
    write_values(out, "    ", bytes, 256);
    std::fprintf(out, "};\n\nClassMasks default_class_masks = {\n    {\n");
    for (int b = 0; b < 256; ++b)
        bytes[b] = default_class_masks.row_of[b];
    write_values(out, "        ", bytes, 256);
    std::fprintf(out, "    },\n    {\n");
    for (uint32_t row = 0; row < default_class_masks.row_count; ++row) {
        std::fprintf(out, "        {\n");
        write_values(out, "            ", default_class_masks.rows[row], 256);
        std::fprintf(out, "        },\n");
    }
    std::fprintf(out, "    },\n    %u,\n    {\n", default_class_masks.row_count);
    write_values(out, "        ", default_class_masks.first_steps, 256);
    std::fprintf(out, "    },\n    {\n");
    for (int b = 0; b < 256; ++b)
        std::fprintf(out, "        default_class_masks.rows[%u],\n", default_class_masks.row_of[b]);
    std::fprintf(out, "    },\n};\n");
    return std::fclose(out) == 0 ? 0 : 1;
}
