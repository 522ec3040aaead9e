// The editor's windows as a person works them. The drawing window shows the
// drawing model (its picture kept by the screen, the crosshair moved over
// it), zooms about the cursor when the wheel turns and pans while the
// middle button is held and the mouse moves; keys typed over it go to the
// command line. The command-line window shows the transcript above its
// input line. On a screen without pixels (the substitute) the windows paint
// nothing and have no input line; zooming and panning are the same there.
#include <cmath>
#include <string>

#include "host/win32.h"
#include "sim/core/draw/build.h"
#include "sim/core/editor/cmdline.h"
#include "sim/core/editor/editor.h"
#include "sim/core/editor/internal.h"
#include "sim/core/editor/view.h"
#include "sim/core/math/powers.h"
#include "sim/core/world.h"
#include "sim/platform/screen.h"

namespace sim::editor {
namespace {

// The command-line window's own message: the transcript changed.
constexpr UINT kTranscriptChanged = WM_USER + 1;

struct ScreenState {
  sim::draw::DisplayList crosshair;  // as painted over the picture
  bool panning = false;
  POINT panFrom{0, 0};
  bool closeRequested = false;
  bool commandLineControls = false;
  bool refreshPosted = false;
};

ScreenState& ss() {
  static ScreenState& s = *new ScreenState();  // outlives static destruction
  return s;
}

[[maybe_unused]] const bool registered = (onReset([] { ss() = ScreenState(); }), true);

sim::draw::DisplayList crosshairNow() { return sim::draw::buildCrosshair(sim::editor::currentView()); }

// The drawing as the picture keeps it: everything but the crosshair.
sim::draw::DisplayList drawingNow() {
  sim::draw::View view = sim::editor::currentView();
  view.cursorInside = false;
  return sim::draw::buildDisplayList(view);
}

// The transcript split at its last line end: the lines finished, and the
// line still open (a prompt waiting for its answer).
void splitTranscript(std::string& finished, std::string& open) {
  const std::string& t = transcript();
  size_t end = t.rfind('\n');
  finished = end == std::string::npos ? std::string() : t.substr(0, end + 1);
  open = end == std::string::npos ? t : t.substr(end + 1);
}

void showTranscript() {
  ss().refreshPosted = false;
  if (!ss().commandLineControls) return;
  std::string finished, open;
  splitTranscript(finished, open);
  sim::win::showCommandLineText(commandLineWindow(), finished, open);
}

}  // namespace

LRESULT CALLBACK drawingWindowProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  bool pixels = sim::win::screenShowsPixels();
  switch (m) {
    case WM_PAINT:
      if (!pixels) break;
      ss().crosshair = crosshairNow();
      sim::win::paintPicture(h, drawingNow, ss().crosshair);
      return 0;
    case WM_ERASEBKGND:
      if (pixels) return 1;  // the picture covers it all
      break;
    case WM_MOUSEMOVE: {
      POINT at{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
      showCursorCoordinates(at.x, at.y);
      if (ss().panning && (w & MK_MBUTTON)) {
        POINT from = ss().panFrom;
        ss().panFrom = at;
        panBy(at.x - from.x, at.y - from.y);
      } else {
        ss().panning = false;
      }
      if (pixels) {
        sim::draw::DisplayList now = crosshairNow();
        sim::win::moveOverlay(h, ss().crosshair, now);
        ss().crosshair = std::move(now);
      }
      break;
    }
    case WM_MOUSELEAVE:
      if (pixels) {
        sim::win::moveOverlay(h, ss().crosshair, sim::draw::DisplayList());
        ss().crosshair = sim::draw::DisplayList();
      }
      break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      // A click on the drawing gives it the keyboard (back from the input line).
      if (pixels && GetFocus() != h) SetFocus(h);
      break;
    case WM_MBUTTONDOWN:
      if (pixels && GetFocus() != h) SetFocus(h);
      ss().panning = true;
      ss().panFrom = POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
      break;
    case WM_MBUTTONUP: ss().panning = false; break;
    case WM_MOUSEWHEEL: {
      POINT at{GET_X_LPARAM(l), GET_Y_LPARAM(l)};  // on the screen
      ScreenToClient(h, &at);
      RECT c{0, 0, 0, 0};
      GetClientRect(h, &c);
      if (at.x >= c.left && at.x < c.right && at.y >= c.top && at.y < c.bottom)
        zoomAbout(at.x, at.y, sim::math::pow(kWheelZoom, double(GET_WHEEL_DELTA_WPARAM(w)) / WHEEL_DELTA));
      return 0;
    }
    case WM_CHAR:
    case WM_KEYDOWN:
      if (pixels && ss().commandLineControls && sim::win::forwardKeyToCommandLine(commandLineWindow(), m, w, l))
        return 0;
      break;
    case WM_DESTROY:
      if (pixels) sim::win::forgetPicture(h, true);
      break;
    default: break;
  }
  return DefWindowProcA(h, m, w, l);
}

LRESULT CALLBACK commandLineProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  switch (m) {
    case WM_SIZE: sim::win::layoutCommandLine(h); break;
    case kTranscriptChanged: showTranscript(); return 0;
    case WM_MOUSEWHEEL: return SendMessageA(drawingWindow(), m, w, l);
    default: break;
  }
  return DefWindowProcA(h, m, w, l);
}

bool mainFrameMessage(HWND, UINT m, WPARAM w, LPARAM l, LRESULT& answer) {
  // Menus and dropped files type their commands, on every screen.
  if (m == WM_COMMAND && HIWORD(w) == 0 && frameCommand(LOWORD(w))) {
    answer = 0;
    return true;
  }
  if (m == WM_DROPFILES) {
    filesDropped(reinterpret_cast<HDROP>(w));
    answer = 0;
    return true;
  }
  // A person resized it: its windows fill it again.
  if (m == WM_SIZE) {
    layOutFrame();
    return false;
  }
  if (!sim::win::screenShowsPixels()) return false;
  switch (m) {
    case WM_CLOSE:
      // The session ends once the command line hears of it; the windows go
      // with the session.
      ss().closeRequested = true;
      answer = 0;
      return true;
    case WM_MOUSEWHEEL: answer = SendMessageA(drawingWindow(), m, w, l); return true;
    case WM_ENABLE:
    case WM_EXITMENULOOP:
      // A modal dialog box over the frame goes (it enables its owner again
      // as it ends), or a menu of the frame closes: what it covered is
      // painted again from the picture, the crosshair where the mouse is
      // now. The screen may otherwise give back the bits under the box or
      // the menu as they were when it came, the crosshair of then with them.
      if (m == WM_EXITMENULOOP || w) repaintAfterCover();
      return false;
    default: return false;
  }
}

void madeCommandLine(HWND command) {
  ss().commandLineControls = sim::win::screenShowsPixels() && sim::win::makeCommandLineControls(command);
  if (ss().commandLineControls) showTranscript();
}

void transcriptChanged() {
  if (!ss().commandLineControls || ss().refreshPosted) return;
  ss().refreshPosted = PostMessageA(commandLineWindow(), kTranscriptChanged, 0, 0) != 0;
}

void repaintAfterCover() {
  if (HWND h = mainWindowIfMade())
    RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

void redraw() {
  if (!sim::win::screenShowsPixels()) return;
  if (HWND h = drawingWindowIfMade()) sim::win::forgetPicture(h);
}

bool closeRequested() { return ss().closeRequested; }

bool commandLineTakesInput() {
  commandLineWindow();  // made with its controls
  return ss().commandLineControls;
}

sim::win::CommandEntry waitForCommandLine(std::string& line) {
  if (!commandLineTakesInput()) return sim::win::CommandEntry::kClosed;
  showTranscript();
  for (;;) {
    // What a menu or a dropped file typed while the person was away from
    // the input line comes first.
    if (takeQueuedInput(line)) return sim::win::CommandEntry::kLine;
    sim::win::CommandEntry entry = sim::win::waitForCommandEntry(
        commandLineWindow(), line, [] { return ss().closeRequested || pendingInput() > 0; });
    if (entry != sim::win::CommandEntry::kClosed || ss().closeRequested || pendingInput() == 0) return entry;
  }
}

}  // namespace sim::editor
