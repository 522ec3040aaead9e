// The hover trigger and the tip window as far as they work without an
// entity to describe: which mouse movements count, the hide message with
// its restart flag and interval, the one-shot hover timer, buttons and Ctrl,
// the timer firing without the drawing window's focus, mouse input over the
// tip passed to its parent, and a tip window that could not be made.
#include <cstring>

#include "sim/core/editor/editor.h"
#include "sim/platform/control.h"
#include "sim/platform/gdi_control.h"
#include "sim/substitute/inspect.h"
#include "support/module_fixture.h"

namespace {

using sim::win::Delivery;

// A hide message as the tip window received it.
struct Hide {
  WPARAM restart;
  LPARAM interval;
  bool operator==(const Hide& o) const { return restart == o.restart && interval == o.interval; }
};

std::ostream& operator<<(std::ostream& os, const Hide& h) { return os << "(" << h.restart << "," << h.interval << ")"; }

class Hover : public ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    sim::win::recordDeliveries(true);
  }
  // Starts the module, with a drawing when asked.
  void begin(bool withDrawing = true) {
    if (withDrawing) {
      startWithDrawing();
    } else {
      ASSERT_EQ(start(), AcRx::kRetOK);
    }
    tip = sim::win::findWindow("VISTREL");
    ASSERT_TRUE(tip);
    hideId = RegisterWindowMessageA("Talvorn/Vistrel/HideVistrel");
    sim::win::clearDeliveries();
  }
  std::vector<Hide> hides() const {
    std::vector<Hide> out;
    for (const Delivery& d : sim::win::deliveries())
      if (d.hwnd == tip && d.message == hideId) out.push_back(Hide{d.wParam, d.lParam});
    return out;
  }
  std::vector<Delivery> deliveredTo(HWND h, UINT message) const {
    std::vector<Delivery> out;
    for (const Delivery& d : sim::win::deliveries())
      if (d.hwnd == h && d.message == message) out.push_back(d);
    return out;
  }
  // Moves the main window so that its client area starts at (x, y) of the
  // screen, its frame partly off the screen.
  static void mainClientAt(LONG x, LONG y) {
    HWND main = sim::editor::mainWindow();
    RECT r;
    GetWindowRect(main, &r);
    POINT client{0, 0};
    ClientToScreen(main, &client);
    MoveWindow(main, r.left - client.x + x, r.top - client.y + y, r.right - r.left, r.bottom - r.top, FALSE);
  }
  // The tip's hover timer: when it fires next, 0 when it is not running.
  unsigned long long hoverDue() const { return sim::win::timerDue(tip, 1141); }

  HWND tip = nullptr;
  UINT hideId = 0;

  sim::CallRecording recording;  // these tests compare call sequences
};

TEST_F(Hover, MovementsCountWhenTheyLeaveTheSquareAroundTheLastCountedPoint) {
  struct Case {
    const char* what;
    std::vector<POINT> moves;
    std::vector<size_t> hidesAfterEach;
  };
  const std::vector<Case> cases = {
      {"the first move is measured from (0, 0): (4, 4) does not count", {{4, 4}}, {0}},
      {"(5, 0) counts", {{5, 0}}, {1}},
      {"(0, -5) counts", {{0, -5}}, {1}},
      {"(4, 4) from a counted point does not count", {{100, 100}, {104, 104}}, {1, 1}},
      {"(5, 0) from a counted point counts", {{100, 100}, {105, 100}}, {1, 2}},
      {"(0, -5) from a counted point counts", {{100, 100}, {100, 95}}, {1, 2}},
      {"three moves of 3: the second counts, the third not",
       {{100, 100}, {103, 100}, {106, 100}, {109, 100}},
       {1, 1, 2, 2}},
      {"small moves add up", {{100, 100}, {102, 101}, {104, 103}, {103, 105}}, {1, 1, 1, 2}},
  };
  for (const Case& c : cases) {
    stop();
    sim::reset();
    sim::win::recordDeliveries(true);
    begin();
    // The editor's frame lies partly off the screen, so that the drawing
    // window's client area covers the screen's corner.
    mainClientAt(-20, -20);
    std::vector<size_t> counts;
    for (POINT p : c.moves) {
      sim::win::mouseMove(p);
      counts.push_back(hides().size());
    }
    EXPECT_EQ(counts, c.hidesAfterEach) << c.what;
  }
}

TEST_F(Hover, TheThresholdIsTheDoubleClickWidthReadOnce) {
  sim::win::setSystemMetric(SM_CXDOUBLECLK, 10);
  sim::win::setSystemMetric(SM_CYDOUBLECLK, 100);  // the height is not used
  begin();
  mainClientAt(0, 0);
  sim::win::mouseMove(POINT{10, 10});
  EXPECT_EQ(hides().size(), 0u);
  sim::win::mouseMove(POINT{10, 21});
  EXPECT_EQ(hides().size(), 1u);
  sim::win::setSystemMetric(SM_CXDOUBLECLK, 1);  // read on the first call only
  sim::win::mouseMove(POINT{15, 26});
  EXPECT_EQ(hides().size(), 1u);
}

TEST_F(Hover, TheHideMessageCarriesTheRestartFlagAndTheInterval) {
  struct Case {
    const char* what;
    bool drawing;
    Hide expected;
  };
  for (const Case& c : {Case{"hover active", true, Hide{1, 500}}, Case{"no drawing", false, Hide{0, 500}}}) {
    stop();
    sim::reset();
    sim::win::recordDeliveries(true);
    begin(c.drawing);
    sim::win::mouseMove(POINT{200, 200});
    EXPECT_EQ(hides(), std::vector<Hide>{c.expected}) << c.what;
    EXPECT_EQ(hoverDue() != 0, c.expected.restart != 0) << c.what;
  }
  // Unloading the drawing hides with restart 0; movements then start no timer.
  sim::win::clearDeliveries();
  send(AcRx::kLoadDwgMsg);
  sim::win::mouseMove(POINT{300, 300});
  EXPECT_NE(hoverDue(), 0u);
  send(AcRx::kUnloadDwgMsg);
  sim::win::mouseMove(POINT{400, 400});
  EXPECT_EQ(hides(), (std::vector<Hide>{{1, 500}, {0, 500}, {0, 500}}));
  EXPECT_EQ(hoverDue(), 0u);
}

TEST_F(Hover, TheHoverTimerIsStartedReplacedAndStopped) {
  begin();
  sim::win::mouseMove(POINT{200, 200});
  EXPECT_EQ(hoverDue(), 500u);
  sim::win::advance(300);
  sim::win::mouseMove(POINT{210, 200});  // counted: started again
  EXPECT_EQ(hoverDue(), 800u);
  EXPECT_EQ(sim::win::timerCount(), 1u);
  sim::win::mouseMove(POINT{212, 202});  // not counted: left alone
  EXPECT_EQ(hoverDue(), 800u);
  sim::win::mouseButton(WM_LBUTTONDOWN);  // a button stops it
  EXPECT_EQ(hoverDue(), 0u);
  sim::win::advance(1000);
  EXPECT_TRUE(deliveredTo(tip, WM_TIMER).empty());
  EXPECT_EQ(sim::callLogFiltered({"SetTimer"}), (std::vector<std::string>{"SetTimer 1141 500", "SetTimer 1141 500"}));

  // Fired, it stops itself: each start fires once.
  sim::win::mouseMove(POINT{300, 300});
  sim::win::advance(500);
  EXPECT_EQ(deliveredTo(tip, WM_TIMER).size(), 1u);
  EXPECT_EQ(sim::win::timerCount(), 0u);
  sim::win::advance(5000);
  EXPECT_EQ(deliveredTo(tip, WM_TIMER).size(), 1u);
  EXPECT_FALSE(IsWindowVisible(tip));  // nothing to describe yet
}

TEST_F(Hover, ButtonsHideWhileHoverIsActiveAndDoubleClicksPassUntouched) {
  struct Case {
    UINT message;
    bool hides;
  };
  const std::vector<Case> cases = {
      {WM_LBUTTONDOWN, true},    {WM_LBUTTONUP, true},      {WM_RBUTTONDOWN, true},
      {WM_RBUTTONUP, true},      {WM_MBUTTONDOWN, true},    {WM_MBUTTONUP, true},
      {WM_LBUTTONDBLCLK, false}, {WM_RBUTTONDBLCLK, false}, {WM_MBUTTONDBLCLK, false},
  };
  for (bool active : {true, false}) {
    stop();
    sim::reset();
    sim::win::recordDeliveries(true);
    begin(active);
    for (const Case& c : cases) {
      sim::win::clearDeliveries();
      sim::win::runHooks(WH_MOUSE, HC_ACTION, c.message, 0);
      // Hover inactive and the tip hidden: no button sends anything.
      std::vector<Hide> expected;
      if (active && c.hides) expected.push_back(Hide{0, 500});
      EXPECT_EQ(hides(), expected) << std::hex << c.message << " active " << active;
    }
  }
}

TEST_F(Hover, CtrlWhileNoTipIsShownDoesNothingButPeekAlwaysHidesFirst) {
  begin();
  sim::clearCallLog();
  sim::win::keyDown(VK_CONTROL);
  sim::win::keyRepeat(VK_CONTROL, 3);
  sim::win::keyUp(VK_CONTROL);
  EXPECT_TRUE(hides().empty());
  // The Peek command hides the tip (restart 0, the interval all the same)
  // and describes; with nothing under the cursor the tip stays hidden.
  EXPECT_TRUE(sim::editor::runCommand("Peek"));
  EXPECT_EQ(hides(), (std::vector<Hide>{{0, 500}}));
  EXPECT_FALSE(IsWindowVisible(tip));
  EXPECT_EQ(GetFocus(), sim::editor::drawingWindow());
  // Without a drawing too, and transparently inside another command.
  send(AcRx::kUnloadDwgMsg);
  sim::win::clearDeliveries();
  EXPECT_TRUE(sim::editor::runCommand("'Peek"));
  EXPECT_EQ(hides(), (std::vector<Hide>{{0, 500}}));
}

TEST_F(Hover, ATimerFiringWhileTheCommandLineHasTheFocusShowsNothingAndLeavesNoTimer) {
  begin();
  sim::win::mouseMove(POINT{200, 200});
  SetFocus(sim::editor::commandLineWindow());
  sim::clearCallLog();
  sim::win::advance(500);
  EXPECT_EQ(deliveredTo(tip, WM_TIMER).size(), 1u);
  EXPECT_EQ(sim::win::timerCount(), 0u);
  EXPECT_FALSE(IsWindowVisible(tip));
  // No description was attempted: no pick, no measuring, no window text.
  EXPECT_TRUE(sim::callLogFiltered({"ads_ssget", "acedGetWinNum", "GetDC"}).empty());
  EXPECT_EQ(GetFocus(), sim::editor::commandLineWindow());
  sim::win::advance(5000);
  EXPECT_EQ(deliveredTo(tip, WM_TIMER).size(), 1u);
}

TEST_F(Hover, TheHideMessageSentDirectlyStartsOrStopsTheTimer) {
  begin();
  EXPECT_EQ(SendMessageA(tip, hideId, 1, 300), 0);
  EXPECT_EQ(hoverDue(), 300u);
  EXPECT_EQ(SendMessageA(tip, hideId, 0, 300), 0);
  EXPECT_EQ(hoverDue(), 0u);
  EXPECT_FALSE(IsWindowVisible(tip));
  // Other timers of the window are left to default processing: not stopped.
  SetTimer(tip, 99, 100, nullptr);
  sim::win::advance(250);
  EXPECT_EQ(deliveredTo(tip, WM_TIMER).size(), 2u);
  EXPECT_TRUE(sim::win::timerRunning(tip, 99));
  KillTimer(tip, 99);
}

TEST_F(Hover, MouseMessagesOverTheTipReachTheParentInItsClientCoordinates) {
  begin();
  HWND main = sim::editor::mainWindow();
  MoveWindow(tip, 100, 100, 80, 20, FALSE);
  ShowWindow(tip, SW_SHOW);
  struct Case {
    UINT message;
    WPARAM wParam;
    POINT atTip;
  };
  // The tip's client origin lies at its position plus its 1-pixel border.
  const std::vector<Case> cases = {
      {WM_MOUSEMOVE, MK_CONTROL, {10, 5}}, {WM_LBUTTONDOWN, MK_LBUTTON, {0, 0}},
      {WM_LBUTTONUP, 0, {77, 17}},         {WM_RBUTTONDOWN, MK_RBUTTON, {3, 4}},
      {WM_RBUTTONUP, 0, {3, 4}},           {WM_MBUTTONDOWN, MK_MBUTTON, {1, 2}},
      {WM_MBUTTONUP, MK_SHIFT, {-3, -2}},
  };
  for (const Case& c : cases) {
    sim::win::clearDeliveries();
    SendMessageA(tip, c.message, c.wParam, MAKELPARAM(c.atTip.x, c.atTip.y));
    auto got = deliveredTo(main, c.message);
    ASSERT_EQ(got.size(), 1u) << std::hex << c.message;
    EXPECT_EQ(got[0].wParam, c.wParam) << std::hex << c.message;
    EXPECT_EQ(GET_X_LPARAM(got[0].lParam), 101 + c.atTip.x) << std::hex << c.message;
    EXPECT_EQ(GET_Y_LPARAM(got[0].lParam), 101 + c.atTip.y) << std::hex << c.message;
  }
  // Double-clicks get default processing: the parent hears nothing.
  for (UINT dbl : {WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK}) {
    sim::win::clearDeliveries();
    EXPECT_EQ(SendMessageA(tip, dbl, MK_LBUTTON, MAKELPARAM(5, 5)), 0);
    EXPECT_TRUE(deliveredTo(main, dbl).empty()) << std::hex << dbl;
  }
  // Real input: a small move onto the shown tip (in front of the drawing
  // window, as a showing puts it) is not counted, reaches the tip and goes
  // on to the main window.
  RECT r;
  GetWindowRect(tip, &r);
  sim::win::mouseMove(POINT{r.left + 2, r.top + 2});  // counted: hides the tip
  ShowWindow(tip, SW_SHOW);
  SetWindowPos(tip, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  sim::win::clearDeliveries();
  sim::win::mouseMove(POINT{r.left + 4, r.top + 4});
  EXPECT_TRUE(hides().empty());
  auto moved = deliveredTo(main, WM_MOUSEMOVE);
  ASSERT_EQ(moved.size(), 1u);
  POINT inMain{r.left + 4, r.top + 4};
  ScreenToClient(main, &inMain);
  EXPECT_EQ(moved[0].lParam, MAKELPARAM(inMain.x, inMain.y));
}

TEST_F(Hover, TheTipOwnsItsFontAndKeepsOneHandedOverAgain) {
  begin();
  HFONT first = reinterpret_cast<HFONT>(SendMessageA(tip, WM_GETFONT, 0, 0));
  ASSERT_TRUE(sim::win::isFont(first));
  EXPECT_STREQ(sim::win::fontOf(first).lfFaceName, "Arial");
  EXPECT_EQ(SendMessageA(tip, WM_SETFONT, WPARAM(first), 0), 0);  // the same font again
  EXPECT_TRUE(sim::win::isFont(first));
  EXPECT_EQ(SendMessageA(tip, WM_GETFONT, 0, 0), LRESULT(first));
  LOGFONTA lf = sim::win::fontOf(first);
  HFONT second = CreateFontIndirectA(&lf);
  PostMessageA(tip, WM_SETFONT, WPARAM(second), 0);
  sim::win::pumpMessages();
  EXPECT_FALSE(sim::win::isFont(first));  // replaced and deleted
  EXPECT_EQ(SendMessageA(tip, WM_GETFONT, 0, 0), LRESULT(second));
  EXPECT_EQ(SendMessageA(tip, WM_ACTIVATE, 1, 0), 0);
  stop();
  EXPECT_TRUE(sim::balanced()) << sim::accountReport();
}

TEST_F(Hover, WithoutATipWindowStartUpGoesOnAndInputDoesNoHarm) {
  sim::failAt("CreateWindowExA");
  startWithDrawing();
  EXPECT_EQ(sim::win::findWindow("VISTREL"), nullptr);
  EXPECT_EQ(sim::win::hookCount(WH_MOUSE), 1);
  sim::win::mouseMove(POINT{200, 200});
  sim::win::mouseButton(WM_LBUTTONDOWN);
  sim::win::mouseButton(WM_LBUTTONUP);
  sim::win::keyDown(VK_CONTROL);
  sim::win::keyUp(VK_CONTROL);
  EXPECT_TRUE(sim::editor::runCommand("Peek"));
  sim::win::advance(1000);
  EXPECT_EQ(sim::win::timerCount(), 0u);
  EXPECT_EQ(GetFocus(), sim::editor::drawingWindow());
  stop();
  EXPECT_TRUE(sim::balanced()) << sim::accountReport();
}

}  // namespace
