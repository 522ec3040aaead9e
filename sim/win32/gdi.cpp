// The real GDI behind the control interface: fonts and the font a device
// context holds, inspected through GDI itself.

#include "host/win32.h"
#include "sim/platform/gdi_control.h"

namespace sim::win {

bool isFont(HGDIOBJ h) { return h && GetObjectType(h) == OBJ_FONT; }

LOGFONTA fontOf(HGDIOBJ h) {
  LOGFONTA lf{};
  if (isFont(h)) GetObjectA(h, sizeof lf, &lf);
  return lf;
}

HGDIOBJ selectedFont(HDC dc) { return GetCurrentObject(dc, OBJ_FONT); }

}  // namespace sim::win
