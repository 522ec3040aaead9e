// The substitute's dialog windows: a modal box of the system's dialog class
// over its owner, which it disables while it shows.

#include <algorithm>
#include <string>

#include "host/win32.h"
#include "sim/core/world.h"
#include "sim/platform/control.h"
#include "sim/substitute/inspect.h"
#include "sim/substitute/internal.h"
#include "sim/substitute/window_manager.h"

namespace sim::win {

using namespace wm;

HWND openDialogWindow(HWND owner, const std::string& title, SIZE size) {
  if (!st().classes.count("#32770"))
    st().classes["#32770"] = WindowClass{
        "#32770", CS_SAVEBITS | CS_DBLCLKS, DefWindowProcA, exeInstance(), GetSysColorBrush(COLOR_BTNFACE), nullptr,
        nullptr,  st().nextAtom++};
  // Centred over its owner, on the screen.
  RECT o = owner && find(owner) ? windowScreenRect(find(owner)) : RECT{0, 0, screenWidth(), screenHeight()};
  LONG x = std::max<LONG>(0, (o.left + o.right - size.cx) / 2), y = std::max<LONG>(0, (o.top + o.bottom - size.cy) / 2);
  HWND dialog = createSystemWindow("#32770", title.c_str(), WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_DLGFRAME,
                                   RECT{x, y, x + size.cx, y + size.cy}, owner, DefWindowProcA);
  Window* d = find(dialog);
  d->classStyle = CS_SAVEBITS | CS_DBLCLKS;
  if (owner) EnableWindow(owner, FALSE);
  applyWindowPos(d, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  SetFocus(dialog);
  return dialog;
}

void closeDialogWindow(HWND dialog, HWND owner) {
  // The owner is enabled again before the box goes, so that it takes the
  // activation back, as the dialog manager does.
  if (owner && find(owner)) EnableWindow(owner, TRUE);
  DestroyWindow(dialog);
  if (owner && find(owner)) SetFocus(owner);
}

}  // namespace sim::win
