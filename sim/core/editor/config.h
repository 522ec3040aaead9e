// Control side of the editor's configuration store, which ads_agetcfg reads:
// entries such as "AppData/Vistrel/TimerInterval", from a key=value file.
#pragma once

#include <map>
#include <string>

#include "host/hostapi.h"
#include "sim/core/codec/input_fault.h"

namespace sim::editor {

// Keys compare without regard to case.
HOSTAPI void setConfig(const std::string& key, const std::string& value);
HOSTAPI void removeConfig(const std::string& key);

// Reads "key=value" lines into the store (blank lines and lines starting
// with '#' or ';' are skipped; the key is trimmed, the value kept exactly,
// blanks included). On a fault nothing changes; a file that does not exist
// sets `*missing`.
HOSTAPI Fault loadConfigFile(const std::string& path, bool* missing = nullptr);

}  // namespace sim::editor
