// The output chain of builds that write the joined text only as it is, in
// the input's encoding and without refolding (the WebAssembly module, whose
// interface has neither option): the converters and the display-width table
// stay out of the module.
#include "output_chain.h"

OutputChain::OutputChain(OutputStream& out, Encoding, const UnfoldSettings&) : first_(&out) {}

bool OutputChain::finish(UnfoldResult&) {
    return true;
}
