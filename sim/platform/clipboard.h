// The clipboard as a test or the editor sees it: the text a program put
// there last (CF_TEXT), on either backend.
#pragma once

#include <string>

#include "host/hostapi.h"

namespace sim::win {

// The clipboard's text; false when it holds none.
HOSTAPI bool clipboardText(std::string& text);

}  // namespace sim::win
