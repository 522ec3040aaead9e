// The real system's painting behind the control interface: whether a
// window waits for a WM_PAINT, as the window manager keeps it.

#include "host/win32.h"
#include "sim/platform/control.h"

namespace sim::win {

bool paintPending(HWND hwnd) { return IsWindow(hwnd) && GetUpdateRect(hwnd, nullptr, FALSE); }

}  // namespace sim::win
