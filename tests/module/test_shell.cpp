// The module's face to the editor: exports, application messages, start-up
// and teardown sequences, the command group and the LISP function's
// definition, all through a real load of Vistrel.arx.
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "sim/core/editor/editor.h"
#include "sim/platform/control.h"
#include "sim/substitute/inspect.h"
#include "support/module_fixture.h"

using sim::Res;

namespace {

std::vector<std::string> dynamicExports(const std::string& path) {
  std::vector<std::string> names;
  std::string cmd = "nm -D --defined-only '" + path + "'";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return names;
  char line[512];
  while (fgets(line, sizeof line, p)) {
    char addr[64], type[8], name[400];
    if (sscanf(line, "%63s %7s %399s", addr, type, name) == 3) names.push_back(name);
  }
  pclose(p);
  return names;
}

std::vector<std::string> commandNames() {
  std::vector<std::string> out;
  for (const auto& c : sim::editor::commands())
    out.push_back(c.group + ":" + c.globalName + "/" + c.localName + "/" + std::to_string(c.flags));
  return out;
}

}  // namespace

TEST(ModuleFile, ExportsExactlyTheThreeEntryPoints) {
  std::vector<std::string> names = dynamicExports(modulePath());
  std::set<std::string> got(names.begin(), names.end());
  EXPECT_EQ(got, (std::set<std::string>{"_SetacrxPtp", "acrxEntryPoint", "acrxGetApiVersion"}));
}

class Shell : public ModuleTest {
 protected:
  sim::CallRecording recording;  // these tests compare call sequences
};

TEST_F(Shell, AnswersItsApiVersion) {
  load();
  EXPECT_EQ(module->apiVersion(), 0xe0000);
}

TEST_F(Shell, UnknownMessagesAnswerOkAndChangeNothing) {
  load();
  for (int code : {0, 6, 7, 8, 100, -1}) {
    sim::clearCallLog();
    EXPECT_EQ(send(AcRx::AppMsgCode(code)), AcRx::kRetOK) << code;
    EXPECT_EQ(sim::callLog(), std::vector<std::string>{"acrxEntryPoint " + std::to_string(code)}) << code;
  }
  EXPECT_TRUE(sim::editor::commands().empty());
  EXPECT_EQ(sim::win::hookCount(WH_MOUSE), 0);
}

TEST_F(Shell, ModuleLoadRegistersClassAndHideMessage) {
  load();
  EXPECT_TRUE(sim::win::classRegistered("VISTREL"));
  EXPECT_EQ(sim::callLogFiltered({"RegisterWindowMessageA", "RegisterClassA"}),
            (std::vector<std::string>{"RegisterWindowMessageA Talvorn/Vistrel/HideVistrel", "RegisterClassA VISTREL"}));
  // The same name always gives the same message id.
  EXPECT_EQ(RegisterWindowMessageA("Talvorn/Vistrel/HideVistrel"),
            RegisterWindowMessageA("talvorn/vistrel/hidevistrel"));
  EXPECT_GE(RegisterWindowMessageA("Talvorn/Vistrel/HideVistrel"), 0xC000u);
}

TEST_F(Shell, StartUpRunsInOrder) {
  load();
  sim::clearCallLog();
  ASSERT_EQ(start(), AcRx::kRetOK);
  std::vector<std::string> expected = {
      "acrxUnlockApplication",
      "AfxInitExtensionModule",
      "CDynLinkLibrary",
      "ads_printf",
      "ads_printf",
      "CreateWindowExA VISTREL",
      "addCommand Vistrel",
      "addCommand Peek",
      "addCommand VistrelStart",
      "addCommand VistrelUninstall",
      "addCommand VistrelTips",
      "SetWindowsHookExA WH_MOUSE",
      "SetWindowsHookExA WH_KEYBOARD",
  };
  EXPECT_EQ(sim::callLogFiltered({"acrxUnlock", "Afx", "CDynLinkLibrary", "ads_printf", "CreateWindowExA", "addCommand",
                                  "SetWindowsHookExA"}),
            expected);
  EXPECT_EQ(sim::editor::transcript(),
            "\nVistrel 1.0 loaded.\nCopyright (C) 1998 Talvorn. Type Vistrel to change the tip settings.\n");
}

TEST_F(Shell, StartUpRegistersTheCommandGroup) {
  ASSERT_EQ(start(), AcRx::kRetOK);
  EXPECT_EQ(commandNames(),
            (std::vector<std::string>{
                "Vistrel:Vistrel/Vistrel/5", "Vistrel:Peek/Peek/5", "Vistrel:VistrelStart/VistrelStart/5",
                "Vistrel:VistrelUninstall/VistrelUninstall/5", "Vistrel:VistrelTips/VistrelTips/5"}));
  EXPECT_EQ(sim::win::hookCount(WH_MOUSE), 1);
  EXPECT_EQ(sim::win::hookCount(WH_KEYBOARD), 1);
  HWND tip = sim::win::findWindow("VISTREL");
  ASSERT_TRUE(tip);
  EXPECT_FALSE(IsWindowVisible(tip));
  EXPECT_EQ(GetParent(tip), sim::editor::mainWindow());
  // Commands run by either name, ignoring case.
  EXPECT_TRUE(sim::editor::runCommand("vistrelstart"));
  EXPECT_FALSE(sim::editor::runCommand("NoSuchCommand"));
}

// A start-up that fails part-way answers kRetError and leaves nothing behind.
struct StartupFault {
  const char* name;
  const char* point;
  int nth;
  int commandsTried;
  int hooksTried;
};

void PrintTo(const StartupFault& f, std::ostream* os) { *os << f.name; }

class ShellStartupFault : public ModuleTest, public ::testing::WithParamInterface<StartupFault> {
 protected:
  sim::CallRecording recording;  // these tests compare call sequences
};

TEST_P(ShellStartupFault, RollsBackAndAnswersError) {
  const StartupFault& f = GetParam();
  load();
  sim::failAt(f.point, f.nth);
  sim::clearCallLog();
  EXPECT_EQ(start(), AcRx::kRetError);
  EXPECT_EQ(int(sim::callLogFiltered({"addCommand"}).size()), f.commandsTried);
  EXPECT_EQ(int(sim::callLogFiltered({"SetWindowsHookExA"}).size()), f.hooksTried);
  // Nothing is left pointing into the module: no commands, hooks, windows.
  EXPECT_TRUE(sim::editor::commands().empty());
  EXPECT_EQ(sim::win::hookCount(WH_MOUSE), 0);
  EXPECT_EQ(sim::win::hookCount(WH_KEYBOARD), 0);
  EXPECT_EQ(sim::win::findWindow("VISTREL"), nullptr);
  EXPECT_TRUE(sim::balanced()) << sim::accountReport();
  // The banner is all that was printed.
  EXPECT_EQ(sim::editor::transcript(),
            "\nVistrel 1.0 loaded.\nCopyright (C) 1998 Talvorn. Type Vistrel to change the tip settings.\n");
  unload();
  EXPECT_FALSE(sim::editor::ArxModule::isLoaded(modulePath()));
}

INSTANTIATE_TEST_SUITE_P(Faults, ShellStartupFault,
                         ::testing::Values(StartupFault{"ThirdCommand", "addCommand", 3, 3, 0},
                                           StartupFault{"FirstCommand", "addCommand", 1, 1, 0},
                                           StartupFault{"NoCommandStack", "commandStack:missing", 1, 0, 0},
                                           StartupFault{"StackOfWrongClass", "commandStack:wrongType", 2, 1, 0},
                                           StartupFault{"MouseHook", "SetWindowsHookExA:WH_MOUSE", 1, 5, 1},
                                           StartupFault{"KeyboardHook", "SetWindowsHookExA:WH_KEYBOARD", 1, 5, 2}),
                         [](const ::testing::TestParamInfo<StartupFault>& info) { return info.param.name; });

TEST_F(Shell, DrawingLoadsDefineTheLispFunctionsEachTime) {
  ASSERT_EQ(start(), AcRx::kRetOK);
  HWND tip = sim::win::findWindow("VISTREL");
  UINT hide = RegisterWindowMessageA("Talvorn/Vistrel/HideVistrel");
  sim::win::recordDeliveries(true);
  EXPECT_EQ(send(AcRx::kLoadDwgMsg), AcRx::kRetOK);
  EXPECT_EQ(send(AcRx::kLoadDwgMsg), AcRx::kRetOK);
  std::vector<std::pair<std::string, short>> defined;
  for (const auto& d : sim::editor::defuns()) defined.emplace_back(d.name, d.code);
  EXPECT_EQ(defined, (std::vector<std::pair<std::string, short>>{
                         {"Vistrel", 1}, {"VistrelTip", 2}, {"Vistrel", 1}, {"VistrelTip", 2}}));
  EXPECT_EQ(send(AcRx::kUnloadDwgMsg), AcRx::kRetOK);
  // The unload sends the hide message with restart 0 even though the tip is hidden.
  std::vector<std::pair<WPARAM, LPARAM>> hides;
  for (const auto& d : sim::win::deliveries())
    if (d.hwnd == tip && d.message == hide) hides.emplace_back(d.wParam, d.lParam);
  EXPECT_EQ(hides, (std::vector<std::pair<WPARAM, LPARAM>>{{0, 500}}));
  EXPECT_FALSE(sim::win::timerRunning(tip, 1141));
}

TEST_F(Shell, InvokeRunsOnlyTheCodesOfTheModulesFunctions) {
  startWithDrawing();
  struct Case {
    short code;
    bool failGetFuncode;
    AcRx::AppRetCode answer;
  };
  for (const Case& c : {Case{1, false, AcRx::kRetOK}, Case{2, false, AcRx::kRetOK}, Case{3, false, AcRx::kRetError},
                        Case{0, false, AcRx::kRetError}, Case{1, true, AcRx::kRetError}}) {
    if (c.failGetFuncode) sim::failAt("ads_getfuncode");
    AcRx::AppRetCode answer;
    resbuf* value = module->invokeCode(c.code, nullptr, &answer);
    EXPECT_EQ(answer, c.answer) << c.code;
    if (c.answer == AcRx::kRetError) {
      EXPECT_EQ(value, nullptr) << "the LISP function must not run";
    }
    sim::rb::freeChain(value);
  }
}

TEST_F(Shell, TeardownRemovesTheWholeGroupAndEverythingElse) {
  startWithDrawing();
  // A command added to the group behind the module's back goes with it.
  AcEdCommandStack* stack = static_cast<AcEdCommandStack*>(acrxSysRegistry()->at(ACRX_COMMAND_DOCK));
  ASSERT_EQ(stack->addCommand("VISTREL", "Extra", "Extra", 0, [] {}), Acad::eOk);
  ASSERT_EQ(stack->addCommand("Other", "Other", "Other", 0, [] {}), Acad::eOk);
  sim::clearCallLog();
  stop();
  EXPECT_EQ(sim::callLogFiltered({"UnhookWindowsHookEx", "removeGroup", "DestroyWindow", "AfxTerm"}),
            (std::vector<std::string>{"UnhookWindowsHookEx WH_MOUSE", "UnhookWindowsHookEx WH_KEYBOARD",
                                      "removeGroup Vistrel", "DestroyWindow VISTREL", "AfxTermExtensionModule"}));
  ASSERT_EQ(sim::editor::commands().size(), 1u);
  EXPECT_EQ(sim::editor::commands()[0].group, "Other");
  EXPECT_FALSE(sim::win::classRegistered("VISTREL"));
}

TEST_F(Shell, AccountingBalancesAcrossTheLifecycle) {
  load();
  EXPECT_TRUE(sim::balanced()) << "after load: " << sim::accountReport();
  ASSERT_EQ(start(), AcRx::kRetOK);
  EXPECT_EQ(sim::outstanding(Res::Hook), 2);
  EXPECT_EQ(sim::outstanding(Res::Window), 1);
  EXPECT_EQ(sim::outstanding(Res::DynLinkLibrary), 1);
  EXPECT_TRUE(sim::balanced(
      {Res::OpenObject, Res::ResbufChain, Res::SelectionSet, Res::DeviceContext, Res::RegistryKey, Res::HostText}))
      << "after start-up: " << sim::accountReport();
  send(AcRx::kLoadDwgMsg);
  send(AcRx::kUnloadDwgMsg);
  EXPECT_EQ(send(AcRx::kUnloadAppMsg), AcRx::kRetOK);
  started = false;
  EXPECT_TRUE(sim::balanced()) << "after teardown: " << sim::accountReport();
  unload();
  EXPECT_TRUE(sim::balanced()) << "after unload: " << sim::accountReport();
  EXPECT_FALSE(sim::editor::ArxModule::isLoaded(modulePath()));
  EXPECT_FALSE(sim::win::classRegistered("VISTREL"));
}

TEST_F(Shell, EachLoadStartsFresh) {
  for (int round = 0; round < 2; ++round) {
    sim::reset();
    ASSERT_EQ(start(), AcRx::kRetOK) << round;
    EXPECT_EQ(sim::editor::commands().size(), 5u);
    stop();
    EXPECT_TRUE(sim::balanced()) << sim::accountReport();
  }
}
