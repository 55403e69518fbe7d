/*
 * Finds the CP932 code of a character through tables of 64K codes indexed by 16 bits. Unicode's
 * table is constant and complete, while the EUC tables start empty and are filled by look_up, one
 * iconv call for each new character. convert_text stands apart: it opens and closes its own
 * conversion for a whole text.
 */
#include "cp932_forms.h"

#include "cp932_table.h"
#include "system_iconv.h"

#include <cerrno>
#include <new>

namespace {

const iconv_t no_cd = reinterpret_cast<iconv_t>(-1);

// Entries of a table: every 16-bit index.
constexpr size_t CODES = 0x10000;

// Where iconv does not know EUC-JP-MS, plain EUC-JP takes its place. If nothing opens, the result
// is no_cd and look_up answers NO_FORM.
iconv_t open_to_cp932(const char* source) {
    iconv_t cd = system_iconv_open("CP932", source);
    if (cd == no_cd && std::string(source) == "EUC-JP-MS")
        cd = system_iconv_open("CP932", "EUC-JP");
    return cd;
}

} // namespace

Cp932Forms::~Cp932Forms() {
    for (Table* table : {&unicode_, &euc_, &euc_0212_, &jisx0213_, &jisx0213_2_})
        if (table->cd != no_cd) system_iconv_close(table->cd);
}

// Speed: the forms of Unicode in a constant table, not looked up and cached,
// took a 3 KB UTF-8 message 689K -> 570K instructions and 23 fewer page
// faults, 1.14 -> 1.05 times the CPU time of cat (cachegrind, per_message.py).
Cp932Forms::Table Cp932Forms::unicode_table() {
    Table table{nullptr};
    table.codes = cp932_form_table();
    table.size = CODES;
    return table;
}

// Runs at a table's first look-up only, as look_up tests the cache; a conversion that failed to
// open is thus not tried again.
void Cp932Forms::make_cache(Table& table) {
    table.cache.reset(static_cast<uint16_t*>(std::calloc(CODES, sizeof(uint16_t))));
#if __cpp_exceptions
    if (!table.cache) throw std::bad_alloc();
#else
    if (!table.cache) std::abort();
#endif
    table.codes = table.cache.get();
    table.size = CODES;
    if (table.source != nullptr) table.cd = open_to_cp932(table.source);
}

uint16_t Cp932Forms::look_up(Table& table, uint32_t index, const char* bytes, size_t length) {
    if (!table.cache) make_cache(table);
    uint16_t& code = table.cache[index];
    if (code != 0) return code;
    // Stored before the conversion, so each early return below leaves the failure remembered and
    // the entry is no longer 0.
    code = NO_FORM;
    if (table.cd == no_cd) return code;
    char in[4];
    for (size_t i = 0; i < length; ++i)
        in[i] = bytes[i];
    char out[8];
    char* in_p = in;
    char* out_p = out;
    size_t in_left = length, out_left = sizeof out;
    // Clears any state that the character before, perhaps a failed one, left in the shared
    // descriptor.
    system_iconv(table.cd, nullptr, nullptr, nullptr, nullptr);
    if (system_iconv(table.cd, &in_p, &in_left, &out_p, &out_left) == static_cast<size_t>(-1) ||
        in_left != 0)
        return code;
    size_t produced = sizeof out - out_left;
    auto byte = [&](size_t i) { return static_cast<uint16_t>(static_cast<uint8_t>(out[i])); };
    if (produced == 1) code = byte(0);
    // For example, EUC-JP 0xA4 0xA2 gives the bytes 0x82 0xA0, kept as 0x82A0 at index 0xA4A2.
    if (produced == 2) code = static_cast<uint16_t>(byte(0) << 8 | byte(1));
    return code;
}

// What the table leaves: the code points beyond it, and U+0000, whose entry
// is 0 (no ASCII is passed here). None has a form.
uint16_t Cp932Forms::look_up_unicode(uint32_t) {
    return NO_FORM;
}

// The index leaves out the 0x8F, so three-byte characters need their own table: 0x8F 0xB0 0xA1 and
// 0xB0 0xA1 both have index 0xB0A1.
uint16_t Cp932Forms::of_euc(const uint8_t* bytes, uint32_t length) {
    const char* text = reinterpret_cast<const char*>(bytes);
    if (length == 3 && bytes[0] == 0x8F)
        return look_up(euc_0212_, static_cast<uint32_t>(bytes[1] << 8 | bytes[2]), text, 3);
    if (length == 2) return look_up(euc_, static_cast<uint32_t>(bytes[0] << 8 | bytes[1]), text, 2);
    return NO_FORM;
}

uint16_t Cp932Forms::of_jisx0213(const uint8_t* bytes, uint32_t length) {
    const char* text = reinterpret_cast<const char*>(bytes);
    if (length == 3 && bytes[0] == 0x8F)
        return look_up(jisx0213_2_, static_cast<uint32_t>(bytes[1] << 8 | bytes[2]), text, 3);
    if (length == 2)
        return look_up(jisx0213_, static_cast<uint32_t>(bytes[0] << 8 | bytes[1]), text, 2);
    return NO_FORM;
}

bool convert_text(const std::string& text, const char* from, const char* to, std::string& out) {
    iconv_t cd = system_iconv_open(to, from);
    if (cd == no_cd) return false;
    // iconv takes a non-const pointer; the copy also lets out be the same string as text.
    std::string in = text;
    // Room for eight bytes per input byte and 16 more, so 3 bytes get 40. Output that did not fit
    // would make iconv fail, and the result false.
    out.assign(in.size() * 8 + 16, '\0');
    char* in_p = in.data();
    char* out_p = out.data();
    size_t in_left = in.size(), out_left = out.size();
    // The second call appends what the converter still holds, such as the return to ASCII that
    // ends ISO-2022-JP.
    bool ok = system_iconv(cd, &in_p, &in_left, &out_p, &out_left) != static_cast<size_t>(-1) &&
              system_iconv(cd, nullptr, nullptr, &out_p, &out_left) != static_cast<size_t>(-1);
    system_iconv_close(cd);
    // Cuts the unused room off; after a failure out is empty, without the part already converted.
    out.resize(ok ? out.size() - out_left : 0);
    return ok;
}
