// Writes text/cp932_table.inc, the CP932 forms of Unicode and the Unicode
// of CP932, as the C library's iconv (glibc) gives them: the text library
// then needs no iconv for CP932, which emscripten's lacks. Run by the target
// cp932-table (gen_cp932_table OUTPUT); the test Cp932Table checks the
// committed table against iconv for every code point.
//
// The table follows CP932's double-byte codes in their order (the trail
// byte skipping 0x7F and going on at the next lead after 0xFC), two bytes
// to a code: pieces of codes that iconv decodes, each either a run of code
// points one after another, at least MIN_RUN long, or a stretch of code
// points listed one by one (a stretch listed before, as that of the
// NEC-selected IBM extension, is not listed again). Decoding reads a code's
// code point from its piece. The form of a code point (above 0x7F; ASCII is
// its own form) is the first code that decodes to it, but for the pieces
// marked as not forms (codes whose code points iconv writes with later
// codes), and for the forms listed in the table's last part: the
// single-byte ones and those of code points that no code decodes to, as
// runs of code points whose forms follow one another.
//
// glibc skips the language tags U+E0000..U+E007F (it writes nothing for
// them); the table, like the text library before it, takes them to have no
// form.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <gnu/libc-version.h>
#include <iconv.h>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr uint32_t MIN_RUN = 8;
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

// Unicode to CP932: the form of every code point above 0x7F that has one.
std::map<uint32_t, uint32_t> read_forms() {
    iconv_t to_cp932 = iconv_open("CP932", "UTF-32LE");
    if (to_cp932 == reinterpret_cast<iconv_t>(-1)) fail("iconv has no CP932");
    std::map<uint32_t, uint32_t> forms;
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
    iconv_close(to_cp932);
    return forms;
}

// CP932 to Unicode: the code point of every double-byte code iconv decodes.
std::map<uint32_t, uint32_t> read_points() {
    iconv_t from_cp932 = iconv_open("UTF-32LE", "CP932");
    if (from_cp932 == reinterpret_cast<iconv_t>(-1)) fail("iconv has no CP932");
    std::map<uint32_t, uint32_t> points;
    for (uint32_t code = 0x8100; code <= 0xFCFF; ++code) {
        if (!is_lead(code >> 8)) continue;
        const char in[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
        std::string out;
        if (!convert(from_cp932, in, 2, out)) continue;
        if (out.size() != 4) fail("a CP932 character that is not one code point");
        const auto* u = reinterpret_cast<const uint8_t*>(out.data());
        const uint32_t point = static_cast<uint32_t>(u[0] | u[1] << 8 | u[2] << 16 | u[3] << 24);
        if (point < 0x80 || point >= 0xFFFF) fail("a CP932 character out of the table's range");
        if ((code & 0xFF) < 0x40 || (code & 0xFF) > 0xFC || (code & 0xFF) == 0x7F)
            fail("a trail byte out of range");
        points[code] = point;
    }
    iconv_close(from_cp932);
    return points;
}

// The codes whose code points iconv writes with later codes: the first code
// that decodes to a code point is its form unless it is one of these. A
// code no form depends on takes the mark of the code before it, so that the
// marks change seldom.
std::map<uint32_t, bool> find_not_forms(const std::map<uint32_t, uint32_t>& points,
                                        const std::map<uint32_t, uint32_t>& forms) {
    std::map<uint32_t, bool> not_form;
    for (const auto& [code, point] : points)
        not_form[code] = false;
    for (bool changed = true; changed;) {
        changed = false;
        std::map<uint32_t, uint32_t> first; // code point -> its first code
        for (const auto& [code, point] : points)
            if (!not_form[code]) first.emplace(point, code);
        for (const auto& [point, code] : first) {
            const auto form = forms.find(point);
            if (form == forms.end()) fail("a code point decoded that has no form");
            if (form->second != code && points.count(form->second) &&
                points.at(form->second) == point) {
                not_form[code] = true;
                changed = true;
            }
        }
    }
    std::map<uint32_t, bool> marks;
    bool mark = false;
    for (const auto& [code, point] : points) {
        const bool needed = not_form[code] || forms.at(point) == code;
        if (needed) mark = not_form[code];
        marks[code] = mark;
    }
    return marks;
}

enum class Kind { run, listed, deltas };
const char* const KIND_NAMES[] = {"RUN", "LISTED", "DELTAS"};

struct Piece {
    uint32_t code, length, first;
    Kind kind;
    bool forms;
    std::vector<uint32_t> points; // of a listed or delta-coded piece
};

// A delta from the code point before (the first from 0) in one byte,
// DELTA_BIAS added; DELTA_ESCAPE and two bytes, the code point high byte
// first, when it does not fit.
constexpr int DELTA_BIAS = 127;
constexpr uint32_t DELTA_ESCAPE = 0xFF;
bool fits_byte(int delta) {
    return delta >= -DELTA_BIAS && delta <= DELTA_BIAS;
}
std::vector<uint32_t> delta_bytes(const std::vector<uint32_t>& points) {
    std::vector<uint32_t> bytes;
    int before = 0;
    for (uint32_t point : points) {
        const int delta = static_cast<int>(point) - before;
        if (fits_byte(delta)) {
            bytes.push_back(static_cast<uint32_t>(delta + DELTA_BIAS));
        } else {
            bytes.push_back(DELTA_ESCAPE);
            bytes.push_back(point >> 8);
            bytes.push_back(point & 0xFF);
        }
        before = static_cast<int>(point);
    }
    return bytes;
}

void put_bytes(std::ostringstream& out, const char* name, const std::vector<uint32_t>& values) {
    out << "constexpr uint8_t " << name << "[" << values.size() << "] = {";
    for (size_t i = 0; i < values.size(); ++i) {
        if (i % 16 == 0) out << "\n   ";
        out << " " << values[i] << ",";
    }
    out << "\n};\n";
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) fail("usage: gen_cp932_table OUTPUT");
    const std::map<uint32_t, uint32_t> forms = read_forms();
    const std::map<uint32_t, uint32_t> points = read_points();
    const std::map<uint32_t, bool> not_form = find_not_forms(points, forms);

    // The pieces: codes one after another that iconv decodes, with one mark,
    // split into runs and listed stretches; a stretch's code points two bytes
    // each, or as deltas where those take fewer bytes.
    std::vector<Piece> pieces;
    std::vector<uint32_t> listed, deltas;
    // A stretch that holds the code points of a piece listed before, at
    // least MIN_RUN of them, is split around them and lists them once.
    std::function<void(const std::vector<uint32_t>&, uint32_t)> add_listed =
        [&](const std::vector<uint32_t>& stretch, uint32_t code) {
            if (stretch.empty()) return;
            for (const Piece& before : std::vector<Piece>(pieces)) {
                if (before.kind == Kind::run || before.length < MIN_RUN) continue;
                const auto at = std::search(stretch.begin(), stretch.end(), before.points.begin(),
                                            before.points.end());
                if (at == stretch.end()) continue;
                uint32_t shared_code = code;
                for (auto i = stretch.begin(); i != at; ++i)
                    shared_code = next_code(shared_code);
                uint32_t after_code = shared_code;
                for (uint32_t i = 0; i < before.length; ++i)
                    after_code = next_code(after_code);
                add_listed(std::vector<uint32_t>(stretch.begin(), at), code);
                Piece shared = before;
                shared.code = shared_code;
                shared.forms = !not_form.at(shared_code);
                pieces.push_back(shared);
                add_listed(std::vector<uint32_t>(at + before.length, stretch.end()), after_code);
                return;
            }
            const std::vector<uint32_t> bytes = delta_bytes(stretch);
            const auto length = static_cast<uint32_t>(stretch.size());
            if (bytes.size() < 2 * stretch.size()) {
                pieces.push_back({code, length, static_cast<uint32_t>(deltas.size()), Kind::deltas,
                                  !not_form.at(code), stretch});
                deltas.insert(deltas.end(), bytes.begin(), bytes.end());
            } else {
                pieces.push_back({code, length, static_cast<uint32_t>(listed.size()), Kind::listed,
                                  !not_form.at(code), stretch});
                listed.insert(listed.end(), stretch.begin(), stretch.end());
            }
        };
    for (auto it = points.begin(); it != points.end();) {
        // One piece of consecutive codes with one mark.
        auto end = std::next(it);
        while (end != points.end() && end->first == next_code(std::prev(end)->first) &&
               not_form.at(end->first) == not_form.at(it->first))
            ++end;
        std::vector<uint32_t> stretch;
        uint32_t stretch_code = it->first;
        for (auto run = it; run != end;) {
            auto run_end = std::next(run);
            while (run_end != end && run_end->second == std::prev(run_end)->second + 1)
                ++run_end;
            const auto length = static_cast<uint32_t>(std::distance(run, run_end));
            if (length >= MIN_RUN) {
                add_listed(stretch, stretch_code);
                stretch.clear();
                pieces.push_back(
                    {run->first, length, run->second, Kind::run, !not_form.at(run->first), {}});
                stretch_code = run_end == end ? 0 : run_end->first;
            } else {
                for (auto single = run; single != run_end; ++single)
                    stretch.push_back(single->second);
            }
            run = run_end;
        }
        add_listed(stretch, stretch_code);
        it = end;
    }

    // The forms the pieces do not give, as runs.
    std::map<uint32_t, uint32_t> derived; // code point -> form from the pieces
    for (const auto& [code, point] : points)
        if (!not_form.at(code)) derived.emplace(point, code);
    std::map<uint32_t, uint32_t> others;
    for (const auto& [point, code] : forms)
        if (derived.count(point) == 0 || derived.at(point) != code) others[point] = code;
    for (const auto& [point, code] : derived)
        if (forms.count(point) == 0) others[point] = NONE;
    std::vector<uint32_t> other_points, other_codes, other_lengths;
    for (auto it = others.begin(); it != others.end();) {
        auto end = std::next(it);
        uint32_t length = 1;
        while (end != others.end() && end->first == it->first + length && end->second != NONE &&
               end->second == next_code(std::prev(end)->second)) {
            ++end;
            ++length;
        }
        other_points.push_back(it->first);
        other_codes.push_back(it->second);
        other_lengths.push_back(length);
        it = end;
    }

    std::ostringstream out;
    out << "// Made by text/gen_cp932_table.cpp (target cp932-table) from the iconv of\n"
        << "// glibc " << gnu_get_libc_version() << "; do not edit. " << forms.size()
        << " code points with a CP932 form, " << points.size() << " double-byte codes.\n"
        << "// Pieces of codes in CP932's order: {first code, length, first code point\n"
        << "// (RUN), or the index of the first in LISTED_POINTS (LISTED) or in\n"
        << "// DELTA_BYTES (DELTAS), kind, forms}.\n"
        << "constexpr Cp932Piece PIECES[" << pieces.size() << "] = {\n";
    for (const Piece& piece : pieces) {
        char line[80];
        std::snprintf(line, sizeof line, "    {0x%04X, %u, 0x%04X, %s, %s},\n", piece.code,
                      piece.length, piece.first, KIND_NAMES[static_cast<int>(piece.kind)],
                      piece.forms ? "true" : "false");
        out << line;
    }
    out << "};\n"
        << "// The code points of the listed pieces, in CP932's order.\n";
    put_array(out, "LISTED_POINTS", listed);
    out << "// The code points of the delta-coded pieces, in CP932's order: each the\n"
        << "// one before (0 before the first) plus its byte less DELTA_BIAS, or after\n"
        << "// DELTA_ESCAPE itself in the next two bytes, high byte first.\n"
        << "constexpr uint16_t DELTA_BIAS = " << DELTA_BIAS << ";\n"
        << "constexpr uint8_t DELTA_ESCAPE = " << DELTA_ESCAPE << ";\n";
    put_bytes(out, "DELTA_BYTES", deltas);
    out << "// Forms the pieces do not give: OTHER_LENGTHS[i] code points from\n"
        << "// OTHER_POINTS[i], their forms from OTHER_CODES[i] in CP932's order\n"
        << "// (0xFFFF: none).\n";
    put_array(out, "OTHER_POINTS", other_points);
    put_array(out, "OTHER_CODES", other_codes);
    put_array(out, "OTHER_LENGTHS", other_lengths);

    std::ofstream file(argv[1], std::ios::binary);
    file << out.str();
    file.close();
    if (!file) fail(std::string("cannot write ") + argv[1]);
    std::fprintf(stderr,
                 "gen_cp932_table: %zu forms, %zu codes in %zu pieces, %zu listed, %zu bytes of "
                 "deltas, %zu others\n",
                 forms.size(), points.size(), pieces.size(), listed.size(), deltas.size(),
                 other_points.size());
    return 0;
}
