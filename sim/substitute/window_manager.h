// The substitute window manager's state and the helpers its areas share
// (windows.cpp, messages.cpp, input.cpp, painting.cpp, sysparams.cpp,
// dialogs.cpp), as user32 keeps one window manager behind its files. The
// Win32 backend has none of this: the real window manager keeps its own.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/win32.h"
#include "sim/platform/control.h"

namespace sim::win::wm {

// A registered class: what its windows start with.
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

// One window, the editor's own or the module's.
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

// One hook of the thread's chains.
struct Hook {
  HHOOK handle;
  int type;
  HOOKPROC proc;
  bool dead;  // unhooked while a chain was running
};

// One timer: a window's or the thread's.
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

// Everything the window manager keeps, made anew by a reset.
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

// The frame around a window's client area, in pixels on each side: its
// border (thin, a dialog frame or a sizing frame), its caption and its menu
// bar, measured with the system's metrics as AdjustWindowRectEx measures.
struct Insets {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// ---- window tree and classes (windows.cpp) ---------------------------------

std::string lower(const std::string& s);
State& st();
Window* find(HWND h);
std::vector<HWND>& siblingsOf(Window* w);
POINT clientOrigin(const Window* w);
SIZE clientSize(const Window* w);
RECT windowScreenRect(const Window* w);
RECT clientScreenRect(const Window* w);
bool inClient(const Window* w, POINT pt);
bool visibleChain(const Window* w);
HWND hitTest(const std::vector<HWND>& list, POINT pt);
HWND handleOf(const Window* w);
bool isAncestorOrSelf(HWND ancestor, HWND h);
RECT offsetBy(RECT r, LONG dx, LONG dy);
BOOL applyWindowPos(Window* w, HWND after, int x, int y, int cx, int cy, UINT flags);
HINSTANCE exeInstance();
UINT classStyleOf(const Window* w);

// ---- messages, timers and the clock (messages.cpp) -------------------------

LRESULT deliver(HWND h, UINT msg, WPARAM wp, LPARAM lp, bool posted);
void killTimersOf(HWND h);

// ---- painting (painting.cpp) -----------------------------------------------

bool paintDueUnder(const RECT& screen, const Window* self);
void invalidate(Window* w, const RECT* client, bool erase);
void invalidateTree(HWND h, const RECT* screen, bool erase);
void frameAndEraseTree(HWND h);
void exposeBeneath(Window* w, const RECT& uncovered);
bool paintPass(const std::vector<HWND>& list);

// ---- system parameters (sysparams.cpp) -------------------------------------

int metric(int index);

}  // namespace sim::win::wm
