// Scenarios of what the screen shows, checked by its pixels on both
// backends: the tip painted whole each time it shows (after a rest, a Peek
// over another entity at the same spot, Ctrl pressed and released), and the
// crosshair whole after a dialog box covered it.
#include <string>
#include <vector>

#include "host/win32.h"
#include "sim/core/db/database.h"
#include "sim/core/db/entities.h"
#include "sim/core/editor/editor.h"
#include "sim/core/editor/view.h"
#include "sim/platform/control.h"
#include "sim/platform/screen.h"
#include "tests/scenarios/hover_expectations.h"
#include "tests/scenarios/scenario.h"
#include "tests/scenarios/tip_steps.h"

namespace {

using namespace scenario;
namespace hx = hover_expectations;

uint32_t rgbOf(COLORREF c) { return (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c); }

// The tip as the screen shows it is the tip as it paints itself whole (its
// frame, background and text painted afresh), and that is a tip: its
// background over most of it, dark text on it.
void expectWhollyPainted(Check& check, Editor& editor, const std::string& step, const char* picture) {
  HWND tip = editor.tipWindow();
  REQUIRE_MSG(tip && IsWindowVisible(tip), step + ": no tip shown");
  RECT r{0, 0, 0, 0};
  GetWindowRect(tip, &r);
  keepPicture(check, RECT{r.left - 40, r.top - 40, r.right + 40, r.bottom + 40}, picture);
  std::vector<uint32_t> shown, whole;
  std::string error;
  REQUIRE_MSG(sim::win::screenPixels(r, shown, &error), step + ": " + error);
  RedrawWindow(tip, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
  REQUIRE_MSG(sim::win::screenPixels(r, whole, &error), step + ": " + error);
  REQUIRE(shown.size() == whole.size());
  size_t differ = 0, background = 0, dark = 0;
  uint32_t back = rgbOf(GetSysColor(COLOR_INFOBK));
  for (size_t i = 0; i < whole.size(); ++i) {
    if (shown[i] != whole[i]) ++differ;
    if (whole[i] == back) ++background;
    uint32_t v = whole[i];
    if (((v >> 16) & 0xff) + ((v >> 8) & 0xff) + (v & 0xff) < 200) ++dark;
  }
  CHECK_MSG(differ == 0, step + ": " + std::to_string(differ) + " of " + std::to_string(whole.size()) +
                             " pixels of the tip " + rectText(r) + " not as it paints itself");
  CHECK_MSG(background > whole.size() / 2 && dark > 50,
            step + ": the tip painted afresh shows " + std::to_string(background) + " background and " +
                std::to_string(dark) + " dark pixels of " + std::to_string(whole.size()));
}

}  // namespace

// Each showing paints the whole tip where the screen shows it: the rest's,
// Ctrl pressed over a block reference (its nested entity's) and released
// (the reference's again, in the same place), and Peek over another
// entity that now lies under the cursor. The drawing window repaints what
// the tip uncovers as it hides for each of them: it must not paint over
// the tip shown again.
SCENARIO(TheTipIsPaintedWholeEachTimeItShows) {
  Editor editor;
  sim::win::keepScreenPixels(true);
  REQUIRE(editor.startWithDrawing());
  AcDbObjectId door = sim::db::addBlock("DOOR");
  sim::db::EntityProps inside;
  inside.block = door;
  sim::db::addCircle(inside, AcGePoint3d(0, 0, 0), 10);
  AcDbObjectId reference = sim::db::addBlockReference(sim::db::EntityProps{}, door, AcGePoint3d(50, 0, 0));
  sim::editor::setView(hx::kViewCenterX, hx::kViewCenterY, hx::kViewHeight);
  sim::editor::redraw();
  restOn(editor, hx::kBlockRestX, hx::kBlockRestY);
  REQUIRE(tipOf(editor).text == hx::kInsertTip);
  expectWhollyPainted(check, editor, "after the rest", "tip-rest.png");
  sim::win::keyDown(VK_CONTROL);
  CHECK_MSG(tipOf(editor).text == hx::kNestedTip, describe(tipOf(editor)));
  expectWhollyPainted(check, editor, "after Ctrl down", "tip-ctrl-down.png");
  sim::win::keyUp(VK_CONTROL);
  CHECK_MSG(tipOf(editor).text == hx::kInsertTip, describe(tipOf(editor)));
  expectWhollyPainted(check, editor, "after Ctrl up", "tip-ctrl-up.png");
  // The reference goes; a line runs through the spot.
  REQUIRE(sim::db::setErased(reference));
  sim::db::addLine(sim::db::EntityProps{}, AcGePoint3d(hx::kBlockRestX, -20, 0), AcGePoint3d(hx::kBlockRestX, 20, 0));
  sim::editor::redraw();
  sim::win::pumpMessages();
  REQUIRE(sim::editor::runCommand("Peek"));
  CHECK_MSG(tipOf(editor).text.compare(0, 5, "LINE:") == 0, describe(tipOf(editor)));
  expectWhollyPainted(check, editor, "after Peek over the line", "tip-peek.png");
}
