// The substitute's hooks and input: the thread's hook chains, the mouse
// and the keyboard as the system delivers them (hooks first, then the
// window under the cursor or the focus), double-clicks, key state, the
// cursor and the focus.

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/win32.h"
#include "sim/core/world.h"
#include "sim/platform/control.h"
#include "sim/substitute/inspect.h"
#include "sim/substitute/internal.h"
#include "sim/substitute/window_manager.h"

namespace sim::win::wm {
namespace {

// Calls one hook procedure, remembering it so that CallNextHookEx inside it
// knows where the chain stands.
LRESULT invokeHook(const Hook& h, int code, WPARAM wp, LPARAM lp) {
  st().runningHooks.push_back(h.handle);
  HOOKPROC proc = h.proc;
  LRESULT r = proc(code, wp, lp);
  st().runningHooks.pop_back();
  if (st().runningHooks.empty()) {
    auto& hs = st().hooks;
    hs.erase(std::remove_if(hs.begin(), hs.end(), [](const Hook& x) { return x.dead; }), hs.end());
  }
  return r;
}

// The live hook of a type after position `from` in the chain.
const Hook* nextHook(int type, size_t from) {
  auto& hs = st().hooks;
  for (size_t i = from; i < hs.size(); ++i)
    if (hs[i].type == type && !hs[i].dead) return &hs[i];
  return nullptr;
}

// Mouse buttons and modifier keys as the MK_ flags of a mouse message.
WPARAM mouseKeys() {
  const bool* k = st().keys;
  return (k[VK_LBUTTON] ? MK_LBUTTON : 0) | (k[VK_RBUTTON] ? MK_RBUTTON : 0) | (k[VK_MBUTTON] ? MK_MBUTTON : 0) |
         (k[VK_CONTROL] ? MK_CONTROL : 0) | (k[VK_SHIFT] ? MK_SHIFT : 0);
}

// Runs the mouse hooks and, unless one of them swallows the message,
// delivers it to the window under the cursor: client-area messages with
// client coordinates, non-client ones (over a border) with the hit-test
// code and the screen point.
void deliverMouse(UINT clientMessage, POINT screen) {
  HWND target = hitTest(st().topLevel, screen);
  Window* w = find(target);
  // Outside this thread's windows the input belongs to another thread's
  // window (the desktop's at least): this thread's hooks never see it.
  if (!w) return;
  bool client = inClient(w, screen);
  UINT message = clientMessage;
  UINT hit = client ? HTCLIENT : HTBORDER;
  if (!client) message = clientMessage - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
  MOUSEHOOKSTRUCT mh{screen, target, hit, 0};
  if (runHooks(WH_MOUSE, HC_ACTION, message, reinterpret_cast<LPARAM>(&mh)) != 0) return;
  if (!(w = find(target))) return;
  if (client) {
    POINT o = clientOrigin(w);
    deliver(target, message, mouseKeys(), MAKELPARAM(screen.x - o.x, screen.y - o.y), false);
  } else {
    deliver(target, message, WPARAM(hit), MAKELPARAM(screen.x, screen.y), false);
  }
}

// Scan codes of the keys tests press, as a PC keyboard sends them.
unsigned scanCode(int vk) {
  static const char letters[] =
      "\x1e\x30\x2e\x20\x12\x21\x22\x23\x17\x24\x25\x26\x32\x31\x18\x19\x10\x13\x1f\x14\x16"
      "\x2f\x11\x2d\x15\x2c";
  if (vk >= 'A' && vk <= 'Z') return (unsigned char)letters[vk - 'A'];
  if (vk >= '1' && vk <= '9') return unsigned(vk - '1' + 2);
  if (vk == '0') return 0x0B;
  if (vk >= 0x70 && vk <= 0x79) return unsigned(vk - 0x70 + 0x3B);  // F1-F10
  switch (vk) {
    case VK_CONTROL: return 0x1D;
    case VK_SHIFT: return 0x2A;
    case VK_MENU: return 0x38;
    case VK_RETURN: return 0x1C;
    case VK_ESCAPE: return 0x01;
    case VK_SPACE: return 0x39;
    case VK_CAPITAL: return 0x3A;
    case 0x08: return 0x0E;  // backspace
    case 0x09: return 0x0F;  // tab
    default: return 0;
  }
}

// The lParam of a key message: repeat count, scan code, context code
// (Alt held), previous state and transition.
LPARAM keyParam(int vk, bool down, bool wasDown, unsigned repeat) {
  DWORD lp = repeat & 0xffff;
  lp |= (scanCode(vk) & 0xff) << 16;
  if (st().keys[VK_MENU] || (vk == VK_MENU && down)) lp |= 1u << 29;
  if (wasDown) lp |= 1u << 30;
  if (!down) lp |= 1u << 31;
  return LPARAM(lp);
}

// Alt held (or Alt and F10 themselves) makes a key a system key.
bool systemKey(int vk) { return vk == VK_MENU || vk == VK_F10 || st().keys[VK_MENU]; }

void deliverKey(int vk, bool down, bool wasDown, unsigned repeat) {
  LPARAM lp = keyParam(vk, down, wasDown, repeat);
  // The hooks run as the thread takes the key message, before its key state
  // follows: GetKeyState still gives the old state there, GetAsyncKeyState
  // the new one.
  bool swallowed = runHooks(WH_KEYBOARD, HC_ACTION, WPARAM(vk), lp) != 0;
  st().keys[vk & 0xff] = down;
  if (swallowed) return;
  UINT message = down ? (systemKey(vk) ? WM_SYSKEYDOWN : WM_KEYDOWN) : (systemKey(vk) ? WM_SYSKEYUP : WM_KEYUP);
  if (st().focus) deliver(st().focus, message, WPARAM(vk), lp, false);
}

}  // namespace

}  // namespace sim::win::wm

namespace sim::win {

using namespace wm;

LRESULT runHooks(int idHook, int code, WPARAM wParam, LPARAM lParam) {
  const Hook* h = nextHook(idHook, 0);
  if (!h) return 0;
  Hook copy = *h;
  return invokeHook(copy, code, wParam, lParam);
}

int hookCount(int idHook) {
  int n = 0;
  for (auto& h : st().hooks)
    if (h.type == idHook && !h.dead) ++n;
  return n;
}

void setCursor(POINT screen) { st().cursor = screen; }

void setCursorFails(bool fails) { st().cursorFails = fails; }

void mouseMove(POINT screen) {
  st().cursor = screen;
  deliverMouse(WM_MOUSEMOVE, screen);
  // A window that asked hears once when the mouse is no longer over its
  // client area.
  if (HWND tracked = st().leaveTracked) {
    Window* t = find(tracked);
    if (!t || hitTest(st().topLevel, screen) != tracked || !inClient(t, screen)) {
      st().leaveTracked = nullptr;
      if (t) PostMessageA(tracked, WM_MOUSELEAVE, 0, 0);
    }
  }
}

void mouseButton(UINT message) {
  POINT screen = st().cursor;
  UINT down = message;
  bool isDown = message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
  bool isDouble = message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK || message == WM_MBUTTONDBLCLK;
  if (isDouble) down = message - 2;
  int vk = (down == WM_LBUTTONDOWN || down == WM_LBUTTONUP)   ? VK_LBUTTON
           : (down == WM_RBUTTONDOWN || down == WM_RBUTTONUP) ? VK_RBUTTON
                                                              : VK_MBUTTON;
  st().keys[vk] = isDown || isDouble;
  st().asyncKeys[vk] = st().keys[vk];
  UINT deliverAs = message;
  if (isDown) {
    // A second press of the same button on the same window, soon enough and
    // near enough to the first, is a double-click where the class asks for it.
    HWND target = hitTest(st().topLevel, screen);
    LastClick& last = st().lastClick;
    bool near = std::abs(screen.x - last.pt.x) <= metric(SM_CXDOUBLECLK) / 2 &&
                std::abs(screen.y - last.pt.y) <= metric(SM_CYDOUBLECLK) / 2;
    bool soon = st().clock - last.time <= st().doubleClickTime;
    Window* w = find(target);
    bool nonClient = w && !inClient(w, screen);
    if (last.valid && last.down == message && last.hwnd == target && near && soon &&
        (nonClient || (classStyleOf(w) & CS_DBLCLKS))) {
      deliverAs = message + 2;
      last.valid = false;
    } else {
      last = LastClick{true, message, target, screen, st().clock};
    }
  }
  deliverMouse(deliverAs, screen);
}

void mouseWheel(int delta) {
  POINT screen = st().cursor;
  HWND under = hitTest(st().topLevel, screen);
  Window* w = find(under);
  if (!w) return;
  MOUSEHOOKSTRUCT mh{screen, under, UINT(inClient(w, screen) ? HTCLIENT : HTBORDER), 0};
  if (runHooks(WH_MOUSE, HC_ACTION, WM_MOUSEWHEEL, reinterpret_cast<LPARAM>(&mh)) != 0) return;
  if (st().focus)
    deliver(st().focus, WM_MOUSEWHEEL, MAKEWPARAM(mouseKeys(), WORD(short(delta))), MAKELPARAM(screen.x, screen.y),
            false);
}

// The characters alone: no key presses before them, so the keyboard hooks
// see nothing of them.
void typeText(const std::string& text) {
  for (char c : text)
    if (st().focus) deliver(st().focus, WM_CHAR, WPARAM(static_cast<unsigned char>(c)), 1, false);
}

void keyDown(int vk, bool autoRepeat) {
  bool was = st().keys[vk & 0xff];
  (void)autoRepeat;  // a repeat is a press of a key that is already down
  if (!was) st().toggled[vk & 0xff] = !st().toggled[vk & 0xff];
  st().asyncKeys[vk & 0xff] = true;
  deliverKey(vk, true, was, 1);
}

void keyRepeat(int vk, unsigned count) {
  if (!st().keys[vk & 0xff]) {
    keyDown(vk);
    if (count <= 1) return;
    --count;
  }
  deliverKey(vk, true, true, count == 0 ? 1 : count);
}

void keyUp(int vk) {
  st().asyncKeys[vk & 0xff] = false;
  deliverKey(vk, false, true, 1);
}

void setDoubleClickTime(UINT ms) { st().doubleClickTime = ms; }

void trackMouseLeave(HWND hwnd) { st().leaveTracked = hwnd; }

}  // namespace sim::win

using namespace sim;
using namespace sim::win;
using namespace sim::win::wm;

// ---- Win32 API -----------------------------------------------------------------------

extern "C" {

HHOOK WINAPI SetWindowsHookExA(int idHook, HOOKPROC proc, HINSTANCE hmod, DWORD threadId) {
  const char* name = idHook == WH_MOUSE ? "WH_MOUSE" : idHook == WH_KEYBOARD ? "WH_KEYBOARD" : "WH_OTHER";
  if (recordingCalls()) logCall(std::string("SetWindowsHookExA ") + name);
  if (faultsSet() && shouldFail(std::string("SetWindowsHookExA:") + name)) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  if (idHook < -1 || idHook > 14) {
    SetLastError(ERROR_INVALID_HOOK_FILTER);
    return nullptr;
  }
  if (!proc) {
    SetLastError(ERROR_INVALID_FILTER_PROC);
    return nullptr;
  }
  if (threadId == 0 && !hmod) {
    SetLastError(ERROR_HOOK_NEEDS_HMOD);
    return nullptr;
  }
  if (threadId != GetCurrentThreadId()) {
    SetLastError(ERROR_INVALID_PARAMETER);  // only this thread's hooks exist in the substitute
    return nullptr;
  }
  HHOOK h = reinterpret_cast<HHOOK>(st().nextHook);
  st().nextHook += 2;
  st().hooks.insert(st().hooks.begin(), Hook{h, idHook, proc, false});
  acquire(Res::Hook);
  return h;
}

BOOL WINAPI UnhookWindowsHookEx(HHOOK hhk) {
  auto& hs = st().hooks;
  auto it = std::find_if(hs.begin(), hs.end(), [&](const Hook& h) { return h.handle == hhk && !h.dead; });
  if (it == hs.end()) {
    logCall("UnhookWindowsHookEx invalid");
    SetLastError(ERROR_INVALID_HOOK_HANDLE);
    return FALSE;
  }
  if (recordingCalls())
    logCall(std::string("UnhookWindowsHookEx ") + (it->type == WH_MOUSE ? "WH_MOUSE" : "WH_KEYBOARD"));
  // A chain that is running keeps its place until it returns.
  if (st().runningHooks.empty())
    hs.erase(it);
  else
    it->dead = true;
  release(Res::Hook);
  return TRUE;
}

// The handle is ignored, as on Windows NT: the chain goes on from the hook
// procedure that is running.
LRESULT WINAPI CallNextHookEx(HHOOK, int code, WPARAM wp, LPARAM lp) {
  if (st().runningHooks.empty()) return 0;
  HHOOK current = st().runningHooks.back();
  auto& hs = st().hooks;
  for (size_t i = 0; i < hs.size(); ++i)
    if (hs[i].handle == current) {
      const Hook* next = nextHook(hs[i].type, i + 1);
      if (!next) return 0;
      Hook copy = *next;
      return invokeHook(copy, code, wp, lp);
    }
  return 0;
}

BOOL WINAPI GetCursorPos(LPPOINT pt) {
  logCall("GetCursorPos");
  if (!pt || st().cursorFails) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  *pt = st().cursor;
  return TRUE;
}

BOOL WINAPI SetCursorPos(int x, int y) {
  // Moving the cursor is a mouse movement, even to where it is already:
  // the hooks and the window under the cursor see it, as real input.
  mouseMove(POINT{x, y});
  return TRUE;
}

HWND WINAPI SetFocus(HWND hwnd) {
  if (hwnd && !find(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  if (recordingCalls()) logCall("SetFocus " + (hwnd ? find(hwnd)->className : std::string("-")));
  HWND old = st().focus;
  if (old == hwnd) return old;
  st().focus = hwnd;
  if (old) deliver(old, WM_KILLFOCUS, WPARAM(hwnd), 0, false);
  if (hwnd && st().focus == hwnd) deliver(hwnd, WM_SETFOCUS, WPARAM(old), 0, false);
  return old;
}

HWND WINAPI GetFocus(void) { return st().focus; }

SHORT WINAPI GetAsyncKeyState(int vk) { return st().asyncKeys[vk & 0xff] ? SHORT(0x8000) : 0; }

SHORT WINAPI GetKeyState(int vk) {
  int i = vk & 0xff;
  return SHORT((st().keys[i] ? 0xFF80 : 0) | (st().toggled[i] ? 1 : 0));
}

}  // extern "C"
