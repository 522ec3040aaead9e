// The editor's module loader on Windows: LoadLibrary, the three exports by
// GetProcAddress, and FreeLibrary. The module resolves its host imports
// against this executable, as an add-on does against its editor.
#if defined(_WIN32)

#include <cstdio>

#include "host/win32.h"
#include "sim/editor/editor.h"
#include "sim/editor/internal.h"
#include "sim/world.h"

namespace sim::editor {
namespace {

// The system's text for an error code, without the trailing line break.
std::string systemMessage(DWORD code) {
  char buf[512] = {0};
  DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, buf,
                           sizeof buf, nullptr);
  while (n > 0 && (buf[n - 1] == '\n' || buf[n - 1] == '\r' || buf[n - 1] == ' ')) buf[--n] = 0;
  if (n == 0) std::snprintf(buf, sizeof buf, "error %lu", static_cast<unsigned long>(code));
  return buf;
}

template <typename Fn>
Fn exportOf(HMODULE module, const char* name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace

std::unique_ptr<ArxModule> ArxModule::load(const std::string& path, std::string* error) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    if (error) *error = "cannot open module '" + path + "': " + systemMessage(GetLastError());
    return nullptr;
  }
  // No "cannot find DLL" dialog: a broken module is an error message.
  UINT previousMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  HMODULE h = LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  DWORD loadError = GetLastError();
  SetErrorMode(previousMode);
  if (!h) {
    if (error) *error = "cannot load module '" + path + "': " + systemMessage(loadError);
    return nullptr;
  }
  auto entry = exportOf<AcrxEntryPointFn>(h, "acrxEntryPoint");
  auto version = exportOf<AcrxGetApiVersionFn>(h, "acrxGetApiVersion");
  auto ptp = exportOf<SetAcrxPtpFn>(h, "_SetacrxPtp");
  if (!entry || !version || !ptp) {
    FreeLibrary(h);
    if (error)
      *error = "'" + path + "' is not an ObjectARX module (acrxEntryPoint, acrxGetApiVersion or _SetacrxPtp missing)";
    return nullptr;
  }
  std::unique_ptr<ArxModule> m(new ArxModule());
  m->mHandle = h;
  m->mPath = path;
  m->mEntry = entry;
  m->mVersion = version;
  enterLiveModule(m.get());
  logCall("_SetacrxPtp");
  ptp(nullptr);
  return m;
}

ArxModule::~ArxModule() {
  leaveLiveModule(this);
  if (mHandle) FreeLibrary(static_cast<HMODULE>(mHandle));
}

bool ArxModule::isLoaded(const std::string& path) {
  HMODULE h = nullptr;
  return GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, path.c_str(), &h) && h;
}

}  // namespace sim::editor

#endif
