// Shared internals of the Win32 backend.
#pragma once

#include "host/win32.h"

namespace sim::win {
// Installs the backend's own observers of this thread once: the hooks that
// record messages and the timer that answers dialogs.
void ensureObservers();
void ensureDialogAnswerer();
// Forgets the queued dialog answers and what the dialogs were asked.
void resetDialogs();
// A message sent to a window of this thread, before its procedure runs.
void noteSentMessage(const CWPSTRUCT& message);
}  // namespace sim::win
