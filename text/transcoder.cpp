/*
 * Converts pieces cut at any byte: convert fills encoded_ with whole characters, pass_on hands
 * them to out_, and the unread tail waits in pending_ for the next piece. finish follows the last
 * piece, as only it decodes that tail with at_end set.
 */
#include "transcoder.h"

#include <algorithm>
#include <cstdint>

Transcoder::Transcoder(Encoding from, Encoding to, OutputStream& out)
    : decoder_(from), encoder_(to), out_(out) {}

// Converts the whole characters at bytes; returns how many bytes it read.
size_t Transcoder::convert(const char* bytes, size_t length, bool at_end) {
    size_t i = 0;
    while (i < length) {
        // Without the clamp, exactly 4 GiB left would narrow to 0.
        const uint32_t left = static_cast<uint32_t>(std::min<size_t>(length - i, UINT32_MAX));
        const CharDecoder::Step step = decoder_.next(bytes + i, left, at_end);
        if (step.status == CharDecoder::Status::incomplete) break;
        i += step.length;
        if (step.status == CharDecoder::Status::invalid) {
            // An invalid step of two bytes adds 2 here but writes one replacement.
            undecodable_ += step.length;
            encoder_.put_replacement(encoded_);
            continue;
        }
        for (uint32_t k = 0; k < step.count; ++k) {
            if (encoder_.put(step.points[k], encoded_)) continue;
            ++unwritable_;
            encoder_.put_replacement(encoded_);
        }
    }
    return i;
}

bool Transcoder::pass_on() {
    const bool ok = out_.write(encoded_.data(), encoded_.size());
    // Cleared even after a failed write, so those bytes are not sent again.
    encoded_.clear();
    return ok;
}

bool Transcoder::accept(const char* bytes, size_t length) {
    if (!pending_.empty()) {
        pending_.append(bytes, length);
        const size_t used = convert(pending_.data(), pending_.size(), false);
        pending_.erase(0, used);
    } else {
        // With nothing pending, the piece is converted in place and only its tail is copied.
        const size_t used = convert(bytes, length, false);
        pending_.assign(bytes + used, length - used);
    }
    return pass_on();
}

bool Transcoder::finish() {
    convert(pending_.data(), pending_.size(), true);
    pending_.clear();
    encoder_.finish(encoded_);
    return pass_on() && out_.flush();
}
