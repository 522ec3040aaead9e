// Conformance of the substitute Windows' input: thread hook chains and
// CallNextHookEx, hooks swallowing input, the lParam bits of key messages
// with auto-repeat, the MK_ flags of mouse messages, double-clicks,
// non-client mouse messages, and the window under the cursor.
#include "sim/core/editor/editor.h"
#include "sim/substitute/inspect.h"
#include "support/win_fixture.h"

namespace {

using wintest::WinTest;
using Names = std::vector<std::string>;

// What the hook procedures of a test saw and do.
struct HookLog {
  std::vector<std::string> calls;
  std::vector<WPARAM> wParams;
  std::vector<LPARAM> lParams;
  std::vector<MOUSEHOOKSTRUCT> mouse;
  LRESULT mouseAnswer = 0;
  LRESULT keyAnswer = 0;
};
HookLog hookLog;

LRESULT CALLBACK recordingMouseHook(int code, WPARAM wp, LPARAM lp) {
  if (code == HC_ACTION) {
    hookLog.calls.push_back("mouse " + wintest::msgName(UINT(wp)));
    hookLog.mouse.push_back(*reinterpret_cast<const MOUSEHOOKSTRUCT*>(lp));
  }
  LRESULT next = CallNextHookEx(nullptr, code, wp, lp);
  return hookLog.mouseAnswer ? hookLog.mouseAnswer : next;
}

LRESULT CALLBACK recordingKeyHook(int code, WPARAM wp, LPARAM lp) {
  if (code == HC_ACTION) {
    hookLog.wParams.push_back(wp);
    hookLog.lParams.push_back(lp);
  }
  LRESULT next = CallNextHookEx(nullptr, code, wp, lp);
  return hookLog.keyAnswer ? hookLog.keyAnswer : next;
}

class InputTest : public WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    hookLog = HookLog();
  }
  static HHOOK hook(int type, HOOKPROC proc) { return SetWindowsHookExA(type, proc, nullptr, GetCurrentThreadId()); }
};

// A chain of three hooks that name themselves; "B" passes a stale handle,
// "C" answers 42 without going on.
std::vector<std::string> chain;
HHOOK hookA, hookB, hookC;
bool unhookBWhileRunning = false;
LRESULT CALLBACK hookProcA(int code, WPARAM wp, LPARAM lp) {
  chain.push_back("A");
  return CallNextHookEx(hookA, code, wp, lp);
}
LRESULT CALLBACK hookProcB(int code, WPARAM wp, LPARAM lp) {
  chain.push_back("B");
  if (unhookBWhileRunning) UnhookWindowsHookEx(hookB);
  return CallNextHookEx(reinterpret_cast<HHOOK>(0x1234), code, wp, lp) + 1;
}
LRESULT CALLBACK hookProcC(int, WPARAM, LPARAM) {
  chain.push_back("C");
  return 42;
}

TEST_F(InputTest, HookChainsRunNewestFirstAndCallNextHookExGoesOnFromTheRunningHook) {
  hookC = hook(WH_KEYBOARD, hookProcC);
  hookB = hook(WH_KEYBOARD, hookProcB);
  hookA = hook(WH_KEYBOARD, hookProcA);
  ASSERT_TRUE(hookA && hookB && hookC);
  chain.clear();
  // The answer comes back through every hook that passed the call on.
  EXPECT_EQ(sim::win::runHooks(WH_KEYBOARD, HC_ACTION, 'A', 0), 43);
  EXPECT_EQ(chain, (Names{"A", "B", "C"}));
  // Other hook types and calls outside a hook see nothing of this chain.
  EXPECT_EQ(sim::win::runHooks(WH_MOUSE, HC_ACTION, WM_MOUSEMOVE, 0), 0);
  EXPECT_EQ(CallNextHookEx(hookA, HC_ACTION, 0, 0), 0);

  // A hook removed while the chain runs finishes; the next run skips it.
  unhookBWhileRunning = true;
  chain.clear();
  EXPECT_EQ(sim::win::runHooks(WH_KEYBOARD, HC_ACTION, 'A', 0), 43);
  EXPECT_EQ(chain, (Names{"A", "B", "C"}));
  unhookBWhileRunning = false;
  chain.clear();
  EXPECT_EQ(sim::win::runHooks(WH_KEYBOARD, HC_ACTION, 'A', 0), 42);
  EXPECT_EQ(chain, (Names{"A", "C"}));
  EXPECT_EQ(sim::win::hookCount(WH_KEYBOARD), 2);
  EXPECT_TRUE(UnhookWindowsHookEx(hookA));
  EXPECT_TRUE(UnhookWindowsHookEx(hookC));
  EXPECT_TRUE(sim::balanced({sim::Res::Hook}));
}

TEST_F(InputTest, HookInstallationRefusesBadInput) {
  struct Case {
    const char* what;
    int type;
    HOOKPROC proc;
    HINSTANCE module;
    DWORD thread;
    DWORD error;
  };
  const std::vector<Case> cases = {
      {"no procedure", WH_MOUSE, nullptr, nullptr, GetCurrentThreadId(), ERROR_INVALID_FILTER_PROC},
      {"unknown hook type", 99, recordingMouseHook, nullptr, GetCurrentThreadId(), ERROR_INVALID_HOOK_FILTER},
      {"global hook without a module", WH_MOUSE, recordingMouseHook, nullptr, 0, ERROR_HOOK_NEEDS_HMOD},
      {"another thread", WH_MOUSE, recordingMouseHook, nullptr, GetCurrentThreadId() + 1, ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    SetLastError(0);
    EXPECT_EQ(SetWindowsHookExA(c.type, c.proc, c.module, c.thread), nullptr) << c.what;
    EXPECT_EQ(GetLastError(), c.error) << c.what;
  }
  HHOOK h = hook(WH_MOUSE, recordingMouseHook);
  ASSERT_TRUE(h);
  EXPECT_TRUE(UnhookWindowsHookEx(h));
  SetLastError(0);
  EXPECT_FALSE(UnhookWindowsHookEx(h));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HOOK_HANDLE));
  EXPECT_TRUE(sim::balanced());
}

TEST_F(InputTest, TheMouseHookSeesInputBeforeTheWindowAndCanSwallowIt) {
  std::vector<std::string>& log = hookLog.calls;
  HWND w =
      make(nullptr, RECT{100, 100, 300, 200}, WS_VISIBLE, 0, "TestWnd", [&](HWND, UINT m, WPARAM, LPARAM l, LRESULT*) {
        if (m == WM_MOUSEMOVE || m == WM_LBUTTONDOWN)
          log.push_back("window " + wintest::msgName(m) + " " + std::to_string(GET_X_LPARAM(l)) + "," +
                        std::to_string(GET_Y_LPARAM(l)));
        return false;
      });
  ASSERT_TRUE(hook(WH_MOUSE, recordingMouseHook));
  sim::win::mouseMove(POINT{150, 120});
  sim::win::mouseButton(WM_LBUTTONDOWN);
  EXPECT_EQ(log, (Names{"mouse WM_MOUSEMOVE", "window WM_MOUSEMOVE 50,20", "mouse WM_LBUTTONDOWN",
                        "window WM_LBUTTONDOWN 50,20"}));
  ASSERT_EQ(hookLog.mouse.size(), 2u);
  EXPECT_EQ(hookLog.mouse[0].pt.x, 150);  // screen coordinates
  EXPECT_EQ(hookLog.mouse[0].pt.y, 120);
  EXPECT_EQ(hookLog.mouse[0].hwnd, w);
  EXPECT_EQ(hookLog.mouse[0].wHitTestCode, UINT(HTCLIENT));

  log.clear();
  hookLog.mouseAnswer = 1;
  sim::win::mouseMove(POINT{160, 130});
  EXPECT_EQ(log, (Names{"mouse WM_MOUSEMOVE"}));  // swallowed
  EXPECT_EQ(sim::win::runHooks(WH_MOUSE, HC_ACTION, WM_MOUSEMOVE, LPARAM(&hookLog.mouse[0])), 1);
}

// SetCursorPos is a movement, even to where the cursor already is (the real
// system answers it with WM_MOUSEMOVE all the same); the control's setCursor
// places the cursor without any input.
TEST_F(InputTest, SetCursorPosIsAlwaysAMovementAndSetCursorNone) {
  make(nullptr, RECT{100, 100, 300, 200}, WS_VISIBLE, 0, "TestWnd");
  ASSERT_TRUE(hook(WH_MOUSE, recordingMouseHook));
  ASSERT_TRUE(SetCursorPos(150, 120));
  ASSERT_TRUE(SetCursorPos(150, 120));
  EXPECT_EQ(hookLog.calls, (Names{"mouse WM_MOUSEMOVE", "mouse WM_MOUSEMOVE"}));
  sim::win::setCursor(POINT{160, 130});
  EXPECT_EQ(hookLog.calls.size(), 2u) << "setCursor is no input";
  POINT at{0, 0};
  ASSERT_TRUE(GetCursorPos(&at));
  EXPECT_EQ(at.x, 160);
  EXPECT_EQ(at.y, 130);
}

TEST_F(InputTest, KeyMessagesCarryRepeatCountScanCodeAndTransitionBits) {
  std::vector<std::pair<std::string, LPARAM>> delivered;
  HWND w = make(nullptr, RECT{0, 0, 10, 10}, WS_VISIBLE, 0, "TestWnd", [&](HWND, UINT m, WPARAM, LPARAM l, LRESULT*) {
    if (m >= WM_KEYDOWN && m <= WM_SYSKEYUP) delivered.emplace_back(wintest::msgName(m), l);
    return false;
  });
  SetFocus(w);
  ASSERT_TRUE(hook(WH_KEYBOARD, recordingKeyHook));
  struct Step {
    const char* what;
    std::function<void()> act;
    WPARAM vk;
    const char* message;
    unsigned repeat;
    bool alt, previous, transition;
  };
  const std::vector<Step> steps = {
      {"Ctrl pressed", [] { sim::win::keyDown(VK_CONTROL); }, VK_CONTROL, "WM_KEYDOWN", 1, false, false, false},
      {"Ctrl repeats", [] { sim::win::keyDown(VK_CONTROL, true); }, VK_CONTROL, "WM_KEYDOWN", 1, false, true, false},
      {"Ctrl repeats 3 times", [] { sim::win::keyRepeat(VK_CONTROL, 3); }, VK_CONTROL, "WM_KEYDOWN", 3, false, true,
       false},
      {"Ctrl released", [] { sim::win::keyUp(VK_CONTROL); }, VK_CONTROL, "WM_KEYUP", 1, false, true, true},
      {"Alt pressed", [] { sim::win::keyDown(VK_MENU); }, VK_MENU, "WM_SYSKEYDOWN", 1, true, false, false},
      {"A with Alt", [] { sim::win::keyDown('A'); }, 'A', "WM_SYSKEYDOWN", 1, true, false, false},
      {"A released", [] { sim::win::keyUp('A'); }, 'A', "WM_SYSKEYUP", 1, true, true, true},
      {"Alt released", [] { sim::win::keyUp(VK_MENU); }, VK_MENU, "WM_SYSKEYUP", 1, true, true, true},
      {"A alone", [] { sim::win::keyDown('A'); }, 'A', "WM_KEYDOWN", 1, false, false, false},
  };
  const std::map<WPARAM, unsigned> scan = {{VK_CONTROL, 0x1D}, {VK_MENU, 0x38}, {'A', 0x1E}};
  for (const Step& s : steps) {
    hookLog.wParams.clear();
    hookLog.lParams.clear();
    delivered.clear();
    s.act();
    ASSERT_EQ(hookLog.lParams.size(), 1u) << s.what;
    ASSERT_EQ(delivered.size(), 1u) << s.what;
    DWORD lp = DWORD(hookLog.lParams[0]);
    EXPECT_EQ(hookLog.wParams[0], s.vk) << s.what;
    EXPECT_EQ(delivered[0].first, s.message) << s.what;
    EXPECT_EQ(delivered[0].second, hookLog.lParams[0]) << s.what;  // the hook and the window see the same
    EXPECT_EQ(lp & 0xFFFF, s.repeat) << s.what;
    EXPECT_EQ((lp >> 16) & 0xFF, scan.at(s.vk)) << s.what;
    EXPECT_EQ(((lp >> 29) & 1) != 0, s.alt) << s.what;
    EXPECT_EQ(((lp >> 30) & 1) != 0, s.previous) << s.what;
    EXPECT_EQ(((lp >> 31) & 1) != 0, s.transition) << s.what;
  }
  EXPECT_NE(GetAsyncKeyState('A') & 0x8000, 0);
  EXPECT_EQ(GetAsyncKeyState(VK_CONTROL), 0);
  // A keyboard hook that answers non-zero keeps the key from the window.
  hookLog.keyAnswer = 1;
  delivered.clear();
  sim::win::keyUp('A');
  EXPECT_TRUE(delivered.empty());
  // Toggle keys flip the low bit of GetKeyState on each press.
  sim::win::keyDown(VK_CAPITAL);
  sim::win::keyUp(VK_CAPITAL);
  EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 1);
  EXPECT_GE(GetKeyState(VK_CAPITAL), 0);  // up
  sim::win::keyDown(VK_CAPITAL);
  EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 0);
  EXPECT_LT(GetKeyState(VK_CAPITAL), 0);  // down
}

// The key's state as a hook and the focus window find it while they handle
// its press, repeat and release: down, down, up.
std::vector<std::string> keyStatesSeen;
LRESULT CALLBACK keyStateHook(int code, WPARAM wp, LPARAM lp) {
  if (code == HC_ACTION && wp == VK_CONTROL)
    keyStatesSeen.push_back(std::string("hook ") + ((GetAsyncKeyState(VK_CONTROL) & 0x8000) ? "down" : "up"));
  return CallNextHookEx(nullptr, code, wp, lp);
}

TEST_F(InputTest, AKeyIsDownWhileItsPressIsHandledAndUpWhileItsReleaseIs) {
  keyStatesSeen.clear();
  HWND w = make(nullptr, RECT{0, 0, 10, 10}, WS_VISIBLE, 0, "TestWnd", [](HWND, UINT m, WPARAM, LPARAM, LRESULT*) {
    if (m == WM_KEYDOWN || m == WM_KEYUP)
      keyStatesSeen.push_back(std::string("window ") + ((GetKeyState(VK_CONTROL) & 0x8000) ? "down" : "up"));
    return false;
  });
  SetFocus(w);
  ASSERT_TRUE(hook(WH_KEYBOARD, keyStateHook));
  sim::win::keyDown(VK_CONTROL);
  sim::win::keyRepeat(VK_CONTROL, 2);
  sim::win::keyUp(VK_CONTROL);
  EXPECT_EQ(keyStatesSeen, (Names{"hook down", "window down", "hook down", "window down", "hook up", "window up"}));
}

TEST_F(InputTest, MouseMessagesCarryTheButtonsAndModifiersHeld) {
  std::vector<std::pair<std::string, WPARAM>> got;
  make(nullptr, RECT{0, 0, 100, 100}, WS_VISIBLE, 0, "TestWnd", [&](HWND, UINT m, WPARAM w, LPARAM, LRESULT*) {
    if (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) got.emplace_back(wintest::msgName(m), w);
    return false;
  });
  sim::win::mouseMove(POINT{10, 10});
  sim::win::mouseButton(WM_LBUTTONDOWN);
  EXPECT_NE(GetAsyncKeyState(VK_LBUTTON), 0);
  sim::win::keyDown(VK_CONTROL);
  sim::win::mouseMove(POINT{20, 10});
  sim::win::mouseButton(WM_RBUTTONDOWN);
  sim::win::mouseButton(WM_LBUTTONUP);
  sim::win::keyUp(VK_CONTROL);
  sim::win::mouseButton(WM_RBUTTONUP);
  const std::vector<std::pair<std::string, WPARAM>> expected = {
      {"WM_MOUSEMOVE", 0},
      {"WM_LBUTTONDOWN", MK_LBUTTON},
      {"WM_MOUSEMOVE", MK_LBUTTON | MK_CONTROL},
      {"WM_RBUTTONDOWN", MK_LBUTTON | MK_RBUTTON | MK_CONTROL},
      {"WM_LBUTTONUP", MK_RBUTTON | MK_CONTROL},
      {"WM_RBUTTONUP", 0},
  };
  EXPECT_EQ(got, expected);
  EXPECT_EQ(GetAsyncKeyState(VK_LBUTTON), 0);
}

TEST_F(InputTest, ASecondPressIsADoubleClickOnlyWhenSoonNearSameAndAskedFor) {
  struct Case {
    const char* what;
    const char* cls;
    unsigned long long delay;
    POINT offset;
    UINT second;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"class asks, quick, same place", "TestDbl", 100, {0, 0}, WM_LBUTTONDOWN, "WM_LBUTTONDBLCLK"},
      {"right button", "TestDbl", 100, {0, 0}, WM_RBUTTONDOWN, "WM_RBUTTONDOWN"},
      {"class does not ask", "TestWnd", 100, {0, 0}, WM_LBUTTONDOWN, "WM_LBUTTONDOWN"},
      {"at the time limit", "TestDbl", 500, {0, 0}, WM_LBUTTONDOWN, "WM_LBUTTONDBLCLK"},
      {"too late", "TestDbl", 501, {0, 0}, WM_LBUTTONDOWN, "WM_LBUTTONDOWN"},
      {"inside the double-click square", "TestDbl", 100, {2, -2}, WM_LBUTTONDOWN, "WM_LBUTTONDBLCLK"},
      {"outside it", "TestDbl", 100, {3, 0}, WM_LBUTTONDOWN, "WM_LBUTTONDOWN"},
  };
  for (const Case& c : cases) {
    sim::reset();
    registerClass(c.cls, std::string(c.cls) == "TestDbl" ? CS_DBLCLKS : 0, nullptr);
    hookLog = HookLog();
    ASSERT_TRUE(hook(WH_MOUSE, recordingMouseHook));
    HWND w = make(nullptr, RECT{0, 0, 100, 100}, WS_VISIBLE, 0, c.cls);
    startRecording();
    sim::win::setCursor(POINT{50, 50});
    sim::win::mouseButton(WM_LBUTTONDOWN);
    sim::win::mouseButton(WM_LBUTTONUP);
    sim::win::advance(c.delay);
    sim::win::setCursor(POINT{50 + c.offset.x, 50 + c.offset.y});
    sim::win::mouseButton(c.second);
    Names seen = names(w, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN});
    ASSERT_EQ(seen.size(), 2u) << c.what;
    EXPECT_EQ(seen[1], c.expected) << c.what;
    EXPECT_EQ(hookLog.calls.back(), std::string("mouse ") + c.expected) << c.what;  // the hook sees the same
  }
  // After a double-click the next press starts over.
  sim::win::advance(1000);
  Names presses;
  for (int i = 0; i < 3; ++i) {
    sim::win::mouseButton(WM_LBUTTONDOWN);
    presses.push_back(hookLog.calls.back());
    sim::win::mouseButton(WM_LBUTTONUP);
  }
  EXPECT_EQ(presses, (Names{"mouse WM_LBUTTONDOWN", "mouse WM_LBUTTONDBLCLK", "mouse WM_LBUTTONDOWN"}));
}

TEST_F(InputTest, TheBorderGetsNonClientMessagesWithTheHitTestCode) {
  std::vector<std::pair<std::string, LPARAM>> got;
  HWND w = make(nullptr, RECT{100, 100, 200, 150}, WS_VISIBLE | WS_BORDER, 0, "TestWnd",
                [&](HWND, UINT m, WPARAM wp, LPARAM l, LRESULT*) {
                  if ((m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) || (m >= WM_NCMOUSEMOVE && m <= WM_NCMBUTTONDBLCLK))
                    got.emplace_back(wintest::msgName(m) + " " + std::to_string(wp), l);
                  return false;
                });
  ASSERT_TRUE(hook(WH_MOUSE, recordingMouseHook));
  sim::win::mouseMove(POINT{100, 120});  // the left border
  sim::win::mouseButton(WM_LBUTTONDOWN);
  sim::win::mouseMove(POINT{101, 120});  // the first client pixel
  const std::vector<std::pair<std::string, LPARAM>> expected = {
      {"WM_NCMOUSEMOVE 18", MAKELPARAM(100, 120)},
      {"WM_NCLBUTTONDOWN 18", MAKELPARAM(100, 120)},
      {"WM_MOUSEMOVE 1", MAKELPARAM(0, 19)},
  };
  EXPECT_EQ(got, expected);
  ASSERT_EQ(hookLog.mouse.size(), 3u);
  EXPECT_EQ(hookLog.calls[0], "mouse WM_NCMOUSEMOVE");
  EXPECT_EQ(hookLog.mouse[0].wHitTestCode, UINT(HTBORDER));
  EXPECT_EQ(hookLog.mouse[0].hwnd, w);
  EXPECT_EQ(hookLog.mouse[2].wHitTestCode, UINT(HTCLIENT));
  // Outside this thread's windows the input is another thread's: unseen.
  sim::win::mouseMove(POINT{5000, 5000});
  EXPECT_EQ(hookLog.mouse.size(), 3u);
  EXPECT_EQ(got.size(), 3u);
}

// The editor's windows with a child of the main window brought over the
// drawing window, as the tip is.
TEST_F(InputTest, WindowFromPointFollowsZOrderVisibilityAndClipping) {
  HWND main = sim::editor::mainWindow();
  HWND drawing = sim::editor::drawingWindow();
  HWND command = sim::editor::commandLineWindow();
  HWND status = sim::editor::statusBarWindow();
  HWND later = make(main, RECT{200, 200, 300, 300});  // a later child goes behind its siblings
  HWND tip = make(main, RECT{100, 100, 200, 120}, WS_VISIBLE | WS_BORDER, WS_EX_TOPMOST);
  ASSERT_TRUE(tip && later);
  auto order = [&] {
    std::vector<HWND> o;
    for (HWND h = GetWindow(main, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) o.push_back(h);
    return o;
  };
  // Children by age, whatever their extended style: a child is not made
  // topmost.
  EXPECT_EQ(order(), (std::vector<HWND>{drawing, command, status, later, tip}));
  // A point of the main window's client area on the screen.
  auto at = [&](LONG x, LONG y) {
    POINT p{x, y};
    ClientToScreen(main, &p);
    return p;
  };
  EXPECT_EQ(WindowFromPoint(at(150, 110)), drawing);
  SetWindowPos(tip, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(order(), (std::vector<HWND>{tip, drawing, command, status, later}));

  struct Case {
    const char* what;
    POINT pt;
    HWND expected;
  };
  RECT dr;
  GetWindowRect(drawing, &dr);
  RECT mr;
  GetWindowRect(main, &mr);
  const std::vector<Case> cases = {
      {"over the tip", at(150, 110), tip},
      {"on the tip's border", at(100, 100), tip},
      {"beside the tip", at(150, 150), drawing},
      {"where the later child lies under the drawing window", at(250, 250), drawing},
      {"over the command line", {10, dr.bottom + 5}, command},
      {"the main window's frame", {mr.left, mr.top}, main},
      {"outside", {mr.right + 10, 10}, nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(WindowFromPoint(c.pt), c.expected) << c.what;
  ShowWindow(tip, SW_HIDE);
  EXPECT_EQ(WindowFromPoint(at(150, 110)), drawing);  // hidden windows are skipped
  ShowWindow(tip, SW_SHOW);
  SetWindowPos(tip, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ(WindowFromPoint(at(150, 110)), tip);
}

TEST_F(InputTest, SetWindowPosReordersSiblings) {
  HWND parent = make(nullptr, RECT{0, 0, 100, 100});
  HWND a = make(parent, RECT{0, 0, 10, 10});
  HWND b = make(parent, RECT{0, 0, 10, 10});
  HWND c = make(parent, RECT{0, 0, 10, 10});
  auto order = [&] {
    std::vector<HWND> o;
    for (HWND h = GetWindow(parent, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) o.push_back(h);
    return o;
  };
  ASSERT_EQ(order(), (std::vector<HWND>{a, b, c}));
  struct Case {
    const char* what;
    HWND window;
    HWND after;
    UINT flags;
    std::vector<HWND> expected;
  };
  const UINT keep = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
  const std::vector<Case> cases = {
      {"to the top", c, HWND_TOP, keep, {c, a, b}},
      {"to the bottom", c, HWND_BOTTOM, keep, {a, b, c}},
      {"after a sibling", a, b, keep, {b, a, c}},
      {"topmost", c, HWND_TOPMOST, keep, {c, b, a}},
      {"a plain window stays behind a topmost one", a, HWND_TOP, keep, {c, a, b}},
      {"no longer topmost", c, HWND_NOTOPMOST, keep, {c, a, b}},
      {"SWP_NOZORDER keeps the order", b, HWND_TOP, keep | SWP_NOZORDER, {c, a, b}},
  };
  for (const Case& cs : cases) {
    EXPECT_TRUE(SetWindowPos(cs.window, cs.after, 0, 0, 0, 0, cs.flags)) << cs.what;
    EXPECT_EQ(order(), cs.expected) << cs.what;
  }
  EXPECT_EQ(GetWindow(a, GW_HWNDFIRST), c);
  EXPECT_EQ(GetWindow(a, GW_HWNDLAST), b);
  EXPECT_EQ(GetWindow(a, GW_HWNDPREV), c);
}

TEST_F(InputTest, FocusMovesWithMessagesAndLeavesHiddenOrDestroyedWindowsForTheirParent) {
  HWND parent = make(nullptr, RECT{0, 0, 100, 100});
  HWND child = make(parent, RECT{0, 0, 50, 50});
  HWND grandchild = make(child, RECT{0, 0, 20, 20});
  startRecording();
  EXPECT_EQ(SetFocus(child), nullptr);
  EXPECT_EQ(SetFocus(grandchild), child);
  EXPECT_EQ(GetFocus(), grandchild);
  std::vector<std::tuple<HWND, std::string, WPARAM>> seen;
  for (const auto& d : sim::win::deliveries())
    if (d.message == WM_SETFOCUS || d.message == WM_KILLFOCUS)
      seen.emplace_back(d.hwnd, wintest::msgName(d.message), d.wParam);
  const std::vector<std::tuple<HWND, std::string, WPARAM>> expected = {
      {child, "WM_SETFOCUS", 0},
      {child, "WM_KILLFOCUS", WPARAM(grandchild)},
      {grandchild, "WM_SETFOCUS", WPARAM(child)},
  };
  EXPECT_EQ(seen, expected);
  ShowWindow(child, SW_HIDE);  // hiding an ancestor of the focus
  EXPECT_EQ(GetFocus(), parent);
  ShowWindow(child, SW_SHOW);
  SetFocus(grandchild);
  DestroyWindow(grandchild);
  EXPECT_EQ(GetFocus(), child);
  // Keys go to the focus, and nowhere without one.
  int keys = 0;
  wintest::handlers()[child] = [&](HWND, UINT m, WPARAM, LPARAM, LRESULT*) {
    keys += m == WM_KEYDOWN;
    return false;
  };
  sim::win::keyDown('A');
  SetFocus(nullptr);
  sim::win::keyDown('B');
  EXPECT_EQ(keys, 1);
}

TEST_F(InputTest, TheEditorsMainFramePassesTheFocusToTheDrawingWindow) {
  HWND main = sim::editor::mainWindow();
  HWND drawing = sim::editor::drawingWindow();
  HWND command = sim::editor::commandLineWindow();
  EXPECT_EQ(GetFocus(), drawing);
  SetFocus(command);
  EXPECT_EQ(GetFocus(), command);
  SetFocus(main);
  EXPECT_EQ(GetFocus(), drawing);
}

TEST_F(InputTest, CoordinatesAccountForBordersAndParents) {
  HWND parent = make(nullptr, RECT{100, 50, 500, 350}, WS_VISIBLE | WS_BORDER);
  HWND child = make(parent, RECT{10, 20, 110, 70}, WS_VISIBLE | WS_BORDER);
  RECT client, window;
  ASSERT_TRUE(GetClientRect(child, &client));
  ASSERT_TRUE(GetWindowRect(child, &window));
  EXPECT_EQ(client.right, 98);  // the border is outside the client area
  EXPECT_EQ(client.bottom, 48);
  EXPECT_EQ(window.left, 111);  // parent origin + parent border + position
  EXPECT_EQ(window.top, 71);
  POINT p{0, 0};
  ASSERT_TRUE(ClientToScreen(child, &p));
  EXPECT_EQ(p.x, 112);
  EXPECT_EQ(p.y, 72);
  ASSERT_TRUE(ScreenToClient(parent, &p));
  EXPECT_EQ(p.x, 11);  // the child's client origin in the parent's client area
  EXPECT_EQ(p.y, 21);
  SetLastError(0);
  EXPECT_FALSE(ScreenToClient(child, nullptr));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
}

}  // namespace
