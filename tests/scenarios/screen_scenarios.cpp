// Scenarios of what the screen shows, checked by its pixels on both
// backends: the tip painted whole each time it shows (after a rest, a Peek
// over another entity at the same spot, Ctrl pressed and released), and the
// crosshair whole after a dialog box covered it.
#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/win32.h"
#include "sim/core/db/database.h"
#include "sim/core/db/entities.h"
#include "sim/core/editor/editor.h"
#include "sim/core/editor/view.h"
#include "sim/platform/control.h"
#include "sim/platform/gdi_control.h"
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

namespace {

// The dialog box on the screen, if one shows.
HWND shownDialog() {
  for (HWND h : sim::win::windowsOfClass("#32770"))
    if (IsWindowVisible(h)) return h;
  return nullptr;
}

// The pixels of the drawing window that are not its background.
int litPixels(const std::vector<uint32_t>& px, int w, const RECT& r) {
  int lit = 0;
  for (LONG y = r.top; y < r.bottom; ++y)
    for (LONG x = r.left; x < r.right; ++x)
      if (px[size_t(y) * size_t(w) + size_t(x)] != 0) ++lit;
  return lit;
}

// A dialog box of each kind, over the drawing window.
struct DialogKind {
  const char* name;
  // Shows the dialog and answers it; `meanwhile` runs while it is up.
  void (*show)(HWND owner, const std::function<void()>& meanwhile);
};

const DialogKind kDialogs[] = {
    {"the message box",
     [](HWND owner, const std::function<void()>& meanwhile) {
       sim::win::setMessageBoxAnswerer([&](const sim::win::MessageBoxCall&, int) {
         meanwhile();
         return IDOK;
       });
       MessageBoxA(owner, "Remove everything?", "Vistrel", MB_OK);
       sim::win::setMessageBoxAnswerer(nullptr);
     }},
    {"the font dialog",
     [](HWND owner, const std::function<void()>& meanwhile) {
       sim::win::setFontDialogAnswerer([&](const sim::win::FontDialogCall&) {
         meanwhile();
         return std::optional<LOGFONTA>();
       });
       LOGFONTA lf{};
       lf.lfHeight = -12;
       lf.lfWeight = FW_NORMAL;
       std::strcpy(lf.lfFaceName, "Arial");
       CHOOSEFONTA cf{};
       cf.lStructSize = sizeof cf;
       cf.hwndOwner = owner;
       cf.lpLogFont = &lf;
       cf.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT;
       ChooseFontA(&cf);
       sim::win::setFontDialogAnswerer(nullptr);
     }},
};

}  // namespace

// The crosshair under a dialog box the person moves onto and answers: once
// the box goes and the mouse comes back, the crosshair is where the mouse
// is and nowhere else (the drawing window does not keep the part of it the
// box covered, which the screen may give back as the box goes).
SCENARIO(TheCrosshairIsWholeAfterADialogCoveredIt) {
  for (const DialogKind& kind : kDialogs) {
    Editor editor;
    sim::win::keepScreenPixels(true);
    sim::editor::setDrawingWindowSize(1024, 640);
    sim::win::advance(50);  // painted
    HWND main = editor.mainWindow(), drawing = editor.drawingWindow();
    // Where the box comes up, over the drawing window.
    RECT box{0, 0, 0, 0};
    kind.show(main, [&] { GetWindowRect(shownDialog(), &box); });
    REQUIRE_MSG(box.right > box.left, std::string(kind.name) + " did not show");
    sim::win::pumpMessages();
    // The mouse rests at its middle, with the crosshair, and the box comes
    // up over it; the person moves onto its lower part and answers it.
    POINT middle{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    sim::win::mouseMove(POINT{middle.x - 10, middle.y - 10});
    sim::win::mouseMove(middle);
    sim::win::advance(50);
    kind.show(main, [&] {
      HWND dialog = shownDialog();
      // Its OK button where it has one (the real box), else its lower middle.
      RECT ok{middle.x - 5, box.bottom - 15, middle.x + 5, box.bottom - 5};
      if (HWND button = GetDlgItem(dialog, IDOK)) GetWindowRect(button, &ok);
      POINT press{(ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2};
      for (int step = 1; step <= 4; ++step)
        sim::win::mouseMove(
            POINT{middle.x + (press.x - middle.x) * step / 4, middle.y + (press.y - middle.y) * step / 4});
      sim::win::mouseButton(WM_LBUTTONDOWN);
      sim::win::mouseButton(WM_LBUTTONUP);
    });
    sim::win::advance(50);
    // The mouse comes back to the drawing window, far from where it was.
    POINT away{40, 40};
    ClientToScreen(drawing, &away);
    sim::win::mouseMove(POINT{away.x + 5, away.y + 5});
    sim::win::mouseMove(away);
    sim::win::advance(50);
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    std::string error;
    REQUIRE_MSG(sim::win::clientPixels(drawing, px, w, h, &error), error);
    POINT at = middle;
    ScreenToClient(drawing, &at);
    RECT around{std::max<LONG>(0, at.x - 40), std::max<LONG>(0, at.y - 40), std::min<LONG>(w, at.x + 40),
                std::min<LONG>(h, at.y + 40)};
    int left = litPixels(px, w, around);
    CHECK_MSG(left == 0, std::string(kind.name) + ": " + std::to_string(left) +
                             " pixels of a crosshair left where the mouse rested before the box");
    CHECK_MSG(litPixels(px, w, RECT{30, 30, 51, 51}) > 20, std::string(kind.name) + ": no crosshair at the mouse");
    keepPicture(check, RECT{box.left - 20, box.top - 20, box.right + 20, box.bottom + 20},
                std::string("crosshair-after-") + (kind.name + 4) + ".png");
  }
}
