// Shared internals of the Win32 backend.
#pragma once

#include <string>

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
// Stops recording and observing, and starts the clock again (messages.cpp).
void resetMessages();
// Watches the thread's queue for an input message of this kind (0: none),
// and whether the thread has taken it since.
void awaitInput(UINT message);
bool awaitedInputTaken();
}  // namespace sim::win

namespace sim::platform {
// The system's words for the last error (system.cpp).
std::string lastErrorText();
}  // namespace sim::platform
