// What the module keeps in the registry, through a real load of
// Vistrel.arx: the tree a first start builds, the demand-load entry and its
// load reasons, a machine the user may not write to, and the uninstall
// command with each answer to its question.
#include <limits.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "host/win32.h"
#include "sim/core/editor/editor.h"
#include "sim/platform/gdi_control.h"
#include "sim/platform/registry_control.h"
#include "sim/substitute/inspect.h"
#include "support/module_fixture.h"

using sim::Res;

namespace {

const char kOwnTree[] = "Software\\Talvorn\\Vistrel\\1.0";
const char kApplications[] = "Software\\Autodesk\\AutoCAD\\R14.0\\ACAD-1:409\\Applications";
const char kApplication[] = "Software\\Autodesk\\AutoCAD\\R14.0\\ACAD-1:409\\Applications\\Vistrel";

std::string realModulePath() {
  char buf[PATH_MAX];
  return realpath(modulePath().c_str(), buf) ? std::string(buf) : modulePath();
}

// Backslashes doubled, as the .reg text writes them.
std::string regText(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out;
}

std::string header() { return "Windows Registry Editor Version 5.00\n\n"; }

std::string fullOwnTree(const char* settings = "\"Enabled\"=dword:00000001\n") {
  return header() +
         "[HKEY_CURRENT_USER\\Software\\Talvorn\\Vistrel\\1.0]\n\n"
         "[HKEY_CURRENT_USER\\Software\\Talvorn\\Vistrel\\1.0\\Commands]\n"
         "\"Peek\"=\"Peek\"\n\"Vistrel\"=\"Vistrel\"\n\"VistrelStart\"=\"VistrelStart\"\n"
         "\"VistrelUninstall\"=\"VistrelUninstall\"\n\n"
         "[HKEY_CURRENT_USER\\Software\\Talvorn\\Vistrel\\1.0\\Loader]\n"
         "\"MODULE\"=\"" +
         regText(realModulePath()) +
         "\"\n\n"
         "[HKEY_CURRENT_USER\\Software\\Talvorn\\Vistrel\\1.0\\Name]\n"
         "\"Vistrel\"=\"Vistrel\"\n\n"
         "[HKEY_CURRENT_USER\\Software\\Talvorn\\Vistrel\\1.0\\Settings]\n" +
         settings + "\n";
}

std::string applicationEntry(int loadCtrls) {
  char dword[16];
  std::snprintf(dword, sizeof dword, "%08x", loadCtrls);
  return header() + "[HKEY_LOCAL_MACHINE\\" + kApplication + "]\n\"LoadCtrls\"=dword:" + dword +
         "\n\"RegPath\"=\"\\\\\\\\HKEY_CURRENT_USER\\\\Software\\\\Talvorn\\\\Vistrel\\\\1.0\"\n\n";
}

class Settings : public ModuleTest {
 protected:
  void TearDown() override {
    EXPECT_EQ(sim::outstanding(Res::RegistryKey), 0) << "a key handle was left open";
    ModuleTest::TearDown();
  }
  std::string ownTree() { return sim::win::regExport(HKEY_CURRENT_USER, kOwnTree); }
  std::string application() { return sim::win::regExport(HKEY_LOCAL_MACHINE, kApplication); }
};

}  // namespace

TEST_F(Settings, AFirstStartBuildsTheWholeDescription) {
  ASSERT_EQ(start(), AcRx::kRetOK);
  EXPECT_EQ(sim::outstanding(Res::RegistryKey), 0);
  EXPECT_EQ(ownTree(), fullOwnTree());
  EXPECT_EQ(application(), applicationEntry(12));
  // The text is in name order; the commands were written in this one.
  EXPECT_EQ(sim::win::regValueNames(HKEY_CURRENT_USER, std::string(kOwnTree) + "\\Commands"),
            (std::vector<std::string>{"Vistrel", "Peek", "VistrelStart", "VistrelUninstall"}));
  // RegPath: two backslashes, the root's name, a backslash and the tree.
  auto regPath = sim::win::regValue(HKEY_LOCAL_MACHINE, kApplication, "RegPath");
  ASSERT_TRUE(regPath);
  EXPECT_EQ(std::string(regPath->data.begin(), regPath->data.end()),
            std::string("\\\\HKEY_CURRENT_USER\\Software\\Talvorn\\Vistrel\\1.0") + '\0');
  // Nothing else of the user's registry changed.
  EXPECT_EQ(sim::win::regSubkeys(HKEY_CURRENT_USER, "Software"), std::vector<std::string>{"Talvorn"});
  EXPECT_EQ(sim::win::regSubkeys(HKEY_CURRENT_USER, "Software\\Talvorn\\Vistrel"), std::vector<std::string>{"1.0"});
}

TEST_F(Settings, EveryStartRewritesTheDescription) {
  // A moved module file, a stale command and auto-load switched on earlier.
  sim::win::regSetString(HKEY_CURRENT_USER, std::string(kOwnTree) + "\\Loader", "MODULE", "C:\\Old\\Vistrel.arx");
  sim::win::regSetDword(HKEY_CURRENT_USER, std::string(kOwnTree) + "\\Settings", "AutoLoad", 1);
  sim::win::regSetDword(HKEY_LOCAL_MACHINE, kApplication, "LoadCtrls", 12);
  for (int run = 0; run < 2; ++run) {
    ASSERT_EQ(start(), AcRx::kRetOK) << run;
    EXPECT_EQ(ownTree(), fullOwnTree("\"AutoLoad\"=dword:00000001\n\"Enabled\"=dword:00000001\n")) << run;
    EXPECT_EQ(application(), applicationEntry(14)) << run;
    stop();
  }
}

TEST_F(Settings, AMachineTheUserMayNotWriteGetsNoEntry) {
  sim::win::regSetReadOnly(HKEY_LOCAL_MACHINE, "", true);
  ASSERT_EQ(start(), AcRx::kRetOK);
  EXPECT_EQ(ownTree(), fullOwnTree());
  EXPECT_EQ(sim::win::regSubkeys(HKEY_LOCAL_MACHINE, kApplications), std::vector<std::string>{});
}

TEST_F(Settings, UninstallAsksFirstAndRemovesBothHalves) {
  struct Case {
    const char* name;
    std::vector<int> answers;  // one run of the command per answer
    bool removed;
  };
  for (const Case& c : {Case{"No", {IDNO}, false}, Case{"closed", {IDCANCEL}, false}, Case{"Yes", {IDYES}, true},
                        Case{"Yes twice", {IDYES, IDYES}, true}, Case{"Yes, then No", {IDYES, IDNO}, true}}) {
    sim::reset();
    sim::win::regSetDword(HKEY_CURRENT_USER, std::string(kOwnTree) + "\\Settings", "AutoLoad", 1);
    ASSERT_EQ(start(), AcRx::kRetOK) << c.name;
    std::string ownBefore = ownTree(), applicationBefore = application();
    for (int answer : c.answers) {
      sim::win::queueMessageBoxAnswer(answer);
      EXPECT_TRUE(sim::editor::runCommand("VistrelUninstall")) << c.name;
      EXPECT_EQ(sim::outstanding(Res::RegistryKey), 0) << c.name;
    }
    ASSERT_EQ(sim::win::messageBoxes().size(), c.answers.size()) << c.name;
    for (const auto& box : sim::win::messageBoxes()) {
      EXPECT_EQ(box.text,
                "Uninstall will remove all Vistrel registry keys. This will cause all personalized settings to be "
                "lost. Are you sure you want to continue?");
      EXPECT_EQ(box.caption, "Vistrel");
      EXPECT_EQ(box.owner, nullptr);
      EXPECT_EQ(box.style, UINT(MB_YESNO | MB_ICONERROR | MB_DEFBUTTON2));
      EXPECT_EQ(box.style, 0x114u);
    }
    if (c.removed) {
      EXPECT_FALSE(sim::win::regKeyExists(HKEY_CURRENT_USER, kOwnTree)) << c.name;
      EXPECT_TRUE(sim::win::regKeyExists(HKEY_CURRENT_USER, "Software\\Talvorn\\Vistrel")) << c.name;
      EXPECT_EQ(sim::win::regSubkeys(HKEY_LOCAL_MACHINE, kApplications), std::vector<std::string>{}) << c.name;
      EXPECT_TRUE(sim::win::regKeyExists(HKEY_LOCAL_MACHINE, kApplications)) << c.name;
    } else {
      EXPECT_EQ(ownTree(), ownBefore) << c.name;
      EXPECT_EQ(application(), applicationBefore) << c.name;
    }
    // The module goes on working: its commands are still there.
    EXPECT_EQ(sim::editor::commands().size(), 5u) << c.name;
    stop();
  }
}

TEST_F(Settings, UninstallRemovesEachHalfItMay) {
  struct Case {
    const char* name;
    HKEY readOnlyRoot;
    bool ownRemoved;
    bool applicationRemoved;
  };
  for (const Case& c : {Case{"read-only machine", HKEY_LOCAL_MACHINE, true, false},
                        Case{"read-only user", HKEY_CURRENT_USER, false, true}}) {
    sim::reset();
    ASSERT_EQ(start(), AcRx::kRetOK) << c.name;
    sim::win::regSetReadOnly(c.readOnlyRoot, "", true);
    sim::win::queueMessageBoxAnswer(IDYES);
    EXPECT_TRUE(sim::editor::runCommand("VistrelUninstall"));
    EXPECT_NE(sim::win::regKeyExists(HKEY_CURRENT_USER, kOwnTree), c.ownRemoved) << c.name;
    EXPECT_NE(sim::win::regKeyExists(HKEY_LOCAL_MACHINE, kApplication), c.applicationRemoved) << c.name;
    EXPECT_EQ(sim::outstanding(Res::RegistryKey), 0) << c.name;
    stop();
  }
}
