// What the substitute editor keeps between runs: the registry, loaded from
// a .reg file at start and saved whenever it changed, and the
// configuration file it only reads.
#pragma once

#include <string>

#include "host/hostapi.h"

namespace sim::editor {

struct StoragePaths {
  std::string registry;  // .reg file
  std::string config;    // key=value file
  bool configGiven;      // named by the user: it must exist
};

// vistrel/registry.reg and vistrel/config.txt in the user's data
// directory ($XDG_DATA_HOME, else ~/.local/share; %APPDATA% on Windows,
// where the registry is the real one and no file stands for it: empty).
HOSTAPI StoragePaths defaultStoragePaths();
// Loads both into the registry and the configuration store, and removes
// what editors killed while saving the registry left beside it. A registry
// file that does not exist yet is no fault, nor is a missing default
// configuration file. On a fault `error` says what and where, and the file
// is left as it is.
HOSTAPI bool loadStorage(const StoragePaths& paths, std::string* error);
// Whether the registry file can be saved where it is to go, checked before
// a session so that nothing it changes is lost at the end: its folder
// (the default data folder is created) and the file when it exists.
HOSTAPI bool checkStorage(const StoragePaths& paths, std::string* error);
// Saves the registry (creating the default data folder when needed).
HOSTAPI bool saveStorage(const StoragePaths& paths, std::string* error);

}  // namespace sim::editor
