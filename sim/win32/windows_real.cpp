// The real Windows behind the control interface: what a test or the
// editor's loop does that a user would do (move the mouse, press keys, let
// time pass) done with real input and the real message loop, and inspection
// through the real window manager. The Win32 calls themselves are the system's.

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

// The backend's own bookkeeping: nothing of the system's state is mirrored.
struct RealState {
  ULONGLONG base = GetTickCount64();
  std::vector<HWND> systemWindows;  // top-level windows of the editor, for reset
  bool record = false;
  std::vector<Delivery> deliveries;
  HHOOK callHook = nullptr;
  HHOOK getHook = nullptr;
  UINT awaited = 0;  // the input message that real input is waiting for
  bool arrived = false;
  std::function<void(HWND, bool)> visibilityObserver;
};

RealState& rs() {
  static RealState& s = *new RealState();  // outlives static destruction
  return s;
}

// Sees every message sent to a window of this thread.
LRESULT CALLBACK callWndHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION && lParam) {
    const CWPSTRUCT* c = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (rs().record) rs().deliveries.push_back(Delivery{c->hwnd, c->message, c->wParam, c->lParam, false});
    noteSentMessage(*c);
    // The change is made when the window hears of it: the editor's
    // transcript learns of a tip shown or hidden.
    if (c->message == WM_WINDOWPOSCHANGED && c->lParam && rs().visibilityObserver) {
      UINT flags = reinterpret_cast<const WINDOWPOS*>(c->lParam)->flags;
      if (flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW)) {
        auto observer = rs().visibilityObserver;
        observer(c->hwnd, (flags & SWP_SHOWWINDOW) != 0);
      }
    }
  }
  return CallNextHookEx(rs().callHook, code, wParam, lParam);
}

// Sees every message the thread takes from its queue (posted and input).
LRESULT CALLBACK getMessageHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION && wParam == PM_REMOVE && lParam) {
    const MSG* m = reinterpret_cast<const MSG*>(lParam);
    if (rs().record) rs().deliveries.push_back(Delivery{m->hwnd, m->message, m->wParam, m->lParam, true});
    if (rs().awaited != 0 && m->message == rs().awaited) rs().arrived = true;
  }
  return CallNextHookEx(rs().getHook, code, wParam, lParam);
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
  RealState& s = rs();
  std::vector<HWND> tops = s.systemWindows;
  for (HWND h : tops)
    if (IsWindow(h)) DestroyWindow(h);
  s.systemWindows.clear();
  s.deliveries.clear();
  s.record = false;
  s.awaited = 0;
  s.arrived = false;
  s.visibilityObserver = nullptr;
  s.base = GetTickCount64();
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

// Real input, then the message loop until the thread has taken it.
void sendInput(INPUT& in, UINT awaited) {
  ensureObservers();
  rs().awaited = awaited;
  rs().arrived = false;
  SendInput(1, &in, sizeof(INPUT));
  // The system queues the input; the thread's hooks see it when the message
  // loop takes it. Run the loop until it has (or give up after a while).
  ULONGLONG end = GetTickCount64() + 500;
  while (!rs().arrived && GetTickCount64() < end) {
    pumpMessages();
    if (!rs().arrived) MsgWaitForMultipleObjectsEx(0, nullptr, 5, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  }
  rs().awaited = 0;
  pumpMessages();
}

// The absolute coordinate SendInput takes for a screen pixel.
LONG normalized(LONG pixel, int extent) {
  if (extent <= 1) return 0;
  return LONG((LONGLONG(pixel) * 65535 + (extent - 1) / 2) / (extent - 1));
}

}  // namespace

void ensureObservers() {
  if (!rs().callHook) rs().callHook = SetWindowsHookExA(WH_CALLWNDPROC, callWndHook, nullptr, GetCurrentThreadId());
  if (!rs().getHook) rs().getHook = SetWindowsHookExA(WH_GETMESSAGE, getMessageHook, nullptr, GetCurrentThreadId());
  ensureDialogAnswerer();
}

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
    rs().systemWindows.push_back(h);
    if (style & WS_VISIBLE) {
      SetForegroundWindow(h);
      SetActiveWindow(h);
    }
    UpdateWindow(h);
  }
  pumpMessages();
  return h;
}

unsigned long long now() { return GetTickCount64() - rs().base; }

void pumpMessages() {
  MSG m;
  size_t guard = 0;
  while (guard++ < 100000 && PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    if (m.message == WM_QUIT) continue;  // the editor's run ends with its input, not with WM_QUIT
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
}

size_t pendingMessages() { return HIWORD(GetQueueStatus(QS_ALLINPUT)) != 0 ? 1 : 0; }

void advance(unsigned long long ms) {
  ULONGLONG end = GetTickCount64() + ms;
  for (;;) {
    pumpMessages();
    ULONGLONG t = GetTickCount64();
    if (t >= end) break;
    MsgWaitForMultipleObjectsEx(0, nullptr, DWORD(end - t), QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  }
  pumpMessages();
}

// The real system has no query for timers: what a caller needs to know
// about them it learns from the messages they cause.
bool advanceToTimer(HWND, UINT_PTR) { return false; }

void mouseMove(POINT screen) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dx = normalized(screen.x, GetSystemMetrics(SM_CXSCREEN));
  in.mi.dy = normalized(screen.y, GetSystemMetrics(SM_CYSCREEN));
  in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  sendInput(in, WM_MOUSEMOVE);
}

void mouseButton(UINT message) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  switch (message) {
    case WM_LBUTTONDOWN: in.mi.dwFlags = MOUSEEVENTF_LEFTDOWN; break;
    case WM_LBUTTONUP: in.mi.dwFlags = MOUSEEVENTF_LEFTUP; break;
    case WM_RBUTTONDOWN: in.mi.dwFlags = MOUSEEVENTF_RIGHTDOWN; break;
    case WM_RBUTTONUP: in.mi.dwFlags = MOUSEEVENTF_RIGHTUP; break;
    case WM_MBUTTONDOWN: in.mi.dwFlags = MOUSEEVENTF_MIDDLEDOWN; break;
    case WM_MBUTTONUP: in.mi.dwFlags = MOUSEEVENTF_MIDDLEUP; break;
    default: return;
  }
  sendInput(in, message);
}

void mouseWheel(int delta) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.mouseData = DWORD(delta);
  in.mi.dwFlags = MOUSEEVENTF_WHEEL;
  sendInput(in, WM_MOUSEWHEEL);
}

void typeText(const std::string& text) {
  for (char c : text) {
    wchar_t wide = 0;
    MultiByteToWideChar(1252, 0, &c, 1, &wide, 1);
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wScan = WORD(wide);
    in.ki.dwFlags = KEYEVENTF_UNICODE;
    sendInput(in, WM_CHAR);
    in.ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
    sendInput(in, WM_KEYUP);
  }
}

void keyDown(int vk, bool) {
  INPUT in{};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = WORD(vk);
  in.ki.wScan = WORD(MapVirtualKeyA(UINT(vk), MAPVK_VK_TO_VSC));
  sendInput(in, WM_KEYDOWN);
}

void keyUp(int vk) {
  INPUT in{};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = WORD(vk);
  in.ki.wScan = WORD(MapVirtualKeyA(UINT(vk), MAPVK_VK_TO_VSC));
  in.ki.dwFlags = KEYEVENTF_KEYUP;
  sendInput(in, WM_KEYUP);
}

void setCursor(POINT screen) {
  SetCursorPos(screen.x, screen.y);
  pumpMessages();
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

int screenWidth() { return GetSystemMetrics(SM_CXSCREEN); }
int screenHeight() { return GetSystemMetrics(SM_CYSCREEN); }
void setThreadUILanguage(LANGID lang) { SetThreadUILanguage(lang); }

void setVisibilityObserver(std::function<void(HWND, bool)> observer) {
  ensureObservers();
  rs().visibilityObserver = std::move(observer);
}

void recordDeliveries(bool on) {
  ensureObservers();
  rs().record = on;
}
const std::vector<Delivery>& deliveries() { return rs().deliveries; }
void clearDeliveries() { rs().deliveries.clear(); }

// Auto-repeat of a held key: the key pressed first when it is up, then one
// real key-down per repeat.
void keyRepeat(int vk, unsigned count) {
  if (!(GetAsyncKeyState(vk) & 0x8000)) keyDown(vk);
  for (unsigned i = 0; i < count; ++i) keyDown(vk, true);
}

void setDoubleClickTime(UINT ms) { SetDoubleClickTime(ms); }

bool paintPending(HWND hwnd) { return IsWindow(hwnd) && GetUpdateRect(hwnd, nullptr, FALSE); }

}  // namespace sim::win
