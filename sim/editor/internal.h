// Shared internals of the substitute editor.
#pragma once

#include <string>

#include "host/ads.h"

namespace sim::editor {
bool appUnlocked(void* appId);
HOSTAPI char* newHostText(const std::string& s);
// The LISP call in progress: its function code and arguments.
void beginInvoke(short code, const resbuf* args);
resbuf* endInvoke();
}  // namespace sim::editor
