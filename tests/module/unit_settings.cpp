// The settings store (white-box): the start-up reading from the registry
// and from the editor's configuration store, the write-through setters and
// the previous values they answer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "resources/texts.h"
#include "settings/settings.h"
#include "sim/core/editor/config.h"
#include "sim/core/world.h"
#include "sim/platform/registry_control.h"
#include "sim/substitute/inspect.h"

using sim::Res;

namespace {

const char kSettings[] = "Software\\Talvorn\\Vistrel\\1.0\\Settings";
const char kApplication[] = "Software\\Autodesk\\AutoCAD\\R14.0\\ACAD-1:409\\Applications\\Vistrel";

std::vector<BYTE> text(const std::string& s) {
  std::vector<BYTE> b(s.begin(), s.end());
  b.push_back(0);
  return b;
}

// The values of a key, "name=number" for dwords, "name='text'" for texts.
std::string values(HKEY root, const std::string& path) {
  std::string out;
  for (const auto& name : sim::win::regValueNames(root, path)) {
    auto v = *sim::win::regValue(root, path, name);
    if (!out.empty()) out += " ";
    if (v.type == REG_DWORD && v.data.size() == 4) {
      int32_t n;
      std::memcpy(&n, v.data.data(), 4);
      out += name + "=" + std::to_string(n);
    } else {
      out += name + "='" + std::string(v.data.begin(), v.data.end()).c_str() + "'";
    }
  }
  return out;
}

class SettingsTest : public ::testing::Test {
 protected:
  // The load-time values, as a fresh load of the module has them.
  void SetUp() override {
    configPrefix = "AppData/Vistrel/";
    setTimerInterval(500);
    setEnabled(1);
    setAutoLoad(0);
    sim::reset();
  }
  void TearDown() override {
    EXPECT_EQ(sim::outstanding(Res::RegistryKey), 0) << "a key handle was left open";
    sim::reset();
  }

  sim::CallRecording recording;  // these tests compare call sequences
};

}  // namespace

TEST_F(SettingsTest, StartUpReadsTheStoredValues) {
  struct Case {
    const char* name;
    void (*prepare)();
    int32_t interval;
    int32_t enabled;  // a missing value is applied as read: -1, which is on
    int32_t autoLoad;
    const char* settingsAfter;
    const char* applicationAfter;
  };
  for (const Case& c : {
           Case{"nothing stored", [] {}, 500, -1, 0, "Enabled=1", ""},
           Case{"interval 0", [] { sim::win::regSetDword(HKEY_CURRENT_USER, kSettings, "TimerInterval", 0); }, 0, -1, 0,
                "TimerInterval=0 Enabled=1", ""},
           Case{"interval 750", [] { sim::win::regSetDword(HKEY_CURRENT_USER, kSettings, "TimerInterval", 750); }, 750,
                -1, 0, "TimerInterval=750 Enabled=1", ""},
           Case{"interval 0xFFFFFFFF",
                [] { sim::win::regSetDword(HKEY_CURRENT_USER, kSettings, "TimerInterval", 0xFFFFFFFF); }, 500, -1, 0,
                "TimerInterval=-1 Enabled=1", ""},
           Case{"interval as text",
                [] { sim::win::regSetValue(HKEY_CURRENT_USER, kSettings, "TimerInterval", REG_SZ, text("500")); }, 500,
                -1, 0, "TimerInterval='500' Enabled=1", ""},
           Case{"enabled 7", [] { sim::win::regSetDword(HKEY_CURRENT_USER, kSettings, "Enabled", 7); }, 500, 7, 0,
                "Enabled=1", ""},
           Case{"enabled 0", [] { sim::win::regSetDword(HKEY_CURRENT_USER, kSettings, "Enabled", 0); }, 500, 0, 0,
                "Enabled=0", ""},
           Case{"auto-load 1", [] { sim::win::regSetDword(HKEY_CURRENT_USER, kSettings, "AutoLoad", 1); }, 500, -1, 1,
                "AutoLoad=1 Enabled=1", "LoadCtrls=14"},
           Case{"auto-load 0", [] { sim::win::regSetDword(HKEY_CURRENT_USER, kSettings, "AutoLoad", 0); }, 500, -1, 0,
                "AutoLoad=0 Enabled=1", "LoadCtrls=12"},
       }) {
    SetUp();
    sim::editor::setConfig("AppData/Vistrel/TimerInterval", "900");
    sim::editor::setConfig("AppData/Vistrel/Enabled", "off");
    c.prepare();
    loadSettings();
    EXPECT_EQ(timerInterval(), c.interval) << c.name;
    EXPECT_EQ(isEnabled(), c.enabled) << c.name;
    EXPECT_EQ(isAutoLoad(), c.autoLoad) << c.name;
    EXPECT_EQ(values(HKEY_CURRENT_USER, kSettings), c.settingsAfter) << c.name;
    EXPECT_EQ(values(HKEY_LOCAL_MACHINE, kApplication), c.applicationAfter) << c.name;
    EXPECT_EQ(sim::callLogFiltered({"ads_agetcfg"}), std::vector<std::string>{}) << "the registry is the source";
    EXPECT_EQ(sim::outstanding(Res::RegistryKey), 0) << c.name;
  }
}

TEST_F(SettingsTest, WithoutTheRegistryStartUpReadsTheConfiguration) {
  struct Case {
    const char* interval;  // null: no entry
    const char* enabled;
    int32_t intervalAfter;
    int32_t enabledAfter;
  };
  for (const Case& c : {Case{nullptr, nullptr, 500, 1}, Case{"250ms", "off", 250, 0}, Case{"  300", "FALSE", 300, 0},
                        Case{"0", "No", 500, 0}, Case{"-20", "0", 500, 0}, Case{"abc", "Off ", 500, 1},
                        Case{"40000", "disabled", 40000, 1}, Case{"1", "", 1, 1}, Case{"+75", "OFF", 75, 0}}) {
    SetUp();
    sim::win::regSetReadOnly(HKEY_CURRENT_USER, "", true);
    if (c.interval) sim::editor::setConfig("AppData/Vistrel/TimerInterval", c.interval);
    if (c.enabled) sim::editor::setConfig("AppData/Vistrel/Enabled", c.enabled);
    sim::editor::setConfig("AppData/Vistrel/AutoLoad", "1");
    std::string before = sim::win::regExport();
    loadSettings();
    std::string label = std::string(c.interval ? c.interval : "-") + " / " + (c.enabled ? c.enabled : "-");
    EXPECT_EQ(timerInterval(), c.intervalAfter) << label;
    EXPECT_EQ(isEnabled(), c.enabledAfter) << label;
    EXPECT_EQ(isAutoLoad(), 0) << "auto-load is never read from the configuration";
    EXPECT_EQ(
        sim::callLogFiltered({"ads_agetcfg"}),
        (std::vector<std::string>{"ads_agetcfg AppData/Vistrel/TimerInterval", "ads_agetcfg AppData/Vistrel/Enabled"}));
    EXPECT_EQ(sim::win::regExport(), before) << "nothing can be written";
  }
}

TEST_F(SettingsTest, SettersWriteAtOnceAndAnswerThePreviousFlag) {
  EXPECT_EQ(setEnabled(0), 1);
  EXPECT_EQ(setEnabled(0), 0);
  EXPECT_EQ(setEnabled(-1), 0);
  EXPECT_EQ(isEnabled(), -1) << "kept exactly as passed";
  EXPECT_EQ(setAutoLoad(1), 0);
  EXPECT_EQ(setAutoLoad(5), 1);
  setTimerInterval(1200);
  EXPECT_EQ(values(HKEY_CURRENT_USER, kSettings), "Enabled=1 AutoLoad=1 TimerInterval=1200");
  EXPECT_EQ(values(HKEY_LOCAL_MACHINE, kApplication), "LoadCtrls=14");
  EXPECT_EQ(setAutoLoad(0), 5);
  EXPECT_EQ(values(HKEY_LOCAL_MACHINE, kApplication), "LoadCtrls=12");
  // A tree that cannot be written changes the value in memory all the same.
  sim::win::regSetReadOnly(HKEY_CURRENT_USER, "", true);
  setTimerInterval(80);
  EXPECT_EQ(setEnabled(0), -1);
  EXPECT_EQ(timerInterval(), 80);
  EXPECT_EQ(values(HKEY_CURRENT_USER, kSettings), "Enabled=1 AutoLoad=0 TimerInterval=1200");
}
