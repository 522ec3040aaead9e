// The hooks' reactions to a tip that is shown (white-box: the hooks and the
// tip window without the rest of start-up, the tip shown as the hover timer
// shows it): Ctrl peeks on its press and its release but not on auto-repeat,
// and buttons and movements hide a shown tip even while hover is inactive.
#include <gtest/gtest.h>

#include "hover/hooks.h"
#include "hover/tip_window.h"
#include "resources/texts.h"
#include "shell/lifecycle.h"
#include "shell/state.h"
#include "sim/core/db/entities.h"
#include "sim/core/editor/view.h"
#include "sim/core/world.h"
#include "sim/platform/control.h"
#include "sim/platform/gdi_control.h"
#include "sim/substitute/inspect.h"
#include "support/drawing_helpers.h"

namespace {

// The hooks and the tip window as start-up makes them, without the rest of
// start-up.
class ShownTip : public ::testing::Test {
 protected:
  void SetUp() override {
    sim::reset();
    initModule();
    fillStringSlots();
    sim::editor::setView(0, 0, 20);
    line = sim::db::addLine(sim::db::EntityProps(), {-1, 0, 0}, {1, 0, 0});
    theTipWindow = new TipWindow(hostMainWindow);
    ASSERT_TRUE(theTipWindow->handle());
    mouseHookHandle = SetWindowsHookExA(WH_MOUSE, mouseHookProc, nullptr, GetCurrentThreadId());
    keyboardHookHandle = SetWindowsHookExA(WH_KEYBOARD, keyboardHookProc, nullptr, GetCurrentThreadId());
    ASSERT_TRUE(mouseHookHandle && keyboardHookHandle);
    drawingActive = 1;
    sim::win::recordDeliveries(true);
  }
  void TearDown() override {
    drawingActive = 0;
    UnhookWindowsHookEx(mouseHookHandle);
    UnhookWindowsHookEx(keyboardHookHandle);
    mouseHookHandle = keyboardHookHandle = nullptr;
    delete theTipWindow;
    theTipWindow = nullptr;
    TipWindow::unregisterClass();
    clearStringSlots();
    EXPECT_TRUE(sim::balanced()) << sim::accountReport();
    sim::reset();
  }
  // Shows the tip of the line under the cursor, as the hover timer would.
  void showTip() {
    testing_drawing::aimAt(0, 0);
    theTipWindow->showAtCursor();
    ASSERT_TRUE(theTipWindow->isShown());
  }
  // The hide messages the tip received since the last call, as restart flags.
  std::vector<WPARAM> takeHides() {
    std::vector<WPARAM> out;
    for (const auto& d : sim::win::deliveries())
      if (d.hwnd == theTipWindow->handle() && d.message == hideMessageId) {
        out.push_back(d.wParam);
        EXPECT_EQ(d.lParam, 500);
      }
    sim::win::clearDeliveries();
    return out;
  }
  // A movement far from every earlier one, so that it always counts.
  static void countedMove() {
    static LONG x = 0;
    x += 100;
    MOUSEHOOKSTRUCT mh{POINT{x, 50}, nullptr, HTCLIENT, 0};
    sim::win::runHooks(WH_MOUSE, HC_ACTION, WM_MOUSEMOVE, reinterpret_cast<LPARAM>(&mh));
  }

  AcDbObjectId line;
};

using Hides = std::vector<WPARAM>;

// A shown tip shown again where it stands (Shown leads to Shown) is painted
// again: moving it without repainting, its new text and SW_SHOW of a visible
// window ask for no paint, so the showing asks for one.
TEST_F(ShownTip, AShownTipShownAgainInPlaceIsPaintedAgain) {
  showTip();
  sim::win::pumpMessages();
  HWND tip = theTipWindow->handle();
  ASSERT_FALSE(sim::win::paintPending(tip));
  theTipWindow->showAtCursor();
  EXPECT_TRUE(sim::win::paintPending(tip));
  size_t drawn = sim::win::drawnTexts().size();
  sim::win::pumpMessages();
  ASSERT_GT(sim::win::drawnTexts().size(), drawn);
  EXPECT_EQ(sim::win::drawnTexts().back().hwnd, tip);
}

TEST_F(ShownTip, CtrlPeeksOnceOnItsPressAndOnceOnItsReleaseNotOnRepeats) {
  showTip();
  sim::win::keyDown(VK_CONTROL);
  EXPECT_EQ(takeHides(), Hides{0});  // the peek hides first
  EXPECT_TRUE(theTipWindow->isShown()) << "and describes the line again";
  sim::win::keyDown(VK_CONTROL, true);
  sim::win::keyRepeat(VK_CONTROL, 3);
  EXPECT_EQ(takeHides(), Hides{});
  sim::win::keyUp(VK_CONTROL);
  EXPECT_EQ(takeHides(), Hides{0});
  // Other keys, and calls that are not HC_ACTION, do nothing.
  EXPECT_TRUE(theTipWindow->isShown());
  sim::win::keyDown(VK_SHIFT);
  sim::win::keyUp(VK_SHIFT);
  sim::win::runHooks(WH_KEYBOARD, HC_NOREMOVE, VK_CONTROL, 0);
  EXPECT_EQ(takeHides(), Hides{});
  // A peek that finds nothing leaves the tip hidden; Ctrl then does nothing.
  sim::db::setErased(line);
  sim::win::keyDown(VK_CONTROL);
  EXPECT_EQ(takeHides(), Hides{0});
  EXPECT_FALSE(theTipWindow->isShown());
  sim::win::keyUp(VK_CONTROL);
  sim::win::keyDown(VK_CONTROL);
  EXPECT_EQ(takeHides(), Hides{});
}

TEST_F(ShownTip, AShownTipIsHiddenByButtonsAndMovementsEvenWithHoverInactive) {
  struct Case {
    const char* what;
    bool drawing;
    bool shown;
    bool button;  // else a counted movement
    Hides expected;
  };
  const std::vector<Case> cases = {
      {"button, hover active", true, false, true, {0}},
      {"button, hover inactive, tip shown", false, true, true, {0}},
      {"button, hover inactive, tip hidden", false, false, true, {}},
      {"movement, hover active", true, false, false, {1}},
      {"movement, hover inactive, tip shown", false, true, false, {0}},
      {"movement, hover inactive, tip hidden", false, false, false, {0}},
  };
  for (const Case& c : cases) {
    drawingActive = c.drawing ? 1 : 0;
    SendMessageA(theTipWindow->handle(), hideMessageId, 1, 500);  // a running hover timer
    if (c.shown) showTip();
    takeHides();
    if (c.button) {
      sim::win::runHooks(WH_MOUSE, HC_ACTION, WM_RBUTTONUP, 0);
    } else {
      countedMove();
    }
    EXPECT_EQ(takeHides(), c.expected) << c.what;
    bool stopped = !c.expected.empty() && c.expected[0] == 0;
    EXPECT_EQ(sim::win::timerRunning(theTipWindow->handle(), HoverTimerId), !stopped) << c.what;
    if (!c.expected.empty()) {
      EXPECT_FALSE(theTipWindow->isShown()) << c.what;
    }
  }
  drawingActive = 1;
}

}  // namespace
