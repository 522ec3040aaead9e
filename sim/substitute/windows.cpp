// The substitute window manager: classes, a z-ordered window tree, sent and
// posted messages, paint requests, thread hooks, timers on a virtual clock,
// focus, cursor and keyboard state, and input delivery through the hooks.
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <memory>

#include "host/win32.h"
#include "sim/core/codec/case_fold.h"
#include "sim/core/codec/codepage.h"
#include "sim/core/world.h"
#include "sim/platform/control.h"
#include "sim/substitute/inspect.h"
#include "sim/substitute/internal.h"
#include "sim/substitute/pixels.h"

namespace sim::win {
namespace {

std::string lower(const std::string& s) { return codec::foldLower(codec::kAnsiCodePage, s); }

// Whether two names are the same but for case.
bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (codec::foldLower(codec::kAnsiCodePage, a[i]) != codec::foldLower(codec::kAnsiCodePage, b[i])) return false;
  return true;
}

struct WindowClass {
  std::string name;
  UINT style;
  WNDPROC proc;
  HINSTANCE instance;
  HBRUSH background;
  HCURSOR cursor;
  HICON icon;
  ATOM atom;
};

struct Window {
  uintptr_t id;
  std::string className;
  UINT classStyle;
  WNDPROC proc;
  HINSTANCE instance;
  HWND parent;  // a child window's; null for a top-level one
  HWND owner;   // a top-level window's owner, if any
  DWORD style;
  DWORD exStyle;
  RECT rect;  // in the parent's client coordinates (screen for top level)
  bool visible;
  std::string text;
  bool system;
  std::vector<HWND> children;  // front first
  bool dying;                  // DestroyWindow has begun; messages still arrive
  bool destroying;             // gone: no longer a window
  bool needsPaint;
  bool needsErase;
  RECT update;         // the invalid part of the client area, in client coordinates
  HMENU menu;          // a top-level window's menu bar
  UINT_PTR controlId;  // a child window's identifier (GetDlgItem)
  // What the screen showed under a window of a class that saves the bits
  // under it, while it is shown (saved: still good to put back).
  std::vector<uint32_t> under;
  RECT underAt;
  bool saved;
};

struct Hook {
  HHOOK handle;
  int type;
  HOOKPROC proc;
  bool dead;  // unhooked while a chain was running
};

struct Timer {
  HWND hwnd;
  UINT_PTR id;
  unsigned interval;
  unsigned long long due;
  unsigned long long seq;
  TIMERPROC proc;
};

// The last button press, for turning a second press into a double-click.
struct LastClick {
  bool valid = false;
  UINT down = 0;
  HWND hwnd = nullptr;
  POINT pt{0, 0};
  unsigned long long time = 0;
};

struct State {
  std::map<std::string, WindowClass> classes;  // by lower-case name
  ATOM nextAtom = 0xC000;
  std::map<uintptr_t, std::unique_ptr<Window>> windows;
  std::vector<HWND> topLevel;
  uintptr_t nextWindow = 0x10010;
  std::map<std::string, UINT> messages;  // registered, by lower-case name
  UINT nextMessage = 0xC000;
  std::vector<Hook> hooks;          // newest first
  std::vector<HHOOK> runningHooks;  // the hook procedures being called, innermost last
  uintptr_t nextHook = 0x20010;
  std::deque<MSG> queue;
  std::vector<Timer> timers;
  UINT_PTR nextThreadTimer = 0x7FF0;
  unsigned long long seq = 0;
  unsigned long long clock = 0;
  HWND focus = nullptr;
  POINT cursor{0, 0};
  bool cursorFails = false;
  bool keys[256] = {};       // the thread's key state (GetKeyState)
  bool asyncKeys[256] = {};  // the keys as they are now (GetAsyncKeyState)
  bool toggled[256] = {};
  std::map<int, int> metrics;
  UINT doubleClickTime = 500;
  LastClick lastClick;
  LANGID uiLanguage = 0x409;
  UINT codePage = 1252;
  bool record = false;
  std::vector<Delivery> deliveries;
  DWORD lastError = 0;
  std::function<void(HWND, bool)> visibilityObserver;
  HWND leaveTracked = nullptr;  // told with WM_MOUSELEAVE when the mouse leaves it
  // The windows found lately, by their handle's low bits: a tip's rest
  // asks for the same few windows (the tip, the drawing window, the frame)
  // a hundred times over.
  static constexpr size_t kFound = 16;
  struct Found {
    uintptr_t handle = 0;
    Window* window = nullptr;
  } found[kFound];
};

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

// Forgets the windows found lately (an entry leaves the table, or a new
// one comes).
void forgetFound() {
  for (State::Found& f : st().found) f = State::Found();
}

std::vector<HWND>& siblingsOf(Window* w) {
  if (w->parent) {
    Window* p = find(w->parent);
    if (p) return p->children;
  }
  return st().topLevel;
}

int metric(int index);

// The frame around a window's client area, in pixels on each side: its
// border (thin, a dialog frame or a sizing frame), its caption and its menu
// bar, measured with the system's metrics as AdjustWindowRectEx measures.
struct Insets {
  int left = 0, top = 0, right = 0, bottom = 0;
};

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

POINT clientOrigin(const Window* w) {
  POINT o = windowOrigin(w);
  Insets in = insetsOf(w);
  o.x += in.left;
  o.y += in.top;
  return o;
}

LONG widthOf(const Window* w) { return w->rect.right - w->rect.left; }
LONG heightOf(const Window* w) { return w->rect.bottom - w->rect.top; }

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

LRESULT deliver(HWND h, UINT msg, WPARAM wp, LPARAM lp, bool posted) {
  Window* w = find(h);
  if (!w || !w->proc) return 0;
  if (st().record) st().deliveries.push_back(Delivery{h, msg, wp, lp, posted});
  return w->proc(h, msg, wp, lp);
}

HWND handleOf(const Window* w) { return reinterpret_cast<HWND>(w->id); }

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

bool isAncestorOrSelf(HWND ancestor, HWND h) {
  while (h) {
    if (h == ancestor) return true;
    Window* w = find(h);
    h = w ? w->parent : nullptr;
  }
  return false;
}

RECT offsetBy(RECT r, LONG dx, LONG dy) { return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

// The bits a window saved are no good once what lies beneath it is to be
// painted again.
void discardSavedBits(const RECT& screen, const Window* by) {
  const Window* top = by;
  while (top->parent) {
    const Window* p = find(top->parent);
    if (!p) break;
    top = p;
  }
  HWND byTop = handleOf(top);
  for (HWND t : st().topLevel) {
    Window* tw = find(t);
    if (!tw || !tw->saved || t == byTop || rectEmpty(rectIntersection(tw->underAt, screen))) continue;
    tw->saved = false;
    tw->under.clear();
  }
}

// Whether a visible window other than `self` (and its children) is still
// to paint some of a rectangle of the screen.
bool paintDueUnder(const RECT& screen, const Window* self) {
  for (auto& [id, w] : st().windows) {
    if (w.get() == self || w->destroying || !w->needsPaint || !visibleChain(w.get())) continue;
    if (isAncestorOrSelf(handleOf(self), handleOf(w.get()))) continue;
    POINT o = clientOrigin(w.get());
    if (!rectEmpty(rectIntersection(offsetBy(w->update, o.x, o.y), screen))) return true;
  }
  return false;
}

// Adds a rectangle of the client area (all of it when null) to what the
// window is to paint.
void invalidate(Window* w, const RECT* client, bool erase) {
  SIZE s = clientSize(w);
  RECT all{0, 0, s.cx, s.cy};
  RECT r = client ? rectIntersection(*client, all) : all;
  if (rectEmpty(r)) return;
  w->update = rectUnion(w->update, r);
  w->needsPaint = true;
  if (erase) w->needsErase = true;
  POINT o = clientOrigin(w);
  discardSavedBits(offsetBy(r, o.x, o.y), w);
}

// A rectangle of the screen (all of each window when null) invalidated in
// a window and its children.
void invalidateTree(HWND h, const RECT* screen, bool erase) {
  Window* w = find(h);
  if (!w) return;
  if (screen) {
    POINT o = clientOrigin(w);
    RECT c = offsetBy(*screen, -o.x, -o.y);
    invalidate(w, &c, erase);
  } else {
    invalidate(w, nullptr, erase);
  }
  for (HWND c : w->children) invalidateTree(c, screen, erase);
}

// Erases what the window is to paint at once, as the system erases what it
// shows or uncovers before the window paints (WM_ERASEBKGND with a device
// context clipped to it); a window that does not erase keeps the request
// for its paint.
void eraseNow(HWND h) {
  Window* w = find(h);
  if (!w || !w->needsPaint || !w->needsErase || !visibleChain(w)) return;
  Region clip = visibleRegion(h, true);
  POINT o = clientOrigin(w);
  clip.intersect(offsetBy(w->update, o.x, o.y));
  HDC dc = makeDc(h, clip, o);
  bool erased = deliver(h, WM_ERASEBKGND, WPARAM(dc), 0, false) != 0;
  freeDc(dc);
  if ((w = find(h)) && erased) w->needsErase = false;
}

// The frame painted and the client area erased, at once.
void frameAndEraseNow(HWND h) {
  deliver(h, WM_NCPAINT, 1, 0, false);
  eraseNow(h);
}

// The same for a window that is shown and each window in it, parents first.
void frameAndEraseTree(HWND h) {
  Window* w = find(h);
  if (!w || !w->visible) return;
  frameAndEraseNow(h);
  if (!(w = find(h))) return;
  std::vector<HWND> kids = w->children;
  for (HWND k : kids) frameAndEraseTree(k);
}

// What a window leaves uncovered when it is hidden or moved away is painted
// again by the windows beneath it, which erase it at once; a top-level
// window whose class saves the bits under it puts them back instead, when
// nothing beneath was to be painted meanwhile.
void exposeBeneath(Window* w, const RECT& uncovered) {
  if (rectEmpty(uncovered)) return;
  if (w->saved) {
    Region all(w->underAt);
    pastePixels(w->underAt, w->under, all);
    bool whole = std::memcmp(&uncovered, &w->underAt, sizeof(RECT)) == 0;
    w->saved = false;
    w->under.clear();
    if (whole) return;
  }
  std::vector<HWND> exposed;
  if (w->parent) {
    Window* p = find(w->parent);
    if (p && p->visible) {
      POINT o = clientOrigin(p);
      RECT c = offsetBy(uncovered, -o.x, -o.y);
      invalidate(p, &c, true);
      exposed.push_back(w->parent);
    }
  }
  // Every sibling it overlapped, the ones in front of it too: a sibling
  // that does not clip its siblings paints over those in front of it, and
  // what it painted there goes with it.
  std::vector<HWND> siblings = siblingsOf(w);
  for (HWND s : siblings) {
    Window* sw = find(s);
    if (!sw || sw == w || !sw->visible) continue;
    RECT i = rectIntersection(windowScreenRect(sw), uncovered);
    if (rectEmpty(i)) continue;
    invalidateTree(s, &i, true);
    exposed.push_back(s);
  }
  for (HWND e : exposed) frameAndEraseNow(e);
}

// Focus leaves a window that is hidden or destroyed for that window's parent.
void revertFocusFrom(Window* w) {
  HWND focus = st().focus;
  if (!focus || !isAncestorOrSelf(reinterpret_cast<HWND>(w->id), focus)) return;
  HWND parent = w->parent && find(w->parent) && !find(w->parent)->dying ? w->parent : nullptr;
  SetFocus(parent);
}

void killTimersOf(HWND h) {
  auto& t = st().timers;
  for (auto it = t.begin(); it != t.end();) {
    if (it->hwnd == h) {
      release(Res::Timer);
      it = t.erase(it);
    } else {
      ++it;
    }
  }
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

// Delivers WM_PAINT to every visible window with a pending paint request,
// parents before children, as a message loop finds them once the queue is
// empty.
bool paintPass(const std::vector<HWND>& list) {
  bool any = false;
  std::vector<HWND> copy = list;
  for (HWND h : copy) {
    Window* w = find(h);
    if (!w || !w->visible) continue;
    if (w->needsPaint) {
      deliver(h, WM_PAINT, 0, 0, true);
      any = true;
      if (!(w = find(h))) continue;
    }
    any = paintPass(w->children) || any;
  }
  return any;
}

int metric(int index) {
  auto it = st().metrics.find(index);
  if (it != st().metrics.end()) return it->second;
  switch (index) {
    case SM_CXSCREEN: return 1280;
    case SM_CYSCREEN: return 1024;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return 4;
    // The frames of the system's classic look at 96 dots per inch.
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME:
    case SM_CYFRAME: return 4;
    case SM_CYCAPTION:
    case SM_CYMENU: return 19;
    default: return 0;
  }
}

// A reset ends the process's windows without a word to their procedures,
// which may belong to a module that is gone.
void resetState() { st() = State(); }

[[maybe_unused]] const bool registered = (onReset(resetState), true);

HINSTANCE exeInstance() {
  static char anchor;
  return reinterpret_cast<HINSTANCE>(&anchor);
}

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

UINT classStyleOf(const Window* w) { return w ? w->classStyle : 0; }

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

void setLastErrorCode(DWORD e) { st().lastError = e; }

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

unsigned long long now() { return st().clock; }

void pumpMessages() {
  size_t guard = 0;
  for (;;) {
    while (!st().queue.empty() && guard++ < 100000) {
      MSG m = st().queue.front();
      st().queue.pop_front();
      if (m.hwnd && !find(m.hwnd)) continue;  // a message for a destroyed window is dropped
      deliver(m.hwnd, m.message, m.wParam, m.lParam, true);
    }
    // Paint requests come after every posted message; painting may post more.
    if (!paintPass(st().topLevel) || st().queue.empty() || guard >= 100000) break;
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
    next->due += fired.interval;  // a Windows timer is periodic until killed
    if (fired.proc)
      fired.proc(fired.hwnd, WM_TIMER, fired.id, DWORD(st().clock));
    else if (fired.hwnd)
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

bool advanceToTimer(HWND hwnd, UINT_PTR id) {
  if (!timerRunning(hwnd, id)) return false;
  unsigned long long due = timerDue(hwnd, id);
  advance(due > now() ? due - now() : 0);
  return true;
}

unsigned long long timerDue(HWND hwnd, UINT_PTR id) {
  for (auto& t : st().timers)
    if (t.hwnd == hwnd && t.id == id) return t.due;
  return 0;
}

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

bool paintPending(HWND hwnd) {
  Window* w = find(hwnd);
  return w && w->needsPaint;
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
int screenWidth() { return metric(SM_CXSCREEN); }
int screenHeight() { return metric(SM_CYSCREEN); }
void setSystemMetric(int index, int value) { st().metrics[index] = value; }
void setDoubleClickTime(UINT ms) { st().doubleClickTime = ms; }
void setThreadUILanguage(LANGID lang) { st().uiLanguage = lang; }
LANGID threadUILanguage() { return st().uiLanguage; }
void setCodePage(UINT codePage) { st().codePage = codePage; }
UINT activeCodePage() { return st().codePage; }

bool isLeadByte(unsigned char byte) {
  // Shift JIS: the one double-byte code page the substitute knows.
  if (st().codePage == 932) return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
  return false;
}

// CharLowerA and CharUpperA: each character of the text, or the one
// character a pointer with zero high bits stands for, through `fold`.
LPSTR changeCase(LPSTR s, char (*fold)(int, char)) {
  int cp = int(activeCodePage());
  if (IS_INTRESOURCE(s)) return LPSTR(uintptr_t(static_cast<unsigned char>(fold(cp, char(uintptr_t(s))))));
  for (char* p = s; *p; p = CharNextA(p)) *p = fold(cp, *p);
  return s;
}

void recordDeliveries(bool on) { st().record = on; }
void setVisibilityObserver(std::function<void(HWND, bool)> observer) { st().visibilityObserver = std::move(observer); }
const std::vector<Delivery>& deliveries() { return st().deliveries; }
void clearDeliveries() { st().deliveries.clear(); }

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

PaintRequest takePaintRequest(HWND hwnd) {
  PaintRequest r;
  Window* w = find(hwnd);
  if (!w) return r;
  r.erase = w->needsErase;
  r.update = w->needsPaint ? w->update : RECT{0, 0, 0, 0};
  w->needsPaint = false;
  w->needsErase = false;
  w->update = RECT{0, 0, 0, 0};
  return r;
}

Region visibleRegion(HWND hwnd, bool client) {
  Window* w = find(hwnd);
  if (!w || !visibleChain(w)) return Region();
  Region region(client ? clientScreenRect(w) : windowScreenRect(w));
  for (const Window* level = w;;) {
    // Top-level windows always clip those behind them; a child clips its
    // siblings when it asks to.
    if (!level->parent || (level->style & WS_CLIPSIBLINGS))
      for (HWND s : siblingsOf(const_cast<Window*>(level))) {
        if (s == handleOf(level)) break;
        Window* sw = find(s);
        if (sw && sw->visible) region.subtract(windowScreenRect(sw));
      }
    if (!level->parent) break;
    const Window* parent = find(level->parent);
    if (!parent) break;
    region.intersect(clientScreenRect(parent));
    level = parent;
  }
  if (client && (w->style & WS_CLIPCHILDREN))
    for (HWND c : w->children) {
      Window* cw = find(c);
      if (cw && cw->visible) region.subtract(windowScreenRect(cw));
    }
  return region;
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

HWND openDialogWindow(HWND owner, const std::string& title, SIZE size) {
  if (!st().classes.count("#32770"))
    st().classes["#32770"] = WindowClass{
        "#32770", CS_SAVEBITS | CS_DBLCLKS, DefWindowProcA, exeInstance(), GetSysColorBrush(COLOR_BTNFACE), nullptr,
        nullptr,  st().nextAtom++};
  // Centred over its owner, on the screen.
  RECT o = owner && find(owner) ? windowScreenRect(find(owner)) : RECT{0, 0, screenWidth(), screenHeight()};
  LONG x = std::max<LONG>(0, (o.left + o.right - size.cx) / 2), y = std::max<LONG>(0, (o.top + o.bottom - size.cy) / 2);
  HWND dialog = createSystemWindow("#32770", title.c_str(), WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_DLGFRAME,
                                   RECT{x, y, x + size.cx, y + size.cy}, owner, DefWindowProcA);
  Window* d = find(dialog);
  d->classStyle = CS_SAVEBITS | CS_DBLCLKS;
  if (owner) EnableWindow(owner, FALSE);
  applyWindowPos(d, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  SetFocus(dialog);
  return dialog;
}

void closeDialogWindow(HWND dialog, HWND owner) {
  // The owner is enabled again before the box goes, so that it takes the
  // activation back, as the dialog manager does.
  if (owner && find(owner)) EnableWindow(owner, TRUE);
  DestroyWindow(dialog);
  if (owner && find(owner)) SetFocus(owner);
}

void trackMouseLeave(HWND hwnd) { st().leaveTracked = hwnd; }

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

UINT WINAPI RegisterWindowMessageA(LPCSTR name) {
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (recordingCalls()) logCall(std::string("RegisterWindowMessageA ") + name);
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
  if (!msg) return FALSE;
  auto& q = st().queue;
  for (auto it = q.begin(); it != q.end(); ++it) {
    // (HWND)-1 asks for thread messages only.
    if (hwnd == reinterpret_cast<HWND>(-1) ? it->hwnd != nullptr : hwnd && it->hwnd != hwnd) continue;
    if ((first || last) && (it->message < first || it->message > last)) continue;
    *msg = *it;
    if (remove & PM_REMOVE) q.erase(it);
    return TRUE;
  }
  return FALSE;
}

BOOL WINAPI GetMessageA(LPMSG msg, HWND hwnd, UINT a, UINT b) {
  if (!msg) return -1;
  if (!PeekMessageA(msg, hwnd, a, b, PM_REMOVE)) {
    // Nothing will ever arrive in the substitute: the loop ends as on WM_QUIT.
    std::memset(msg, 0, sizeof *msg);
    msg->message = WM_QUIT;
    return FALSE;
  }
  return msg->message != WM_QUIT;
}

BOOL WINAPI TranslateMessage(const MSG*) { return FALSE; }

LRESULT WINAPI DispatchMessageA(const MSG* msg) {
  if (!msg) return 0;
  // A timer message with a timer procedure goes to the procedure.
  if (msg->message == WM_TIMER && msg->lParam) {
    reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
    return 0;
  }
  if (!find(msg->hwnd)) return 0;
  return deliver(msg->hwnd, msg->message, msg->wParam, msg->lParam, true);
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

UINT_PTR WINAPI SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
  if (hwnd && !find(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (recordingCalls()) logCall("SetTimer " + std::to_string(id) + " " + std::to_string(elapse));
  elapse = std::min<UINT>(std::max<UINT>(elapse, USER_TIMER_MINIMUM), USER_TIMER_MAXIMUM);
  auto& t = st().timers;
  for (auto& tm : t)
    if (tm.hwnd == hwnd && tm.id == id && (hwnd || id)) {  // setting it again replaces it
      tm.interval = elapse;
      tm.due = st().clock + elapse;
      tm.seq = st().seq++;
      tm.proc = proc;
      return hwnd ? (id ? id : 1) : id;
    }
  // A thread timer gets an identifier of the system's choosing.
  if (!hwnd) id = st().nextThreadTimer++;
  t.push_back(Timer{hwnd, id, elapse, st().clock + elapse, st().seq++, proc});
  acquire(Res::Timer);
  return hwnd ? (id ? id : 1) : id;
}

BOOL WINAPI KillTimer(HWND hwnd, UINT_PTR id) {
  if (hwnd && !find(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (recordingCalls()) logCall("KillTimer " + std::to_string(id));
  auto& t = st().timers;
  for (auto it = t.begin(); it != t.end(); ++it)
    if (it->hwnd == hwnd && it->id == id) {
      t.erase(it);
      release(Res::Timer);
      return TRUE;
    }
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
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

BOOL WINAPI InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  if (!hwnd) {
    for (HWND h : st().topLevel) invalidateTree(h, nullptr, erase != FALSE);
    return TRUE;
  }
  Window* w = find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (recordingCalls() && !w->system) logCall("InvalidateRect " + w->className);
  invalidate(w, rect, erase != FALSE);
  return TRUE;
}

BOOL WINAPI ValidateRect(HWND hwnd, const RECT* rect) {
  Window* w = find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // A rectangle that leaves part of the update rectangle keeps it all: the
  // substitute keeps one rectangle, never less than what is due.
  if (rect && !(rect->left <= w->update.left && rect->top <= w->update.top && rect->right >= w->update.right &&
                rect->bottom >= w->update.bottom))
    return TRUE;
  w->needsPaint = false;
  w->needsErase = false;
  w->update = RECT{0, 0, 0, 0};
  return TRUE;
}

BOOL WINAPI UpdateWindow(HWND hwnd) {
  Window* w = find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // Painted at once, bypassing the queue, and only when something is due.
  if (w->needsPaint && visibleChain(w)) deliver(hwnd, WM_PAINT, 0, 0, false);
  return TRUE;
}

BOOL WINAPI RedrawWindow(HWND hwnd, const RECT* rect, HRGN, UINT flags) {
  Window* w = find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (flags & RDW_INVALIDATE) {
    if (flags & RDW_ALLCHILDREN) {
      RECT screen = rect ? offsetBy(*rect, clientOrigin(w).x, clientOrigin(w).y) : windowScreenRect(w);
      invalidateTree(hwnd, &screen, (flags & RDW_ERASE) != 0);
    } else {
      invalidate(w, rect, (flags & RDW_ERASE) != 0);
    }
  }
  if (!visibleChain(w)) return TRUE;
  if ((flags & RDW_FRAME) && (flags & (RDW_UPDATENOW | RDW_ERASENOW))) deliver(hwnd, WM_NCPAINT, 1, 0, false);
  if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) eraseNow(hwnd);
  if ((flags & RDW_UPDATENOW) && (w = find(hwnd)) && w->needsPaint) deliver(hwnd, WM_PAINT, 0, 0, false);
  return TRUE;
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
int WINAPI GetSystemMetrics(int index) { return metric(index); }

BOOL WINAPI OffsetRect(LPRECT r, int dx, int dy) {
  if (!r) return FALSE;
  r->left += dx;
  r->right += dx;
  r->top += dy;
  r->bottom += dy;
  return TRUE;
}

// Case in the active code page, as Windows maps it; a pointer whose high
// bits are zero is one character in its low byte. The second byte of a
// double-byte character is never changed.
LPSTR WINAPI CharLowerA(LPSTR s) { return changeCase(s, sim::codec::foldLower); }
LPSTR WINAPI CharUpperA(LPSTR s) { return changeCase(s, sim::codec::foldUpper); }

LPSTR WINAPI CharNextA(LPCSTR s) {
  if (!*s) return const_cast<LPSTR>(s);
  return const_cast<LPSTR>(isLeadByte((unsigned char)*s) && s[1] ? s + 2 : s + 1);
}

}  // extern "C"
