// Scenarios of the settings in the registry: the tree written at start-up,
// the LISP function storing its changes, and the uninstall command answered
// through the message box.
#include <cstring>
#include <string>

#include "host/ads.h"
#include "host/win32.h"
#include "sim/core/db/database.h"
#include "sim/core/db/entities.h"
#include "sim/core/editor/cmdline.h"
#include "sim/core/editor/editor.h"
#include "sim/core/editor/view.h"
#include "sim/platform/control.h"
#include "sim/platform/gdi_control.h"
#include "tests/scenarios/hover_expectations.h"
#include "tests/scenarios/scenario.h"
#include "tests/scenarios/tip_steps.h"

namespace {

using namespace scenario;

std::string settingsKey() { return std::string(kAppRoot) + "\\Settings"; }

// Calls the module's LISP function with up to three arguments given by their
// types (RTSHORT takes `interval`); answers the result's two types and the
// interval it returned.
struct LispAnswer {
  short first = 0;
  short second = 0;
  int interval = -1;
};

LispAnswer callVistrel(Editor& editor, std::initializer_list<short> types, short interval) {
  resbuf args[3] = {};
  size_t n = 0;
  for (short t : types) {
    if (n == 3) break;
    args[n].restype = t;
    if (t == RTSHORT) args[n].resval.rint = interval;
    if (n > 0) args[n - 1].rbnext = &args[n];
    ++n;
  }
  AcRx::AppRetCode status = AcRx::kRetError;
  resbuf* r = editor.module->invoke("Vistrel", n ? args : nullptr, &status);
  LispAnswer a;
  if (r) {
    a.first = r->restype;
    if (r->rbnext) {
      a.second = r->rbnext->restype;
      a.interval = r->rbnext->resval.rint;
    }
  }
  sim::rb::freeChain(r);
  return a;
}

// The hide message that one counted movement of the mouse sends.
bool hideAfterMovement(Editor& editor, WPARAM& restart, LPARAM& interval) {
  HWND tip = editor.tipWindow();
  sim::win::mouseMove(editor.drawingPoint(300, 300));
  sim::win::recordDeliveries(true);
  sim::win::clearDeliveries();
  sim::win::mouseMove(editor.drawingPoint(340, 330));
  auto hides = deliveredTo(tip, hideMessage());
  sim::win::recordDeliveries(false);
  if (hides.size() != 1) return false;
  restart = hides[0].wParam;
  interval = hides[0].lParam;
  return true;
}

}  // namespace

SCENARIO(StartupWritesTheSettingsTreeAndTheDemandLoadEntries) {
  regRemoveModuleTrees();
  Editor editor;
  REQUIRE(editor.start());
  const std::string root = kAppRoot;
  CHECK(regDword(HKEY_CURRENT_USER, settingsKey(), "Enabled") == DWORD(1));
  CHECK(!regDword(HKEY_CURRENT_USER, settingsKey(), "TimerInterval"));
  CHECK(!regDword(HKEY_CURRENT_USER, settingsKey(), "AutoLoad"));
  CHECK(!regString(HKEY_CURRENT_USER, settingsKey(), "FontTypeface"));
  CHECK(regValueCount(HKEY_CURRENT_USER, root + "\\Commands") == 4);
  for (const char* command : {"Vistrel", "Peek", "VistrelStart", "VistrelUninstall"})
    CHECK_MSG(regString(HKEY_CURRENT_USER, root + "\\Commands", command) == std::string(command), command);
  std::string file = moduleFileName();
  CHECK(!file.empty());
  CHECK_MSG(regString(HKEY_CURRENT_USER, root + "\\Loader", "MODULE") == file, file);
  CHECK(regValueCount(HKEY_CURRENT_USER, root + "\\Name") == 1);
  CHECK(regString(HKEY_CURRENT_USER, root + "\\Name", "Vistrel") == std::string("Vistrel"));
  CHECK(regDword(HKEY_LOCAL_MACHINE, kHostApplication, "LoadCtrls") == DWORD(12));
  CHECK(regString(HKEY_LOCAL_MACHINE, kHostApplication, "RegPath") ==
        std::string("\\\\HKEY_CURRENT_USER\\Software\\Talvorn\\Vistrel\\1.0"));
}

SCENARIO(LispFunctionChangesAndStoresTheSettings) {
  regRemoveModuleTrees();
  {
    Editor editor;
    REQUIRE(editor.startWithDrawing());
    LispAnswer a = callVistrel(editor, {}, 0);
    CHECK(a.first == RTT && a.second == RTSHORT && a.interval == 500);

    a = callVistrel(editor, {RTSHORT, RTNIL, RTT}, 750);  // (Vistrel 750 nil T)
    CHECK(a.first == RTNIL && a.interval == 750);
    CHECK(regDword(HKEY_CURRENT_USER, settingsKey(), "TimerInterval") == DWORD(750));
    CHECK(regDword(HKEY_CURRENT_USER, settingsKey(), "Enabled") == DWORD(0));
    CHECK(regDword(HKEY_CURRENT_USER, settingsKey(), "AutoLoad") == DWORD(1));
    CHECK(regDword(HKEY_LOCAL_MACHINE, kHostApplication, "LoadCtrls") == DWORD(14));
    WPARAM restart = 9;
    LPARAM interval = 0;
    REQUIRE(hideAfterMovement(editor, restart, interval));
    CHECK(restart == 0 && interval == 750);  // switched off: no restart

    a = callVistrel(editor, {RTNIL, RTT, RTNIL}, 0);  // (Vistrel nil T nil)
    CHECK(a.first == RTT && a.interval == 750);
    CHECK(regDword(HKEY_CURRENT_USER, settingsKey(), "Enabled") == DWORD(1));
    CHECK(regDword(HKEY_LOCAL_MACHINE, kHostApplication, "LoadCtrls") == DWORD(12));
  }
  // The next start reads what was stored.
  Editor again(true);
  REQUIRE(again.startWithDrawing());
  WPARAM restart = 9;
  LPARAM interval = 0;
  REQUIRE(hideAfterMovement(again, restart, interval));
  CHECK(restart == 1 && interval == 750);
}

SCENARIO(UninstallAnsweredYesRemovesBothHalvesOfTheTree) {
  regRemoveModuleTrees();
  Editor editor;
  REQUIRE(editor.start());
  REQUIRE(regHasKey(HKEY_CURRENT_USER, kAppRoot));
  REQUIRE(regHasKey(HKEY_LOCAL_MACHINE, kHostApplication));
  sim::win::queueMessageBoxAnswer(IDYES);
  REQUIRE(sim::editor::runCommand("VistrelUninstall"));
  REQUIRE(sim::win::messageBoxes().size() == 1);
  const auto& box = sim::win::messageBoxes()[0];
  CHECK_MSG(box.caption == "Vistrel", box.caption);
  CHECK_MSG(box.text.find("Uninstall will remove all Vistrel registry keys.") == 0, box.text);
  CHECK_MSG(box.style == 0x114, std::to_string(box.style));  // Yes and No, No the default, the error icon
  CHECK(box.owner == nullptr);
  CHECK(!regHasKey(HKEY_CURRENT_USER, kAppRoot));
  CHECK(regHasKey(HKEY_CURRENT_USER, "Software\\Talvorn\\Vistrel"));
  CHECK(!regHasKey(HKEY_LOCAL_MACHINE, kHostApplication));
  CHECK(regHasKey(HKEY_LOCAL_MACHINE, "Software\\Autodesk\\AutoCAD\\R14.0\\ACAD-1:409\\Applications"));
  // The module goes on working: its tip window is still there.
  CHECK(editor.tipWindow() != nullptr);
}

SCENARIO(UninstallAnsweredNoKeepsTheTree) {
  regRemoveModuleTrees();
  Editor editor;
  REQUIRE(editor.start());
  sim::win::queueMessageBoxAnswer(IDNO);
  REQUIRE(sim::editor::runCommand("VistrelUninstall"));
  CHECK(sim::win::messageBoxes().size() == 1);
  CHECK(regDword(HKEY_CURRENT_USER, settingsKey(), "Enabled") == DWORD(1));
  CHECK(regDword(HKEY_LOCAL_MACHINE, kHostApplication, "LoadCtrls") == DWORD(12));
}

// The options command at the command line: each change is stored at once
// and the hover trigger follows it.
SCENARIO(OptionsCommandChangesAndStoresTheSettings) {
  regRemoveModuleTrees();
  Editor editor;
  REQUIRE(editor.startWithDrawing());
  sim::editor::typeLines({"Vistrel", "T", "750"});
  CHECK(regDword(HKEY_CURRENT_USER, settingsKey(), "TimerInterval") == DWORD(750));
  sim::editor::typeLines({"Vistrel", "Autostart", "E"});
  CHECK(regDword(HKEY_CURRENT_USER, settingsKey(), "AutoLoad") == DWORD(1));
  CHECK(regDword(HKEY_LOCAL_MACHINE, kHostApplication, "LoadCtrls") == DWORD(14));
  sim::editor::typeLines({"Vistrel", "D"});
  CHECK(regDword(HKEY_CURRENT_USER, settingsKey(), "Enabled") == DWORD(0));
  const auto& prompts = sim::editor::prompts();
  std::string all;
  for (const auto& p : prompts) all += "[" + p + "]";
  REQUIRE_MSG(prompts.size() == 5, all);
  CHECK_MSG(prompts[0] == "Vistrel options (Autostart/Font/Timer/Enable/<Disable>): ", prompts[0]);
  CHECK_MSG(prompts[1] == "\nEnter a new timer interval (in milliseconds) <500>: ", prompts[1]);
  CHECK_MSG(prompts[3] == "Vistrel Autostart (<Enable>/Disable): ", prompts[3]);
  WPARAM restart = 9;
  LPARAM interval = 0;
  REQUIRE(hideAfterMovement(editor, restart, interval));
  CHECK(restart == 0 && interval == 750);  // switched off: no restart
  sim::editor::typeLines({"Vistrel", "E"});
  REQUIRE(hideAfterMovement(editor, restart, interval));
  CHECK(restart == 1 && interval == 750);
}

// The font chosen in the font dialog is stored, reaches the tip, and the
// tip is measured in it.
SCENARIO(FontDialogChoiceReachesTheTip) {
  regRemoveModuleTrees();
  Editor editor;
  REQUIRE(editor.startWithDrawing());
  LOGFONTA chosen{};
  std::strcpy(chosen.lfFaceName, "Liberation Serif");
  chosen.lfHeight = -16;
  chosen.lfWeight = FW_BOLD;
  sim::win::queueFontChoice(chosen);
  sim::editor::typeLines({"Vistrel", "Font"});
  REQUIRE(sim::win::fontDialogs().size() == 1);
  CHECK(sim::win::fontDialogs()[0].hwndOwner == editor.mainWindow());
  CHECK_MSG(regString(HKEY_CURRENT_USER, settingsKey(), "FontTypeface") == std::string("Liberation Serif"),
            regString(HKEY_CURRENT_USER, settingsKey(), "FontTypeface").value_or("(none)"));
  CHECK(regDword(HKEY_CURRENT_USER, settingsKey(), "FontHeight") == DWORD(-16));
  CHECK(regDword(HKEY_CURRENT_USER, settingsKey(), "FontWeight") == DWORD(FW_BOLD));
  sim::win::pumpMessages();  // the posted WM_SETFONT
  HFONT font = reinterpret_cast<HFONT>(SendMessageA(editor.tipWindow(), WM_GETFONT, 0, 0));
  LOGFONTA applied{};
  REQUIRE(GetObjectA(font, sizeof applied, &applied) == sizeof applied);
  CHECK_MSG(std::string(applied.lfFaceName) == "Liberation Serif", applied.lfFaceName);
  CHECK(applied.lfHeight == -16 && applied.lfWeight == FW_BOLD);

  lineDrawing();
  restOn(editor, hover_expectations::kLineRestX, hover_expectations::kLineRestY);
  Shown shown = tipOf(editor);
  REQUIRE_MSG(shown.visible, describe(shown));
  long width = shown.rect.right - shown.rect.left, height = shown.rect.bottom - shown.rect.top;
  CHECK_MSG(
      width == shown.measured.cx + 4 && height == shown.measured.cy + 4,
      describe(shown) + " measured " + std::to_string(shown.measured.cx) + "x" + std::to_string(shown.measured.cy));
  CHECK_MSG(
      width == hover_expectations::kLineTipWidthInSerifBold && height == hover_expectations::kLineTipHeightInSerifBold,
      describe(shown));
}
