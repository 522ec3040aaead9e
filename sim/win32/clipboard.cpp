// The real clipboard's text, for tests on the Windows backend.
#include <windows.h>

#include <string>

#include "sim/platform/clipboard.h"

namespace sim::win {

bool clipboardText(std::string& text) {
  if (!OpenClipboard(nullptr)) return false;
  bool found = false;
  if (HANDLE data = GetClipboardData(CF_TEXT)) {
    if (const char* p = static_cast<const char*>(GlobalLock(data))) {
      text = p;
      found = true;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return found;
}

}  // namespace sim::win
