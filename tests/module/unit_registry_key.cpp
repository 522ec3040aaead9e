// RegistryKey and its roots (white-box): opening creates, typed reads and
// their missing marks, writes, the depth-first tree deletion and the
// editor's version path; no handle outlives an operation.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "settings/registry_key.h"
#include "sim/core/world.h"
#include "sim/platform/registry_control.h"
#include "sim/substitute/inspect.h"

using sim::Res;
using sim::win::RegValue;

namespace {

const char kTest[] = "Software\\Test";

class RegistryKeyTest : public ::testing::Test {
 protected:
  void SetUp() override { sim::reset(); }
  void TearDown() override {
    EXPECT_EQ(sim::outstanding(Res::RegistryKey), 0) << "a key handle was left open";
    sim::reset();
  }

  sim::CallRecording recording;  // these tests compare call sequences
};

std::vector<BYTE> bytes(const std::string& s) { return std::vector<BYTE>(s.begin(), s.end()); }
std::vector<BYTE> text(const std::string& s) { return bytes(s + '\0'); }
std::vector<BYTE> dword(DWORD v) { return {BYTE(v), BYTE(v >> 8), BYTE(v >> 16), BYTE(v >> 24)}; }

}  // namespace

TEST_F(RegistryKeyTest, OpeningAMissingPathCreatesEveryLevel) {
  {
    RegistryKey key("Software\\A\\B\\C", HKEY_CURRENT_USER);
    EXPECT_TRUE(key.isOpen());
    EXPECT_EQ(key.subkeyName(), "Software\\A\\B\\C");
    EXPECT_EQ(key.readString("Anything"), "");
    EXPECT_EQ(key.readDword("Anything"), -1);
    EXPECT_EQ(sim::outstanding(Res::RegistryKey), 1);
    RegistryKey child("Settings", key.keyHandle());
    EXPECT_TRUE(child.isOpen());
  }
  EXPECT_TRUE(sim::win::regKeyExists(HKEY_CURRENT_USER, "Software\\A\\B\\C\\Settings"));
  EXPECT_EQ(sim::callLogFiltered({"RegCreateKeyExA"}),
            (std::vector<std::string>{"RegCreateKeyExA HKEY_CURRENT_USER\\Software\\A\\B\\C",
                                      "RegCreateKeyExA HKEY_CURRENT_USER\\Software\\A\\B\\C\\Settings"}));
  EXPECT_EQ(AppRootKey().subkeyName(), "Software\\Talvorn\\Vistrel\\1.0");
}

TEST_F(RegistryKeyTest, ReadsDwordsAndMarksEverythingElseMissing) {
  struct Case {
    const char* name;
    DWORD type;
    std::vector<BYTE> data;
    int32_t read;
  };
  for (const Case& c :
       {Case{"Family", REG_DWORD, dword(0x122), 0x122}, Case{"Zero", REG_DWORD, dword(0), 0},
        Case{"Negative", REG_DWORD, dword(DWORD(-12)), -12}, Case{"AllOnes", REG_DWORD, dword(0xFFFFFFFF), -1},
        Case{"Text", REG_SZ, text("500"), -1}, Case{"Binary", REG_BINARY, dword(7), -1},
        Case{"Short", REG_DWORD, {7, 0}, -1}, Case{"Long", REG_DWORD, {7, 0, 0, 0, 0}, -1}}) {
    sim::win::regSetValue(HKEY_CURRENT_USER, kTest, c.name, c.type, c.data);
    RegistryKey key(kTest, HKEY_CURRENT_USER);
    EXPECT_EQ(key.readDword(c.name), c.read) << c.name;
  }
  RegistryKey key(kTest, HKEY_CURRENT_USER);
  EXPECT_EQ(key.readDword("Missing"), -1);
}

TEST_F(RegistryKeyTest, ReadsTextsWithinTheirStoredBytes) {
  setenv("VISTREL_FONTS", "C:\\WINDOWS\\FONTS", 1);
  std::string longValue(300, 'L');
  setenv("VISTREL_LONG", longValue.c_str(), 1);
  struct Case {
    const char* name;
    DWORD type;
    std::vector<BYTE> data;
    std::string read;
  };
  for (const Case& c : {
           Case{"Face", REG_SZ, text("Arial"), "Arial"},
           Case{"Empty", REG_SZ, {0}, ""},
           Case{"NoBytes", REG_SZ, {}, ""},
           Case{"Unterminated", REG_SZ, bytes("500"), "500"},
           Case{"Embedded", REG_SZ, bytes(std::string("ab\0cd\0", 6)), "ab"},
           Case{"NotExpanded", REG_SZ, text("%VISTREL_FONTS%"), "%VISTREL_FONTS%"},
           Case{"Expanded", REG_EXPAND_SZ, text("%VISTREL_FONTS%\\arial.ttf"), "C:\\WINDOWS\\FONTS\\arial.ttf"},
           Case{"ExpandedUnterminated", REG_EXPAND_SZ, bytes("%VISTREL_FONTS%"), "C:\\WINDOWS\\FONTS"},
           // 300 + 2 characters and the terminator: the second pass at the exact size.
           Case{"ExpandedLong", REG_EXPAND_SZ, text("<%VISTREL_LONG%>"), "<" + longValue + ">"},
           Case{"Number", REG_DWORD, dword(5), ""},
           Case{"Binary", REG_BINARY, text("Arial"), ""},
           Case{"Multi", REG_MULTI_SZ, bytes(std::string("a\0\0", 3)), ""},
       }) {
    sim::win::regSetValue(HKEY_CURRENT_USER, kTest, c.name, c.type, c.data);
    sim::clearCallLog();
    RegistryKey key(kTest, HKEY_CURRENT_USER);
    EXPECT_EQ(key.readString(c.name), c.read) << c.name;
    if (std::string(c.name) == "ExpandedLong") {
      EXPECT_EQ(sim::callLogFiltered({"ExpandEnvironmentStringsA"}),
                (std::vector<std::string>{"ExpandEnvironmentStringsA 260", "ExpandEnvironmentStringsA 303"}));
    }
  }
  // A failing expansion gives nothing rather than a partial text.
  sim::failAt("ExpandEnvironmentStringsA");
  RegistryKey key(kTest, HKEY_CURRENT_USER);
  EXPECT_EQ(key.readString("Expanded"), "");
  unsetenv("VISTREL_FONTS");
  unsetenv("VISTREL_LONG");
}

TEST_F(RegistryKeyTest, WritesTextsWithTheirTerminatorAndNumbersAsDwords) {
  {
    RegistryKey key(kTest, HKEY_CURRENT_USER);
    EXPECT_TRUE(key.writeString("Face", "Arial"));
    EXPECT_TRUE(key.writeString("Nothing", ""));
    EXPECT_TRUE(key.writeDword("Height", -12));
  }
  EXPECT_EQ(sim::win::regValue(HKEY_CURRENT_USER, kTest, "Face"), (RegValue{REG_SZ, text("Arial")}));
  EXPECT_EQ(sim::win::regValue(HKEY_CURRENT_USER, kTest, "Nothing"), (RegValue{REG_SZ, {0}}));
  EXPECT_EQ(sim::win::regValue(HKEY_CURRENT_USER, kTest, "Height"), (RegValue{REG_DWORD, dword(0xFFFFFFF4)}));
}

TEST_F(RegistryKeyTest, AKeyThatIsNotOpenDoesNothing) {
  sim::win::regSetReadOnly(HKEY_CURRENT_USER, "", true);
  for (const char* path : {"Software\\New", ""}) {
    RegistryKey key(path, HKEY_CURRENT_USER);
    EXPECT_FALSE(key.isOpen()) << path;
    sim::clearCallLog();
    EXPECT_EQ(key.readString("X"), "");
    EXPECT_EQ(key.readDword("X"), -1);
    EXPECT_FALSE(key.writeString("X", "x"));
    EXPECT_FALSE(key.writeDword("X", 1));
    EXPECT_EQ(sim::callLog(), std::vector<std::string>{}) << "no platform call with a null handle";
    key.closeKey();
    EXPECT_FALSE(key.isOpen());
  }
  // An empty path never stands for its parent: deleting it removes nothing.
  sim::win::regSetReadOnly(HKEY_CURRENT_USER, "", false);
  std::string before = sim::win::regExport();
  RegistryKey empty("", HKEY_CURRENT_USER);
  EXPECT_FALSE(empty.isOpen());
  EXPECT_FALSE(empty.deleteTree());
  EXPECT_EQ(sim::win::regExport(), before);
}

TEST_F(RegistryKeyTest, DeleteTreeGoesDepthFirstFromTheLastSubkey) {
  for (const char* path : {"Root\\A\\A1\\A1x", "Root\\A\\A2", "Root\\B\\B1\\B1x\\B1y", "Root\\C"})
    sim::win::regCreateKey(HKEY_CURRENT_USER, std::string("Software\\") + path);
  sim::win::regSetDword(HKEY_CURRENT_USER, "Software\\Root\\B\\B1\\B1x\\B1y", "Deep", 1);
  sim::clearCallLog();
  {
    RegistryKey key("Software\\Root", HKEY_CURRENT_USER);
    ASSERT_TRUE(key.isOpen());
    EXPECT_TRUE(key.deleteTree());
    EXPECT_FALSE(key.isOpen()) << "closed afterwards";
  }
  std::vector<std::string> deleted;
  for (const auto& e : sim::callLogFiltered({"RegDeleteKeyA"})) deleted.push_back(e.substr(14 + 18));
  EXPECT_EQ(deleted,
            (std::vector<std::string>{"Software\\Root\\C", "Software\\Root\\B\\B1\\B1x\\B1y",
                                      "Software\\Root\\B\\B1\\B1x", "Software\\Root\\B\\B1", "Software\\Root\\B",
                                      "Software\\Root\\A\\A2", "Software\\Root\\A\\A1\\A1x", "Software\\Root\\A\\A1",
                                      "Software\\Root\\A", "Software\\Root"}));
  EXPECT_FALSE(sim::win::regKeyExists(HKEY_CURRENT_USER, "Software\\Root"));
  EXPECT_TRUE(sim::win::regKeyExists(HKEY_CURRENT_USER, "Software"));
}

TEST_F(RegistryKeyTest, DeleteTreeOfAPathOfTwoLevelsDeletesOnlyTheLast) {
  sim::win::regSetDword(HKEY_CURRENT_USER, "Software\\Host\\Applications\\Vistrel", "LoadCtrls", 12);
  sim::win::regSetDword(HKEY_CURRENT_USER, "Software\\Host\\Applications\\Other", "LoadCtrls", 14);
  {
    RegistryKey host("Software\\Host", HKEY_CURRENT_USER);
    RegistryKey application("Applications\\Vistrel", host.keyHandle());
    EXPECT_TRUE(application.deleteTree());
  }
  EXPECT_EQ(sim::win::regSubkeys(HKEY_CURRENT_USER, "Software\\Host\\Applications"), std::vector<std::string>{"Other"});
}

TEST_F(RegistryKeyTest, DeleteTreeOfAKeyThatDidNotExistLeavesTheRegistryAsItWas) {
  std::string before = sim::win::regExport();
  {
    RegistryKey key("Software\\Never\\There", HKEY_CURRENT_USER);
    EXPECT_TRUE(key.deleteTree());
  }
  // The levels above the last one were created on the way; only the last
  // is the key's own.
  EXPECT_FALSE(sim::win::regKeyExists(HKEY_CURRENT_USER, "Software\\Never\\There"));
  sim::win::regDeleteTree(HKEY_CURRENT_USER, "Software\\Never");
  EXPECT_EQ(sim::win::regExport(), before);
  {
    RegistryKey key("Software\\Fresh", HKEY_CURRENT_USER);
    EXPECT_TRUE(key.deleteTree());
  }
  EXPECT_EQ(sim::win::regExport(), before);
}

TEST_F(RegistryKeyTest, DeleteTreeStopsAtAFailedEnumerationAndKeepsTheKey) {
  sim::win::regCreateKey(HKEY_CURRENT_USER, "Software\\Root\\A");
  sim::win::regCreateKey(HKEY_CURRENT_USER, "Software\\Root\\B");
  sim::failAt("RegEnumKeyA", 2);
  {
    RegistryKey key("Software\\Root", HKEY_CURRENT_USER);
    EXPECT_FALSE(key.deleteTree());
    EXPECT_FALSE(key.isOpen());
  }
  EXPECT_EQ(sim::win::regSubkeys(HKEY_CURRENT_USER, "Software\\Root"), std::vector<std::string>{"A"});
}

TEST_F(RegistryKeyTest, HostRootPathFollowsTheEditorsCurrentVersion) {
  const std::string version = "Software\\Autodesk\\AutoCAD\\R14.0";
  struct Case {
    const char* name;
    void (*prepare)();
    std::string path;
    bool hostOpens;
  };
  for (const Case& c : {
           Case{"default", [] {}, version + "\\ACAD-1:409", true},
           Case{"other version",
                [] {
                  sim::win::regSetString(HKEY_LOCAL_MACHINE, "Software\\Autodesk\\AutoCAD\\R14.0", "CurVer",
                                         "ACAD-2:407");
                },
                version + "\\ACAD-2:407", true},
           // The version key is created when missing; without "CurVer" the
           // path ends in a backslash, which names no key.
           Case{"no version key", [] { sim::win::regDeleteTree(HKEY_LOCAL_MACHINE, "Software\\Autodesk"); },
                version + "\\", false},
           Case{"read-only machine", [] { sim::win::regSetReadOnly(HKEY_LOCAL_MACHINE, "", true); }, "", false},
       }) {
    sim::reset();
    c.prepare();
    EXPECT_EQ(hostRootPath(), c.path) << c.name;
    HostRootKey host;
    EXPECT_EQ(host.isOpen(), c.hostOpens) << c.name;
    EXPECT_EQ(host.subkeyName(), c.path) << c.name;
  }
}
