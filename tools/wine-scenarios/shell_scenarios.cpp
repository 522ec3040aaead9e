// Scenarios of start-up, the input hooks and teardown on the real Win32 API.
#include <string>
#include <vector>

#include "host/ads.h"
#include "host/win32.h"
#include "sim/editor/editor.h"
#include "sim/win/control.h"
#include "tools/wine-scenarios/scenario.h"

namespace {

using scenario::deliveredTo;
using scenario::Editor;
using scenario::hideMessage;

constexpr UINT_PTR kHoverTimer = 1141;

HMODULE loadedModule() {
  HMODULE h = nullptr;
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, scenario::modulePath().c_str(), &h);
  return h;
}

}  // namespace

SCENARIO(StartupPrintsTheBanner) {
  Editor editor;
  REQUIRE(editor.start());
  const std::string& t = sim::editor::transcript();
  CHECK_MSG(t.find("\nVistrel 1.0 loaded.") != std::string::npos, t);
  CHECK_MSG(t.find("\nCopyright (C) 1998 Talvorn. Type Vistrel to change the tip settings.\n") != std::string::npos, t);
  CHECK(editor.module->apiVersion() == 0xe0000);
}

SCENARIO(TipWindowIsCreatedHiddenAsAChildOfTheMainWindow) {
  Editor editor;
  REQUIRE(editor.start());
  HWND tip = editor.tipWindow();
  REQUIRE(tip != nullptr);
  CHECK(GetParent(tip) == editor.mainWindow());
  CHECK(!IsWindowVisible(tip));
  LONG_PTR style = GetWindowLongPtrA(tip, GWL_STYLE);
  CHECK((style & WS_CHILD) != 0);
  CHECK((style & WS_BORDER) != 0);
  CHECK((style & WS_VISIBLE) == 0);
  // The class is registered for the editor's instance (the UI library's
  // current instance at load) and saves the bits under the tip.
  WNDCLASSA wc;
  REQUIRE(GetClassInfoA(GetModuleHandleA(nullptr), "VISTREL", &wc));
  CHECK(wc.lpfnWndProc != nullptr);
  CHECK(wc.hbrBackground == GetSysColorBrush(COLOR_INFOBK));
  CHECK(wc.hCursor == nullptr && wc.hIcon == nullptr);
  CHECK((wc.style & CS_SAVEBITS) != 0);
  CHECK(scenario::text(tip).empty());
  // The editor's drawing window keeps the keyboard focus.
  CHECK(GetFocus() == editor.drawingWindow());
}

// A counted movement sends the hide message with the restart flag and the
// interval, the one-shot timer fires once, and small moves are not counted.
SCENARIO(MouseHookSeesRealMovementAndStartsTheHoverTimer) {
  Editor editor;
  REQUIRE(editor.startWithDrawing());
  HWND tip = editor.tipWindow();
  REQUIRE(tip != nullptr);
  POINT start = editor.drawingPoint(300, 200);
  sim::win::mouseMove(start);
  POINT at{0, 0};
  GetCursorPos(&at);
  CHECK_MSG(at.x == start.x && at.y == start.y, "cursor at " + std::to_string(at.x) + "," + std::to_string(at.y));

  sim::win::recordDeliveries(true);
  sim::win::clearDeliveries();
  sim::win::mouseMove(POINT{start.x + 20, start.y + 10});
  auto hides = deliveredTo(tip, hideMessage());
  REQUIRE(hides.size() == 1);
  CHECK(hides[0].wParam == 1);
  CHECK(hides[0].lParam == 500);

  // Within the double-click width: not counted.
  sim::win::clearDeliveries();
  sim::win::mouseMove(POINT{start.x + 22, start.y + 11});
  CHECK(deliveredTo(tip, hideMessage()).empty());

  sim::win::clearDeliveries();
  sim::win::advance(1500);
  auto timers = deliveredTo(tip, WM_TIMER);
  CHECK_MSG(timers.size() == 1, std::to_string(timers.size()) + " WM_TIMER");
  if (!timers.empty()) CHECK(timers[0].wParam == kHoverTimer);
  sim::win::recordDeliveries(false);
}

// A button pressed or released hides the tip without restarting the timer.
SCENARIO(MouseButtonsSendTheHideMessageWithoutRestart) {
  Editor editor;
  REQUIRE(editor.startWithDrawing());
  HWND tip = editor.tipWindow();
  REQUIRE(tip != nullptr);
  sim::win::mouseMove(editor.drawingPoint(400, 300));
  sim::win::recordDeliveries(true);
  struct Case {
    UINT message;
    const char* name;
  };
  const Case cases[] = {{WM_LBUTTONDOWN, "left down"}, {WM_LBUTTONUP, "left up"},
                        {WM_RBUTTONDOWN, "right down"}, {WM_RBUTTONUP, "right up"}};
  for (const Case& c : cases) {
    sim::win::clearDeliveries();
    sim::win::mouseButton(c.message);
    auto hides = deliveredTo(tip, hideMessage());
    CHECK_MSG(hides.size() == 1 && hides[0].wParam == 0, c.name);
  }
  sim::win::recordDeliveries(false);
}

// Mouse input for another thread's windows, or none, never reaches a thread
// hook: a move beyond the editor's windows is not seen.
SCENARIO(MovementOutsideTheEditorIsNotSeen) {
  Editor editor;
  REQUIRE(editor.startWithDrawing());
  HWND tip = editor.tipWindow();
  REQUIRE(tip != nullptr);
  RECT frame;
  REQUIRE(GetWindowRect(editor.mainWindow(), &frame));
  int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  REQUIRE(frame.right + 40 < width || frame.bottom + 40 < height);
  POINT outside = frame.right + 40 < width ? POINT{frame.right + 20, frame.top + 50}
                                           : POINT{frame.left + 50, frame.bottom + 20};
  sim::win::mouseMove(editor.drawingPoint(100, 100));
  sim::win::recordDeliveries(true);
  sim::win::clearDeliveries();
  sim::win::mouseMove(outside);
  sim::win::mouseMove(POINT{outside.x + 10, outside.y + 10});
  CHECK(deliveredTo(tip, hideMessage()).empty());
  sim::win::recordDeliveries(false);
}

// After teardown and unload: no tip window, no window class, no hook (input
// after the module is gone would run code that is no longer mapped), and
// no timer message.
SCENARIO(TeardownLeavesNoWindowHookOrTimerBehind) {
  Editor editor;
  REQUIRE(editor.startWithDrawing());
  HWND tip = editor.tipWindow();
  REQUIRE(tip != nullptr);
  sim::win::mouseMove(editor.drawingPoint(200, 200));
  sim::win::mouseMove(editor.drawingPoint(260, 240));  // the hover timer runs now
  editor.stop();
  CHECK(!IsWindow(tip));
  CHECK(editor.tipWindow() == nullptr);
  CHECK(loadedModule() == nullptr);
  CHECK(!sim::win::classRegistered("VISTREL"));

  sim::win::recordDeliveries(true);
  sim::win::clearDeliveries();
  sim::win::mouseMove(editor.drawingPoint(100, 100));
  sim::win::mouseButton(WM_LBUTTONDOWN);
  sim::win::mouseButton(WM_LBUTTONUP);
  sim::win::keyDown(VK_CONTROL);
  sim::win::keyUp(VK_CONTROL);
  sim::win::advance(800);
  CHECK(deliveredTo(tip, WM_TIMER).empty());
  // Input goes on reaching the editor's windows, past any hook of the module.
  CHECK(!deliveredTo(editor.drawingWindow(), WM_MOUSEMOVE).empty());
  CHECK(!deliveredTo(editor.drawingWindow(), WM_LBUTTONDOWN).empty());
  sim::win::recordDeliveries(false);
}

// The module can be loaded again in the same process: the class comes back.
SCENARIO(SecondLoadAfterUnloadWorks) {
  {
    Editor first;
    REQUIRE(first.startWithDrawing());
    first.stop();
  }
  Editor second;
  REQUIRE(second.startWithDrawing());
  CHECK(second.tipWindow() != nullptr);
  CHECK(sim::win::classRegistered("VISTREL"));
}

// The messages the tip window gets over a whole session: creation and the
// stored font, the hide message of each counted movement and button, the
// posted hover timer, and destruction. The substitute's tests hold the same table.
SCENARIO(TipWindowMessagesOverASession) {
  Editor editor;
  sim::win::recordDeliveries(true);
  sim::win::clearDeliveries();
  REQUIRE(editor.startWithDrawing());
  HWND tip = editor.tipWindow();
  REQUIRE(tip != nullptr);
  UINT hide = hideMessage();
  struct Seen {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool posted;
    bool operator==(const Seen& o) const {
      return message == o.message && wParam == o.wParam && lParam == o.lParam && posted == o.posted;
    }
  };
  struct Step {
    const char* name;
    void (*act)(Editor&);
    std::vector<Seen> expected;
  };
  const Step steps[] = {
      {"start",
       [](Editor&) {},
       {{WM_NCCREATE, 0, 0, false},
        {WM_NCCALCSIZE, 0, 0, false},
        {WM_CREATE, 0, 0, false},
        {WM_SIZE, 0, MAKELPARAM(298, 18), false},
        {WM_MOVE, 0, MAKELPARAM(1, 1), false},
        {WM_GETFONT, 0, 0, false},
        {WM_SETFONT, 0, 0, true}}},
      {"first move", [](Editor& e) { sim::win::mouseMove(e.drawingPoint(300, 300)); }, {{hide, 1, 500, false}}},
      {"counted move", [](Editor& e) { sim::win::mouseMove(e.drawingPoint(340, 330)); }, {{hide, 1, 500, false}}},
      {"rest", [](Editor&) { sim::win::advance(700); }, {{WM_TIMER, kHoverTimer, 0, true}}},
      {"click",
       [](Editor&) {
         sim::win::mouseButton(WM_LBUTTONDOWN);
         sim::win::mouseButton(WM_LBUTTONUP);
       },
       {{hide, 0, 500, false}, {hide, 0, 500, false}}},
      {"stop",
       [](Editor& e) { e.stop(); },
       {{hide, 0, 500, false}, {WM_DESTROY, 0, 0, false}, {WM_NCDESTROY, 0, 0, false}}},
  };
  bool first = true;
  for (const Step& step : steps) {
    if (!first) {
      sim::win::clearDeliveries();
      step.act(editor);
    }
    first = false;
    std::vector<Seen> seen;
    for (const auto& d : sim::win::deliveries()) {
      if (d.hwnd != tip) continue;
      // Creation messages carry pointers: only their order is compared.
      bool pointer = d.message == WM_NCCREATE || d.message == WM_CREATE || d.message == WM_NCCALCSIZE ||
                     d.message == WM_SETFONT;
      seen.push_back(Seen{d.message, pointer ? 0 : d.wParam, pointer ? 0 : d.lParam, d.posted});
    }
    std::string got;
    for (const Seen& s : seen)
      got += " " + std::to_string(s.message) + "/" + std::to_string(s.wParam) + "/" + std::to_string(s.lParam) +
             (s.posted ? "p" : "s");
    CHECK_MSG(seen == step.expected, std::string(step.name) + ":" + got);
  }
  sim::win::recordDeliveries(false);
}
