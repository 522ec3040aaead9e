// Scenarios of the editor's windows on the real screen: the picture scenes
// (tests/support/picture_scenes.h) painted by the drawing window's GDI
// painting and checked at the same pixels as the cairo snapshots, as the
// screen shows them, and a repository drawing as the editor opens it; lines typed with the real keyboard into the
// command-line window, which shows the transcript above its input line.
// The Windows stage's runner takes them with the others.
#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "host/win32.h"
#include "sim/core/db/database.h"
#include "sim/core/db/entities.h"
#include "sim/core/draw/build.h"
#include "sim/core/dxf/dxf_reader.h"
#include "sim/core/editor/cmdline.h"
#include "sim/core/editor/editor.h"
#include "sim/core/editor/view.h"
#include "sim/platform/control.h"
#include "sim/platform/gdi_control.h"
#include "sim/platform/screen.h"
#include "sim/win32/capture.h"
#include "tests/scenarios/drawing_expectations.h"
#include "tests/scenarios/hover_expectations.h"
#include "tests/scenarios/scenario.h"
#include "tests/scenarios/tip_steps.h"
#include "tests/support/picture_scenes.h"

namespace {

using namespace scenario;
namespace ps = picture_scenes;

// The mouse away from the editor's windows: no crosshair in the picture.
void parkTheMouse(Editor& editor) {
  RECT frame{0, 0, 0, 0};
  GetWindowRect(editor.mainWindow(), &frame);
  sim::win::setCursor(POINT{frame.right + 40, frame.bottom + 40});
}

}  // namespace

SCENARIO(TheDrawingWindowPaintsEachPictureScene) {
  for (const ps::Scene& scene : ps::scenes()) {
    Editor editor;
    ps::prepareView();
    parkTheMouse(editor);
    scene.make();
    sim::editor::redraw();
    sim::win::advance(50);  // the paint
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    std::string error;
    REQUIRE_MSG(sim::win::clientPixels(editor.drawingWindow(), px, w, h, &error), error);
    REQUIRE_MSG(w == ps::kWidth && h == ps::kHeight, std::to_string(w) + " x " + std::to_string(h));
    for (const ps::Probe& probe : scene.probes) {
      uint32_t v = px[size_t(probe.at.row) * size_t(w) + size_t(probe.at.column)];
      std::string shown;
      bool holds = ps::holds(probe, sim::draw::Rgb{uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)}, shown);
      CHECK_MSG(holds, std::string(scene.name) + ": " + probe.what + " shows " + shown);
    }
    if (!pictureDir().empty()) {
      std::string file = pictureDir() + "\\scene-" + std::string(scene.name) + ".png";
      CHECK_MSG(sim::win::captureWindowToPng(editor.drawingWindow(), file, &error), error);
    }
  }
}

// Lines typed over the drawing window go to the command line's input line
// (the drawing window keeps the focus, for the tips): a LISP call, the
// options command and its answers, Peek run transparently while a question
// waits, Esc. The window shows the transcript as the command line printed
// it, and the prompt waiting before the input line.
SCENARIO(TheCommandLineWindowTakesTypedLines) {
  Editor editor;
  REQUIRE(editor.startWithDrawing());
  lineDrawing();
  REQUIRE(sim::editor::commandLineTakesInput());
  POINT p = sim::editor::screenOfWorld(hover_expectations::kLineRestX, hover_expectations::kLineRestY);
  sim::win::mouseMove(POINT{p.x - 20, p.y - 20});
  sim::win::mouseMove(p);
  const char* lines[] = {"(Vistrel 500 T nil)", "Vistrel", "Timer", "750", "Vistrel", "'Peek"};
  for (const char* line : lines) {
    sim::win::typeText(line);
    sim::win::keyDown(VK_RETURN);
    sim::win::keyUp(VK_RETURN);
  }
  sim::win::keyDown(VK_ESCAPE);
  sim::win::keyUp(VK_ESCAPE);
  sim::win::typeText("(Vistrel)");
  sim::win::keyDown(VK_RETURN);
  sim::win::keyUp(VK_RETURN);
  CHECK(GetFocus() == editor.drawingWindow());
  // The command line reads what was typed, then the input ends.
  size_t entries = std::size(lines) + 2, taken = 0;
  bool peeked = false;
  sim::editor::setLineSource([&](const std::string&, std::string& line) {
    if (taken == std::size(lines)) peeked = tipOf(editor).visible;
    if (taken++ == entries) return false;
    switch (sim::editor::waitForCommandLine(line)) {
      case sim::win::CommandEntry::kLine: return true;
      case sim::win::CommandEntry::kCancel: line = sim::editor::kEscape; return true;
      case sim::win::CommandEntry::kClosed: return false;
    }
    return false;
  });
  sim::editor::runCommandLine();
  sim::editor::setLineSource(nullptr);
  CHECK_MSG(peeked, "Peek showed the tip while the question waited");
  const std::string& t = sim::editor::transcript();
  for (const char* part :
       {"Command: (Vistrel 500 T nil)\n(T 500)\n", "Enter a new timer interval (in milliseconds) <500>: 750\n",
        "Resuming VISTREL command.\n", "*Cancel*\n", "Command: (Vistrel)\n(T 750)\n"})
    CHECK_MSG(t.find(part) != std::string::npos, std::string(part) + " in:\n" + t);
  // The window shows the finished lines (its last ones) and the prompt.
  sim::win::pumpMessages();
  std::string shown = sim::win::commandLineFinishedText(sim::editor::commandLineWindow());
  std::string finished = t.substr(0, t.rfind('\n'));
  CHECK_MSG(!shown.empty() && finished.size() >= shown.size() &&
                finished.compare(finished.size() - shown.size(), shown.size(), shown) == 0,
            "shown:\n" + shown + "\ntranscript:\n" + t);
  CHECK_MSG(shown.find("Command: (Vistrel)\n(T 750)") != std::string::npos, shown);
  std::string prompt = sim::win::commandLinePromptText(sim::editor::commandLineWindow());
  CHECK_MSG(prompt == "Command: ", prompt);
  if (!pictureDir().empty()) {
    std::string error;
    CHECK_MSG(sim::win::captureWindowToPng(editor.mainWindow(), pictureDir() + "\\command-line.png", &error), error);
  }
}

// A repository drawing read into the editor and zoomed to its extents, as
// the editor opens it: its first property line drawn in its colour along
// its whole length, and nothing drawn where the drawing has nothing.
SCENARIO(TheDrawingWindowShowsARepositoryDrawing) {
  namespace dx = drawing_expectations;
  Editor editor;
  sim::editor::setDrawingWindowSize(1024, 640);
  parkTheMouse(editor);
  sim::dxf::ReadResult read = sim::dxf::readDxfFile(sourceFile("examples/site-plan.dxf"));
  REQUIRE_MSG(read.ok, read.message);
  sim::db::Extents e = sim::db::drawingExtents();
  REQUIRE(e.valid());
  sim::editor::zoomToBox(e.lo.x, e.lo.y, e.hi.x, e.hi.y);
  sim::win::advance(50);  // the paint
  std::vector<uint32_t> px;
  int w = 0, h = 0;
  std::string error;
  REQUIRE_MSG(sim::win::clientPixels(editor.drawingWindow(), px, w, h, &error), error);
  REQUIRE(w == 1024 && h == 640);
  sim::draw::Rgb red = sim::draw::paletteColour(dx::kLineColour);
  auto at = [&](POINT p) {
    uint32_t v = px[size_t(p.y) * size_t(w) + size_t(p.x)];
    return sim::draw::Rgb{uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
  };
  // Along the line, at least one pixel of the line's colour beside each of
  // its points (a one-pixel line may round to the pixel beside).
  int missing = 0;
  for (int i = 1; i < 20; ++i) {
    double t = i / 20.0;
    POINT p = sim::editor::pixelOfWorld(dx::kLineFromX + t * (dx::kLineToX - dx::kLineFromX),
                                        dx::kLineFromY + t * (dx::kLineToY - dx::kLineFromY));
    bool found = false;
    for (int dy = -1; dy <= 1 && !found; ++dy)
      for (int dx2 = -1; dx2 <= 1 && !found; ++dx2) {
        sim::draw::Rgb c = at(POINT{p.x + dx2, p.y + dy});
        found = std::abs(c.r - red.r) <= 8 && std::abs(c.g - red.g) <= 8 && std::abs(c.b - red.b) <= 8;
      }
    if (!found) ++missing;
  }
  CHECK_MSG(missing == 0, std::to_string(missing) + " of 19 points of the line not drawn");
  POINT lo = sim::editor::pixelOfWorld(dx::kEmptyLoX, dx::kEmptyHiY),
        hi = sim::editor::pixelOfWorld(dx::kEmptyHiX, dx::kEmptyLoY);
  REQUIRE(lo.x < hi.x && lo.y < hi.y);
  int lit = 0;
  for (LONG y = lo.y; y <= hi.y; ++y)
    for (LONG x = lo.x; x <= hi.x; ++x) {
      sim::draw::Rgb c = at(POINT{x, y});
      if (std::max({c.r, c.g, c.b}) >= 24) ++lit;
    }
  CHECK_MSG(lit == 0, std::to_string(lit) + " pixels drawn where the drawing has nothing");
  // The lot's label, in its style's font at its height.
  POINT tlo = sim::editor::pixelOfWorld(dx::kLabelLoX, dx::kLabelHiY),
        thi = sim::editor::pixelOfWorld(dx::kLabelHiX, dx::kLabelLoY);
  int inked = 0;
  for (LONG y = tlo.y; y <= thi.y; ++y)
    for (LONG x = tlo.x; x <= thi.x; ++x) {
      sim::draw::Rgb c = at(POINT{x, y});
      if (std::min({c.r, c.g, c.b}) >= 128) ++inked;
    }
  int area = (thi.x - tlo.x + 1) * (thi.y - tlo.y + 1);
  CHECK_MSG(inked * 20 > area && inked * 2 < area,
            std::to_string(inked) + " of " + std::to_string(area) + " pixels of the label's box in the text's white");
  if (!pictureDir().empty())
    CHECK_MSG(sim::win::captureWindowToPng(editor.mainWindow(), pictureDir() + "\\site-plan.png", &error), error);
}

namespace {

// What the person at the screen saw of the box and which button they pressed.
struct AtTheScreen {
  bool stillThere = false;
};
AtTheScreen person;

// Stops at the first visible dialog box and keeps it (the parameter).
BOOL CALLBACK findVisibleBox(HWND h, LPARAM p) {
  char cls[16] = {0};
  GetClassNameA(h, cls, sizeof cls);
  if (std::string(cls) != "#32770" || !IsWindowVisible(h)) return TRUE;
  *reinterpret_cast<HWND*>(p) = h;
  return FALSE;
}

// The person, a while after the box came up: it is still there, unanswered,
// and they press Yes.
void CALLBACK pressYes(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  HWND box = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), findVisibleBox, reinterpret_cast<LPARAM>(&box));
  person.stillThere = box != nullptr;
  if (box) SendMessageA(GetDlgItem(box, IDYES), BM_CLICK, 0, 0);
}

}  // namespace

// With the dialogs left to the person (the editor's command-line window is
// its input), a message box without a queued answer stays on the screen
// until they answer it, and answers what they pressed; a queued answer is
// still given at once.
SCENARIO(AnUnansweredMessageBoxWaitsForThePersonAtTheScreen) {
  Editor editor;
  sim::win::leaveUnansweredDialogs(true);
  person = AtTheScreen();
  SetTimer(nullptr, 0, 400, pressYes);
  int answer = MessageBoxA(editor.mainWindow(), "Remove everything?", "Vistrel", MB_YESNO | MB_DEFBUTTON2);
  CHECK_MSG(person.stillThere, "the box was gone before the person answered it");
  CHECK_MSG(answer == IDYES, std::to_string(answer));
  sim::win::queueMessageBoxAnswer(IDNO);
  CHECK(MessageBoxA(editor.mainWindow(), "Remove everything?", "Vistrel", MB_YESNO) == IDNO);
  sim::win::leaveUnansweredDialogs(false);
}

// A person makes the main window larger: the drawing window fills it above
// the command line, the view keeps its centre and height, and the picture
// is painted again at the new size.
SCENARIO(TheDrawingWindowFollowsTheMainWindowsSize) {
  Editor editor;
  sim::editor::setDrawingWindowSize(400, 300);
  parkTheMouse(editor);
  sim::db::addLine(sim::db::EntityProps{}, AcGePoint3d(0, 0, 0), AcGePoint3d(0, 100, 0));  // x = 0, upright
  sim::editor::setView(0, 50, 100);
  RECT frame{0, 0, 0, 0}, client{0, 0, 0, 0};
  GetWindowRect(editor.mainWindow(), &frame);
  GetClientRect(editor.mainWindow(), &client);
  int extraW = (frame.right - frame.left) - client.right, extraH = (frame.bottom - frame.top) - client.bottom;
  RECT command0 = sim::win::windowRectInParent(sim::editor::commandLineWindow());
  RECT status0 = sim::win::windowRectInParent(sim::editor::statusBarWindow());
  LONG below = (command0.bottom - command0.top) + (status0.bottom - status0.top);
  // The frame's client area is the drawing window, the command line and the
  // status bar.
  MoveWindow(editor.mainWindow(), frame.left, frame.top, 600 + extraW, 400 + below + extraH, TRUE);
  sim::win::advance(50);
  RECT drawing{0, 0, 0, 0};
  GetClientRect(editor.drawingWindow(), &drawing);
  CHECK_MSG(drawing.right == 600 && drawing.bottom == 400, rectText(drawing));
  RECT command = sim::win::windowRectInParent(sim::editor::commandLineWindow());
  CHECK_MSG(command.top == 400 && command.right - command.left == 600, rectText(command));
  CHECK(sim::editor::viewHeight() == 100);
  std::vector<uint32_t> px;
  int w = 0, h = 0;
  std::string error;
  REQUIRE_MSG(sim::win::clientPixels(editor.drawingWindow(), px, w, h, &error), error);
  REQUIRE(w == 600 && h == 400);
  // The line down the middle of the wider window, at 4 pixels a unit.
  POINT mid = sim::editor::pixelOfWorld(0, 50);
  CHECK_MSG(mid.x == 300 && mid.y == 200, std::to_string(mid.x) + ", " + std::to_string(mid.y));
  auto lit = [&](int x, int y) { return (px[size_t(y) * size_t(w) + size_t(x)] & 0xffffff) != 0; };
  bool drawn = lit(299, 200) || lit(300, 200) || lit(301, 200);
  CHECK_MSG(drawn, "the line at the middle of the new width");
  CHECK(!lit(200, 200));
}

// The pictures of the editor for its README, as a person sees it: the site
// plan with a tip, the options command's question in the command-line
// window, and the font dialog it opens over the frame.
SCENARIO(ThePicturesOfTheEditorAsAPersonSeesIt) {
  namespace dx = drawing_expectations;
  Editor editor;
  REQUIRE(editor.startWithDrawing());
  sim::editor::setDrawingWindowSize(1024, 640);
  std::string plan = sourceFile("examples/site-plan.dxf");
  sim::dxf::ReadResult read = sim::dxf::readDxfFile(plan);
  REQUIRE_MSG(read.ok, read.message);
  sim::editor::setDrawingName(plan);
  sim::db::Extents e = sim::db::drawingExtents();
  REQUIRE(e.valid());
  sim::editor::zoomToBox(e.lo.x, e.lo.y, e.hi.x, e.hi.y);
  sim::editor::redraw();
  RECT frame{0, 0, 0, 0};
  GetWindowRect(editor.mainWindow(), &frame);
  const dx::RestTip& line = dx::kRestTips[0];
  POINT at{line.x, line.y};
  ClientToScreen(editor.drawingWindow(), &at);
  sim::win::mouseMove(POINT{at.x - 20, at.y - 20});
  sim::win::mouseMove(at);
  restUntilShown(editor);
  CHECK_MSG(tipOf(editor).visible, describe(tipOf(editor)));
  keepPicture(check, frame, "editor-tip.png");
  bool asked = false, dialog = false;
  sim::win::setFontDialogAnswerer([&](const sim::win::FontDialogCall&) {
    for (HWND h : sim::win::windowsOfClass("#32770"))
      if (IsWindowVisible(h)) {
        dialog = true;
        keepPicture(check, frame, "editor-font-dialog.png");
      }
    return std::optional<LOGFONTA>();
  });
  sim::editor::setLineSource([&](const std::string& prompt, std::string& typed) {
    if (prompt.rfind("Vistrel options", 0) != 0 || asked) return false;
    asked = true;
    sim::win::advance(100);  // the window shows the question
    std::string shown = sim::win::commandLinePromptText(sim::editor::commandLineWindow());
    CHECK_MSG(shown.rfind("Vistrel options", 0) == 0, shown);
    keepPicture(check, frame, "editor-options.png");
    typed = "Font";
    return true;
  });
  sim::editor::typeLines({"Vistrel"});
  sim::editor::setLineSource(nullptr);
  sim::win::setFontDialogAnswerer(nullptr);
  CHECK(asked);
  CHECK_MSG(dialog, "the font dialog did not show");
}
