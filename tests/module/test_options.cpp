// The options command and the LISP function through a real load of
// Vistrel.arx and the editor's command line: the prompts byte for byte, what
// each answer changes in memory and in the registry, which changes hide a
// showing tip, and the values the LISP function answers.
#include <cstring>
#include <string>
#include <vector>

#include "host/win32.h"
#include "sim/core/editor/cmdline.h"
#include "sim/core/editor/editor.h"
#include "sim/platform/control.h"
#include "sim/platform/gdi_control.h"
#include "sim/platform/registry_control.h"
#include "sim/substitute/inspect.h"
#include "support/module_fixture.h"

using sim::Res;
using sim::editor::kEscape;

namespace {

const char kOwnTree[] = "Software\\Talvorn\\Vistrel\\1.0";
const char kSettings[] = "Software\\Talvorn\\Vistrel\\1.0\\Settings";
const char kApplication[] = "Software\\Autodesk\\AutoCAD\\R14.0\\ACAD-1:409\\Applications\\Vistrel";

const char kPromptEnabled[] = "Vistrel options (Autostart/Font/Timer/Enable/<Disable>): ";
const char kPromptDisabled[] = "Vistrel options (Autostart/Font/Timer/<Enable>/Disable): ";
const char kAutostartOn[] = "Vistrel Autostart (Enable/<Disable>): ";
const char kAutostartOff[] = "Vistrel Autostart (<Enable>/Disable): ";

std::string timerPrompt(int interval) {
  return "\nEnter a new timer interval (in milliseconds) <" + std::to_string(interval) + ">: ";
}

// A key's values: "name=number" for dwords, in their order.
std::string values(HKEY root, const std::string& path) {
  std::string out;
  for (const auto& name : sim::win::regValueNames(root, path)) {
    auto v = *sim::win::regValue(root, path, name);
    int32_t n = 0;
    if (v.type == REG_DWORD && v.data.size() == 4) std::memcpy(&n, v.data.data(), 4);
    out += (out.empty() ? "" : " ") + name + "=" + std::to_string(n);
  }
  return out;
}

// The load reasons of the editor's entry for the application; -1: none.
int loadCtrls() {
  auto v = sim::win::regValue(HKEY_LOCAL_MACHINE, kApplication, "LoadCtrls");
  int32_t n = -1;
  if (v && v->type == REG_DWORD && v->data.size() == 4) std::memcpy(&n, v->data.data(), 4);
  return n;
}

class Options : public ModuleTest {
 protected:
  // Stored flags, then a start with a drawing and a tip showing.
  void startWith(int enabled, int autoLoad) {
    sim::win::regSetDword(HKEY_CURRENT_USER, kSettings, "Enabled", DWORD(enabled));
    sim::win::regSetDword(HKEY_CURRENT_USER, kSettings, "AutoLoad", DWORD(autoLoad));
    startWithDrawing();
    sim::win::pumpMessages();
    tip = sim::win::findWindow("VISTREL");
    ShowWindow(tip, SW_SHOW);
    hideMessage = RegisterWindowMessageA("Talvorn/Vistrel/HideVistrel");
    sim::clearCallLog();
    sim::editor::clearTranscript();
    sim::win::clearDeliveries();
    sim::win::recordDeliveries(true);
  }
  void TearDown() override {
    EXPECT_EQ(sim::outstanding(Res::RegistryKey), 0) << "a key handle was left open";
    ModuleTest::TearDown();
  }
  // The hide messages the tip window got: their restart flags.
  std::vector<WPARAM> hides() {
    std::vector<WPARAM> out;
    for (const auto& d : sim::win::deliveries())
      if (d.hwnd == tip && d.message == hideMessage) out.push_back(d.wParam);
    return out;
  }
  // The names of the registry values written, in order.
  std::vector<std::string> writes() {
    std::vector<std::string> out;
    for (const auto& e : sim::callLogFiltered({"RegSetValueExA"})) out.push_back(e.substr(e.rfind(' ') + 1));
    return out;
  }
  HWND tip = nullptr;
  UINT hideMessage = 0;

  sim::CallRecording recording;  // these tests compare call sequences
};

}  // namespace

TEST_F(Options, PromptsAsTheEditorShowsThem) {
  struct Case {
    const char* name;
    int enabled;
    int autoLoad;
    std::vector<std::string> lines;
    std::vector<std::string> prompts;
  };
  for (const Case& c : {
           Case{"enabled", 1, 0, {"Vistrel", kEscape}, {kPromptEnabled}},
           Case{"disabled", 0, 0, {"Vistrel", kEscape}, {kPromptDisabled}},
           Case{"auto-load off", 1, 0, {"Vistrel", "A", kEscape}, {kPromptEnabled, kAutostartOff}},
           Case{"auto-load on", 0, 1, {"Vistrel", "A", kEscape}, {kPromptDisabled, kAutostartOn}},
           Case{"timer", 1, 0, {"Vistrel", "T", kEscape}, {kPromptEnabled, timerPrompt(500)}},
           Case{"timer after a change",
                1,
                0,
                {"Vistrel", "T", "750", "Vistrel", "T", kEscape},
                {kPromptEnabled, timerPrompt(500), kPromptEnabled, timerPrompt(750)}},
       }) {
    sim::reset();
    startWith(c.enabled, c.autoLoad);
    sim::editor::typeLines(c.lines);
    EXPECT_EQ(sim::editor::prompts(), c.prompts) << c.name;
    stop();
  }
}

TEST_F(Options, QuestionsGiveTheirKeywordsAndShowWhatWasTyped) {
  startWith(1, 0);
  sim::editor::typeLines({"Vistrel", "", "Vistrel", "A", "x", "e", "vistrel", "t", "-1", "0"});
  EXPECT_EQ(sim::callLogFiltered({"ads_initget"}),
            (std::vector<std::string>{
                "ads_initget 0 Font Enable Disable Autostart ON OFf Timer",
                "ads_initget 0 Font Enable Disable Autostart ON OFf Timer", "ads_initget 0 Enable Disable ON OFf",
                "ads_initget 0 Font Enable Disable Autostart ON OFf Timer", "ads_initget 4 (none)"}));
  EXPECT_EQ(sim::editor::transcript(), std::string("Command: Vistrel\n") + kPromptEnabled + "\n" +
                                           "Command: Vistrel\n" + kPromptDisabled + "A\n" + kAutostartOff +
                                           "x\nInvalid option keyword.\n" + kAutostartOff + "e\n" +
                                           "Command: vistrel\n" + kPromptDisabled + "t\n" + timerPrompt(500) +
                                           "-1\nValue must be positive.\n" + timerPrompt(500) + "0\n");
}

TEST_F(Options, AnswersChangeTheSettings) {
  struct Case {
    const char* name;
    int enabled;
    int autoLoad;
    std::vector<std::string> lines;
    const char* lisp;  // (Vistrel) afterwards
    std::vector<std::string> writes;
    const char* settings;
    int loadCtrls;
    bool hidden;
  };
  for (const Case& c : {
           Case{"Enter while enabled",
                1,
                0,
                {"Vistrel", ""},
                "(nil 500)",
                {"Enabled"},
                "Enabled=0 AutoLoad=0",
                12,
                true},
           Case{
               "Enter while disabled", 0, 0, {"Vistrel", ""}, "(T 500)", {"Enabled"}, "Enabled=1 AutoLoad=0", 12, true},
           Case{"Enable while enabled",
                1,
                0,
                {"Vistrel", "Enable"},
                "(T 500)",
                {"Enabled"},
                "Enabled=1 AutoLoad=0",
                12,
                true},
           Case{"ON", 0, 0, {"Vistrel", "on"}, "(T 500)", {"Enabled"}, "Enabled=1 AutoLoad=0", 12, true},
           Case{"OFf", 1, 0, {"Vistrel", "OF"}, "(nil 500)", {"Enabled"}, "Enabled=0 AutoLoad=0", 12, true},
           Case{"Disable", 1, 0, {"Vistrel", "d"}, "(nil 500)", {"Enabled"}, "Enabled=0 AutoLoad=0", 12, true},
           Case{"refused, then Disable",
                1,
                0,
                {"Vistrel", "X", "O", "Disable"},
                "(nil 500)",
                {"Enabled"},
                "Enabled=0 AutoLoad=0",
                12,
                true},
           Case{"Esc", 1, 0, {"Vistrel", kEscape}, "(T 500)", {}, "Enabled=1 AutoLoad=0", 12, false},
           Case{"timer 0",
                1,
                0,
                {"Vistrel", "T", "0"},
                "(T 0)",
                {"TimerInterval"},
                "Enabled=1 AutoLoad=0 TimerInterval=0",
                12,
                false},
           Case{"timer refused, then 250",
                1,
                0,
                {"Vistrel", "Timer", "-5", "2.5", "250"},
                "(T 250)",
                {"TimerInterval"},
                "Enabled=1 AutoLoad=0 TimerInterval=250",
                12,
                false},
           Case{"timer Enter", 1, 0, {"Vistrel", "T", ""}, "(T 500)", {}, "Enabled=1 AutoLoad=0", 12, false},
           Case{"timer Esc", 0, 0, {"Vistrel", "T", kEscape}, "(nil 500)", {}, "Enabled=0 AutoLoad=0", 12, false},
           Case{"auto-start Enter while off",
                1,
                0,
                {"Vistrel", "A", ""},
                "(T 500)",
                {"AutoLoad", "LoadCtrls"},
                "Enabled=1 AutoLoad=1",
                14,
                false},
           Case{"auto-start Enter while on",
                1,
                1,
                {"Vistrel", "A", ""},
                "(T 500)",
                {"AutoLoad", "LoadCtrls"},
                "Enabled=1 AutoLoad=0",
                12,
                false},
           Case{"auto-start OFf",
                1,
                1,
                {"Vistrel", "A", "OFF"},
                "(T 500)",
                {"AutoLoad", "LoadCtrls"},
                "Enabled=1 AutoLoad=0",
                12,
                false},
           Case{"auto-start ON",
                1,
                0,
                {"Vistrel", "Autostart", "ON"},
                "(T 500)",
                {"AutoLoad", "LoadCtrls"},
                "Enabled=1 AutoLoad=1",
                14,
                false},
           Case{"auto-start Enable while on",
                1,
                1,
                {"Vistrel", "A", "E"},
                "(T 500)",
                {"AutoLoad", "LoadCtrls"},
                "Enabled=1 AutoLoad=1",
                14,
                false},
           Case{"auto-start Esc", 1, 1, {"Vistrel", "A", kEscape}, "(T 500)", {}, "Enabled=1 AutoLoad=1", 14, false},
           Case{"font cancelled", 1, 0, {"Vistrel", "F"}, "(T 500)", {}, "Enabled=1 AutoLoad=0", 12, false},
       }) {
    sim::reset();
    startWith(c.enabled, c.autoLoad);
    HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageA(tip, WM_GETFONT, 0, 0));
    sim::win::queueFontCancel();
    sim::editor::typeLines(c.lines);
    EXPECT_EQ(sim::editor::pendingInput(), 0u) << c.name;
    EXPECT_EQ(writes(), c.writes) << c.name;
    EXPECT_EQ(values(HKEY_CURRENT_USER, kSettings), c.settings) << c.name;
    EXPECT_EQ(loadCtrls(), c.loadCtrls) << c.name;
    EXPECT_EQ(hides(), c.hidden ? std::vector<WPARAM>{0} : std::vector<WPARAM>{}) << c.name;
    EXPECT_EQ(IsWindowVisible(tip) != 0, !c.hidden) << c.name;
    EXPECT_EQ(sim::editor::evaluateLisp("(Vistrel)"), c.lisp) << c.name;
    sim::win::pumpMessages();
    EXPECT_EQ(reinterpret_cast<HGDIOBJ>(SendMessageA(tip, WM_GETFONT, 0, 0)), font) << c.name << ": the font stays";
    EXPECT_EQ(sim::outstanding(Res::RegistryKey), 0) << c.name;
    stop();
  }
}

TEST_F(Options, FontChosenIsStoredAndAppliedWithoutHidingTheTip) {
  startWith(1, 0);
  LOGFONTA chosen{};
  std::strcpy(chosen.lfFaceName, "Tahoma");
  chosen.lfHeight = -15;
  chosen.lfWeight = 700;
  chosen.lfCharSet = SYMBOL_CHARSET;
  sim::win::queueFontChoice(chosen);
  sim::editor::typeLines({"Vistrel", "font"});
  EXPECT_EQ(writes(),
            (std::vector<std::string>{"FontTypeface", "FontHeight", "FontWeight", "FontItalic", "FontFamily"}));
  ASSERT_EQ(sim::win::fontDialogs().size(), 1u);
  EXPECT_EQ(sim::win::fontDialogs()[0].hwndOwner, sim::editor::mainWindow());
  sim::win::pumpMessages();
  LOGFONTA applied = sim::win::fontOf(reinterpret_cast<HGDIOBJ>(SendMessageA(tip, WM_GETFONT, 0, 0)));
  EXPECT_STREQ(applied.lfFaceName, "Tahoma");
  EXPECT_EQ(applied.lfCharSet, SYMBOL_CHARSET);
  EXPECT_EQ(hides(), std::vector<WPARAM>{});
  EXPECT_TRUE(IsWindowVisible(tip));
  EXPECT_EQ(sim::outstanding(Res::GdiObject), 1);
}

TEST_F(Options, AFailedInitgetEndsTheCommandUnchanged) {
  struct Case {
    std::vector<std::string> lines;
    int failingInitget;
    size_t prompts;
  };
  for (const Case& c : {Case{{"Vistrel"}, 1, 0}, Case{{"Vistrel", "A"}, 2, 1}, Case{{"Vistrel", "T"}, 2, 1}}) {
    sim::reset();
    startWith(1, 0);
    std::string registry = sim::win::regExport();
    sim::failAt("ads_initget", c.failingInitget);
    sim::editor::typeLines(c.lines);
    EXPECT_EQ(sim::editor::prompts().size(), c.prompts);
    EXPECT_EQ(sim::win::regExport(), registry);
    EXPECT_EQ(hides(), std::vector<WPARAM>{});
    stop();
  }
}

TEST_F(Options, AfterUninstallAChangeStoresOnlyItself) {
  startWith(1, 1);
  sim::win::queueMessageBoxAnswer(IDYES);
  sim::editor::typeLines({"VistrelUninstall", "Vistrel", "T", "750"});
  EXPECT_EQ(sim::win::regExport(HKEY_CURRENT_USER, kOwnTree),
            "Windows Registry Editor Version 5.00\n\n"
            "[HKEY_CURRENT_USER\\Software\\Talvorn\\Vistrel\\1.0]\n\n"
            "[HKEY_CURRENT_USER\\Software\\Talvorn\\Vistrel\\1.0\\Settings]\n"
            "\"TimerInterval\"=dword:000002ee\n\n");
  EXPECT_FALSE(sim::win::regKeyExists(HKEY_LOCAL_MACHINE, kApplication));
  // The settings in memory outlive the uninstall.
  EXPECT_EQ(sim::editor::evaluateLisp("(Vistrel)"), "(T 750)");
}

TEST_F(Options, LispFunctionSetsAndAnswers) {
  struct Case {
    const char* call;
    int enabled;  // before
    const char* answer;
    std::vector<std::string> writes;
    const char* settings;
    int loadCtrls;
    bool hidden;
  };
  for (const Case& c : {
           Case{"(Vistrel)", 1, "(T 500)", {}, "Enabled=1 AutoLoad=0", 12, false},
           Case{"(Vistrel)", 0, "(nil 500)", {}, "Enabled=0 AutoLoad=0", 12, false},
           Case{"(Vistrel 750)", 1, "(T 750)", {"TimerInterval"}, "Enabled=1 AutoLoad=0 TimerInterval=750", 12, false},
           Case{
               "(vistrel 750.9)", 1, "(T 750)", {"TimerInterval"}, "Enabled=1 AutoLoad=0 TimerInterval=750", 12, false},
           Case{"(Vistrel -0.5)", 1, "(T 0)", {"TimerInterval"}, "Enabled=1 AutoLoad=0 TimerInterval=0", 12, false},
           Case{"(Vistrel -10)", 1, "(T 500)", {}, "Enabled=1 AutoLoad=0", 12, false},
           Case{"(Vistrel 0)", 0, "(nil 0)", {"TimerInterval"}, "Enabled=0 AutoLoad=0 TimerInterval=0", 12, false},
           Case{"(Vistrel nil nil)", 1, "(nil 500)", {"Enabled"}, "Enabled=0 AutoLoad=0", 12, true},
           Case{"(Vistrel nil T nil)",
                0,
                "(T 500)",
                {"Enabled", "AutoLoad", "LoadCtrls"},
                "Enabled=1 AutoLoad=0",
                12,
                true},
           Case{"(Vistrel 600 nil T)",
                1,
                "(nil 600)",
                {"TimerInterval", "Enabled", "AutoLoad", "LoadCtrls"},
                "Enabled=0 AutoLoad=1 TimerInterval=600",
                14,
                true},
           Case{"(Vistrel nil \"off\")", 0, "(T 500)", {"Enabled"}, "Enabled=1 AutoLoad=0", 12, true},
           Case{"(Vistrel nil 0)", 0, "(T 500)", {"Enabled"}, "Enabled=1 AutoLoad=0", 12, true},
           Case{"(Vistrel T T T \"fourth\")",
                0,
                "(T 500)",
                {"Enabled", "AutoLoad", "LoadCtrls"},
                "Enabled=1 AutoLoad=1",
                14,
                true},
           Case{"(Vistrel 40000)",
                1,
                "(T 40000)",
                {"TimerInterval"},
                "Enabled=1 AutoLoad=0 TimerInterval=40000",
                12,
                false},
           Case{"(Vistrel 32767)",
                1,
                "(T 32767)",
                {"TimerInterval"},
                "Enabled=1 AutoLoad=0 TimerInterval=32767",
                12,
                false},
           Case{"(Vistrel 2147483647.5)",
                1,
                "(T 2147483647)",
                {"TimerInterval"},
                "Enabled=1 AutoLoad=0 TimerInterval=2147483647",
                12,
                false},
           Case{"(Vistrel 5e9)", 1, "(T 500)", {}, "Enabled=1 AutoLoad=0", 12, false},
           Case{"(Vistrel 3000000000)", 1, "(T 500)", {}, "Enabled=1 AutoLoad=0", 12, false},
           Case{"(Vistrel -5e9)", 1, "(T 500)", {}, "Enabled=1 AutoLoad=0", 12, false},
           Case{"(Vistrel \"750\")", 1, "(T 500)", {}, "Enabled=1 AutoLoad=0", 12, false},
           Case{"(Vistrel T)", 1, "(T 500)", {}, "Enabled=1 AutoLoad=0", 12, false},
           Case{"(Vistrel '(1.0 2.0))", 1, "(T 500)", {}, "Enabled=1 AutoLoad=0", 12, false},
           Case{
               "(Nosuch 750 nil)", 1, "; error: no function definition: NOSUCH", {}, "Enabled=1 AutoLoad=0", 12, false},
           Case{"(Vistrel 750 nil", 1, "; error: malformed list on input", {}, "Enabled=1 AutoLoad=0", 12, false},
       }) {
    sim::reset();
    startWith(c.enabled, 0);
    sim::editor::typeLines({c.call});
    EXPECT_EQ(sim::editor::transcript(), std::string("Command: ") + c.call + "\n" + c.answer + "\n") << c.call;
    EXPECT_EQ(writes(), c.writes) << c.call;
    EXPECT_EQ(values(HKEY_CURRENT_USER, kSettings), c.settings) << c.call;
    EXPECT_EQ(loadCtrls(), c.loadCtrls) << c.call;
    EXPECT_EQ(hides(), c.hidden ? std::vector<WPARAM>{0} : std::vector<WPARAM>{}) << c.call;
    EXPECT_EQ(sim::outstanding(Res::RegistryKey), 0) << c.call;
    EXPECT_EQ(sim::outstanding(Res::ResbufChain), 0) << c.call;
    stop();
  }
}

TEST_F(Options, LispFunctionHidesOnceAfterBothChanges) {
  startWith(1, 0);
  sim::editor::typeLines({"(Vistrel 900 nil)"});
  // The hide message carries the interval: it was sent after the new one was set.
  std::vector<LPARAM> intervals;
  for (const auto& d : sim::win::deliveries())
    if (d.hwnd == tip && d.message == hideMessage) intervals.push_back(d.lParam);
  EXPECT_EQ(intervals, std::vector<LPARAM>{900});
  EXPECT_EQ(writes(), (std::vector<std::string>{"TimerInterval", "Enabled"}));
}

// The LISP function runs without the module's resources made current. Its
// texts still come from the module's own table when the editor's table has
// the block that holds them (block 1: the application's name, string 3).
TEST_F(Options, LispFunctionTakesItsTextsFromTheModulesOwnTable) {
  const std::string editorApplication = "Software\\Autodesk\\AutoCAD\\R14.0\\ACAD-1:409\\Applications\\Editor";
  sim::win::addString(sim::win::systemInstance(), 3, "Editor");
  startWith(1, 0);
  sim::editor::typeLines({"(Vistrel nil T T)"});
  EXPECT_EQ(writes(), (std::vector<std::string>{"Enabled", "AutoLoad", "LoadCtrls"}));
  EXPECT_EQ(loadCtrls(), 14);
  EXPECT_FALSE(sim::win::regKeyExists(HKEY_LOCAL_MACHINE, editorApplication));
}
