// Writes text/cp932_table.inc, the CP932 forms of Unicode and the Unicode
// of CP932, as the C library's iconv (glibc) gives them: the text library
// then needs no iconv for CP932, which emscripten's lacks. Run by the target
// cp932-table (gen_cp932_table OUTPUT); the test Cp932Table checks the
// committed table against iconv for every code point.
//
// The table holds the code points above 0x7F (ASCII is its own form):
// - runs of code points whose forms follow one another in CP932's order
//   (the trail byte skipping 0x7F and going on at the next lead after 0xFC),
//   at least MIN_RUN long: first code point, first form, length;
// - every other code point with its form;
// both sorted by code point, for binary search. A form is a code below 0x100
// for one byte, else lead * 256 + trail. All of them are in the BMP.
// Decoding is the inverse, each double-byte code taken back to the lowest
// code point whose form it is, but for the codes listed in the table's last
// part with the code point iconv gives them (0xFFFF: none).
//
// glibc skips the language tags U+E0000..U+E007F (it writes nothing for
// them); the table, like the text library before it, takes them to have no
// form.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gnu/libc-version.h>
#include <iconv.h>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int MIN_RUN = 4;
constexpr uint32_t NONE = 0xFFFF;

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "gen_cp932_table: %s\n", why.c_str());
    std::exit(1);
}

// The output of one conversion, or false when iconv refuses the input.
bool convert(iconv_t cd, const char* in, size_t length, std::string& out) {
    char buffer[16];
    char* in_p = const_cast<char*>(in);
    char* out_p = buffer;
    size_t in_left = length, out_left = sizeof buffer;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &in_p, &in_left, &out_p, &out_left) == static_cast<size_t>(-1) || in_left != 0)
        return false;
    if (iconv(cd, nullptr, nullptr, &out_p, &out_left) == static_cast<size_t>(-1)) return false;
    out.assign(buffer, static_cast<size_t>(out_p - buffer));
    return true;
}

bool is_lead(uint32_t b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// The CP932 code after code, in the order of the runs.
uint32_t next_code(uint32_t code) {
    if (code < 0x100) return code + 1;
    const uint32_t trail = code & 0xFF;
    if (trail == 0x7E) return code + 2;
    if (trail == 0xFC) return (code & 0xFF00) + 0x100 + 0x40;
    return code + 1;
}

void put_array(std::ostringstream& out, const char* name, const std::vector<uint32_t>& values) {
    out << "constexpr uint16_t " << name << "[" << values.size() << "] = {";
    for (size_t i = 0; i < values.size(); ++i) {
        if (i % 10 == 0) out << "\n   ";
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%04X", values[i]);
        out << " " << hex << ",";
    }
    out << "\n};\n";
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) fail("usage: gen_cp932_table OUTPUT");
    iconv_t to_cp932 = iconv_open("CP932", "UTF-32LE");
    iconv_t from_cp932 = iconv_open("UTF-32LE", "CP932");
    if (to_cp932 == reinterpret_cast<iconv_t>(-1) || from_cp932 == reinterpret_cast<iconv_t>(-1))
        fail("iconv has no CP932");

    // Unicode to CP932.
    std::map<uint32_t, uint32_t> forms; // code point -> code
    for (uint32_t point = 0; point <= 0x10FFFF; ++point) {
        if (point >= 0xD800 && point <= 0xDFFF) continue;
        const char in[4] = {static_cast<char>(point), static_cast<char>(point >> 8),
                            static_cast<char>(point >> 16), static_cast<char>(point >> 24)};
        std::string out;
        if (!convert(to_cp932, in, 4, out) || out.empty()) {
            if (point < 0x80) fail("ASCII without a form");
            continue;
        }
        const auto byte = [&](size_t i) {
            return static_cast<uint32_t>(static_cast<uint8_t>(out[i]));
        };
        uint32_t code = 0;
        if (out.size() == 1)
            code = byte(0);
        else if (out.size() == 2 && is_lead(byte(0)) && byte(1) >= 0x40 && byte(1) <= 0xFC &&
                 byte(1) != 0x7F)
            code = byte(0) << 8 | byte(1);
        else
            fail("a form that is no CP932 character");
        if (point < 0x80) {
            if (code != point) fail("ASCII that is not its own form");
            continue;
        }
        if (point > 0xFFFF) fail("a form for a code point beyond the BMP");
        forms[point] = code;
    }

    std::vector<uint32_t> run_points, run_codes, run_lengths, points, codes;
    for (auto it = forms.begin(); it != forms.end();) {
        auto end = std::next(it);
        uint32_t length = 1;
        while (end != forms.end() && end->first == it->first + length &&
               end->second == next_code(std::prev(end)->second) && length < 0xFFFF) {
            ++end;
            ++length;
        }
        if (length >= MIN_RUN) {
            run_points.push_back(it->first);
            run_codes.push_back(it->second);
            run_lengths.push_back(length);
        } else {
            for (auto single = it; single != end; ++single) {
                points.push_back(single->first);
                codes.push_back(single->second);
            }
        }
        it = end;
    }

    // CP932 to Unicode: what iconv gives for each lead and trail byte,
    // against the inverse of the forms (the lowest code point).
    std::map<uint32_t, uint32_t> inverse;
    for (const auto& [point, code] : forms)
        if (code >= 0x100) inverse.emplace(code, point); // the first is the lowest
    std::vector<uint32_t> decode_codes, decode_points;
    for (uint32_t code = 0x8100; code <= 0xFCFF; ++code) {
        if (!is_lead(code >> 8)) continue;
        const char in[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
        std::string out;
        uint32_t point = NONE;
        if (convert(from_cp932, in, 2, out)) {
            if (out.size() != 4) fail("a CP932 character that is not one code point");
            const auto* u = reinterpret_cast<const uint8_t*>(out.data());
            point = static_cast<uint32_t>(u[0] | u[1] << 8 | u[2] << 16 | u[3] << 24);
            if (point == 0 || point >= 0xFFFF) fail("a CP932 character beyond the BMP");
            if ((code & 0xFF) < 0x40 || (code & 0xFF) > 0xFC) fail("a trail byte out of range");
        }
        auto found = inverse.find(code);
        const uint32_t derived = found == inverse.end() ? NONE : found->second;
        if (point != derived) {
            decode_codes.push_back(code);
            decode_points.push_back(point);
        }
    }
    iconv_close(to_cp932);
    iconv_close(from_cp932);

    std::ostringstream out;
    out << "// Made by text/gen_cp932_table.cpp (target cp932-table) from the iconv of\n"
        << "// glibc " << gnu_get_libc_version() << "; do not edit. " << forms.size()
        << " code points with a CP932 form.\n"
        << "// Runs: RUN_LENGTHS[i] code points from RUN_POINTS[i], their forms from\n"
        << "// RUN_CODES[i] in CP932's order.\n";
    put_array(out, "RUN_POINTS", run_points);
    put_array(out, "RUN_CODES", run_codes);
    put_array(out, "RUN_LENGTHS", run_lengths);
    out << "// The other code points and their forms.\n";
    put_array(out, "POINTS", points);
    put_array(out, "CODES", codes);
    out << "// Double-byte codes whose Unicode is not the lowest code point with that\n"
        << "// form: their Unicode, 0xFFFF when none.\n";
    put_array(out, "DECODE_CODES", decode_codes);
    put_array(out, "DECODE_POINTS", decode_points);

    std::ofstream file(argv[1], std::ios::binary);
    file << out.str();
    file.close();
    if (!file) fail(std::string("cannot write ") + argv[1]);
    std::fprintf(stderr,
                 "gen_cp932_table: %zu forms, %zu runs, %zu single, %zu decoding exceptions\n",
                 forms.size(), run_points.size(), points.size(), decode_codes.size());
    return 0;
}
