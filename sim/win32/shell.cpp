// The main frame on the real system: files dropped on it from the desktop
// (as the shell hands them over) and the system's Open dialog.
#include <cstring>
#include <string>
#include <vector>

#include "host/win32.h"
// After windows.h, which it needs.
#include <shlobj.h>

#include "sim/platform/control.h"
#include "sim/platform/screen.h"

namespace sim::win {

bool dropFiles(HWND hwnd, const std::vector<std::string>& paths) {
  if (!IsWindow(hwnd) || paths.empty() || !(GetWindowLongPtrA(hwnd, GWL_EXSTYLE) & WS_EX_ACCEPTFILES)) return false;
  // The shell's form: a DROPFILES header, then the names, each ended by a
  // zero, and one more zero after the last.
  size_t bytes = sizeof(DROPFILES) + 1;
  for (const std::string& p : paths) bytes += p.size() + 1;
  HGLOBAL memory = GlobalAlloc(GHND, bytes);
  if (!memory) return false;
  auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
  drop->pFiles = sizeof(DROPFILES);
  GetCursorPos(&drop->pt);
  ScreenToClient(hwnd, &drop->pt);
  drop->fWide = FALSE;
  char* names = reinterpret_cast<char*>(drop) + sizeof(DROPFILES);
  for (const std::string& p : paths) {
    std::memcpy(names, p.c_str(), p.size() + 1);
    names += p.size() + 1;
  }
  GlobalUnlock(memory);
  if (PostMessageA(hwnd, WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0)) return true;
  GlobalFree(memory);
  return false;
}

FileChoice chooseDrawingToOpen(HWND owner, std::string& path) {
  char file[MAX_PATH] = {0};
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = "Drawings (*.dxf)\0*.dxf\0All files (*.*)\0*.*\0";
  ofn.lpstrFile = file;
  ofn.nMaxFile = sizeof file;
  ofn.lpstrTitle = "Open Drawing";
  ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
  if (!GetOpenFileNameA(&ofn)) return FileChoice::kCancelled;
  path = file;
  return FileChoice::kChosen;
}

}  // namespace sim::win
