/*
 * Builds the optional converters from the output backwards, because each takes the stream it
 * writes to, and finishes them in the direction the text flows.
 */
#include "output_chain.h"

OutputChain::OutputChain(OutputStream& out, Encoding from, const UnfoldSettings& settings)
    : first_(&out) {
    const Encoding to = settings.output_encoding;
    const bool converting = to != Encoding::auto_detect && to != from;
    if (settings.fold_width > 0) {
        const FoldSettings fold{settings.fold_width, settings.ambiguous_width};
        // With both converters present the refolder reads what the transcoder writes, hence the
        // target encoding.
        first_ = &to_refolder_.emplace(refolder_.emplace(converting ? to : from, fold, out));
    }
    if (converting) first_ = &to_transcoder_.emplace(transcoder_.emplace(from, to, *first_));
}

bool OutputChain::finish(UnfoldResult& result) {
    bool ok = true;
    if (transcoder_) {
        ok = transcoder_->finish();
        result.undecodable_bytes = transcoder_->undecodable_bytes();
        result.unwritable_characters = transcoder_->unwritable_characters();
    }
    // finish() stands left of && so that the refolder still writes its last line after the
    // transcoder has failed.
    if (refolder_) ok = refolder_->finish() && ok;
    return ok;
}
