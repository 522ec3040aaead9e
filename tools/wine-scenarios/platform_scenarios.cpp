// Scenarios of the real Win32 behaviour that the substitute Windows models
// and the module relies on: what thread hooks see of real input, the flags
// they are given, timers and showing. Each has a counterpart among the Linux
// tests of the substitute.
#include <string>
#include <vector>

#include "host/win32.h"
#include "sim/editor/editor.h"
#include "sim/win/control.h"
#include "tools/wine-scenarios/scenario.h"

namespace {

using scenario::Editor;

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

// The probe hooks for one scenario.
struct Probes {
  Probes() {
    mouseSeen.clear();
    keysSeen.clear();
    mouseProbe = SetWindowsHookExA(WH_MOUSE, probeMouse, nullptr, GetCurrentThreadId());
    keyProbe = SetWindowsHookExA(WH_KEYBOARD, probeKeys, nullptr, GetCurrentThreadId());
  }
  ~Probes() {
    UnhookWindowsHookEx(mouseProbe);
    UnhookWindowsHookEx(keyProbe);
  }
};

size_t movesSeen() {
  size_t n = 0;
  for (const auto& s : mouseSeen)
    if (s.wParam == WM_MOUSEMOVE) ++n;
  return n;
}

}  // namespace

SCENARIO(PlatformMouseHookGetsScreenPointWindowAndHitTest) {
  Editor editor;
  HWND drawing = editor.drawingWindow();
  Probes probes;
  POINT p = editor.drawingPoint(123, 77);
  sim::win::mouseMove(p);
  REQUIRE(movesSeen() >= 1);
  const HookSeen& s = mouseSeen.back();
  CHECK(s.pt.x == p.x && s.pt.y == p.y);
  CHECK(s.hwnd == drawing);
  CHECK(s.hitTest == HTCLIENT);
}

SCENARIO(PlatformMouseHookSeesNothingOutsideTheThreadsWindows) {
  Editor editor;
  RECT frame;
  REQUIRE(GetWindowRect(editor.mainWindow(), &frame));
  Probes probes;
  sim::win::mouseMove(POINT{frame.right + 20, frame.top + 40});
  sim::win::mouseMove(POINT{frame.right + 40, frame.top + 60});
  sim::win::mouseButton(WM_LBUTTONDOWN);
  sim::win::mouseButton(WM_LBUTTONUP);
  CHECK_MSG(mouseSeen.empty(), std::to_string(mouseSeen.size()) + " seen");
}

SCENARIO(PlatformSetCursorPosIsSeenAsMovement) {
  Editor editor;
  sim::win::mouseMove(editor.drawingPoint(50, 50));
  Probes probes;
  POINT p = editor.drawingPoint(90, 80);
  SetCursorPos(p.x, p.y);
  sim::win::advance(50);
  REQUIRE(movesSeen() == 1);
  CHECK(mouseSeen.back().pt.x == p.x && mouseSeen.back().pt.y == p.y);
  CHECK(mouseSeen.back().hwnd == editor.drawingWindow());
}

SCENARIO(PlatformKeyboardHookFlagsOfControl) {
  Editor editor;
  sim::win::mouseMove(editor.drawingPoint(50, 50));
  Probes probes;
  sim::win::keyDown(VK_CONTROL);
  sim::win::keyDown(VK_CONTROL);  // held: the repeat
  sim::win::keyUp(VK_CONTROL);
  std::vector<HookSeen> ctrl;
  for (const auto& k : keysSeen)
    if (k.wParam == VK_CONTROL) ctrl.push_back(k);
  REQUIRE(ctrl.size() == 3);
  auto bits = [](LPARAM lp) { return (DWORD(lp) >> 30) & 3u; };  // transition << 1 | previous
  CHECK_MSG(bits(ctrl[0].lParam) == 0, "first press");
  CHECK_MSG(bits(ctrl[1].lParam) == 1, "repeat");
  CHECK_MSG(bits(ctrl[2].lParam) == 3, "release");
  CHECK((ctrl[0].lParam & 0xffff) == 1);
  CHECK((GetKeyState(VK_CONTROL) & 0x8000) == 0);
}

SCENARIO(PlatformWindowTimerRepeatsUntilKilled) {
  Editor editor;
  HWND drawing = editor.drawingWindow();
  sim::win::recordDeliveries(true);
  sim::win::clearDeliveries();
  REQUIRE(SetTimer(drawing, 77, 100, nullptr) == 77);
  sim::win::advance(450);
  CHECK(KillTimer(drawing, 77));
  CHECK(!KillTimer(drawing, 77));
  size_t fired = scenario::deliveredTo(drawing, WM_TIMER).size();
  CHECK_MSG(fired >= 2 && fired <= 5, std::to_string(fired) + " WM_TIMER");
  sim::win::recordDeliveries(false);
}

SCENARIO(PlatformShowWindowAnswersThePreviousVisibility) {
  Editor editor;
  HWND child = CreateWindowExA(0, "Static", "", WS_CHILD | WS_BORDER, 10, 10, 50, 20, editor.mainWindow(), nullptr,
                               GetModuleHandleA(nullptr), nullptr);
  REQUIRE(child != nullptr);
  sim::win::recordDeliveries(true);
  sim::win::clearDeliveries();
  CHECK(!ShowWindow(child, SW_HIDE));
  CHECK(scenario::deliveredTo(child, WM_SHOWWINDOW).empty());
  CHECK(!ShowWindow(child, SW_SHOW));
  CHECK(scenario::deliveredTo(child, WM_SHOWWINDOW).size() == 1);
  CHECK(ShowWindow(child, SW_SHOW));
  CHECK(ShowWindow(child, SW_HIDE));
  RECT r;
  REQUIRE(GetWindowRect(child, &r));
  POINT origin{0, 0};
  ClientToScreen(editor.mainWindow(), &origin);
  CHECK_MSG(r.left == origin.x + 10 && r.top == origin.y + 10 && r.right - r.left == 50, scenario::rectText(r));
  RECT client;
  GetClientRect(child, &client);
  CHECK_MSG(client.right == 48 && client.bottom == 18, scenario::rectText(client));
  DestroyWindow(child);
  sim::win::recordDeliveries(false);
}
