// The CP932 form of single characters of other encodings, remembered once
// found: Unicode's from the CP932 table (cp932_table.h), EUC-JP's and
// JIS X 0213's asked of the C library's iconv.
#ifndef ZEMRAK_TEXT_CP932_FORMS_H
#define ZEMRAK_TEXT_CP932_FORMS_H

#include <cstdint>
#include <cstdlib>
#include <iconv.h>
#include <memory>
#include <string>

class Cp932Forms {
  public:
    // A CP932 character: code below 0x100 for one byte, else lead * 256 +
    // second byte; NO_FORM when the character has no CP932 form.
    static constexpr uint16_t NO_FORM = 0xFFFF;

    Cp932Forms() = default;
    ~Cp932Forms();
    Cp932Forms(const Cp932Forms&) = delete;
    Cp932Forms& operator=(const Cp932Forms&) = delete;

    // A Unicode code point above 0x7F, answered from the table of every
    // form below 0x10000 (cp932_table.h); the others reach the look-up.
    uint16_t of_unicode(uint32_t code_point) {
        const Table& table = unicode_;
        if (code_point < table.size && table.codes[code_point] != 0) return table.codes[code_point];
        return look_up_unicode(code_point);
    }
    // The table of Unicode forms: codes[c] is the form of c (0 only for
    // U+0000). A loop that writes through a char pointer keeps this in
    // locals: the compiler would read the members again after every store.
    struct UnicodeCache {
        const uint16_t* codes;
        size_t size;
    };
    UnicodeCache unicode_cache() const { return {unicode_.codes, unicode_.size}; }
    // An EUC-JP character: two bytes of 0xA1-0xFE, 0x8E and a kana byte, or
    // 0x8F and two bytes (JIS X 0212).
    uint16_t of_euc(const uint8_t* bytes, uint32_t length);
    // A JIS X 0213 character in its EUC form: two bytes (plane 1), or 0x8F
    // and two bytes (plane 2).
    uint16_t of_jisx0213(const uint8_t* bytes, uint32_t length);

  private:
    struct FreeCodes {
        void operator()(uint16_t* codes) const { std::free(codes); }
    };
    struct Table {
        explicit Table(const char* source_name) : source(source_name) {}
        const char* source; // null: the CP932 table, no iconv
        iconv_t cd = reinterpret_cast<iconv_t>(-1);
        // 0 until looked up. From calloc, whose fresh pages come zeroed: the
        // 128 KB are not cleared by hand. Speed: 130K fewer of the 2.9M
        // instructions of a 3 KB UTF-8 message (cachegrind).
        std::unique_ptr<uint16_t[], FreeCodes> cache;
        // What the look-ups read: the cache, or for Unicode the table of
        // forms (nothing is then looked up).
        const uint16_t* codes = nullptr;
        size_t size = 0;
    };
    uint16_t look_up_unicode(uint32_t code_point);
    uint16_t look_up(Table& table, uint32_t index, const char* bytes, size_t length);
    static void make_cache(Table& table);

    Table unicode_ = unicode_table();
    static Table unicode_table();
    Table euc_{"EUC-JP-MS"};
    Table euc_0212_{"EUC-JP-MS"};
    Table jisx0213_{"EUC-JISX0213"};
    Table jisx0213_2_{"EUC-JISX0213"};
};

// Converts a whole text with iconv; false when it has a character that the
// target cannot hold or bytes that are not text in the source.
bool convert_text(const std::string& text, const char* from, const char* to, std::string& out);

#endif
