// The substitute window manager: classes, a z-ordered window tree, sent and
// posted messages, thread hooks, timers on a virtual clock, focus, cursor and
// keyboard state, and input delivery through the hooks.
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <deque>
#include <map>
#include <memory>

#include "host/win32.h"
#include "sim/win/control.h"
#include "sim/win/internal.h"
#include "sim/world.h"

namespace sim::win {
namespace {

std::string lower(std::string s) {
  for (auto& c : s) c = char(std::tolower((unsigned char)c));
  return s;
}

struct WindowClass {
  std::string name;
  UINT style;
  WNDPROC proc;
  HINSTANCE instance;
  HBRUSH background;
  ATOM atom;
};

struct Window {
  uintptr_t id;
  std::string className;
  WNDPROC proc;
  HINSTANCE instance;
  HWND parent;
  DWORD style;
  DWORD exStyle;
  RECT rect;  // in the parent's client coordinates (screen for top level)
  bool visible;
  std::string text;
  bool system;
  std::vector<HWND> children;  // front first
  bool destroying;
};

struct Hook {
  HHOOK handle;
  int type;
  HOOKPROC proc;
};

struct Timer {
  HWND hwnd;
  UINT_PTR id;
  unsigned interval;
  unsigned long long due;
  unsigned long long seq;
};

struct State {
  std::map<std::string, WindowClass> classes;  // by lower-case name
  ATOM nextAtom = 0xC000;
  std::map<uintptr_t, std::unique_ptr<Window>> windows;
  std::vector<HWND> topLevel;
  uintptr_t nextWindow = 0x10010;
  std::map<std::string, UINT> messages;  // registered, by lower-case name
  UINT nextMessage = 0xC000;
  std::vector<Hook> hooks;  // newest first
  uintptr_t nextHook = 0x20010;
  std::deque<MSG> queue;
  std::vector<Timer> timers;
  unsigned long long seq = 0;
  unsigned long long clock = 0;
  HWND focus = nullptr;
  POINT cursor{0, 0};
  bool cursorFails = false;
  bool keys[256] = {};
  std::map<int, int> metrics;
  LANGID uiLanguage = 0x409;
  bool record = false;
  std::vector<Delivery> deliveries;
  DWORD lastError = 0;
};

State& st() {
  static State& s = *new State();  // outlives static destruction
  return s;
}

Window* find(HWND h) {
  auto it = st().windows.find(uintptr_t(h));
  if (it == st().windows.end() || it->second->destroying) return nullptr;
  return it->second.get();
}

std::vector<HWND>& siblingsOf(Window* w) {
  if (w->parent) {
    Window* p = find(w->parent);
    if (p) return p->children;
  }
  return st().topLevel;
}

// Offset of a window's client area from its window rectangle.
int borderOf(const Window* w) { return (w->style & WS_BORDER) ? 1 : 0; }

// Screen position of the window's top-left corner.
POINT windowOrigin(const Window* w) {
  POINT p{w->rect.left, w->rect.top};
  if (w->parent) {
    if (Window* par = find(w->parent)) {
      POINT o = windowOrigin(par);
      p.x += o.x + borderOf(par);
      p.y += o.y + borderOf(par);
    }
  }
  return p;
}

POINT clientOrigin(const Window* w) {
  POINT o = windowOrigin(w);
  o.x += borderOf(w);
  o.y += borderOf(w);
  return o;
}

bool visibleChain(const Window* w) {
  while (w) {
    if (!w->visible) return false;
    w = w->parent ? find(w->parent) : nullptr;
  }
  return true;
}

HWND hitTest(const std::vector<HWND>& list, POINT pt) {
  for (HWND h : list) {
    Window* w = find(h);
    if (!w || !w->visible) continue;
    POINT o = windowOrigin(w);
    LONG wd = w->rect.right - w->rect.left, ht = w->rect.bottom - w->rect.top;
    if (pt.x >= o.x && pt.x < o.x + wd && pt.y >= o.y && pt.y < o.y + ht) {
      HWND child = hitTest(w->children, pt);
      return child ? child : h;
    }
  }
  return nullptr;
}

LRESULT deliver(HWND h, UINT msg, WPARAM wp, LPARAM lp, bool posted) {
  Window* w = find(h);
  if (!w || !w->proc) return 0;
  if (st().record) st().deliveries.push_back(Delivery{h, msg, wp, lp, posted});
  return w->proc(h, msg, wp, lp);
}

void insertFront(std::vector<HWND>& list, HWND h, bool topmost) {
  if (topmost) {
    list.insert(list.begin(), h);
    return;
  }
  auto it = list.begin();
  while (it != list.end()) {
    Window* o = find(*it);
    if (!o || !(o->exStyle & WS_EX_TOPMOST)) break;
    ++it;
  }
  list.insert(it, h);
}

void destroyTree(HWND h) {
  Window* w = find(h);
  if (!w) return;
  std::vector<HWND> kids = w->children;
  deliver(h, WM_DESTROY, 0, 0, false);
  for (HWND k : kids) destroyTree(k);
  deliver(h, WM_NCDESTROY, 0, 0, false);
  w->destroying = true;
  auto& sib = w->parent && st().windows.count(uintptr_t(w->parent)) ? st().windows[uintptr_t(w->parent)]->children
                                                                    : st().topLevel;
  sib.erase(std::remove(sib.begin(), sib.end(), h), sib.end());
  auto& t = st().timers;
  for (auto it = t.begin(); it != t.end();) {
    if (it->hwnd == h) {
      release(Res::Timer);
      it = t.erase(it);
    } else {
      ++it;
    }
  }
  if (st().focus == h) st().focus = nullptr;
  if (!w->system) {
    release(Res::Window);
    logCall("DestroyWindow " + w->className);
  }
  st().windows.erase(uintptr_t(h));
}

int metric(int index) {
  auto it = st().metrics.find(index);
  if (it != st().metrics.end()) return it->second;
  switch (index) {
    case SM_CXSCREEN: return 1280;
    case SM_CYSCREEN: return 1024;
    case SM_CXDOUBLECLK: return 4;
    case SM_CYDOUBLECLK: return 4;
    default: return 0;
  }
}

void resetState() {
  State& s = st();
  std::vector<HWND> tops = s.topLevel;
  for (HWND h : tops) destroyTree(h);
  s = State();
}

[[maybe_unused]] const bool registered = (onReset(resetState), true);

HINSTANCE exeInstance() {
  static char anchor;
  return reinterpret_cast<HINSTANCE>(&anchor);
}

}  // namespace

void setLastErrorCode(DWORD e) { st().lastError = e; }

HINSTANCE systemInstance() { return exeInstance(); }

HWND createSystemWindow(const char* className, const char* title, DWORD style, const RECT& rect, HWND parent,
                        WNDPROC proc) {
  auto w = std::make_unique<Window>();
  HWND h = reinterpret_cast<HWND>(st().nextWindow);
  st().nextWindow += 2;
  w->id = uintptr_t(h);
  w->className = className;
  w->proc = proc ? proc : DefWindowProcA;
  w->instance = exeInstance();
  w->parent = parent;
  w->style = style;
  w->exStyle = 0;
  w->rect = rect;
  w->visible = (style & WS_VISIBLE) != 0;
  w->text = title ? title : "";
  w->system = true;
  w->destroying = false;
  Window* raw = w.get();
  st().windows[uintptr_t(h)] = std::move(w);
  insertFront(siblingsOf(raw), h, false);
  return h;
}

unsigned long long now() { return st().clock; }

void pumpMessages() {
  size_t guard = 0;
  while (!st().queue.empty() && guard++ < 100000) {
    MSG m = st().queue.front();
    st().queue.pop_front();
    if (m.hwnd && !find(m.hwnd)) continue;  // a message for a destroyed window is dropped
    deliver(m.hwnd, m.message, m.wParam, m.lParam, true);
  }
}

size_t pendingMessages() { return st().queue.size(); }

void advance(unsigned long long ms) {
  unsigned long long end = st().clock + ms;
  pumpMessages();
  for (;;) {
    auto& t = st().timers;
    auto next = std::min_element(t.begin(), t.end(), [](const Timer& a, const Timer& b) {
      return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    if (next == t.end() || next->due > end) break;
    st().clock = next->due;
    Timer fired = *next;
    next->due += std::max(1u, fired.interval);  // a Windows timer is periodic until killed
    deliver(fired.hwnd, WM_TIMER, fired.id, 0, true);
    pumpMessages();
  }
  st().clock = end;
  pumpMessages();
}

bool timerRunning(HWND hwnd, UINT_PTR id) {
  for (auto& t : st().timers)
    if (t.hwnd == hwnd && t.id == id) return true;
  return false;
}

size_t timerCount() { return st().timers.size(); }

LRESULT runHooks(int idHook, int code, WPARAM wParam, LPARAM lParam) {
  for (auto& h : st().hooks)
    if (h.type == idHook) return h.proc(code, wParam, lParam);
  return 0;
}

int hookCount(int idHook) {
  int n = 0;
  for (auto& h : st().hooks)
    if (h.type == idHook) ++n;
  return n;
}

void setCursor(POINT screen) { st().cursor = screen; }
void setCursorFails(bool fails) { st().cursorFails = fails; }

void mouseMove(POINT screen) {
  st().cursor = screen;
  HWND target = hitTest(st().topLevel, screen);
  MOUSEHOOKSTRUCT mh{screen, target, 1, 0};
  runHooks(WH_MOUSE, HC_ACTION, WM_MOUSEMOVE, reinterpret_cast<LPARAM>(&mh));
  if (Window* w = find(target)) {
    POINT o = clientOrigin(w);
    WPARAM keys = (st().keys[VK_CONTROL] ? MK_CONTROL : 0) | (st().keys[VK_SHIFT] ? MK_SHIFT : 0);
    deliver(target, WM_MOUSEMOVE, keys, MAKELPARAM(screen.x - o.x, screen.y - o.y), false);
  }
}

void mouseButton(UINT message) {
  POINT screen = st().cursor;
  HWND target = hitTest(st().topLevel, screen);
  MOUSEHOOKSTRUCT mh{screen, target, 1, 0};
  runHooks(WH_MOUSE, HC_ACTION, message, reinterpret_cast<LPARAM>(&mh));
  if (Window* w = find(target)) {
    POINT o = clientOrigin(w);
    deliver(target, message, 0, MAKELPARAM(screen.x - o.x, screen.y - o.y), false);
  }
}

namespace {
LPARAM keyParam(bool down, bool wasDown, unsigned repeat) {
  DWORD lp = repeat & 0xffff;
  if (wasDown) lp |= 1u << 30;
  if (!down) lp |= 1u << 31;
  return LPARAM(lp);
}
}  // namespace

void keyDown(int vk, bool autoRepeat) {
  bool was = st().keys[vk & 0xff];
  (void)autoRepeat;
  st().keys[vk & 0xff] = true;
  runHooks(WH_KEYBOARD, HC_ACTION, WPARAM(vk), keyParam(true, was, 1));
  if (st().focus) deliver(st().focus, WM_KEYDOWN, WPARAM(vk), keyParam(true, was, 1), false);
}

void keyUp(int vk) {
  st().keys[vk & 0xff] = false;
  runHooks(WH_KEYBOARD, HC_ACTION, WPARAM(vk), keyParam(false, true, 1));
  if (st().focus) deliver(st().focus, WM_KEYUP, WPARAM(vk), keyParam(false, true, 1), false);
}

std::string windowClass(HWND hwnd) {
  Window* w = find(hwnd);
  return w ? w->className : std::string();
}

std::string windowText(HWND hwnd) {
  Window* w = find(hwnd);
  return w ? w->text : std::string();
}

HWND findWindow(const char* className) {
  for (auto& [id, w] : st().windows)
    if (!w->destroying && lower(w->className) == lower(className)) return reinterpret_cast<HWND>(id);
  return nullptr;
}

std::vector<HWND> windowsOfClass(const char* className) {
  std::vector<HWND> out;
  for (auto& [id, w] : st().windows)
    if (!w->destroying && lower(w->className) == lower(className)) out.push_back(reinterpret_cast<HWND>(id));
  return out;
}

RECT windowRectInParent(HWND hwnd) {
  Window* w = find(hwnd);
  return w ? w->rect : RECT{0, 0, 0, 0};
}

bool classRegistered(const char* className) { return st().classes.count(lower(className)) != 0; }
int screenWidth() { return metric(SM_CXSCREEN); }
int screenHeight() { return metric(SM_CYSCREEN); }
void setSystemMetric(int index, int value) { st().metrics[index] = value; }
void setThreadUILanguage(LANGID lang) { st().uiLanguage = lang; }
LANGID threadUILanguage() { return st().uiLanguage; }

void recordDeliveries(bool on) { st().record = on; }
const std::vector<Delivery>& deliveries() { return st().deliveries; }
void clearDeliveries() { st().deliveries.clear(); }

HBRUSH classBackground(HWND hwnd) {
  Window* w = find(hwnd);
  if (!w) return nullptr;
  auto it = st().classes.find(lower(w->className));
  return it == st().classes.end() ? nullptr : it->second.background;
}

}  // namespace sim::win

using namespace sim;
using namespace sim::win;

extern "C" {

DWORD WINAPI GetCurrentThreadId(void) { return DWORD(syscall(SYS_gettid)); }
DWORD WINAPI GetLastError(void) { return st().lastError; }
void WINAPI SetLastError(DWORD e) { st().lastError = e; }

ATOM WINAPI RegisterClassA(const WNDCLASSA* wc) {
  if (!wc || !wc->lpszClassName || !wc->lpfnWndProc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::string key = lower(wc->lpszClassName);
  logCall(std::string("RegisterClassA ") + wc->lpszClassName);
  if (st().classes.count(key)) {
    SetLastError(1410);  // ERROR_CLASS_ALREADY_EXISTS
    return 0;
  }
  ATOM atom = st().nextAtom++;
  st().classes[key] = WindowClass{wc->lpszClassName, wc->style, wc->lpfnWndProc, wc->hInstance, wc->hbrBackground,
                                  atom};
  return atom;
}

BOOL WINAPI UnregisterClassA(LPCSTR name, HINSTANCE inst) {
  if (!name) return FALSE;
  logCall(std::string("UnregisterClassA ") + name);
  auto it = st().classes.find(lower(name));
  if (it == st().classes.end() || it->second.instance != inst) {
    SetLastError(1411);  // ERROR_CLASS_DOES_NOT_EXIST
    return FALSE;
  }
  if (findWindow(name)) {
    SetLastError(1412);  // ERROR_CLASS_HAS_WINDOWS
    return FALSE;
  }
  st().classes.erase(it);
  return TRUE;
}

HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int w,
                            int h, HWND parent, HMENU, HINSTANCE instance, LPVOID param) {
  logCall(std::string("CreateWindowExA ") + (className ? className : "?"));
  if (shouldFail("CreateWindowExA")) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  auto it = className ? st().classes.find(lower(className)) : st().classes.end();
  if (it == st().classes.end()) {
    SetLastError(1411);
    return nullptr;
  }
  if ((style & WS_CHILD) && !find(parent)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  auto win = std::make_unique<Window>();
  HWND hwnd = reinterpret_cast<HWND>(st().nextWindow);
  st().nextWindow += 2;
  win->id = uintptr_t(hwnd);
  win->className = it->second.name;
  win->proc = it->second.proc;
  win->instance = instance;
  win->parent = parent;
  win->style = style;
  win->exStyle = exStyle;
  win->rect = RECT{x, y, x + w, y + h};
  win->visible = (style & WS_VISIBLE) != 0;
  win->text = windowName ? windowName : "";
  win->system = false;
  win->destroying = false;
  Window* raw = win.get();
  st().windows[uintptr_t(hwnd)] = std::move(win);
  insertFront(siblingsOf(raw), hwnd, (exStyle & WS_EX_TOPMOST) != 0);
  acquire(Res::Window);
  if (deliver(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(param), false) == 0 && raw->proc != DefWindowProcA) {
    // A window procedure that refuses WM_NCCREATE is treated as DefWindowProc would: accepted.
  }
  if (deliver(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(param), false) == -1) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  return hwnd;
}

BOOL WINAPI DestroyWindow(HWND hwnd) {
  if (!find(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  destroyTree(hwnd);
  return TRUE;
}

BOOL WINAPI IsWindow(HWND hwnd) { return find(hwnd) ? TRUE : FALSE; }
BOOL WINAPI IsWindowVisible(HWND hwnd) {
  Window* w = find(hwnd);
  return w && visibleChain(w) ? TRUE : FALSE;
}
HWND WINAPI GetParent(HWND hwnd) {
  Window* w = find(hwnd);
  return w ? w->parent : nullptr;
}

UINT WINAPI RegisterWindowMessageA(LPCSTR name) {
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  logCall(std::string("RegisterWindowMessageA ") + name);
  std::string key = lower(name);
  auto it = st().messages.find(key);
  if (it != st().messages.end()) return it->second;
  UINT id = st().nextMessage++;
  st().messages[key] = id;
  return id;
}

LRESULT WINAPI SendMessageA(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (!find(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return deliver(hwnd, msg, wp, lp, false);
}

BOOL WINAPI PostMessageA(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (hwnd && !find(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  st().queue.push_back(MSG{hwnd, msg, wp, lp, DWORD(st().clock), st().cursor});
  return TRUE;
}

BOOL WINAPI PeekMessageA(LPMSG msg, HWND hwnd, UINT first, UINT last, UINT remove) {
  auto& q = st().queue;
  for (auto it = q.begin(); it != q.end(); ++it) {
    if (hwnd && it->hwnd != hwnd) continue;
    // Both bounds 0 means every message.
    if ((first || last) && (it->message < first || it->message > last)) continue;
    *msg = *it;
    if (remove & PM_REMOVE) q.erase(it);
    return TRUE;
  }
  return FALSE;
}

BOOL WINAPI GetMessageA(LPMSG msg, HWND hwnd, UINT a, UINT b) {
  if (!PeekMessageA(msg, hwnd, a, b, PM_REMOVE)) {
    msg->message = WM_QUIT;
    return FALSE;
  }
  return msg->message != WM_QUIT;
}

BOOL WINAPI TranslateMessage(const MSG*) { return FALSE; }

LRESULT WINAPI DispatchMessageA(const MSG* msg) {
  if (!msg || !find(msg->hwnd)) return 0;
  return deliver(msg->hwnd, msg->message, msg->wParam, msg->lParam, true);
}

LRESULT WINAPI DefWindowProcA(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  Window* w = find(hwnd);
  switch (msg) {
    case WM_NCCREATE: return TRUE;
    case WM_SETTEXT:
      if (w) w->text = lp ? reinterpret_cast<const char*>(lp) : "";
      return TRUE;
    case WM_GETTEXTLENGTH: return w ? LRESULT(w->text.size()) : 0;
    case WM_GETTEXT: {
      if (!w || wp == 0) return 0;
      char* buf = reinterpret_cast<char*>(lp);
      size_t n = std::min<size_t>(w->text.size(), wp - 1);
      std::memcpy(buf, w->text.data(), n);
      buf[n] = 0;
      return LRESULT(n);
    }
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    default: return 0;
  }
  (void)wp;
}

HHOOK WINAPI SetWindowsHookExA(int idHook, HOOKPROC proc, HINSTANCE, DWORD threadId) {
  const char* name = idHook == WH_MOUSE ? "WH_MOUSE" : idHook == WH_KEYBOARD ? "WH_KEYBOARD" : "WH_OTHER";
  logCall(std::string("SetWindowsHookExA ") + name);
  if (shouldFail(std::string("SetWindowsHookExA:") + name) || !proc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (threadId != GetCurrentThreadId()) {
    SetLastError(1428);  // ERROR_HOOK_NEEDS_HMOD: no global hooks in the substitute
    return nullptr;
  }
  HHOOK h = reinterpret_cast<HHOOK>(st().nextHook);
  st().nextHook += 2;
  st().hooks.insert(st().hooks.begin(), Hook{h, idHook, proc});
  acquire(Res::Hook);
  return h;
}

BOOL WINAPI UnhookWindowsHookEx(HHOOK hhk) {
  auto& hs = st().hooks;
  auto it = std::find_if(hs.begin(), hs.end(), [&](const Hook& h) { return h.handle == hhk; });
  if (it == hs.end()) {
    logCall("UnhookWindowsHookEx invalid");
    SetLastError(1404);  // ERROR_INVALID_HOOK_HANDLE
    return FALSE;
  }
  logCall(std::string("UnhookWindowsHookEx ") + (it->type == WH_MOUSE ? "WH_MOUSE" : "WH_KEYBOARD"));
  hs.erase(it);
  release(Res::Hook);
  return TRUE;
}

LRESULT WINAPI CallNextHookEx(HHOOK hhk, int code, WPARAM wp, LPARAM lp) {
  auto& hs = st().hooks;
  auto it = std::find_if(hs.begin(), hs.end(), [&](const Hook& h) { return h.handle == hhk; });
  if (it == hs.end()) return 0;
  int type = it->type;
  for (++it; it != hs.end(); ++it)
    if (it->type == type) return it->proc(code, wp, lp);
  return 0;
}

UINT_PTR WINAPI SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC) {
  if (hwnd && !find(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  logCall("SetTimer " + std::to_string(id) + " " + std::to_string(elapse));
  auto& t = st().timers;
  for (auto& tm : t)
    if (tm.hwnd == hwnd && tm.id == id) {  // setting it again replaces it
      tm.interval = elapse;
      tm.due = st().clock + std::max(1u, elapse);
      tm.seq = st().seq++;
      return id;
    }
  t.push_back(Timer{hwnd, id, elapse, st().clock + std::max(1u, elapse), st().seq++});
  acquire(Res::Timer);
  return id;
}

BOOL WINAPI KillTimer(HWND hwnd, UINT_PTR id) {
  auto& t = st().timers;
  for (auto it = t.begin(); it != t.end(); ++it)
    if (it->hwnd == hwnd && it->id == id) {
      t.erase(it);
      release(Res::Timer);
      return TRUE;
    }
  SetLastError(1402);  // ERROR_INVALID_TIMER_HANDLE... Windows answers FALSE for an unknown timer
  return FALSE;
}

BOOL WINAPI GetCursorPos(LPPOINT pt) {
  if (!pt || st().cursorFails) return FALSE;
  *pt = st().cursor;
  return TRUE;
}

BOOL WINAPI SetCursorPos(int x, int y) {
  st().cursor = POINT{x, y};
  return TRUE;
}

HWND WINAPI WindowFromPoint(POINT pt) { return hitTest(st().topLevel, pt); }

BOOL WINAPI ScreenToClient(HWND hwnd, LPPOINT pt) {
  Window* w = find(hwnd);
  if (!w || !pt) return FALSE;
  POINT o = clientOrigin(w);
  pt->x -= o.x;
  pt->y -= o.y;
  return TRUE;
}

BOOL WINAPI ClientToScreen(HWND hwnd, LPPOINT pt) {
  Window* w = find(hwnd);
  if (!w || !pt) return FALSE;
  POINT o = clientOrigin(w);
  pt->x += o.x;
  pt->y += o.y;
  return TRUE;
}

BOOL WINAPI GetClientRect(HWND hwnd, LPRECT r) {
  Window* w = find(hwnd);
  if (!w || !r) return FALSE;
  int b = borderOf(w);
  *r = RECT{0, 0, std::max<LONG>(0, w->rect.right - w->rect.left - 2 * b),
            std::max<LONG>(0, w->rect.bottom - w->rect.top - 2 * b)};
  return TRUE;
}

BOOL WINAPI GetWindowRect(HWND hwnd, LPRECT r) {
  Window* w = find(hwnd);
  if (!w || !r) return FALSE;
  POINT o = windowOrigin(w);
  *r = RECT{o.x, o.y, o.x + (w->rect.right - w->rect.left), o.y + (w->rect.bottom - w->rect.top)};
  return TRUE;
}

BOOL WINAPI MoveWindow(HWND hwnd, int x, int y, int cx, int cy, BOOL) {
  Window* w = find(hwnd);
  if (!w) return FALSE;
  w->rect = RECT{x, y, x + cx, y + cy};
  return TRUE;
}

BOOL WINAPI SetWindowPos(HWND hwnd, HWND, int x, int y, int cx, int cy, UINT flags) {
  Window* w = find(hwnd);
  if (!w) return FALSE;
  LONG wd = w->rect.right - w->rect.left, ht = w->rect.bottom - w->rect.top;
  if (!(flags & SWP_NOMOVE)) {
    w->rect.left = x;
    w->rect.top = y;
  }
  if (!(flags & SWP_NOSIZE)) {
    wd = cx;
    ht = cy;
  }
  w->rect.right = w->rect.left + wd;
  w->rect.bottom = w->rect.top + ht;
  if (flags & SWP_SHOWWINDOW) w->visible = true;
  if (flags & SWP_HIDEWINDOW) w->visible = false;
  return TRUE;
}

BOOL WINAPI ShowWindow(HWND hwnd, int cmd) {
  Window* w = find(hwnd);
  if (!w) return FALSE;
  bool was = w->visible;
  bool show = cmd != SW_HIDE;
  if (was != show) {
    w->visible = show;
    deliver(hwnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0, false);
    if (show) deliver(hwnd, WM_PAINT, 0, 0, false);
  }
  return was ? TRUE : FALSE;
}

BOOL WINAPI SetWindowTextA(HWND hwnd, LPCSTR text) {
  if (!find(hwnd)) return FALSE;
  return SendMessageA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

int WINAPI GetWindowTextA(HWND hwnd, LPSTR buf, int max) {
  if (!find(hwnd) || !buf || max <= 0) return 0;
  return int(SendMessageA(hwnd, WM_GETTEXT, WPARAM(max), reinterpret_cast<LPARAM>(buf)));
}

int WINAPI GetWindowTextLengthA(HWND hwnd) {
  if (!find(hwnd)) return 0;
  return int(SendMessageA(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

BOOL WINAPI InvalidateRect(HWND hwnd, const RECT*, BOOL) { return find(hwnd) || !hwnd ? TRUE : FALSE; }
BOOL WINAPI UpdateWindow(HWND hwnd) {
  if (!find(hwnd)) return FALSE;
  deliver(hwnd, WM_PAINT, 0, 0, false);
  return TRUE;
}

HWND WINAPI SetFocus(HWND hwnd) {
  if (hwnd && !find(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  HWND old = st().focus;
  if (old == hwnd) return old;
  st().focus = hwnd;
  if (old) deliver(old, WM_KILLFOCUS, WPARAM(hwnd), 0, false);
  if (hwnd) deliver(hwnd, WM_SETFOCUS, WPARAM(old), 0, false);
  return old;
}

HWND WINAPI GetFocus(void) { return st().focus; }

SHORT WINAPI GetAsyncKeyState(int vk) { return st().keys[vk & 0xff] ? SHORT(0x8000) : 0; }
SHORT WINAPI GetKeyState(int vk) { return st().keys[vk & 0xff] ? SHORT(0x8000) : 0; }
int WINAPI GetSystemMetrics(int index) { return metric(index); }

BOOL WINAPI OffsetRect(LPRECT r, int dx, int dy) {
  if (!r) return FALSE;
  r->left += dx;
  r->right += dx;
  r->top += dy;
  r->bottom += dy;
  return TRUE;
}

BOOL WINAPI SetRect(LPRECT r, int l, int t, int rr, int b) {
  if (!r) return FALSE;
  *r = RECT{l, t, rr, b};
  return TRUE;
}

LPSTR WINAPI CharLowerA(LPSTR s) {
  if (IS_INTRESOURCE(s)) return LPSTR(uintptr_t(std::tolower(int(uintptr_t(s)))));
  for (char* p = s; *p; ++p) *p = char(std::tolower((unsigned char)*p));
  return s;
}

LPSTR WINAPI CharUpperA(LPSTR s) {
  if (IS_INTRESOURCE(s)) return LPSTR(uintptr_t(std::toupper(int(uintptr_t(s)))));
  for (char* p = s; *p; ++p) *p = char(std::toupper((unsigned char)*p));
  return s;
}

LPSTR WINAPI CharNextA(LPCSTR s) { return const_cast<LPSTR>(*s ? s + 1 : s); }

}  // extern "C"
