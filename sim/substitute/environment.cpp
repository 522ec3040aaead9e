// Environment-string expansion of the substitute Windows, over the process
// environment: %NAME% references, names compared without regard to case.
// The Win32 backend has no file of this: the real kernel32 expands them.
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "host/win32.h"
#include "sim/core/codec/case_fold.h"
#include "sim/core/codec/codepage.h"
#include "sim/core/world.h"

extern char** environ;

namespace {

// Whether an environment entry's name is `b`, ignoring case.
bool sameNameIgnoringCase(const char* a, size_t aLen, const std::string& b) {
  return aLen == b.size() && sim::codec::compareCaseBlind(sim::codec::kAnsiCodePage, std::string_view(a, aLen), b) == 0;
}

// The variable's value; Windows names ignore case, so an exact match comes
// first and any spelling after it.
std::optional<std::string> variable(const std::string& name) {
  if (const char* v = std::getenv(name.c_str())) return std::string(v);
  for (char** e = environ; e && *e; ++e) {
    const char* eq = std::strchr(*e, '=');
    if (eq && sameNameIgnoringCase(*e, size_t(eq - *e), name)) return std::string(eq + 1);
  }
  return std::nullopt;
}

// Undefined references and a lone percent sign stay as they are.
std::string expand(const std::string& src) {
  std::string out;
  size_t pos = 0;
  while (pos < src.size()) {
    size_t open = src.find('%', pos);
    if (open == std::string::npos) break;
    size_t close = src.find('%', open + 1);
    if (close == std::string::npos) break;
    out.append(src, pos, open - pos);
    std::string name = src.substr(open + 1, close - open - 1);
    std::optional<std::string> value = name.empty() ? std::nullopt : variable(name);
    if (value) {
      out += *value;
      pos = close + 1;
    } else {
      out += '%';
      out += name;
      pos = close;  // the closing sign may open the next reference
    }
  }
  out.append(src, pos, std::string::npos);
  return out;
}

}  // namespace

extern "C" {

// Answers the size the expansion needs, terminator included; the buffer is
// written only when it is large enough.
DWORD WINAPI ExpandEnvironmentStringsA(LPCSTR lpSrc, LPSTR lpDst, DWORD nSize) {
  sim::logCall("ExpandEnvironmentStringsA " + std::to_string(nSize));
  if (!lpSrc || sim::shouldFail("ExpandEnvironmentStringsA")) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::string out = expand(lpSrc);
  DWORD needed = DWORD(out.size() + 1);
  if (lpDst && nSize >= needed) std::memcpy(lpDst, out.c_str(), needed);
  return needed;
}

}  // extern "C"
