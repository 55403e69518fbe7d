/*
 * Converts one character at a time and remembers the outcome, so repeated bytes skip iconv. A miss
 * in known_ opens the conversion if need be and stores what convert_once gives. A failure is
 * stored as an empty string, which convert returns as null.
 */
#include "char_iconv.h"

#ifndef ZEMRAK_TEXT_NO_ICONV

#include "system_iconv.h"

namespace {

const iconv_t NO_CONVERSION = reinterpret_cast<iconv_t>(-1);

bool convert_once(iconv_t cd, const char* bytes, size_t length, std::string& out) {
    if (cd == NO_CONVERSION) return false;
    system_iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char buffer[32];
    char* in = const_cast<char*>(bytes);
    char* to = buffer;
    size_t in_left = length, out_left = sizeof buffer;
    if (system_iconv(cd, &in, &in_left, &to, &out_left) == static_cast<size_t>(-1) || in_left != 0)
        return false;
    // A converter may hold a character back in case the next one combines with it; this call
    // writes it out.
    if (system_iconv(cd, nullptr, nullptr, &to, &out_left) == static_cast<size_t>(-1)) return false;
    out.assign(buffer, static_cast<size_t>(to - buffer));
    return !out.empty();
}

} // namespace

CharIconv::CharIconv(const char* from, const char* to) : from_(from), to_(to), cd_(NO_CONVERSION) {}

CharIconv::~CharIconv() {
    if (cd_ != NO_CONVERSION) system_iconv_close(cd_);
}

const std::string* CharIconv::convert(const char* bytes, size_t length) {
    std::string key(bytes, length);
    auto found = known_.find(key);
    if (found == known_.end()) {
        if (!opened_) {
            // Set before the open, so that a failed one is not tried again for the next character.
            opened_ = true;
            cd_ = system_iconv_open(to_, from_);
        }
        std::string form;
        if (!convert_once(cd_, bytes, length, form)) form.clear();
        found = known_.emplace(std::move(key), std::move(form)).first;
    }
    // The pointer stays good over later calls: a rehash does not move the map's elements.
    return found->second.empty() ? nullptr : &found->second;
}

#endif
