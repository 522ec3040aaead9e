// The editor's companion libraries on Linux: pictures (cairo) and line
// editing (libedit) are shared objects of their own beside the executable,
// opened the first time a snapshot or a terminal asks for them, so that a
// run that needs neither loads neither (nor what they load in turn).
#pragma once

#include <dlfcn.h>

#include <string>

#include "sim/platform/system.h"

namespace vistrel {

// The entry point `symbol` of the companion library `file` beside the
// running editor, the library opened once for the process; null with the
// reason in `error` when it cannot be had.
inline void* companionEntry(const char* file, const char* symbol, std::string& error) {
  std::string exe = sim::platform::executablePath();
  size_t slash = exe.size();
  while (slash > 0 && !sim::platform::isPathSeparator(exe[slash - 1])) --slash;
  std::string path = (slash == 0 ? std::string(".") : exe.substr(0, slash - 1)) + "/" + file;
  // Kept open until the process ends: what it made (cairo's caches, the
  // terminal's settings) may be in use until then.
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char* why = dlerror();
    error = path + ": " + (why ? why : "cannot be opened");
    return nullptr;
  }
  void* entry = dlsym(library, symbol);
  if (!entry) error = path + ": no " + symbol;
  return entry;
}

}  // namespace vistrel
