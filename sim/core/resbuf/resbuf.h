// Result buffers and texts that the editor and the drawing make and hand to
// the module: chains copied and released, and the accounting of those the
// module must give back. Below the drawing and the editor, which both hand
// them out.
#pragma once

#include <string>

#include "host/ads.h"

namespace sim::rb {

// A copy of a chain, texts included (not counted as the module's until
// handed out).
HOSTAPI resbuf* copyChain(const resbuf* rb);
// Releases a chain and its texts; a chain handed out is given back.
HOSTAPI void freeChain(resbuf* rb);
// Counts a chain given to the module, which releases it with ads_relrb.
HOSTAPI resbuf* handOut(resbuf* rb);
// A chain as LISP prints it: "(1 2.0 \"a\")", nil for none.
HOSTAPI std::string formatLisp(const resbuf* rb);
// A copy of a text given to the module, released with acutDelString.
HOSTAPI char* newHostText(const std::string& s);

}  // namespace sim::rb
