// The substitute's painting: invalid areas and paint requests, erasing and
// framing what is shown or uncovered, the bits a saving class keeps under
// its window, and the region of the screen a window shows in.

#include <cstring>
#include <vector>

#include "host/win32.h"
#include "sim/core/world.h"
#include "sim/platform/control.h"
#include "sim/substitute/inspect.h"
#include "sim/substitute/internal.h"
#include "sim/substitute/window_manager.h"

namespace sim::win::wm {
namespace {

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

}  // namespace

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

}  // namespace sim::win::wm

namespace sim::win {

using namespace wm;

bool paintPending(HWND hwnd) {
  Window* w = find(hwnd);
  return w && w->needsPaint;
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

}  // namespace sim::win

using namespace sim;
using namespace sim::win;
using namespace sim::win::wm;

// ---- Win32 API -----------------------------------------------------------------------

extern "C" {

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

}  // extern "C"
