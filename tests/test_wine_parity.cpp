// The substitute Windows against what the real Win32 API does in the Wine
// scenarios (tools/wine-scenarios): the same checks, run on the substitute.
#include <gtest/gtest.h>

#include <vector>

#include "host/ads.h"
#include "host/win32.h"
#include "sim/editor/editor.h"
#include "sim/win/control.h"
#include "sim/world.h"
#include "support/module_fixture.h"

namespace {

struct HookSeen {
  WPARAM wParam;
  LPARAM lParam;
  POINT pt;
  HWND hwnd;
  UINT hitTest;
};

std::vector<HookSeen> mouseSeen, keysSeen;
HHOOK mouseProbe = nullptr, keyProbe = nullptr;

LRESULT CALLBACK probeMouse(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION) {
    auto* m = reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam);
    mouseSeen.push_back(HookSeen{wParam, 0, m->pt, m->hwnd, m->wHitTestCode});
  }
  return CallNextHookEx(mouseProbe, code, wParam, lParam);
}

LRESULT CALLBACK probeKeys(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION) keysSeen.push_back(HookSeen{wParam, lParam, POINT{0, 0}, nullptr, 0});
  return CallNextHookEx(keyProbe, code, wParam, lParam);
}

// The editor's windows and two probe hooks of the test's own.
class WineParity : public ::testing::Test {
 protected:
  void SetUp() override {
    sim::reset();
    drawing = sim::editor::drawingWindow();
    mouseSeen.clear();
    keysSeen.clear();
    mouseProbe = SetWindowsHookExA(WH_MOUSE, probeMouse, nullptr, GetCurrentThreadId());
    keyProbe = SetWindowsHookExA(WH_KEYBOARD, probeKeys, nullptr, GetCurrentThreadId());
  }
  void TearDown() override {
    UnhookWindowsHookEx(mouseProbe);
    UnhookWindowsHookEx(keyProbe);
    sim::reset();
  }
  POINT drawingPoint(int x, int y) {
    POINT p{x, y};
    ClientToScreen(drawing, &p);
    return p;
  }
  size_t movesSeen() {
    size_t n = 0;
    for (const auto& s : mouseSeen)
      if (s.wParam == WM_MOUSEMOVE) ++n;
    return n;
  }
  HWND drawing = nullptr;
};

TEST_F(WineParity, MouseHookGetsScreenPointWindowAndHitTest) {
  POINT p = drawingPoint(123, 77);
  sim::win::mouseMove(p);
  ASSERT_EQ(movesSeen(), 1u);
  EXPECT_EQ(mouseSeen.back().pt.x, p.x);
  EXPECT_EQ(mouseSeen.back().pt.y, p.y);
  EXPECT_EQ(mouseSeen.back().hwnd, drawing);
  EXPECT_EQ(mouseSeen.back().hitTest, 1u);  // HTCLIENT
}

// A thread's mouse hook sees only input for the thread's windows.
TEST_F(WineParity, MouseHookSeesNothingOutsideTheThreadsWindows) {
  RECT frame;
  ASSERT_TRUE(GetWindowRect(sim::editor::mainWindow(), &frame));
  ASSERT_LT(frame.right + 40, sim::win::screenWidth());
  sim::win::mouseMove(POINT{frame.right + 20, frame.top + 40});
  sim::win::mouseMove(POINT{frame.right + 40, frame.top + 60});
  sim::win::mouseButton(WM_LBUTTONDOWN);
  sim::win::mouseButton(WM_LBUTTONUP);
  EXPECT_TRUE(mouseSeen.empty()) << mouseSeen.size() << " seen";
}

// Moving the cursor with SetCursorPos is a movement the hooks see; the
// control's setCursor stays a move without input.
TEST_F(WineParity, SetCursorPosIsSeenAsMovement) {
  sim::win::mouseMove(drawingPoint(50, 50));
  mouseSeen.clear();
  POINT p = drawingPoint(90, 80);
  ASSERT_TRUE(SetCursorPos(p.x, p.y));
  sim::win::advance(50);
  ASSERT_EQ(movesSeen(), 1u);
  EXPECT_EQ(mouseSeen.back().pt.x, p.x);
  EXPECT_EQ(mouseSeen.back().hwnd, drawing);
  ASSERT_TRUE(SetCursorPos(p.x, p.y));  // no change, no movement
  EXPECT_EQ(movesSeen(), 1u);
  sim::win::setCursor(drawingPoint(10, 10));
  EXPECT_EQ(movesSeen(), 1u);
}

TEST_F(WineParity, KeyboardHookFlagsOfControl) {
  sim::win::keyDown(VK_CONTROL);
  sim::win::keyDown(VK_CONTROL, true);
  sim::win::keyUp(VK_CONTROL);
  ASSERT_EQ(keysSeen.size(), 3u);
  auto bits = [](LPARAM lp) { return (DWORD(lp) >> 30) & 3u; };  // transition << 1 | previous
  EXPECT_EQ(bits(keysSeen[0].lParam), 0u) << "first press";
  EXPECT_EQ(bits(keysSeen[1].lParam), 1u) << "repeat";
  EXPECT_EQ(bits(keysSeen[2].lParam), 3u) << "release";
  EXPECT_EQ(keysSeen[0].lParam & 0xffff, 1);
  EXPECT_EQ(GetKeyState(VK_CONTROL) & 0x8000, 0);
}

TEST_F(WineParity, WindowTimerRepeatsUntilKilled) {
  sim::win::recordDeliveries(true);
  ASSERT_EQ(SetTimer(drawing, 77, 100, nullptr), 77u);
  sim::win::advance(450);
  EXPECT_TRUE(KillTimer(drawing, 77));
  EXPECT_FALSE(KillTimer(drawing, 77));
  size_t fired = 0;
  for (const auto& d : sim::win::deliveries())
    if (d.hwnd == drawing && d.message == WM_TIMER) ++fired;
  EXPECT_EQ(fired, 4u);
  sim::win::recordDeliveries(false);
}

// The module against the same real input: a movement beyond the editor's
// windows is not a hover movement.
class WineParityModule : public ModuleTest {};

TEST_F(WineParityModule, MovementOutsideTheEditorIsNotSeen) {
  startWithDrawing();
  HWND tip = sim::win::findWindow("VISTREL");
  ASSERT_NE(tip, nullptr);
  RECT frame;
  ASSERT_TRUE(GetWindowRect(adsw_acadMainWnd(), &frame));
  POINT inside{frame.left + 100, frame.top + 100};
  sim::win::mouseMove(inside);
  sim::win::recordDeliveries(true);
  sim::win::clearDeliveries();
  sim::win::mouseMove(POINT{frame.right + 20, frame.top + 50});
  sim::win::mouseMove(POINT{frame.right + 30, frame.top + 60});
  UINT hide = RegisterWindowMessageA("Talvorn/Vistrel/HideVistrel");
  for (const auto& d : sim::win::deliveries()) EXPECT_FALSE(d.hwnd == tip && d.message == hide);
  sim::win::recordDeliveries(false);
}

}  // namespace
