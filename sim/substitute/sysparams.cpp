// The substitute's system parameters: the metrics, the thread's UI
// language, the active code page with the character functions that follow
// it, and the thread's last error.
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>

#include "host/win32.h"
#include "sim/core/codec/case_fold.h"
#include "sim/core/codec/codepage.h"
#include "sim/core/world.h"
#include "sim/platform/control.h"
#include "sim/substitute/inspect.h"
#include "sim/substitute/internal.h"
#include "sim/substitute/window_manager.h"

namespace sim::win::wm {
int metric(int index) {
  auto it = st().metrics.find(index);
  if (it != st().metrics.end()) return it->second;
  switch (index) {
    case SM_CXSCREEN: return 1280;
    case SM_CYSCREEN: return 1024;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return 4;
    // The frames of the system's classic look at 96 dots per inch.
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME:
    case SM_CYFRAME: return 4;
    case SM_CYCAPTION:
    case SM_CYMENU: return 19;
    default: return 0;
  }
}

}  // namespace sim::win::wm

namespace sim::win {

using namespace wm;

void setLastErrorCode(DWORD e) { st().lastError = e; }

int screenWidth() { return metric(SM_CXSCREEN); }

int screenHeight() { return metric(SM_CYSCREEN); }

void setSystemMetric(int index, int value) { st().metrics[index] = value; }

void setThreadUILanguage(LANGID lang) { st().uiLanguage = lang; }

LANGID threadUILanguage() { return st().uiLanguage; }

void setCodePage(UINT codePage) { st().codePage = codePage; }

UINT activeCodePage() { return st().codePage; }

bool isLeadByte(unsigned char byte) {
  // Shift JIS: the one double-byte code page the substitute knows.
  if (st().codePage == 932) return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
  return false;
}

// CharLowerA and CharUpperA: each character of the text, or the one
// character a pointer with zero high bits stands for, through `fold`.
LPSTR changeCase(LPSTR s, char (*fold)(int, char)) {
  int cp = int(activeCodePage());
  if (IS_INTRESOURCE(s)) return LPSTR(uintptr_t(static_cast<unsigned char>(fold(cp, char(uintptr_t(s))))));
  for (char* p = s; *p; p = CharNextA(p)) *p = fold(cp, *p);
  return s;
}

}  // namespace sim::win

using namespace sim;
using namespace sim::win;
using namespace sim::win::wm;

// ---- Win32 API -----------------------------------------------------------------------

extern "C" {

DWORD WINAPI GetCurrentThreadId(void) { return DWORD(syscall(SYS_gettid)); }

DWORD WINAPI GetLastError(void) { return st().lastError; }

void WINAPI SetLastError(DWORD e) { st().lastError = e; }

int WINAPI GetSystemMetrics(int index) { return metric(index); }

// Case in the active code page, as Windows maps it; a pointer whose high
// bits are zero is one character in its low byte. The second byte of a
// double-byte character is never changed.
LPSTR WINAPI CharLowerA(LPSTR s) { return changeCase(s, sim::codec::foldLower); }

LPSTR WINAPI CharUpperA(LPSTR s) { return changeCase(s, sim::codec::foldUpper); }

LPSTR WINAPI CharNextA(LPCSTR s) {
  if (!*s) return const_cast<LPSTR>(s);
  return const_cast<LPSTR>(isLeadByte((unsigned char)*s) && s[1] ? s + 2 : s + 1);
}

}  // extern "C"
