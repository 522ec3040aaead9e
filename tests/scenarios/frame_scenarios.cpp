// Scenarios of the editor's main frame as a person meets it: its client area
// holds the drawing window, the command line with its input line and the
// status bar, whatever frame the system gives it and after a resize; its
// title names the drawing; the status bar shows the cursor's coordinates in
// the drawing's units; its menus and a drawing dropped on it type their
// commands.
#include <string>
#include <vector>

#include "host/win32.h"
#include "sim/core/db/database.h"
#include "sim/core/db/entities.h"
#include "sim/core/editor/cmdline.h"
#include "sim/core/editor/editor.h"
#include "sim/core/editor/sysvars.h"
#include "sim/core/editor/view.h"
#include "sim/platform/control.h"
#include "sim/platform/screen.h"
#include "tests/scenarios/scenario.h"

namespace {

using namespace scenario;

RECT onScreen(HWND hwnd, bool client) {
  RECT r{0, 0, 0, 0};
  if (client) {
    GetClientRect(hwnd, &r);
    POINT o{0, 0};
    ClientToScreen(hwnd, &o);
    OffsetRect(&r, o.x, o.y);
  } else {
    GetWindowRect(hwnd, &r);
  }
  return r;
}

bool inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom && inner.right > inner.left && inner.bottom > inner.top;
}

// The windows a person works with lie wholly inside the frame's client
// area: the command line (and its input line, where the screen has one)
// and the status bar; the drawing window has the size asked for.
void expectLaidOut(Check& check, const std::string& when, SIZE drawing) {
  RECT client = onScreen(sim::editor::mainWindow(), true);
  RECT command = onScreen(sim::editor::commandLineWindow(), false);
  RECT status = onScreen(sim::editor::statusBarWindow(), false);
  CHECK_MSG(inside(command, client), when + ": the command line " + rectText(command) + " in " + rectText(client));
  CHECK_MSG(inside(status, client), when + ": the status bar " + rectText(status) + " in " + rectText(client));
  RECT input{0, 0, 0, 0};
  if (sim::win::commandLineInputRect(sim::editor::commandLineWindow(), input))
    CHECK_MSG(inside(input, client), when + ": the input line " + rectText(input) + " in " + rectText(client));
  RECT view = onScreen(sim::editor::drawingWindow(), true);
  CHECK_MSG(view.right - view.left == drawing.cx && view.bottom - view.top == drawing.cy,
            when + ": the drawing window " + rectText(view));
}

}  // namespace

// At start the frame is sized for what it holds, with the frame, caption
// and menu bar the system measures (on the substitute also with larger
// metrics, as another theme or resolution gives them); a person makes the
// frame larger and smaller and it still holds them.
SCENARIO(TheFrameHoldsTheInputLineAtStartAndAfterAResize) {
  Editor editor;
  sim::editor::setDrawingWindowSize(1024, 640);
  expectLaidOut(check, "at start", SIZE{1024, 640});
  useLargerFrameMetrics();
  sim::editor::setDrawingWindowSize(800, 500);
  expectLaidOut(check, "with larger frames", SIZE{800, 500});
  RECT frame = onScreen(sim::editor::mainWindow(), false);
  for (int grow : {120, -200}) {
    MoveWindow(sim::editor::mainWindow(), frame.left, frame.top, frame.right - frame.left + grow,
               frame.bottom - frame.top + grow, TRUE);
    sim::win::advance(50);
    expectLaidOut(check, "resized by " + std::to_string(grow), SIZE{800 + grow, 500 + grow});
  }
}

// The title names the drawing; the status bar follows the mouse over the
// drawing window with the point under it as the editor writes distances
// (LUNITS, LUPREC); View > Zoom Extents and Zoom Previous type the ZOOM
// command, which the editor's command line runs.
SCENARIO(TheFrameShowsTheDrawingAndTheCursorsCoordinates) {
  Editor editor;
  sim::editor::setDrawingWindowSize(400, 300);
  sim::editor::setDrawingName("C:\\plans\\SITE.dxf");
  CHECK_MSG(text(sim::editor::mainWindow()) == "Vistrel editor - [SITE.dxf]", text(sim::editor::mainWindow()));
  sim::editor::setView(0, 0, 30);  // 10 pixels a unit
  sim::editor::setVarShort("LUPREC", 2);
  POINT p{0, 0};
  struct Move {
    POINT pixel;
    const char* shown;
  };
  for (const Move& m : {Move{{250, 100}, "5.00, 5.00, 0.00"}, Move{{120, 250}, "-8.00, -10.00, 0.00"}}) {
    p = m.pixel;
    ClientToScreen(sim::editor::drawingWindow(), &p);
    sim::win::mouseMove(p);
    sim::win::pumpMessages();
    CHECK_MSG(text(sim::editor::statusBarWindow()) == m.shown, text(sim::editor::statusBarWindow()));
  }
  sim::editor::setVarShort("LUNITS", 4);  // architectural: feet and inches
  sim::editor::setVarShort("LUPREC", 0);
  p = POINT{210, 150};
  ClientToScreen(sim::editor::drawingWindow(), &p);
  sim::win::mouseMove(p);
  sim::win::pumpMessages();
  CHECK_MSG(text(sim::editor::statusBarWindow()) == "0'-1\", 0'-0\", 0'-0\"", text(sim::editor::statusBarWindow()));

  // The menus are there, and their commands are typed at the command line.
  HMENU bar = GetMenu(sim::editor::mainWindow());
  REQUIRE(bar != nullptr);
  std::vector<std::string> items;
  for (int i = 0; i < GetMenuItemCount(bar); ++i) {
    HMENU sub = GetSubMenu(bar, i);
    for (int j = 0; sub && j < GetMenuItemCount(sub); ++j) {
      char name[64] = {0};
      if (GetMenuStringA(sub, UINT(j), name, sizeof name, MF_BYPOSITION) > 0) items.push_back(name);
    }
  }
  CHECK_MSG((items == std::vector<std::string>{"&Open...", "E&xit", "Zoom &Extents", "Zoom &Previous"}),
            std::to_string(items.size()) + " items");
  sim::editor::clearInput();
  for (UINT id : {sim::editor::kMenuZoomExtents, sim::editor::kMenuZoomPrevious, sim::editor::kMenuExit})
    PostMessageA(sim::editor::mainWindow(), WM_COMMAND, MAKEWPARAM(id, 0), 0);
  sim::win::pumpMessages();
  std::vector<std::string> typed;
  for (std::string line; sim::editor::takeQueuedInput(line);) typed.push_back(line);
  CHECK_MSG((typed == std::vector<std::string>{"ZOOM", "E", "ZOOM", "P", "QUIT"}), std::to_string(typed.size()));
}

// A drawing dropped on the frame is opened: the editor types OPEN and its
// name; the next rest shows the tip of the drawing dropped, and the title
// names it. Files that are not drawings are left.
SCENARIO(ADrawingDroppedOnTheFrameIsOpened) {
  std::string script = scratchFile("drop.scr");
  std::string dropped = sourceFile("tests/drawings/librecad_dim_sample.dxf");
  writeFile(script, "(Vistrel 500 T nil)\n@drop " + scratchFile("notes.txt") + "\n@drop " + dropped +
                        "\n@move-pixel 598,79\n@move-pixel 618,99\n@rest 900\n");
  EditorRun r =
      runEditor({sourceFile("examples/site-plan.dxf"), "--script", script, "--registry", scratchFile("registry.reg")});
  CHECK_MSG(r.status == 0, r.out);
  CHECK_MSG(r.out.find("Command: OPEN\nEnter name of drawing to open: " + dropped + "\nOpened ") != std::string::npos,
            r.out);
  CHECK_MSG(r.out.find("notes.txt") == std::string::npos, r.out);
  CHECK_MSG(r.out.find("LINE: Layer 0, ByLayer, Color 253\n  Length: 59.2174  Angle: 180.00\n") != std::string::npos,
            r.out);
}
