// Fixture for conformance tests of the substitute Windows: a fresh platform,
// two registered test classes whose windows can be given their own message
// handlers, and readable message names for comparing delivery sequences.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "host/win32.h"
#include "sim/core/world.h"
#include "sim/platform/control.h"

namespace wintest {

// Handles a message for one window; answers true with *result set when it
// handled it, false to leave it to DefWindowProcA.
using Handler = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)>;

inline std::map<HWND, Handler>& handlers() {
  static std::map<HWND, Handler> h;
  return h;
}

// The handler the next window made takes from its first message on.
inline Handler& pendingHandler() {
  static Handler h;
  return h;
}

inline LRESULT CALLBACK testProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  auto it = handlers().find(h);
  if (it == handlers().end() && m == WM_NCCREATE && pendingHandler()) {
    handlers()[h] = pendingHandler();
    pendingHandler() = nullptr;
    it = handlers().find(h);
  }
  LRESULT r = 0;
  if (it != handlers().end() && it->second && it->second(h, m, w, l, &r)) return r;
  return DefWindowProcA(h, m, w, l);
}

inline std::string msgName(UINT m) {
  static const std::map<UINT, const char*> names = {
      {WM_NCCREATE, "WM_NCCREATE"},
      {WM_NCCALCSIZE, "WM_NCCALCSIZE"},
      {WM_CREATE, "WM_CREATE"},
      {WM_SIZE, "WM_SIZE"},
      {WM_MOVE, "WM_MOVE"},
      {WM_SHOWWINDOW, "WM_SHOWWINDOW"},
      {WM_WINDOWPOSCHANGING, "WM_WINDOWPOSCHANGING"},
      {WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED"},
      {WM_DESTROY, "WM_DESTROY"},
      {WM_NCDESTROY, "WM_NCDESTROY"},
      {WM_PAINT, "WM_PAINT"},
      {WM_ERASEBKGND, "WM_ERASEBKGND"},
      {WM_NCPAINT, "WM_NCPAINT"},
      {WM_SETFOCUS, "WM_SETFOCUS"},
      {WM_KILLFOCUS, "WM_KILLFOCUS"},
      {WM_SETTEXT, "WM_SETTEXT"},
      {WM_GETTEXT, "WM_GETTEXT"},
      {WM_GETTEXTLENGTH, "WM_GETTEXTLENGTH"},
      {WM_TIMER, "WM_TIMER"},
      {WM_KEYDOWN, "WM_KEYDOWN"},
      {WM_KEYUP, "WM_KEYUP"},
      {WM_SYSKEYDOWN, "WM_SYSKEYDOWN"},
      {WM_SYSKEYUP, "WM_SYSKEYUP"},
      {WM_MOUSEMOVE, "WM_MOUSEMOVE"},
      {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"},
      {WM_LBUTTONUP, "WM_LBUTTONUP"},
      {WM_LBUTTONDBLCLK, "WM_LBUTTONDBLCLK"},
      {WM_RBUTTONDOWN, "WM_RBUTTONDOWN"},
      {WM_RBUTTONUP, "WM_RBUTTONUP"},
      {WM_RBUTTONDBLCLK, "WM_RBUTTONDBLCLK"},
      {WM_MBUTTONDOWN, "WM_MBUTTONDOWN"},
      {WM_MBUTTONUP, "WM_MBUTTONUP"},
      {WM_MBUTTONDBLCLK, "WM_MBUTTONDBLCLK"},
      {WM_NCMOUSEMOVE, "WM_NCMOUSEMOVE"},
      {WM_NCLBUTTONDOWN, "WM_NCLBUTTONDOWN"},
      {WM_NCLBUTTONUP, "WM_NCLBUTTONUP"},
      {WM_NCLBUTTONDBLCLK, "WM_NCLBUTTONDBLCLK"},
      {WM_SETFONT, "WM_SETFONT"},
      {WM_GETFONT, "WM_GETFONT"},
  };
  auto it = names.find(m);
  if (it != names.end()) return it->second;
  if (m >= WM_USER && m < WM_USER + 0x100) return "WM_USER+" + std::to_string(m - WM_USER);
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%04X", m);
  return buf;
}

class WinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sim::reset();
    handlers().clear();
    pendingHandler() = nullptr;
    registerClass("TestWnd", 0, GetSysColorBrush(COLOR_WINDOW));
    registerClass("TestDbl", CS_DBLCLKS, GetSysColorBrush(COLOR_WINDOW));
    registerClass("TestSave", CS_SAVEBITS, GetSysColorBrush(COLOR_WINDOW));
    registerClass("TestBare", 0, nullptr);
  }
  void TearDown() override {
    sim::reset();
    handlers().clear();
  }

  static HINSTANCE instance() { return sim::win::systemInstance(); }

  static void registerClass(const char* name, UINT style, HBRUSH brush) {
    WNDCLASSA wc{};
    wc.style = style;
    wc.lpfnWndProc = testProc;
    wc.hInstance = instance();
    wc.hbrBackground = brush;
    wc.lpszClassName = name;
    ASSERT_NE(RegisterClassA(&wc), 0) << name;
  }

  // A window of a test class; a child when a parent is given.
  static HWND make(HWND parent, RECT r, DWORD style = WS_VISIBLE, DWORD exStyle = 0, const char* cls = "TestWnd",
                   Handler handler = nullptr) {
    if (handler) pendingHandler() = std::move(handler);
    HWND h = CreateWindowExA(exStyle, cls, "", style | (parent ? WS_CHILD : 0), r.left, r.top, r.right - r.left,
                             r.bottom - r.top, parent, nullptr, instance(), nullptr);
    pendingHandler() = nullptr;
    return h;
  }

  // Names of the messages delivered to a window since the last clear, in
  // order; only those in `only` when it is not empty.
  static std::vector<std::string> names(HWND h, const std::vector<UINT>& only = {}) {
    std::vector<std::string> out;
    for (const auto& d : sim::win::deliveries()) {
      if (h && d.hwnd != h) continue;
      if (!only.empty() && std::find(only.begin(), only.end(), d.message) == only.end()) continue;
      out.push_back(msgName(d.message));
    }
    return out;
  }

  static void startRecording() {
    sim::win::clearDeliveries();
    sim::win::recordDeliveries(true);
  }
};

}  // namespace wintest
