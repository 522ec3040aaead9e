// The hover trigger and the tip window with a drawing to describe, through a
// real load of Vistrel.arx, in virtual time: the tip that a resting mouse
// shows (text, place, size, painting, the calls and messages of one hover),
// the movements and buttons that hide it, the Enabled setting against the
// Peek command, clamping to the parent's client area, the Ctrl key, the
// timer firing while another window has the focus, and the accounting of
// device contexts and fonts after every showing.
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "sim/core/db/entities.h"
#include "sim/core/editor/editor.h"
#include "sim/core/editor/view.h"
#include "sim/platform/control.h"
#include "sim/platform/gdi_control.h"
#include "sim/platform/registry_control.h"
#include "sim/substitute/inspect.h"
#include "support/module_fixture.h"
#include "support/win_fixture.h"

using sim::Res;
using Strings = std::vector<std::string>;

namespace {

const double kPi = 3.14159265358979323846;
const char kSettings[] = "Software\\Talvorn\\Vistrel\\1.0\\Settings";
const UINT_PTR kHoverTimer = 1141;
const std::string kLineTip = "LINE: Layer 0, ByLayer, Color ByLayer\n  Length: 10.0000  Angle: 0";

// What the hooks and the timer count on: the tip's state at one moment.
struct TipState {
  bool shown;
  std::string text;
  RECT rect;
};

class ShownTip : public ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    fresh();
  }

  // A fresh platform and module with a drawing; `prepare` runs before the
  // start-up (to store settings or size the editor's windows). The editor's
  // loop runs once, so the stored font has reached the tip window.
  void fresh(const std::function<void()>& prepare = {}) {
    if (module) stop();
    sim::reset();
    sim::win::setTextMeasurer(sim::win::fixedMetric);
    sim::win::recordDeliveries(true);
    if (prepare) prepare();
    startWithDrawing();
    sim::editor::setView(0, 0, 20);
    sim::win::pumpMessages();
    tip = sim::win::findWindow("VISTREL");
    ASSERT_TRUE(tip);
    main = sim::editor::mainWindow();
    hideId = RegisterWindowMessageA("Talvorn/Vistrel/HideVistrel");
  }

  // The screen point of a pixel of the drawing window.
  static POINT screenOfPixel(POINT pixel) {
    ClientToScreen(sim::editor::drawingWindow(), &pixel);
    return pixel;
  }
  // The cursor in the client coordinates of the tip's parent.
  POINT cursorInParent() const {
    POINT p;
    GetCursorPos(&p);
    ScreenToClient(main, &p);
    return p;
  }
  RECT parentClient() const {
    RECT r;
    GetClientRect(main, &r);
    return r;
  }

  // The mouse comes to rest at a screen point for the whole interval.
  void restAt(POINT screen) {
    sim::win::mouseMove(screen);
    sim::win::advance(500);
  }
  // Moves the mouse by an offset from where it is.
  static void moveBy(int dx, int dy) {
    POINT p;
    GetCursorPos(&p);
    sim::win::mouseMove(POINT{p.x + dx, p.y + dy});
  }

  bool shown() const { return IsWindowVisible(tip) != FALSE; }
  std::string text() const { return sim::win::windowText(tip); }
  RECT rect() const { return sim::win::windowRectInParent(tip); }
  TipState state() const { return TipState{shown(), text(), rect()}; }
  unsigned long long hoverDue() const { return sim::win::timerDue(tip, kHoverTimer); }

  // The text's size as the tip measures it: the widest line and all lines
  // together, in the font the tip holds.
  SIZE measured(const std::string& s) const {
    LOGFONTA font = sim::win::fontOf(reinterpret_cast<HGDIOBJ>(SendMessageA(tip, WM_GETFONT, 0, 0)));
    SIZE total{0, 0};
    std::istringstream lines(s);
    for (std::string line; std::getline(lines, line);) {
      SIZE one = sim::win::fixedMetric(font, line);
      total.cx = std::max(total.cx, one.cx);
      total.cy += one.cy;
    }
    return total;
  }
  // Where a tip of this text belongs when nothing clamps it: 5 pixels right
  // of and below the cursor, 4 pixels larger than its text.
  RECT unclampedFor(const std::string& s) const {
    POINT c = cursorInParent();
    SIZE m = measured(s);
    return RECT{c.x + 5, c.y + 5, c.x + 5 + m.cx + 4, c.y + 5 + m.cy + 4};
  }

  // Restart flags of the hide messages the tip received since the last clear.
  std::vector<WPARAM> hides() const {
    std::vector<WPARAM> out;
    for (const auto& d : sim::win::deliveries())
      if (d.hwnd == tip && d.message == hideId) out.push_back(d.wParam);
    return out;
  }
  size_t timersFired() const {
    size_t n = 0;
    for (const auto& d : sim::win::deliveries())
      if (d.hwnd == tip && d.message == WM_TIMER) ++n;
    return n;
  }

  // After a showing the tip holds its one font and no device context is out.
  void expectOnlyTheTipFontHeld(const std::string& when) const {
    EXPECT_EQ(sim::outstanding(Res::DeviceContext), 0) << when;
    EXPECT_EQ(sim::outstanding(Res::GdiObject), 1) << when;
    EXPECT_TRUE(sim::win::isFont(reinterpret_cast<HGDIOBJ>(SendMessageA(tip, WM_GETFONT, 0, 0)))) << when;
  }

  // A line of 10 units through the world origin, under the window's centre.
  static void addLevelLine() { sim::db::addLine(sim::db::EntityProps{}, {-5, 0, 0}, {5, 0, 0}); }

  HWND tip = nullptr;
  HWND main = nullptr;
  UINT hideId = 0;

  sim::CallRecording recording;  // these tests compare call sequences
};

bool sameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string show(const RECT& r) {
  std::ostringstream os;
  os << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
  return os.str();
}

}  // namespace

TEST_F(ShownTip, TheMouseRestingOverALineShowsItsTipAfterTheIntervalNextToTheCursor) {
  addLevelLine();
  POINT at = sim::editor::screenOfWorld(1, 0);
  sim::win::mouseMove(at);
  sim::win::advance(499);
  EXPECT_FALSE(shown()) << "before the interval is over";
  sim::win::advance(1);
  ASSERT_TRUE(shown());
  EXPECT_EQ(text(), kLineTip);
  // The cursor in the parent's client area; the tip 5 right of and below
  // it, sized to the measured text and 4 pixels more.
  POINT c = cursorInParent();
  SIZE m = measured(kLineTip);
  EXPECT_EQ(m.cx, 37 * 7);  // the header is the widest line
  EXPECT_EQ(m.cy, 2 * 15);  // Arial at height -12: 15 pixels a line
  RECT expected{c.x + 5, c.y + 5, c.x + 5 + m.cx + 4, c.y + 5 + m.cy + 4};
  EXPECT_TRUE(sameRect(rect(), expected)) << show(rect()) << " expected " << show(expected);
  EXPECT_EQ(GetFocus(), sim::editor::drawingWindow()) << "the tip hands the focus back";
  EXPECT_EQ(sim::win::timerCount(), 0u);

  // Painted once, centred in its client area in the tooltip text colour,
  // transparently, in its own font.
  ASSERT_EQ(sim::win::drawnTexts().size(), 1u);
  const sim::win::DrawnText& drawn = sim::win::drawnTexts().back();
  EXPECT_EQ(drawn.hwnd, tip);
  EXPECT_EQ(drawn.text, kLineTip);
  RECT client;
  GetClientRect(tip, &client);
  EXPECT_TRUE(sameRect(drawn.rect, client)) << show(drawn.rect);
  EXPECT_EQ(client.right, m.cx + 2) << "the 1-pixel border inside the 4 pixels";
  EXPECT_EQ(drawn.format, UINT(DT_CENTER | DT_VCENTER | DT_NOPREFIX));
  EXPECT_EQ(drawn.color, COLORREF(GetSysColor(COLOR_INFOTEXT)));
  EXPECT_EQ(drawn.bkMode, TRANSPARENT);
  EXPECT_STREQ(drawn.font.lfFaceName, "Arial");
  EXPECT_EQ(drawn.font.lfHeight, -12);
  expectOnlyTheTipFontHeld("after the showing");
}

// From the movement that starts the timer to the painted tip, the calls the
// module makes and the messages the windows receive, in order.
TEST_F(ShownTip, OneHoverMakesTheseCallsAndMessages) {
  addLevelLine();
  POINT at = sim::editor::screenOfWorld(1, 0);
  POINT c = at;
  ScreenToClient(main, &c);
  sim::clearCallLog();
  sim::win::clearDeliveries();
  restAt(at);
  sim::win::pumpMessages();
  const Strings log = sim::callLog();
  const std::vector<sim::win::Delivery> delivered = sim::win::deliveries();

  SIZE m = measured(kLineTip);
  const std::string move = "MoveWindow VISTREL " + std::to_string(c.x + 5) + " " + std::to_string(c.y + 5) + " " +
                           std::to_string(m.cx + 4) + " " + std::to_string(m.cy + 4) + " 0";
  const Strings calls = {// The hook's movement: the hide message hides and starts the timer.
                         "KillTimer 1141", "ShowWindow VISTREL 0", "SetTimer 1141 500",
                         // The timer fires: it is stopped, the entity described,
                         "KillTimer 1141", "GetCursorPos", "acdbOpenAcDbEntity LINE", "AcDbObject::close LINE",
                         // the cursor read, the text measured in the tip's own device context,
                         "GetCursorPos", "GetDC VISTREL", "DrawTextA 0xC00", "ReleaseDC VISTREL",
                         // the tip moved without repainting and brought in front of the
                         // drawing window, given its text, shown and invalidated,
                         move, "SetWindowPos VISTREL top", "SetWindowTextA VISTREL", "ShowWindow VISTREL 5",
                         "InvalidateRect VISTREL",
                         // the focus handed to the parent (whose frame gives it to its view),
                         "SetFocus AfxFrameOrView42", "SetFocus AfxFrameOrView42s",
                         // and painted once.
                         "BeginPaint VISTREL", "DrawTextA 0x805", "EndPaint VISTREL"};
  const Strings kinds = {"KillTimer",      "SetTimer",          "ShowWindow",   "GetCursorPos",
                         "acdbOpen",       "AcDbObject::close", "GetDC",        "ReleaseDC",
                         "DrawTextA",      "BeginPaint",        "EndPaint",     "MoveWindow",
                         "SetWindowTextA", "SetFocus",          "SetWindowPos", "InvalidateRect"};
  Strings made;
  for (const std::string& entry : log)
    for (const std::string& kind : kinds)
      if (entry.rfind(kind, 0) == 0) {
        made.push_back(entry);
        break;
      }
  EXPECT_EQ(made, calls);

  HWND drawing = sim::editor::drawingWindow();
  Strings messages;
  for (const auto& d : delivered) {
    std::string who = d.hwnd == tip ? "tip" : d.hwnd == main ? "main" : d.hwnd == drawing ? "drawing" : "";
    if (who.empty()) continue;
    messages.push_back(who + " " + (d.message == hideId ? std::string("hide") : wintest::msgName(d.message)));
  }
  const Strings expected = {"tip hide",
                            "drawing WM_MOUSEMOVE",
                            "tip WM_TIMER",
                            "tip WM_WINDOWPOSCHANGING",
                            "tip WM_NCCALCSIZE",
                            "tip WM_WINDOWPOSCHANGED",
                            "tip WM_MOVE",
                            "tip WM_SIZE",
                            "tip WM_WINDOWPOSCHANGING",  // in front
                            "tip WM_WINDOWPOSCHANGED",
                            "tip WM_SETTEXT",
                            "tip WM_SHOWWINDOW",
                            "tip WM_WINDOWPOSCHANGING",
                            "tip WM_NCPAINT",  // framed and erased as it shows
                            "tip WM_ERASEBKGND",
                            "tip WM_WINDOWPOSCHANGED",
                            "drawing WM_KILLFOCUS",
                            "main WM_SETFOCUS",
                            "main WM_KILLFOCUS",
                            "drawing WM_SETFOCUS",
                            "tip WM_PAINT",
                            "tip WM_GETTEXTLENGTH",
                            "tip WM_GETTEXT",
                            "tip WM_ERASEBKGND",
                            "tip WM_GETFONT"};
  EXPECT_EQ(messages, expected);
}

// A long session keeps a bounded log of calls while they are recorded (its
// newest entries), and none once recording stops; the tips are the same.
TEST_F(ShownTip, ALongSessionKeepsABoundedCallLog) {
  addLevelLine();
  sim::win::recordDeliveries(false);
  const POINT at[2] = {sim::editor::screenOfWorld(-2, 0), sim::editor::screenOfWorld(2, 0)};
  size_t shownTips = 0, largest = 0;
  for (int i = 0; i < 10000; ++i) {
    restAt(at[i % 2]);
    shownTips += shown() && text() == kLineTip;
    largest = std::max(largest, sim::callLog().size());
  }
  EXPECT_EQ(shownTips, 10000u);
  EXPECT_LE(largest, sim::kCallLogCap);
  EXPECT_GE(sim::callLog().size(), sim::kCallLogCap / 2) << "the log keeps its newest entries";
  EXPECT_EQ(sim::callLog().back(), "EndPaint VISTREL") << "the last hover's painting ends the log";

  sim::recordCalls(false);
  sim::clearCallLog();
  for (int i = 0; i < 100; ++i) {
    restAt(at[i % 2]);
    EXPECT_TRUE(shown() && text() == kLineTip);
  }
  EXPECT_TRUE(sim::callLog().empty());
}

TEST_F(ShownTip, MovesBeyondTheDoubleClickWidthHideTheTipAndSmallerOnesAddUp) {
  struct Case {
    const char* name;
    std::vector<POINT> moves;  // each from where the mouse is
    std::vector<bool> shownAfterEach;
  };
  const std::vector<Case> cases = {
      {"4 in both axes: kept", {{4, 4}}, {true}},
      {"-4 in both axes: kept", {{-4, -4}}, {true}},
      {"5 to the right: hidden", {{5, 0}}, {false}},
      {"5 to the left: hidden", {{-5, 0}}, {false}},
      {"5 upwards: hidden", {{0, -5}}, {false}},
      {"4 down, then 4 back and 5 up: hidden on the second", {{0, 4}, {0, -9}}, {true, false}},
      {"3, then 3 more to the right: hidden on the second", {{3, 0}, {3, 0}}, {true, false}},
      {"zigzag of 2 each: hidden when the sum passes 4", {{2, 1}, {2, -1}, {-1, 2}, {2, 0}}, {true, true, true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    addLevelLine();
    restAt(sim::editor::screenOfWorld(0, 0));
    ASSERT_TRUE(shown());
    const TipState before = state();
    std::vector<bool> got;
    for (POINT d : c.moves) {
      moveBy(d.x, d.y);
      got.push_back(shown());
    }
    EXPECT_EQ(got, c.shownAfterEach);
    if (c.shownAfterEach.back()) {
      // Left alone: not moved, not re-texted, and no timer to show it again.
      EXPECT_TRUE(sameRect(rect(), before.rect)) << show(rect());
      EXPECT_EQ(hoverDue(), 0u);
    } else {
      // Hidden with the timer started again for a fresh tip.
      EXPECT_EQ(hoverDue(), sim::win::now() + 500);
    }
    expectOnlyTheTipFontHeld(c.name);
  }
  // After a counted movement the mouse rests again: a fresh tip at the new place.
  moveBy(10, 0);
  sim::win::advance(500);
  ASSERT_TRUE(shown());
  EXPECT_TRUE(sameRect(rect(), unclampedFor(kLineTip))) << show(rect());
}

TEST_F(ShownTip, AButtonPressedOrReleasedHidesTheTipAndStartsNoTimer) {
  for (UINT button : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN, WM_RBUTTONUP, WM_MBUTTONDOWN, WM_MBUTTONUP}) {
    SCOPED_TRACE(wintest::msgName(button));
    fresh();
    addLevelLine();
    restAt(sim::editor::screenOfWorld(0, 0));
    ASSERT_TRUE(shown());
    sim::win::clearDeliveries();
    sim::win::mouseButton(button);
    EXPECT_FALSE(shown());
    EXPECT_EQ(hides(), std::vector<WPARAM>{0});
    EXPECT_EQ(hoverDue(), 0u);
    sim::win::advance(2000);
    EXPECT_FALSE(shown()) << "only the next counted movement starts the timer";
  }
}

// Enabled stored as 0: the resting mouse never brings a tip, but the Peek
// command shows one, which movements and buttons then hide as any other.
TEST_F(ShownTip, WithEnabledOffNoTipShowsWhilePeekStillShowsOne) {
  fresh([] { sim::win::regSetDword(HKEY_CURRENT_USER, kSettings, "Enabled", 0); });
  addLevelLine();
  sim::win::clearDeliveries();
  restAt(sim::editor::screenOfWorld(0, 0));
  sim::win::advance(5000);
  EXPECT_FALSE(shown());
  EXPECT_EQ(timersFired(), 0u);
  EXPECT_EQ(hides(), std::vector<WPARAM>{0});

  ASSERT_TRUE(sim::editor::runCommand("Peek"));
  ASSERT_TRUE(shown());
  EXPECT_EQ(text(), kLineTip);
  EXPECT_TRUE(sameRect(rect(), unclampedFor(kLineTip))) << show(rect());
  EXPECT_EQ(GetFocus(), sim::editor::drawingWindow());
  moveBy(4, 0);
  EXPECT_TRUE(shown());
  sim::win::mouseButton(WM_LBUTTONDOWN);
  EXPECT_FALSE(shown()) << "a button hides a tip that shows even while tips are off";

  ASSERT_TRUE(sim::editor::runCommand("Peek"));
  ASSERT_TRUE(shown());
  moveBy(5, 0);
  EXPECT_FALSE(shown());
  EXPECT_EQ(hoverDue(), 0u) << "with tips off a movement starts no timer";
  expectOnlyTheTipFontHeld("after the peeks");
}

// The tip is kept inside its parent's client area: pushed left off the right
// edge, then right onto the left edge, then up off the bottom edge; the top
// is never clamped.
TEST_F(ShownTip, TheTipIsClampedToTheParentsClientArea) {
  enum Across { AtCursor, OnRightEdge, OnLeftEdge };
  enum Down { BelowCursor, OnBottomEdge };
  struct Case {
    const char* name;
    SIZE drawing;    // the drawing window's size; 0 keeps the editor's
    int fontHeight;  // the stored tip font's height; 0 stores none
    std::string layer;
    bool arc;     // an arc (three lines) instead of a line (two)
    POINT pixel;  // the cursor in the drawing window
    Across across;
    Down down;
  };
  const std::string longLayer(150, 'W');
  const std::vector<Case> cases = {
      {"well inside", {0, 0}, 0, "0", false, {500, 300}, AtCursor, BelowCursor},
      {"near the right edge", {0, 0}, 0, "0", false, {1000, 300}, OnRightEdge, BelowCursor},
      {"near the bottom edge", {0, 0}, -60, "0", false, {500, 630}, AtCursor, OnBottomEdge},
      {"near both edges", {0, 0}, -60, "0", false, {1015, 635}, OnRightEdge, OnBottomEdge},
      {"wider than the client area", {0, 0}, 0, longLayer, false, {300, 300}, OnLeftEdge, BelowCursor},
      {"wider than a small client area", {200, 300}, 0, "0", false, {100, 150}, OnLeftEdge, BelowCursor},
      {"taller than the client area", {400, 100}, -70, "0", true, {50, 50}, AtCursor, OnBottomEdge},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh([&] {
      if (c.drawing.cx) sim::editor::setDrawingWindowSize(c.drawing.cx, c.drawing.cy);
      if (c.fontHeight) sim::win::regSetDword(HKEY_CURRENT_USER, kSettings, "FontHeight", DWORD(c.fontHeight));
    });
    // The entity passes through the world point under the cursor's pixel.
    AcGePoint3d p = sim::editor::worldOfPixel(c.pixel.x, c.pixel.y);
    sim::db::EntityProps props;
    props.layer = c.layer;
    if (c.arc)
      sim::db::addArc(props, AcGePoint3d(p.x - 2, p.y, 0), 2, -kPi / 4, kPi / 4);
    else
      sim::db::addLine(props, AcGePoint3d(p.x - 1, p.y, 0), AcGePoint3d(p.x + 1, p.y, 0));
    restAt(screenOfPixel(c.pixel));
    ASSERT_TRUE(shown());
    EXPECT_EQ(text().substr(0, c.arc ? 4 : 5), c.arc ? "ARC:" : "LINE:");

    const RECT client = parentClient();
    const RECT free = unclampedFor(text());
    const LONG width = free.right - free.left, height = free.bottom - free.top;
    LONG left = c.across == AtCursor ? free.left : c.across == OnRightEdge ? client.right - width : client.left;
    LONG top = c.down == BelowCursor ? free.top : client.bottom - height;
    RECT expected{left, top, left + width, top + height};
    EXPECT_TRUE(sameRect(rect(), expected)) << show(rect()) << " expected " << show(expected) << " in " << show(client);
    // The cases are what they say: the free place would have crossed the edge.
    EXPECT_EQ(free.right > client.right, c.across != AtCursor);
    EXPECT_EQ(free.bottom > client.bottom, c.down == OnBottomEdge);
    // Only a tip wider than the area is cut off on the right, only a taller
    // one reaches above it.
    EXPECT_EQ(expected.right > client.right, width > client.right - client.left);
    EXPECT_EQ(expected.top<client.top, height> client.bottom - client.top);
  }
}

// Ctrl pressed or released while a tip shows describes again, once for the
// press and once for the release, never for the auto-repeats.
TEST_F(ShownTip, CtrlPressedAndReleasedWhileATipShowsPeeksOnceEach) {
  struct Case {
    const char* name;
    std::function<void()> keys;
    size_t peeks;
    bool shownAfter;
  };
  const std::vector<Case> cases = {
      {"press", [] { sim::win::keyDown(VK_CONTROL); }, 1, true},
      {"press and release",
       [] {
         sim::win::keyDown(VK_CONTROL);
         sim::win::keyUp(VK_CONTROL);
       },
       2, true},
      {"press, auto-repeats, release",
       [] {
         sim::win::keyDown(VK_CONTROL);
         sim::win::keyDown(VK_CONTROL, true);
         sim::win::keyDown(VK_CONTROL, true);
         sim::win::keyRepeat(VK_CONTROL, 5);
         sim::win::keyUp(VK_CONTROL);
       },
       2, true},
      {"another key",
       [] {
         sim::win::keyDown(VK_SHIFT);
         sim::win::keyUp(VK_SHIFT);
       },
       0, true},
      // The entity goes away: the press finds nothing and leaves the tip
      // hidden, so the release does nothing.
      {"press finding nothing, release",
       [] {
         sim::db::setErased(sim::db::lastEntity());
         sim::win::keyDown(VK_CONTROL);
         sim::win::keyUp(VK_CONTROL);
       },
       1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    addLevelLine();
    restAt(sim::editor::screenOfWorld(0, 0));
    ASSERT_TRUE(shown());
    sim::win::clearDeliveries();
    sim::clearCallLog();
    c.keys();
    EXPECT_EQ(hides(), std::vector<WPARAM>(c.peeks, 0)) << "each peek hides first, the timer stopped";
    EXPECT_EQ(sim::callLogFiltered({"acedGetWinNum"}).size(), c.peeks) << "each peek describes";
    EXPECT_EQ(shown(), c.shownAfter);
    if (c.shownAfter) {
      EXPECT_EQ(text(), kLineTip);
      EXPECT_TRUE(sameRect(rect(), unclampedFor(kLineTip))) << show(rect());
    }
    EXPECT_EQ(hoverDue(), 0u);
    expectOnlyTheTipFontHeld(c.name);
  }
}

// While Ctrl is held the pick reaches into the block reference; its release
// describes the reference again.
TEST_F(ShownTip, CtrlHeldReachesIntoABlockReference) {
  AcDbObjectId door = sim::db::addBlock("DOOR");
  sim::db::EntityProps inner;
  inner.layer = "DOORS";
  inner.linetype = "DASHED";
  inner.color = 4;
  inner.block = door;
  sim::db::addLine(inner, {0, 0, 0}, {1, 0, 0});
  sim::db::addBlockReference(sim::db::EntityProps{}, door, {2, 2, 0}, AcGeScale3d(2), 0);  // (2,2) to (4,2)
  const std::string insertTip = "INSERT: Layer 0, ByLayer, Color ByLayer\n  Block: DOOR  Scale: 2.0000  Rotation: 0";
  const std::string nestedTip = "* LINE: Layer Doors, Dashed, Cyan\n  Length: 1.0000  Angle: 0";

  restAt(sim::editor::screenOfWorld(3, 2));
  ASSERT_TRUE(shown());
  EXPECT_EQ(text(), insertTip);
  struct Step {
    const char* name;
    std::function<void()> act;
    std::string tip;
  };
  const std::vector<Step> steps = {
      {"Ctrl pressed", [] { sim::win::keyDown(VK_CONTROL); }, nestedTip},
      {"Ctrl repeating", [] { sim::win::keyRepeat(VK_CONTROL, 3); }, nestedTip},
      {"Ctrl released", [] { sim::win::keyUp(VK_CONTROL); }, insertTip},
      {"Ctrl pressed again", [] { sim::win::keyDown(VK_CONTROL); }, nestedTip},
  };
  for (const Step& s : steps) {
    s.act();
    ASSERT_TRUE(shown()) << s.name;
    EXPECT_EQ(text(), s.tip) << s.name;
    EXPECT_EQ(text().rfind("* ", 0) == 0, s.tip == nestedTip) << s.name;
    EXPECT_TRUE(sameRect(rect(), unclampedFor(s.tip))) << s.name << " " << show(rect());
  }
  // The hover timer, with Ctrl still held, reaches in as well.
  moveBy(0, 10);
  moveBy(0, -10);
  sim::win::advance(500);
  EXPECT_EQ(text(), nestedTip);
  sim::win::keyUp(VK_CONTROL);
  EXPECT_EQ(text(), insertTip);
  expectOnlyTheTipFontHeld("after the peeks");
}

// With a line under the cursor but no tip shown, Ctrl neither describes nor
// disturbs the running timer.
TEST_F(ShownTip, CtrlWhileNoTipShowsDoesNothing) {
  addLevelLine();
  struct Case {
    const char* name;
    std::function<void()> arrange;
  };
  const std::vector<Case> cases = {
      {"the timer still running", [] { sim::win::mouseMove(sim::editor::screenOfWorld(0, 0)); }},
      {"hidden by a button",
       [this] {
         restAt(sim::editor::screenOfWorld(0, 0));
         sim::win::mouseButton(WM_RBUTTONDOWN);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    moveBy(300, 0);
    sim::win::advance(1000);
    c.arrange();
    ASSERT_FALSE(shown());
    unsigned long long due = hoverDue();
    sim::win::clearDeliveries();
    sim::clearCallLog();
    sim::win::keyDown(VK_CONTROL);
    sim::win::keyRepeat(VK_CONTROL, 2);
    sim::win::keyUp(VK_CONTROL);
    EXPECT_FALSE(shown());
    EXPECT_TRUE(hides().empty());
    EXPECT_TRUE(sim::callLogFiltered({"acedGetWinNum", "GetDC", "SetTimer", "KillTimer"}).empty());
    EXPECT_EQ(hoverDue(), due);
  }
  // The line was there to describe all along.
  moveBy(10, 0);
  sim::win::advance(500);
  EXPECT_EQ(text(), kLineTip);
  EXPECT_TRUE(shown());
}

// The timer fires while the command line or a dialog has the keyboard
// focus: nothing is described or shown, and no timer runs after it, not
// even when the drawing window has the focus again.
TEST_F(ShownTip, ATimerFiringWhileAnotherWindowHasTheFocusShowsNothingAndLeavesNoTimer) {
  struct Case {
    const char* name;
    std::function<HWND()> other;
  };
  const std::vector<Case> cases = {
      {"command line", [] { return sim::editor::commandLineWindow(); }},
      {"dialog",
       [] {
         return sim::win::createSystemWindow("#32770", "Options", WS_POPUP | WS_BORDER | WS_VISIBLE,
                                             RECT{100, 100, 400, 300}, sim::editor::mainWindow(), nullptr);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    addLevelLine();
    HWND other = c.other();
    sim::win::mouseMove(sim::editor::screenOfWorld(0, 0));
    SetFocus(other);
    sim::win::clearDeliveries();
    sim::clearCallLog();
    sim::win::advance(500);
    EXPECT_EQ(timersFired(), 1u);
    EXPECT_FALSE(shown());
    EXPECT_EQ(sim::win::timerCount(), 0u);
    EXPECT_EQ(GetFocus(), other);
    EXPECT_TRUE(
        sim::callLogFiltered({"GetCursorPos", "acedGetWinNum", "ads_ss", "acdbOpen", "GetDC", "SetTimer"}).empty());
    SetFocus(sim::editor::drawingWindow());
    sim::win::advance(5000);
    EXPECT_EQ(timersFired(), 1u);
    EXPECT_FALSE(shown());
    // The next counted movement brings the tip as always.
    moveBy(5, 0);
    sim::win::advance(500);
    EXPECT_TRUE(shown());
    EXPECT_EQ(text(), kLineTip);
  }
}

// Every showing, however it comes, and every painting gives its device
// context back; the tip holds one font at a time, the last one handed to it.
TEST_F(ShownTip, EveryShowingReleasesItsDeviceContextsAndFonts) {
  addLevelLine();
  const std::vector<std::pair<const char*, std::function<void()>>> showings = {
      {"hover", [this] { restAt(sim::editor::screenOfWorld(0, 0)); }},
      {"hover elsewhere", [this] { restAt(sim::editor::screenOfWorld(-3, 0)); }},
      {"Peek", [] { sim::editor::runCommand("Peek"); }},
      {"Ctrl", [] { sim::win::keyDown(VK_CONTROL); }},
      {"Ctrl released", [] { sim::win::keyUp(VK_CONTROL); }},
      {"repainted",
       [this] {
         InvalidateRect(tip, nullptr, TRUE);
         sim::win::pumpMessages();
       }},
      {"a new font, then a hover",
       [this] {
         LOGFONTA lf = sim::win::fontOf(reinterpret_cast<HGDIOBJ>(SendMessageA(tip, WM_GETFONT, 0, 0)));
         lf.lfHeight = -20;
         PostMessageA(tip, WM_SETFONT, WPARAM(CreateFontIndirectA(&lf)), 0);
         restAt(sim::editor::screenOfWorld(2, 0));
       }},
  };
  size_t painted = 0;
  for (const auto& [name, act] : showings) {
    act();
    sim::win::pumpMessages();
    EXPECT_TRUE(shown()) << name;
    EXPECT_GT(sim::win::drawnTexts().size(), painted) << name << ": painted";
    painted = sim::win::drawnTexts().size();
    expectOnlyTheTipFontHeld(name);
  }
  EXPECT_EQ(sim::win::drawnTexts().back().font.lfHeight, -20);
  EXPECT_EQ(rect().bottom - rect().top, 2 * 23 + 4) << "measured in the new font";
  stop();
  EXPECT_TRUE(sim::balanced()) << sim::accountReport();
}
