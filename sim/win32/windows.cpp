// The real window tree behind the control interface: the editor's own
// windows made and taken down with a reset, and the windows and classes
// inspected through the real window manager. The Win32 calls themselves are
// the system's.

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "host/win32.h"
// After windows.h, which it needs.
#include <psapi.h>

#include "sim/core/codec/case_fold.h"
#include "sim/core/codec/codepage.h"
#include "sim/core/world.h"
#include "sim/platform/control.h"
#include "sim/win32/internal.h"

namespace sim::win {
namespace {

// Class names compare without regard to case, as the system compares them.
std::string lower(const std::string& s) { return codec::foldLower(codec::kAnsiCodePage, s); }

// The top-level windows of the editor, for reset.
std::vector<HWND>& systemWindows() {
  static std::vector<HWND>& v = *new std::vector<HWND>();  // outlives static destruction
  return v;
}

// The procedures of the editor's own windows, by window: one class may
// serve windows with different procedures, as in the substitute.
std::map<HWND, WNDPROC>& systemProcs() {
  static std::map<HWND, WNDPROC>& m = *new std::map<HWND, WNDPROC>();  // outlives static destruction
  return m;
}
WNDPROC creatingProc = nullptr;

// The class procedure of the editor's windows: passes each message on to
// the window's own procedure.
LRESULT CALLBACK systemWindowProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  auto it = systemProcs().find(h);
  WNDPROC proc = DefWindowProcA;
  if (it != systemProcs().end())
    proc = it->second;
  else if (creatingProc)
    proc = systemProcs()[h] = creatingProc;  // messages of CreateWindowEx itself
  LRESULT r = proc(h, m, w, l);
  if (m == WM_NCDESTROY) systemProcs().erase(h);
  return r;
}

// A fresh platform: the editor's windows go, recording stops, the clock
// starts again.
void resetReal() {
  std::vector<HWND> tops = systemWindows();
  for (HWND h : tops)
    if (IsWindow(h)) DestroyWindow(h);
  systemWindows().clear();
  resetMessages();
  pumpMessages();
  resetDialogs();
}

[[maybe_unused]] const bool registered = (onReset(resetReal), true);

// Adds the window to the list the parameter points to.
BOOL CALLBACK collectWindow(HWND h, LPARAM p) {
  reinterpret_cast<std::vector<HWND>*>(p)->push_back(h);
  return TRUE;
}

// Adds a top-level window and all its descendants to the list.
BOOL CALLBACK collectWindowAndChildren(HWND h, LPARAM p) {
  collectWindow(h, p);
  EnumChildWindows(h, collectWindow, p);
  return TRUE;
}

// Every window of this thread: the top-level ones and all their descendants.
std::vector<HWND> threadWindows() {
  std::vector<HWND> out;
  EnumThreadWindows(GetCurrentThreadId(), collectWindowAndChildren, reinterpret_cast<LPARAM>(&out));
  return out;
}

}  // namespace

HINSTANCE systemInstance() { return GetModuleHandleA(nullptr); }

HWND createSystemWindow(const char* className, const char* title, DWORD style, const RECT& rect, HWND parent,
                        WNDPROC proc) {
  ensureObservers();
  HINSTANCE inst = systemInstance();
  WNDCLASSA existing;
  if (!GetClassInfoA(inst, className, &existing)) {
    WNDCLASSA wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = systemWindowProc;
    wc.hInstance = inst;
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = className;
    RegisterClassA(&wc);
  }
  // The rectangle is the window's, as on the substitute: the editor sizes
  // its frame for the client area it needs.
  const RECT& r = rect;
  creatingProc = proc ? proc : DefWindowProcA;
  HWND h = CreateWindowExA(0, className, title, style, r.left, r.top, r.right - r.left, r.bottom - r.top, parent,
                           nullptr, inst, nullptr);
  creatingProc = nullptr;
  if (h && !parent) {
    systemWindows().push_back(h);
    if (style & WS_VISIBLE) {
      SetForegroundWindow(h);
      SetActiveWindow(h);
    }
    UpdateWindow(h);
  }
  pumpMessages();
  return h;
}

std::string windowClass(HWND hwnd) {
  char buf[256] = {0};
  if (!IsWindow(hwnd) || GetClassNameA(hwnd, buf, sizeof buf) == 0) return std::string();
  return buf;
}

std::string windowText(HWND hwnd) {
  if (!IsWindow(hwnd)) return std::string();
  int n = GetWindowTextLengthA(hwnd);
  std::vector<char> buf(size_t(std::max(n, 0)) + 1, 0);
  GetWindowTextA(hwnd, buf.data(), int(buf.size()));
  return buf.data();
}

HWND findWindow(const char* className) {
  std::vector<HWND> all = windowsOfClass(className);
  return all.empty() ? nullptr : all.front();
}

std::vector<HWND> windowsOfClass(const char* className) {
  std::vector<HWND> out;
  std::string want = lower(className);
  for (HWND h : threadWindows())
    if (lower(windowClass(h)) == want) out.push_back(h);
  return out;
}

RECT windowRectInParent(HWND hwnd) {
  RECT r{0, 0, 0, 0};
  if (!GetWindowRect(hwnd, &r)) return RECT{0, 0, 0, 0};
  if (GetWindowLongPtrA(hwnd, GWL_STYLE) & WS_CHILD) {
    HWND parent = GetAncestor(hwnd, GA_PARENT);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  }
  return r;
}

DWORD windowStyle(HWND hwnd) { return DWORD(GetWindowLongPtrA(hwnd, GWL_STYLE)); }

bool classInfo(const char* className, WNDCLASSA* out) {
  if (!GetClassInfoA(systemInstance(), className, out)) return false;
  out->lpszClassName = nullptr;
  return true;
}

bool classRegistered(const char* className) {
  WNDCLASSA wc;
  if (GetClassInfoA(nullptr, className, &wc) || GetClassInfoA(systemInstance(), className, &wc)) return true;
  HMODULE modules[256];
  DWORD needed = 0;
  if (!K32EnumProcessModules(GetCurrentProcess(), modules, sizeof modules, &needed)) return false;
  for (DWORD i = 0; i < std::min<DWORD>(needed / sizeof(HMODULE), 256); ++i)
    if (GetClassInfoA(modules[i], className, &wc)) return true;
  return false;
}

}  // namespace sim::win
