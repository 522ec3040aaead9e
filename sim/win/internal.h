// Shared internals of the substitute Windows.
#pragma once

#include "host/win32.h"

namespace sim::win {
void setLastErrorCode(DWORD e);
LANGID threadUILanguage();
HBRUSH classBackground(HWND hwnd);
}  // namespace sim::win
