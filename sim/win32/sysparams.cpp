// The real system's parameters behind the control interface: the screen's
// size and the thread's UI language. The real metrics and code page are the
// user's settings: nothing changes them.

#include "host/win32.h"
#include "sim/platform/control.h"

namespace sim::win {

int screenWidth() { return GetSystemMetrics(SM_CXSCREEN); }
int screenHeight() { return GetSystemMetrics(SM_CYSCREEN); }
void setThreadUILanguage(LANGID lang) { SetThreadUILanguage(lang); }

}  // namespace sim::win
