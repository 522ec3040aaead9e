// Files and the process on Windows (replacing a file in file_replace.cpp).
#include "sim/platform/system.h"

#include <direct.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "host/win32.h"
#include "sim/win32/internal.h"

namespace sim::platform {

std::string userDataFolder() {
  const char* appData = std::getenv("APPDATA");
  return appData && *appData ? std::string(appData) : std::string(".");
}

bool isPathSeparator(char c) { return c == '/' || c == '\\'; }

bool makeFolder(const std::string& path, std::string* reason) {
  if (_mkdir(path.c_str()) == 0 || errno == EEXIST) return true;
  if (reason) *reason = std::strerror(errno);
  return false;
}

// The system's words for the last error.
std::string lastErrorText() {
  DWORD code = GetLastError();
  char buf[512] = {0};
  DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, buf,
                           sizeof buf, nullptr);
  while (n > 0 && (buf[n - 1] == '\r' || buf[n - 1] == '\n' || buf[n - 1] == ' ' || buf[n - 1] == '.')) buf[--n] = 0;
  return n ? std::string(buf) : "error " + std::to_string(code);
}

bool readFile(const std::string& path, std::string& bytes, std::string* reason, bool* missing) {
  if (missing) *missing = false;
  bytes.clear();
  HANDLE h =
      CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    DWORD code = GetLastError();
    if (missing) *missing = code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND;
    if (reason) *reason = lastErrorText();
    return false;
  }
  // A device or a pipe may never end (NUL, or /dev/zero under Wine): only
  // files on a disk are read.
  if (GetFileType(h) != FILE_TYPE_DISK) {
    if (reason) *reason = "not a regular file";
    CloseHandle(h);
    return false;
  }
  char buf[65536];
  bool ok = true;
  for (;;) {
    DWORD n = 0;
    if (!ReadFile(h, buf, sizeof buf, &n, nullptr)) {
      ok = false;
      if (reason) *reason = lastErrorText();
      break;
    }
    if (n == 0) break;
    bytes.append(buf, n);
  }
  CloseHandle(h);
  return ok;
}

void adviseFilledWhole(void*, size_t) {}

std::string executablePath() {
  char buf[MAX_PATH * 4];
  DWORD n = GetModuleFileNameA(nullptr, buf, sizeof buf);
  return n > 0 && n < sizeof buf ? std::string(buf, size_t(n)) : std::string();
}

// A console is a terminal; a file, a pipe or NUL is not.
bool hasStandardInput() {
  HANDLE h = GetStdHandle(STD_INPUT_HANDLE);
  return h && h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_UNKNOWN;
}

void useParentConsole() {
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  if (out && out != INVALID_HANDLE_VALUE && GetFileType(out) != FILE_TYPE_UNKNOWN) return;  // given handles of its own
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;  // started from the desktop: the command-line window serves
  // The C runtime's streams on the console's, as a console program has them.
  if (std::freopen("CONOUT$", "w", stdout)) std::setvbuf(stdout, nullptr, _IONBF, 0);
  if (std::freopen("CONOUT$", "w", stderr)) std::setvbuf(stderr, nullptr, _IONBF, 0);
}

bool isTerminal(int fd) {
  DWORD which = fd == 0 ? STD_INPUT_HANDLE : fd == 1 ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE;
  HANDLE h = GetStdHandle(which);
  DWORD mode = 0;
  return h && h != INVALID_HANDLE_VALUE && GetConsoleMode(h, &mode) != 0;
}

}  // namespace sim::platform
