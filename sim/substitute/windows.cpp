// The substitute window manager's window tree and classes: classes by
// name, a z-ordered tree of windows with their frames measured from the
// system's metrics, moving, sizing, showing and hiding with the messages
// around each change, destruction, the default window procedure, and the
// editor's own windows.

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "host/win32.h"
#include "sim/core/codec/case_fold.h"
#include "sim/core/codec/codepage.h"
#include "sim/core/world.h"
#include "sim/platform/control.h"
#include "sim/substitute/inspect.h"
#include "sim/substitute/internal.h"
#include "sim/substitute/window_manager.h"

namespace sim::win::wm {
namespace {

// Whether two names are the same but for case.
bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (codec::foldLower(codec::kAnsiCodePage, a[i]) != codec::foldLower(codec::kAnsiCodePage, b[i])) return false;
  return true;
}

// Forgets the windows found lately (an entry leaves the table, or a new
// one comes).
void forgetFound() {
  for (State::Found& f : st().found) f = State::Found();
}

Insets insetsFor(DWORD style, DWORD exStyle, bool menu) {
  Insets in;
  int bx = 0, by = 0;
  if (style & WS_THICKFRAME) {
    bx = metric(SM_CXFRAME);
    by = metric(SM_CYFRAME);
  } else if (style & WS_DLGFRAME) {
    bx = metric(SM_CXDLGFRAME);
    by = metric(SM_CYDLGFRAME);
  } else if (style & WS_BORDER) {
    bx = metric(SM_CXBORDER);
    by = metric(SM_CYBORDER);
  }
  if (exStyle & WS_EX_CLIENTEDGE) {
    bx += metric(SM_CXEDGE);
    by += metric(SM_CYEDGE);
  }
  in.left = in.right = bx;
  in.top = in.bottom = by;
  if ((style & WS_CAPTION) == WS_CAPTION) in.top += metric(SM_CYCAPTION);
  if (menu) in.top += metric(SM_CYMENU);
  return in;
}

bool hasMenuBar(const Window* w) { return w->menu && !(w->style & WS_CHILD); }

Insets insetsOf(const Window* w) { return insetsFor(w->style, w->exStyle, hasMenuBar(w)); }

// Screen position of the window's top-left corner.
POINT windowOrigin(const Window* w) {
  POINT p{w->rect.left, w->rect.top};
  if (w->parent) {
    if (Window* par = find(w->parent)) {
      POINT o = windowOrigin(par);
      Insets in = insetsOf(par);
      p.x += o.x + in.left;
      p.y += o.y + in.top;
    }
  }
  return p;
}

LONG widthOf(const Window* w) { return w->rect.right - w->rect.left; }

LONG heightOf(const Window* w) { return w->rect.bottom - w->rect.top; }

bool isTopmost(HWND h) {
  Window* w = find(h);
  return w && (w->exStyle & WS_EX_TOPMOST);
}

// Puts a window at the front of its band: topmost windows before all
// others, the rest after the last topmost one.
void placeFront(std::vector<HWND>& list, HWND h) {
  list.erase(std::remove(list.begin(), list.end(), h), list.end());
  if (isTopmost(h)) {
    list.insert(list.begin(), h);
    return;
  }
  auto it = list.begin();
  while (it != list.end() && isTopmost(*it)) ++it;
  list.insert(it, h);
}

// Where a new window goes: a top-level window in front of the other
// non-topmost ones (a topmost one in front of all), a child window behind
// its siblings (so that siblings keep the order they were made in; a child
// is not made topmost, only SetWindowPos makes it so).
void linkNew(Window* w, HWND h) {
  std::vector<HWND>& list = siblingsOf(w);
  if (w->parent)
    list.push_back(h);
  else
    placeFront(list, h);
}

// Focus leaves a window that is hidden or destroyed for that window's parent.
void revertFocusFrom(Window* w) {
  HWND focus = st().focus;
  if (!focus || !isAncestorOrSelf(reinterpret_cast<HWND>(w->id), focus)) return;
  HWND parent = w->parent && find(w->parent) && !find(w->parent)->dying ? w->parent : nullptr;
  SetFocus(parent);
}

// WM_DESTROY goes to a window before its children.
void sendDestroy(HWND h) {
  Window* w = find(h);
  if (!w) return;
  w->dying = true;
  deliver(h, WM_DESTROY, 0, 0, false);
  std::vector<HWND> kids = w->children;
  for (HWND k : kids) sendDestroy(k);
}

// WM_NCDESTROY goes to the children first; then the window is gone.
void finishDestroy(HWND h) {
  Window* w = find(h);
  if (!w) return;
  std::vector<HWND> kids = w->children;
  for (HWND k : kids) finishDestroy(k);
  deliver(h, WM_NCDESTROY, 0, 0, false);
  w->destroying = true;
  auto& sib = w->parent && st().windows.count(uintptr_t(w->parent)) ? st().windows[uintptr_t(w->parent)]->children
                                                                    : st().topLevel;
  sib.erase(std::remove(sib.begin(), sib.end(), h), sib.end());
  killTimersOf(h);
  if (st().focus == h) st().focus = nullptr;
  if (st().lastClick.hwnd == h) st().lastClick.valid = false;
  if (st().leaveTracked == h) st().leaveTracked = nullptr;
  if (!w->system) {
    release(Res::Window);
    if (recordingCalls()) logCall("DestroyWindow " + w->className);
  }
  forgetFound();
  st().windows.erase(uintptr_t(h));
}

// Moves, sizes, re-orders, shows or hides a window with the two
// WM_WINDOWPOS messages around the change.
// What WM_NCCALCSIZE with wParam TRUE points to: the new, old and old
// client rectangles, and the position being applied.
struct NcCalcSizeParams {
  RECT rgrc[3];
  WINDOWPOS* lppos;
};

// A reset ends the process's windows without a word to their procedures,
// which may belong to a module that is gone.
void resetState() { st() = State(); }

[[maybe_unused]] const bool registered = (onReset(resetState), true);

}  // namespace

std::string lower(const std::string& s) { return codec::foldLower(codec::kAnsiCodePage, s); }

State& st() {
  static State& s = *new State();  // outlives static destruction
  return s;
}

Window* find(HWND h) {
  State& s = st();
  State::Found& f = s.found[(uintptr_t(h) >> 1) % State::kFound];  // handles go up by two
  if (f.window && f.handle == uintptr_t(h)) return f.window->destroying ? nullptr : f.window;
  auto it = s.windows.find(uintptr_t(h));
  if (it == s.windows.end()) return nullptr;
  f.handle = uintptr_t(h);
  f.window = it->second.get();
  return it->second->destroying ? nullptr : it->second.get();
}

std::vector<HWND>& siblingsOf(Window* w) {
  if (w->parent) {
    Window* p = find(w->parent);
    if (p) return p->children;
  }
  return st().topLevel;
}

POINT clientOrigin(const Window* w) {
  POINT o = windowOrigin(w);
  Insets in = insetsOf(w);
  o.x += in.left;
  o.y += in.top;
  return o;
}

// The client area's size.
SIZE clientSize(const Window* w) {
  Insets in = insetsOf(w);
  return SIZE{std::max<LONG>(0, widthOf(w) - in.left - in.right), std::max<LONG>(0, heightOf(w) - in.top - in.bottom)};
}

RECT windowScreenRect(const Window* w) {
  POINT o = windowOrigin(w);
  return RECT{o.x, o.y, o.x + widthOf(w), o.y + heightOf(w)};
}

RECT clientScreenRect(const Window* w) {
  POINT o = clientOrigin(w);
  SIZE s = clientSize(w);
  return RECT{o.x, o.y, o.x + s.cx, o.y + s.cy};
}

bool inClient(const Window* w, POINT pt) {
  RECT c = clientScreenRect(w);
  return pt.x >= c.left && pt.x < c.right && pt.y >= c.top && pt.y < c.bottom;
}

bool visibleChain(const Window* w) {
  while (w) {
    if (!w->visible) return false;
    w = w->parent ? find(w->parent) : nullptr;
  }
  return true;
}

// The frontmost visible, enabled window at a screen point; children are
// clipped to their parent's client area.
HWND hitTest(const std::vector<HWND>& list, POINT pt) {
  for (HWND h : list) {
    Window* w = find(h);
    if (!w || !w->visible || (w->style & WS_DISABLED)) continue;
    POINT o = windowOrigin(w);
    if (pt.x >= o.x && pt.x < o.x + widthOf(w) && pt.y >= o.y && pt.y < o.y + heightOf(w)) {
      HWND child = inClient(w, pt) ? hitTest(w->children, pt) : nullptr;
      return child ? child : h;
    }
  }
  return nullptr;
}

HWND handleOf(const Window* w) { return reinterpret_cast<HWND>(w->id); }

bool isAncestorOrSelf(HWND ancestor, HWND h) {
  while (h) {
    if (h == ancestor) return true;
    Window* w = find(h);
    h = w ? w->parent : nullptr;
  }
  return false;
}

RECT offsetBy(RECT r, LONG dx, LONG dy) { return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

BOOL applyWindowPos(Window* w, HWND after, int x, int y, int cx, int cy, UINT flags) {
  HWND h = reinterpret_cast<HWND>(w->id);
  if (cx < 0) cx = 0;
  if (cy < 0) cy = 0;
  if (x == w->rect.left && y == w->rect.top) flags |= SWP_NOMOVE;
  if (cx == widthOf(w) && cy == heightOf(w)) flags |= SWP_NOSIZE;
  if ((flags & SWP_SHOWWINDOW) && w->visible) flags &= ~UINT(SWP_SHOWWINDOW);
  if ((flags & SWP_HIDEWINDOW) && !w->visible) flags &= ~UINT(SWP_HIDEWINDOW);
  WINDOWPOS pos{h, after, x, y, cx, cy, flags};
  if (flags & SWP_NOMOVE) {
    pos.x = w->rect.left;
    pos.y = w->rect.top;
  }
  if (flags & SWP_NOSIZE) {
    pos.cx = widthOf(w);
    pos.cy = heightOf(w);
  }
  deliver(h, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos), false);
  if (!(w = find(h))) return FALSE;
  flags = pos.flags;
  bool geometry = !(flags & SWP_NOMOVE) || !(flags & SWP_NOSIZE);
  bool shownBefore = visibleChain(w);
  RECT before = windowScreenRect(w);
  SIZE clientBefore = clientSize(w);
  if (!(flags & SWP_NOMOVE)) {
    LONG wd = widthOf(w), ht = heightOf(w);
    w->rect = RECT{pos.x, pos.y, pos.x + wd, pos.y + ht};
  }
  if (!(flags & SWP_NOSIZE)) {
    w->rect.right = w->rect.left + pos.cx;
    w->rect.bottom = w->rect.top + pos.cy;
  }
  if (!(flags & SWP_NOSIZE) || (flags & SWP_FRAMECHANGED)) {
    // A new size has its frame measured again, as on Windows.
    NcCalcSizeParams nc{{w->rect, w->rect, w->rect}, &pos};
    deliver(h, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&nc), false);
    if (!(w = find(h))) return FALSE;
  }
  if (!(flags & SWP_NOZORDER)) {
    std::vector<HWND>& list = siblingsOf(w);
    if (after == HWND_TOPMOST) {
      w->exStyle |= WS_EX_TOPMOST;
      placeFront(list, h);
    } else if (after == HWND_NOTOPMOST) {
      w->exStyle &= ~DWORD(WS_EX_TOPMOST);
      placeFront(list, h);
    } else if (after == HWND_TOP) {
      placeFront(list, h);
    } else if (after == HWND_BOTTOM) {
      w->exStyle &= ~DWORD(WS_EX_TOPMOST);
      list.erase(std::remove(list.begin(), list.end(), h), list.end());
      list.push_back(h);
    } else if (after != h && std::find(list.begin(), list.end(), after) != list.end()) {
      list.erase(std::remove(list.begin(), list.end(), h), list.end());
      list.insert(std::find(list.begin(), list.end(), after) + 1, h);
    }
  }
  // A window that is on the screen and moves takes its picture along (the
  // system copies its bits); what it uncovers is painted again, and so is
  // what it newly covers of itself, unless it asked for no redrawing.
  if (geometry && shownBefore && !(flags & SWP_HIDEWINDOW)) {
    RECT placed = windowScreenRect(w);
    if (keepingPixels() && !(flags & SWP_NOMOVE)) {
      RECT moved{before.left, before.top,
                 before.left + std::min(before.right - before.left, placed.right - placed.left),
                 before.top + std::min(before.bottom - before.top, placed.bottom - placed.top)};
      movePixels(moved, POINT{placed.left, placed.top}, visibleRegion(h, false));
    }
    if (!(flags & SWP_NOREDRAW)) {
      Region uncovered(before);
      uncovered.subtract(placed);
      for (const RECT& r : uncovered.rects()) exposeBeneath(w, r);
      SIZE now = clientSize(w);
      if (now.cx > clientBefore.cx) {
        RECT strip{clientBefore.cx, 0, now.cx, now.cy};
        invalidate(w, &strip, true);
      }
      if (now.cy > clientBefore.cy) {
        RECT strip{0, clientBefore.cy, now.cx, now.cy};
        invalidate(w, &strip, true);
      }
      if (!(flags & SWP_NOSIZE)) deliver(h, WM_NCPAINT, 1, 0, false);
      if (!(w = find(h))) return FALSE;
    }
  }
  if (flags & SWP_SHOWWINDOW) {
    w->visible = true;
    if (!(flags & SWP_NOREDRAW) && visibleChain(w)) {
      // A top-level window whose class saves the bits under it keeps what
      // the screen showed there.
      // What is still to be painted there is not on the screen yet: those
      // bits are no good.
      if (!w->parent && (w->classStyle & CS_SAVEBITS) && !paintDueUnder(windowScreenRect(w), w)) {
        w->underAt = windowScreenRect(w);
        w->under = keepingPixels() ? copyPixels(w->underAt) : std::vector<uint32_t>();
        w->saved = true;
      }
      invalidateTree(h, nullptr, true);
      frameAndEraseTree(h);
      if (!(w = find(h))) return FALSE;
    }
  }
  if (flags & SWP_HIDEWINDOW) {
    w->visible = false;
    revertFocusFrom(w);
    if (!(w = find(h))) return FALSE;
    if (!(flags & SWP_NOREDRAW) && shownBefore) exposeBeneath(w, before);
  }
  deliver(h, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos), false);
  if ((flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW)) && st().visibilityObserver) {
    auto observer = st().visibilityObserver;  // it may replace itself
    observer(h, (flags & SWP_SHOWWINDOW) != 0);
  }
  return TRUE;
}

HINSTANCE exeInstance() {
  static char anchor;
  return reinterpret_cast<HINSTANCE>(&anchor);
}

UINT classStyleOf(const Window* w) { return w ? w->classStyle : 0; }

}  // namespace sim::win::wm

namespace sim::win {

using namespace wm;

HINSTANCE systemInstance() { return exeInstance(); }

HWND createSystemWindow(const char* className, const char* title, DWORD style, const RECT& rect, HWND parent,
                        WNDPROC proc) {
  auto w = std::make_unique<Window>();
  HWND h = reinterpret_cast<HWND>(st().nextWindow);
  st().nextWindow += 2;
  w->id = uintptr_t(h);
  w->className = className;
  // The editor's frame and views are registered by its class library with
  // double-clicks on.
  w->classStyle = CS_DBLCLKS;
  w->proc = proc ? proc : DefWindowProcA;
  w->instance = exeInstance();
  w->parent = (style & WS_CHILD) ? parent : nullptr;
  w->owner = (style & WS_CHILD) ? nullptr : parent;
  w->style = style;
  w->exStyle = 0;
  w->rect = rect;
  w->visible = (style & WS_VISIBLE) != 0;
  w->text = title ? title : "";
  w->system = true;
  w->dying = false;
  w->destroying = false;
  w->needsPaint = false;
  w->needsErase = false;
  w->update = RECT{0, 0, 0, 0};
  w->menu = nullptr;
  w->controlId = 0;
  w->underAt = RECT{0, 0, 0, 0};
  w->saved = false;
  Window* raw = w.get();
  forgetFound();
  st().windows[uintptr_t(h)] = std::move(w);
  linkNew(raw, h);
  if (raw->visible && visibleChain(raw)) invalidateTree(h, nullptr, true);
  return h;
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
    if (!w->destroying && sameName(w->className, className)) return reinterpret_cast<HWND>(id);
  return nullptr;
}

std::vector<HWND> windowsOfClass(const char* className) {
  std::vector<HWND> out;
  for (auto& [id, w] : st().windows)
    if (!w->destroying && sameName(w->className, className)) out.push_back(reinterpret_cast<HWND>(id));
  return out;
}

RECT windowRectInParent(HWND hwnd) {
  Window* w = find(hwnd);
  return w ? w->rect : RECT{0, 0, 0, 0};
}

bool classRegistered(const char* className) { return st().classes.count(lower(className)) != 0; }

DWORD windowStyle(HWND hwnd) {
  Window* w = find(hwnd);
  return w ? w->style : 0;
}

bool classInfo(const char* className, WNDCLASSA* out) {
  auto it = st().classes.find(lower(className));
  if (it == st().classes.end() || it->second.instance != systemInstance()) return false;
  const WindowClass& c = it->second;
  *out = WNDCLASSA{c.style, c.proc, 0, 0, c.instance, c.icon, c.cursor, c.background, nullptr, nullptr};
  return true;
}

HBRUSH classBackground(HWND hwnd) {
  Window* w = find(hwnd);
  if (!w) return nullptr;
  auto it = st().classes.find(lower(w->className));
  return it == st().classes.end() ? nullptr : it->second.background;
}

bool isSystemWindow(HWND hwnd) {
  Window* w = find(hwnd);
  return w && w->system;
}

RECT windowRectOnScreen(HWND hwnd) {
  Window* w = find(hwnd);
  return w ? windowScreenRect(w) : RECT{0, 0, 0, 0};
}

RECT clientRectOnScreen(HWND hwnd) {
  Window* w = find(hwnd);
  return w ? clientScreenRect(w) : RECT{0, 0, 0, 0};
}

FrameLayout frameLayout(HWND hwnd) {
  FrameLayout f;
  Window* w = find(hwnd);
  if (!w) return f;
  f.window = windowScreenRect(w);
  f.client = clientScreenRect(w);
  f.thick = (w->style & (WS_THICKFRAME | WS_DLGFRAME)) != 0;
  f.border = !f.thick && (w->style & WS_BORDER);
  int side = (w->style & WS_THICKFRAME) ? metric(SM_CYFRAME) : (w->style & WS_DLGFRAME) ? metric(SM_CYDLGFRAME) : 0;
  LONG top = f.window.top + side;
  if ((w->style & WS_CAPTION) == WS_CAPTION) {
    f.caption = RECT{f.window.left + side, top, f.window.right - side, top + metric(SM_CYCAPTION) - 1};
    top += metric(SM_CYCAPTION);
  }
  if (hasMenuBar(w)) f.menuBar = RECT{f.window.left + side, top, f.window.right - side, top + metric(SM_CYMENU) - 1};
  f.title = w->text;
  return f;
}

HMENU windowMenu(HWND hwnd) {
  Window* w = find(hwnd);
  return w && hasMenuBar(w) ? w->menu : nullptr;
}

}  // namespace sim::win

using namespace sim;
using namespace sim::win;
using namespace sim::win::wm;

// ---- Win32 API -----------------------------------------------------------------------

extern "C" {

ATOM WINAPI RegisterClassA(const WNDCLASSA* wc) {
  if (!wc || !wc->lpszClassName || !wc->lpfnWndProc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::string key = lower(wc->lpszClassName);
  if (recordingCalls()) logCall(std::string("RegisterClassA ") + wc->lpszClassName);
  if (st().classes.count(key)) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  ATOM atom = st().nextAtom++;
  st().classes[key] = WindowClass{wc->lpszClassName, wc->style,   wc->lpfnWndProc, wc->hInstance,
                                  wc->hbrBackground, wc->hCursor, wc->hIcon,       atom};
  return atom;
}

BOOL WINAPI UnregisterClassA(LPCSTR name, HINSTANCE inst) {
  if (!name) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  if (recordingCalls()) logCall(std::string("UnregisterClassA ") + name);
  auto it = st().classes.find(lower(name));
  if (it == st().classes.end() || it->second.instance != inst) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  if (findWindow(name)) {
    SetLastError(ERROR_CLASS_HAS_WINDOWS);
    return FALSE;
  }
  st().classes.erase(it);
  return TRUE;
}

HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int w, int h,
                            HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  if (recordingCalls()) logCall(std::string("CreateWindowExA ") + (className ? className : "?"));
  if (shouldFail("CreateWindowExA")) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  auto it = className ? st().classes.find(lower(className)) : st().classes.end();
  if (it == st().classes.end()) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  if (parent && !find(parent)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  if ((style & WS_CHILD) && !parent) {
    SetLastError(ERROR_TLW_WITH_WSCHILD);
    return nullptr;
  }
  auto win = std::make_unique<Window>();
  HWND hwnd = reinterpret_cast<HWND>(st().nextWindow);
  st().nextWindow += 2;
  win->id = uintptr_t(hwnd);
  win->className = it->second.name;
  win->classStyle = it->second.style;
  win->proc = it->second.proc;
  win->instance = instance;
  win->parent = (style & WS_CHILD) ? parent : nullptr;
  win->owner = (style & WS_CHILD) ? nullptr : parent;
  win->style = style & ~DWORD(WS_VISIBLE);
  // A child window is not made topmost: the style is dropped.
  win->exStyle = (style & WS_CHILD) ? exStyle & ~DWORD(WS_EX_TOPMOST) : exStyle;
  win->rect = RECT{x, y, x + std::max(0, w), y + std::max(0, h)};
  win->visible = false;
  win->text = windowName ? windowName : "";
  win->system = false;
  win->dying = false;
  win->destroying = false;
  win->needsPaint = false;
  win->needsErase = false;
  win->update = RECT{0, 0, 0, 0};
  win->menu = menu && !(style & WS_CHILD) ? menu : nullptr;
  win->controlId = (style & WS_CHILD) ? reinterpret_cast<UINT_PTR>(menu) : 0;
  win->underAt = RECT{0, 0, 0, 0};
  win->saved = false;
  Window* raw = win.get();
  forgetFound();
  st().windows[uintptr_t(hwnd)] = std::move(win);
  linkNew(raw, hwnd);
  acquire(Res::Window);
  CREATESTRUCTA cs{param, instance, menu, parent, h, w, y, x, LONG(style), windowName, className, exStyle};
  // A window procedure that refuses WM_NCCREATE or WM_CREATE gets no
  // window; the half-made one hears only WM_NCDESTROY.
  bool accepted = deliver(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs), false) != 0;
  if (accepted && find(hwnd)) {
    // The frame is measured between the two, as on Windows.
    RECT frame{x, y, x + w, y + h};
    deliver(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&frame), false);
  }
  if (!accepted || deliver(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs), false) == -1) {
    if (Window* half = find(hwnd)) {
      half->dying = true;
      finishDestroy(hwnd);
    }
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (!find(hwnd)) return nullptr;
  SIZE client = clientSize(raw);
  Insets in = insetsOf(raw);
  deliver(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.cx, client.cy), false);
  deliver(hwnd, WM_MOVE, 0, MAKELPARAM(x + in.left, y + in.top), false);
  if ((style & WS_VISIBLE) && find(hwnd)) {
    raw->style |= WS_VISIBLE;
    ShowWindow(hwnd, SW_SHOW);
  }
  return find(hwnd) ? hwnd : nullptr;
}

BOOL WINAPI DestroyWindow(HWND hwnd) {
  Window* w = find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (w->dying) return TRUE;  // already on its way out
  if (w->visible)
    applyWindowPos(w, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  if ((w = find(hwnd))) revertFocusFrom(w);
  sendDestroy(hwnd);
  finishDestroy(hwnd);
  return TRUE;
}

BOOL WINAPI IsWindow(HWND hwnd) { return find(hwnd) ? TRUE : FALSE; }

BOOL WINAPI IsWindowVisible(HWND hwnd) {
  Window* w = find(hwnd);
  return w && visibleChain(w) ? TRUE : FALSE;
}

HWND WINAPI GetParent(HWND hwnd) {
  Window* w = find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  // A pop-up window answers its owner.
  return w->parent ? w->parent : (w->style & WS_POPUP) ? w->owner : nullptr;
}

HWND WINAPI GetWindow(HWND hwnd, UINT cmd) {
  Window* w = find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  if (cmd == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
  if (cmd == GW_OWNER) return w->owner;
  const std::vector<HWND>& list = siblingsOf(w);
  auto pos = std::find(list.begin(), list.end(), hwnd);
  switch (cmd) {
    case GW_HWNDFIRST: return list.front();
    case GW_HWNDLAST: return list.back();
    case GW_HWNDNEXT: return pos + 1 == list.end() ? nullptr : *(pos + 1);
    case GW_HWNDPREV: return pos == list.begin() ? nullptr : *(pos - 1);
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
  }
}

LRESULT WINAPI DefWindowProcA(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  Window* w = find(hwnd);
  switch (msg) {
    case WM_NCCREATE: return TRUE;
    case WM_SETTEXT:
      if (!w) return FALSE;
      w->text = lp ? reinterpret_cast<const char*>(lp) : "";
      // A caption shows the new title; a window without one shows nothing
      // of its text until it paints.
      if ((w->style & WS_CAPTION) == WS_CAPTION && visibleChain(w)) paintFrame(hwnd);
      return TRUE;
    case WM_NCPAINT:
      if (w && visibleChain(w)) paintFrame(hwnd);
      return 0;
    case WM_GETTEXTLENGTH: return w ? LRESULT(w->text.size()) : 0;
    case WM_GETTEXT: {
      if (!w || wp == 0 || !lp) return 0;
      char* buf = reinterpret_cast<char*>(lp);
      size_t n = std::min<size_t>(w->text.size(), wp - 1);
      std::memcpy(buf, w->text.data(), n);
      buf[n] = 0;
      return LRESULT(n);
    }
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND: {
      // The class brush erases; without one the background is left alone.
      HBRUSH brush = classBackground(hwnd);
      if (!brush) return 0;
      RECT all{0, 0, 0, 0};
      GetClientRect(hwnd, &all);
      FillRect(reinterpret_cast<HDC>(wp), &all, brush);
      return 1;
    }
    case WM_WINDOWPOSCHANGED: {
      const WINDOWPOS* pos = reinterpret_cast<const WINDOWPOS*>(lp);
      if (!w || !pos) return 0;
      Insets in = insetsOf(w);
      if (!(pos->flags & SWP_NOMOVE)) deliver(hwnd, WM_MOVE, 0, MAKELPARAM(pos->x + in.left, pos->y + in.top), false);
      if (!(pos->flags & SWP_NOSIZE))
        deliver(hwnd, WM_SIZE, SIZE_RESTORED,
                MAKELPARAM(std::max(0, pos->cx - in.left - in.right), std::max(0, pos->cy - in.top - in.bottom)),
                false);
      return 0;
    }
    case WM_NCHITTEST: {
      if (!w) return HTNOWHERE;
      POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      if (inClient(w, pt)) return HTCLIENT;
      POINT o = windowOrigin(w);
      bool inside = pt.x >= o.x && pt.x < o.x + widthOf(w) && pt.y >= o.y && pt.y < o.y + heightOf(w);
      return inside ? HTBORDER : HTNOWHERE;
    }
    default: return 0;
  }
}

HWND WINAPI WindowFromPoint(POINT pt) { return hitTest(st().topLevel, pt); }

BOOL WINAPI ScreenToClient(HWND hwnd, LPPOINT pt) {
  Window* w = find(hwnd);
  if (!w || !pt) {
    SetLastError(w ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  POINT o = clientOrigin(w);
  pt->x -= o.x;
  pt->y -= o.y;
  return TRUE;
}

BOOL WINAPI ClientToScreen(HWND hwnd, LPPOINT pt) {
  Window* w = find(hwnd);
  if (!w || !pt) {
    SetLastError(w ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  POINT o = clientOrigin(w);
  pt->x += o.x;
  pt->y += o.y;
  return TRUE;
}

BOOL WINAPI GetClientRect(HWND hwnd, LPRECT r) {
  Window* w = find(hwnd);
  if (!w || !r) {
    SetLastError(w ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  SIZE client = clientSize(w);
  *r = RECT{0, 0, client.cx, client.cy};
  return TRUE;
}

BOOL WINAPI GetWindowRect(HWND hwnd, LPRECT r) {
  Window* w = find(hwnd);
  if (!w || !r) {
    SetLastError(w ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  POINT o = windowOrigin(w);
  *r = RECT{o.x, o.y, o.x + widthOf(w), o.y + heightOf(w)};
  return TRUE;
}

BOOL WINAPI MoveWindow(HWND hwnd, int x, int y, int cx, int cy, BOOL repaint) {
  Window* w = find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (recordingCalls())
    logCall("MoveWindow " + w->className + " " + std::to_string(x) + " " + std::to_string(y) + " " +
            std::to_string(cx) + " " + std::to_string(cy) + " " + std::to_string(repaint));
  return applyWindowPos(w, nullptr, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL WINAPI SetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags) {
  Window* w = find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (recordingCalls() && !w->system) {
    const char* place = (flags & SWP_NOZORDER)    ? ""
                        : after == HWND_TOP       ? " top"
                        : after == HWND_BOTTOM    ? " bottom"
                        : after == HWND_TOPMOST   ? " topmost"
                        : after == HWND_NOTOPMOST ? " not topmost"
                                                  : " after";
    logCall("SetWindowPos " + w->className + place);
  }
  return applyWindowPos(w, after, x, y, cx, cy, flags);
}

BOOL WINAPI ShowWindow(HWND hwnd, int cmd) {
  Window* w = find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (recordingCalls()) logCall("ShowWindow " + w->className + " " + std::to_string(cmd));
  bool was = w->visible;
  bool show = cmd != SW_HIDE;
  if (was != show) {
    deliver(hwnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0, false);
    if ((w = find(hwnd)))
      applyWindowPos(
          w, nullptr, 0, 0, 0, 0,
          (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW) | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  return was ? TRUE : FALSE;
}

BOOL WINAPI SetWindowTextA(HWND hwnd, LPCSTR text) {
  if (!find(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // The editor's own windows (its status bar's text) are not the module's calls.
  if (recordingCalls() && !find(hwnd)->system) logCall("SetWindowTextA " + find(hwnd)->className);
  return SendMessageA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

int WINAPI GetWindowTextA(HWND hwnd, LPSTR buf, int max) {
  if (!buf || max <= 0) return 0;
  buf[0] = 0;
  if (!find(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return int(SendMessageA(hwnd, WM_GETTEXT, WPARAM(max), reinterpret_cast<LPARAM>(buf)));
}

int WINAPI GetWindowTextLengthA(HWND hwnd) {
  if (!find(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return int(SendMessageA(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

BOOL WINAPI AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle) {
  if (!rect) return FALSE;
  Insets in = insetsFor(style, exStyle, menu != FALSE && !(style & WS_CHILD));
  rect->left -= in.left;
  rect->top -= in.top;
  rect->right += in.right;
  rect->bottom += in.bottom;
  return TRUE;
}

BOOL WINAPI IsWindowEnabled(HWND hwnd) {
  Window* w = find(hwnd);
  return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

// Answers whether the window was disabled before.
BOOL WINAPI EnableWindow(HWND hwnd, BOOL enable) {
  Window* w = find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  bool wasDisabled = (w->style & WS_DISABLED) != 0;
  if (wasDisabled == !enable) return wasDisabled ? TRUE : FALSE;
  if (enable)
    w->style &= ~DWORD(WS_DISABLED);
  else
    w->style |= WS_DISABLED;
  if (!enable) revertFocusFrom(w);
  deliver(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0, false);
  return wasDisabled ? TRUE : FALSE;
}

BOOL WINAPI SetMenu(HWND hwnd, HMENU menu) {
  Window* w = find(hwnd);
  if (!w || (w->style & WS_CHILD)) {
    SetLastError(w ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  w->menu = menu;
  // The frame is measured again with its menu bar (or without).
  applyWindowPos(w, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  return TRUE;
}

HWND WINAPI GetDlgItem(HWND dialog, int id) {
  Window* w = find(dialog);
  if (w)
    for (HWND c : w->children) {
      Window* cw = find(c);
      if (cw && cw->controlId == UINT_PTR(id)) return c;
    }
  SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
  return nullptr;
}

HMENU WINAPI GetMenu(HWND hwnd) {
  Window* w = find(hwnd);
  return w && !(w->style & WS_CHILD) ? w->menu : nullptr;
}

BOOL WINAPI DrawMenuBar(HWND hwnd) {
  Window* w = find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (visibleChain(w)) deliver(hwnd, WM_NCPAINT, 1, 0, false);
  return TRUE;
}

BOOL WINAPI OffsetRect(LPRECT r, int dx, int dy) {
  if (!r) return FALSE;
  r->left += dx;
  r->right += dx;
  r->top += dy;
  r->bottom += dy;
  return TRUE;
}

}  // extern "C"
