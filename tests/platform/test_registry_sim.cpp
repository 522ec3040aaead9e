// The substitute registry, environment expansion and configuration store,
// called directly as the module calls them: key creation and paths, typed
// values and the size probe, enumeration, deletion, read-only keys, and
// the .reg file that keeps the registry between editor runs.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "host/ads.h"
#include "host/win32.h"
#include "scenarios/registry_expectations.h"
#include "sim/core/codec/unicode.h"
#include "sim/core/editor/config.h"
#include "sim/core/world.h"
#include "sim/platform/registry_control.h"
#include "sim/platform/system.h"
#include "sim/substitute/inspect.h"
#include "support/editor_process.h"

using sim::Res;
using sim::win::RegValue;

namespace {

class RegistrySim : public ::testing::Test {
 protected:
  void SetUp() override { sim::reset(); }
  void TearDown() override {
    EXPECT_EQ(sim::outstanding(Res::RegistryKey), 0) << "a key handle was left open";
    sim::reset();
  }
};

HKEY create(HKEY parent, const char* path, REGSAM access = KEY_READ | KEY_WRITE, LSTATUS* status = nullptr,
            DWORD* disposition = nullptr) {
  HKEY h = nullptr;
  LSTATUS s = RegCreateKeyExA(parent, path, 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, &h, disposition);
  if (status) *status = s;
  return s == ERROR_SUCCESS ? h : nullptr;
}

std::vector<BYTE> bytes(const std::string& s) { return std::vector<BYTE>(s.begin(), s.end()); }

std::vector<std::string> entries(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d))
      if (std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, "..")) names.push_back(e->d_name);
    closedir(d);
  }
  return names;
}

}  // namespace

TEST_F(RegistrySim, AFreshMachineHoldsTheEditorsVersionKey) {
  EXPECT_EQ(sim::win::regValue(HKEY_LOCAL_MACHINE, "Software\\Autodesk\\AutoCAD\\R14.0", "CurVer"),
            (RegValue{REG_SZ, bytes(std::string("ACAD-1:409") + '\0')}));
  EXPECT_EQ(sim::win::regSubkeys(HKEY_LOCAL_MACHINE, "Software\\Autodesk\\AutoCAD\\R14.0\\ACAD-1:409"),
            std::vector<std::string>{"Applications"});
  EXPECT_EQ(sim::win::regSubkeys(HKEY_CURRENT_USER, ""), std::vector<std::string>{"Software"});
}

TEST_F(RegistrySim, CreatesEveryMissingLevelAndComparesNamesWithoutCase) {
  DWORD disposition = 0;
  HKEY h = create(HKEY_CURRENT_USER, "Software\\Maker\\Product\\2.0", KEY_READ | KEY_WRITE, nullptr, &disposition);
  ASSERT_TRUE(h);
  EXPECT_EQ(disposition, DWORD(REG_CREATED_NEW_KEY));
  EXPECT_EQ(sim::outstanding(Res::RegistryKey), 1);
  HKEY again = create(HKEY_CURRENT_USER, "SOFTWARE\\maker\\PRODUCT\\2.0", KEY_READ | KEY_WRITE, nullptr, &disposition);
  ASSERT_TRUE(again);
  EXPECT_EQ(disposition, DWORD(REG_OPENED_EXISTING_KEY));
  EXPECT_NE(h, again) << "each open gives a handle of its own";
  EXPECT_EQ(sim::outstanding(Res::RegistryKey), 2);
  // A child below an open key; the first spelling is the one kept.
  HKEY child = create(h, "Settings");
  ASSERT_TRUE(child);
  EXPECT_EQ(sim::win::regSubkeys(HKEY_CURRENT_USER, "software\\maker"), std::vector<std::string>{"Product"});
  EXPECT_TRUE(sim::win::regKeyExists(HKEY_CURRENT_USER, "Software\\Maker\\Product\\2.0\\SETTINGS"));
  for (HKEY k : {child, again, h}) EXPECT_EQ(RegCloseKey(k), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(h), ERROR_INVALID_HANDLE) << "a handle closes once";
  // The predefined roots are no acquisitions: closing them is a no-op.
  EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
}

TEST_F(RegistrySim, RefusesMalformedPathsAndHandles) {
  struct Case {
    HKEY parent;
    const char* path;
    LSTATUS status;
  };
  std::string longLevel(256, 'x');
  for (const Case& c : {Case{HKEY_CURRENT_USER, "\\Software", ERROR_BAD_PATHNAME},
                        Case{HKEY_CURRENT_USER, "Software\\\\New", ERROR_BAD_PATHNAME},
                        Case{HKEY_CURRENT_USER, "Software\\New\\", ERROR_BAD_PATHNAME},
                        Case{HKEY_CURRENT_USER, nullptr, ERROR_INVALID_PARAMETER},
                        Case{HKEY_CURRENT_USER, longLevel.c_str(), ERROR_INVALID_PARAMETER},
                        Case{reinterpret_cast<HKEY>(uintptr_t(0x1234)), "Software", ERROR_INVALID_HANDLE},
                        Case{HKEY_USERS, "Software", ERROR_INVALID_HANDLE}}) {
    std::string before = sim::win::regExport();
    LSTATUS s = 0;
    EXPECT_EQ(create(c.parent, c.path, KEY_READ | KEY_WRITE, &s), nullptr) << (c.path ? c.path : "(null)");
    EXPECT_EQ(s, c.status) << (c.path ? c.path : "(null)");
    EXPECT_EQ(sim::win::regExport(), before) << "nothing is created";
  }
  HKEY h = nullptr;
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Missing", 0, KEY_READ, &h), ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(sim::win::regKeyExists(HKEY_CURRENT_USER, "Software\\Missing"));
}

TEST_F(RegistrySim, QueriesTypeAndSizeThenData) {
  sim::win::regSetString(HKEY_CURRENT_USER, "Software\\T", "Face", "Arial");
  sim::win::regSetDword(HKEY_CURRENT_USER, "Software\\T", "Height", 0xFFFFFFF4u);
  HKEY h = create(HKEY_CURRENT_USER, "Software\\T");
  ASSERT_TRUE(h);
  struct Case {
    const char* name;
    DWORD bufferSize;  // 0: no buffer (the probe)
    LSTATUS status;
    DWORD type;
    DWORD size;
  };
  for (const Case& c :
       {Case{"Face", 0, ERROR_SUCCESS, REG_SZ, 6}, Case{"face", 6, ERROR_SUCCESS, REG_SZ, 6},
        Case{"Face", 5, ERROR_MORE_DATA, REG_SZ, 6}, Case{"Height", 4, ERROR_SUCCESS, REG_DWORD, 4},
        Case{"Height", 2, ERROR_MORE_DATA, REG_DWORD, 4}, Case{"Missing", 8, ERROR_FILE_NOT_FOUND, 0, 8}}) {
    DWORD type = 0, size = c.bufferSize;
    std::vector<BYTE> buf(16, 0xAB);
    LSTATUS s = RegQueryValueExA(h, c.name, nullptr, &type, c.bufferSize ? buf.data() : nullptr, &size);
    EXPECT_EQ(s, c.status) << c.name << " " << c.bufferSize;
    EXPECT_EQ(type, c.type) << c.name << " " << c.bufferSize;
    EXPECT_EQ(size, c.size) << c.name << " " << c.bufferSize;
    if (s == ERROR_SUCCESS && c.bufferSize) {
      EXPECT_EQ(sim::win::regValue(HKEY_CURRENT_USER, "Software\\T", c.name)->data,
                std::vector<BYTE>(buf.begin(), buf.begin() + size));
      EXPECT_EQ(buf[size], 0xAB) << "nothing is written past the value";
    }
  }
  // A stored text without its terminator comes back exactly as stored.
  const BYTE raw[] = {'5', '0', '0'};
  ASSERT_EQ(RegSetValueExA(h, "Raw", 0, REG_SZ, raw, 3), ERROR_SUCCESS);
  EXPECT_EQ(sim::win::regValue(HKEY_CURRENT_USER, "Software\\T", "Raw"), (RegValue{REG_SZ, bytes("500")}));
  DWORD size = 0;
  EXPECT_EQ(RegQueryValueExA(h, "Raw", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 3u);
  EXPECT_EQ(RegCloseKey(h), ERROR_SUCCESS);
}

TEST_F(RegistrySim, EnumeratesSubkeysInAStableOrderByIndex) {
  for (const char* name : {"zeta", "Alpha", "mid", "Beta"})
    sim::win::regCreateKey(HKEY_CURRENT_USER, std::string("Software\\E\\") + name);
  HKEY h = create(HKEY_CURRENT_USER, "Software\\E");
  ASSERT_TRUE(h);
  DWORD count = 0, longest = 0, values = 7;
  ASSERT_EQ(RegQueryInfoKeyA(h, nullptr, nullptr, nullptr, &count, &longest, nullptr, &values, nullptr, nullptr,
                             nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(count, 4u);
  EXPECT_EQ(longest, 5u) << "characters, without the terminator";
  EXPECT_EQ(values, 0u);
  std::vector<std::string> names;
  char buf[16];
  for (DWORD i = 0; RegEnumKeyA(h, i, buf, sizeof buf) == ERROR_SUCCESS; ++i) names.push_back(buf);
  EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "Beta", "mid", "zeta"}));
  EXPECT_EQ(RegEnumKeyA(h, 4, buf, sizeof buf), ERROR_NO_MORE_ITEMS);
  EXPECT_EQ(RegEnumKeyA(h, 0, buf, 5), ERROR_MORE_DATA) << "\"Alpha\" needs six characters";
  EXPECT_EQ(RegCloseKey(h), ERROR_SUCCESS);
}

TEST_F(RegistrySim, DeletesOnlyKeysWithoutSubkeys) {
  sim::win::regCreateKey(HKEY_CURRENT_USER, "Software\\D\\Inner\\Leaf");
  HKEY leaf = create(HKEY_CURRENT_USER, "Software\\D\\Inner\\Leaf");
  ASSERT_TRUE(leaf);
  EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\D\\Inner"), ERROR_ACCESS_DENIED) << "it has a subkey";
  EXPECT_TRUE(sim::win::regKeyExists(HKEY_CURRENT_USER, "Software\\D\\Inner\\Leaf"));
  // The path may have several levels: only the last one goes.
  EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\D\\Inner\\Leaf"), ERROR_SUCCESS);
  EXPECT_EQ(sim::win::regSubkeys(HKEY_CURRENT_USER, "Software\\D"), std::vector<std::string>{"Inner"});
  EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\D\\Inner\\Leaf"), ERROR_FILE_NOT_FOUND);
  // A handle to a deleted key stays valid for closing only.
  const BYTE one[] = {1, 0, 0, 0};
  EXPECT_EQ(RegSetValueExA(leaf, "X", 0, REG_DWORD, one, 4), ERROR_KEY_DELETED);
  LSTATUS s = 0;
  EXPECT_EQ(create(leaf, "Again", KEY_READ | KEY_WRITE, &s), nullptr);
  EXPECT_EQ(s, ERROR_KEY_DELETED);
  EXPECT_FALSE(sim::win::regKeyExists(HKEY_CURRENT_USER, "Software\\D\\Inner\\Leaf"));
  EXPECT_EQ(RegCloseKey(leaf), ERROR_SUCCESS);
}

TEST_F(RegistrySim, AReadOnlyTreeRefusesEveryChangeButAllowsReading) {
  sim::win::regSetReadOnly(HKEY_LOCAL_MACHINE, "", true);
  std::string before = sim::win::regExport();
  const char* version = "Software\\Autodesk\\AutoCAD\\R14.0";
  LSTATUS s = 0;
  EXPECT_EQ(create(HKEY_LOCAL_MACHINE, "Software\\New", KEY_READ | KEY_WRITE, &s), nullptr);
  EXPECT_EQ(s, ERROR_ACCESS_DENIED);
  EXPECT_EQ(create(HKEY_LOCAL_MACHINE, version, KEY_READ | KEY_WRITE, &s), nullptr)
      << "write access to an existing key";
  EXPECT_EQ(s, ERROR_ACCESS_DENIED);
  HKEY h = create(HKEY_LOCAL_MACHINE, version, KEY_READ);
  ASSERT_TRUE(h) << "reading is allowed";
  char text[32];
  DWORD size = sizeof text;
  EXPECT_EQ(RegQueryValueExA(h, "CurVer", nullptr, nullptr, reinterpret_cast<LPBYTE>(text), &size), ERROR_SUCCESS);
  EXPECT_STREQ(text, "ACAD-1:409");
  const BYTE one[] = {1, 0, 0, 0};
  EXPECT_EQ(RegSetValueExA(h, "X", 0, REG_DWORD, one, 4), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegCloseKey(h), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, "Software\\Autodesk\\AutoCAD\\R14.0\\ACAD-1:409\\Applications"),
            ERROR_ACCESS_DENIED);
  EXPECT_EQ(sim::win::regExport(), before);
  // The user's own tree is not affected.
  HKEY own = create(HKEY_CURRENT_USER, "Software\\Own");
  EXPECT_TRUE(own);
  RegCloseKey(own);
}

TEST_F(RegistrySim, ExpandsEnvironmentReferences) {
  setenv("VISTREL_TEST_DIR", "C:\\Data", 1);
  unsetenv("VISTREL_TEST_UNSET");
  struct Case {
    const char* source;
    const char* expanded;
  };
  for (const Case& c : {Case{"%VISTREL_TEST_DIR%\\fonts", "C:\\Data\\fonts"}, Case{"%vistrel_test_dir%", "C:\\Data"},
                        Case{"a%VISTREL_TEST_UNSET%b", "a%VISTREL_TEST_UNSET%b"}, Case{"100%", "100%"},
                        Case{"%%", "%%"}, Case{"%X%VISTREL_TEST_DIR%", "%XC:\\Data"}, Case{"", ""}}) {
    char buf[64];
    DWORD n = ExpandEnvironmentStringsA(c.source, buf, sizeof buf);
    EXPECT_STREQ(buf, c.expanded) << c.source;
    EXPECT_EQ(n, std::strlen(c.expanded) + 1) << "the size counts the terminator: " << c.source;
  }
  // Too small a buffer: the size needed, and the buffer left alone.
  char small[4] = {'k', 'e', 'e', 'p'};
  EXPECT_EQ(ExpandEnvironmentStringsA("%VISTREL_TEST_DIR%", small, 4), 8u);
  EXPECT_EQ(std::string(small, 4), "keep");
  EXPECT_EQ(ExpandEnvironmentStringsA("%VISTREL_TEST_DIR%", nullptr, 0), 8u);
  unsetenv("VISTREL_TEST_DIR");
}

// ---- the .reg file --------------------------------------------------------

namespace {

using registry_expectations::everyKind;
using registry_expectations::StoredValue;

void storeEveryKind() {
  for (const StoredValue& s : everyKind())
    sim::win::regSetValue(HKEY_CURRENT_USER, "Software\\Kinds\\Key with blanks \xe9", s.name, s.type, s.data);
  sim::win::regCreateKey(HKEY_CURRENT_USER, "Software\\Kinds\\Empty key");
}

void expectEveryKind() {
  for (const StoredValue& s : everyKind())
    EXPECT_EQ(sim::win::regValue(HKEY_CURRENT_USER, "Software\\Kinds\\Key with blanks \xe9", s.name),
              (RegValue{s.type, s.data}))
        << s.name;
  EXPECT_TRUE(sim::win::regKeyExists(HKEY_CURRENT_USER, "Software\\Kinds\\Empty key"));
}

}  // namespace

TEST_F(RegistrySim, RegFileRoundTripsEveryTypeByteForByte) {
  storeEveryKind();
  TempDir dir;
  std::string error;
  ASSERT_TRUE(sim::win::regSaveFile(dir.file("registry.reg"), &error)) << error;
  EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"registry.reg"}) << "no temporary file is left";
  std::string text = readWholeFile(dir.file("registry.reg"));
  sim::win::regClear();
  ASSERT_TRUE(sim::win::regLoadFile(dir.file("registry.reg"), &error)) << error;
  expectEveryKind();
  EXPECT_EQ(sim::win::regExport(), text) << "saving again gives the same file";
  EXPECT_TRUE(
      sim::win::regKeyExists(HKEY_LOCAL_MACHINE, "Software\\Autodesk\\AutoCAD\\R14.0\\ACAD-1:409\\Applications"));
}

TEST_F(RegistrySim, RegFileSpellsValuesAsRegeditDoes) {
  storeEveryKind();
  std::string text = sim::win::regExport(HKEY_CURRENT_USER, "Software\\Kinds");
  EXPECT_EQ(text.compare(0, 38, "Windows Registry Editor Version 5.00\n\n"), 0) << text;
  for (const char* line : {
           "[HKEY_CURRENT_USER\\Software\\Kinds\\Key with blanks \xc3\xa9]\n",
           "\n\"Plain\"=\"Arial\"\n",
           "\n\"Quotes \\\"and\\\" \\\\back\\\\\"=\"say \\\"hi\\\" C:\\\\x\\\\\"\n",
           "\n\"Code page \xc3\xa9\"=\"caf\xc3\xa9 \xe2\x82\xac \xc2\x81 \xc3\xbf\"\n",
           "\n\"Empty\"=\"\"\n",
           "\n\"NoBytes\"=hex(1):\n",
           "\n\"Unterminated\"=hex(1):35,00,30,00,30,00\n",
           "\n\"Expand\"=hex(2):25,00,55,00,53,00,45,00,52,00,50,00,52,00,4f,00,46,00,49,00,\\\n"
           "  4c,00,45,00,25,00,5c,00,78,00,00,00\n",
           "\n\"Binary\"=hex:00,07,0e,15,1c,23,2a,31,38,3f,46,4d,54,5b,62,69,70,77,7e,85,8c,\\\n"
           "  93,9a,a1,a8,af,b6,bd,c4,cb,d2,d9,e0,e7,ee,f5,fc,03,0a,11,18,1f,26,2d,34,3b,\\\n",
           "\n\"Dword\"=dword:00000122\n",
           "\n\"Short dword\"=hex(4):01,02,03\n",
           "\n\"Qword\"=hex(b):01,02,03,04,05,06,07,08\n",
           "\n\"Odd type\"=hex(12345):09\n",
           "\n@=\"default\"\n",
           "\n[HKEY_CURRENT_USER\\Software\\Kinds\\Empty key]\n\n",
       })
    EXPECT_NE(text.find(line), std::string::npos) << line << "\nin\n" << text;
}

TEST_F(RegistrySim, RegFileReadsDeletionsRegedit4AndUtf16) {
  sim::win::regSetString(HKEY_CURRENT_USER, "Software\\Old\\Deep", "X", "x");
  sim::win::regSetString(HKEY_CURRENT_USER, "Software\\Keep", "Gone", "x");
  std::string error;
  ASSERT_TRUE(
      sim::win::regImport("\r\nWindows Registry Editor Version 5.00\r\n\r\n"
                          "; a comment\r\n"
                          "[-HKEY_CURRENT_USER\\Software\\Old]\r\n"
                          "[HKEY_CURRENT_USER\\Software\\Keep]\r\n"
                          "\"Gone\"=-\r\n"
                          "\"Bin\" = hex:01,\\\r\n"
                          "    02\r\n",
                          &error))
      << error;
  EXPECT_FALSE(sim::win::regKeyExists(HKEY_CURRENT_USER, "Software\\Old"));
  EXPECT_EQ(sim::win::regValueNames(HKEY_CURRENT_USER, "Software\\Keep"), std::vector<std::string>{"Bin"});
  EXPECT_EQ(sim::win::regValue(HKEY_CURRENT_USER, "Software\\Keep", "Bin"), (RegValue{REG_BINARY, {1, 2}}));
  // In the older format hex(2) holds the code page's bytes.
  ASSERT_TRUE(sim::win::regImport("REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Four]\n\"E\"=hex(2):41,42,00\n", &error))
      << error;
  EXPECT_EQ(sim::win::regValue(HKEY_CURRENT_USER, "Software\\Four", "E"), (RegValue{REG_EXPAND_SZ, {'A', 'B', 0}}));
  // Regedit's own export is UTF-16LE with a byte-order mark.
  std::string utf8 =
      "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Wide]\n\"\xc3\xa9\"=dword:00000007\n";
  std::string utf16 = "\xFF\xFE";
  for (size_t i = 0; i < utf8.size(); ++i) {
    unsigned c = static_cast<unsigned char>(utf8[i]);
    if (c == 0xC3) c = 0xC0 | (static_cast<unsigned char>(utf8[++i]) & 0x3F);
    utf16 += char(c);
    utf16 += '\0';
  }
  TempDir dir;
  writeWholeFile(dir.file("wide.reg"), utf16);
  ASSERT_TRUE(sim::win::regLoadFile(dir.file("wide.reg"), &error)) << error;
  EXPECT_EQ(sim::win::regValue(HKEY_CURRENT_USER, "Software\\Wide", "\xe9"), (RegValue{REG_DWORD, {7, 0, 0, 0}}));
}

TEST_F(RegistrySim, RegFileFaultsNameTheLineAndChangeNothing) {
  struct Case {
    const char* text;
    const char* error;
  };
  const std::string head = "Windows Registry Editor Version 5.00\n\n";
  for (const Case& c : {
           Case{"REGEDIT5\n", "line 1: not a registry file"},
           Case{"", "line 1: not a registry file: the file is empty"},
           Case{"\n\n", "line 2: not a registry file: it holds only blank lines"},
           Case{" \r\n\t", "line 2: not a registry file: it holds only blank lines"},
           Case{"\n\nhello\n", "line 3: not a registry file"},
           Case{"[HKEY_CURRENT_USER\\Software\\A]\n\"X\"=dword:1\n[HKEY_NOWHERE\\B]\n",
                "line 5: unknown root key \"HKEY_NOWHERE\""},
           Case{"\"X\"=dword:00000001\n", "line 3: a value before any [key] line"},
           Case{"[HKEY_CURRENT_USER\\Software\\A\n", "line 3: a key line must end with \"]\""},
           Case{"[HKEY_CURRENT_USER\\Software\\\\A]\n", "line 3: malformed key name"},
           Case{"[HKEY_CURRENT_USER\\S]\n\"X\"=dword:123456789\n", "line 4: a dword takes one to eight hex digits"},
           Case{"[HKEY_CURRENT_USER\\S]\n\"X\"=dword:12z\n", "line 4: \"12z\" is not a number in hex"},
           Case{"[HKEY_CURRENT_USER\\S]\n\"X\"=\"open\n", "line 4: the text has no closing quote"},
           Case{"[HKEY_CURRENT_USER\\S]\n\"X\"=\"a\\b\"\n", "line 4: a backslash in a text must be doubled"},
           Case{"[HKEY_CURRENT_USER\\S]\n\"X\"=\"a\" b\n", "line 4: unexpected text after the closing quote"},
           Case{"[HKEY_CURRENT_USER\\S]\n\"X\"=hex:01,2g\n", "line 4: \"2g\" is not a byte in hex"},
           Case{"[HKEY_CURRENT_USER\\S]\n\"X\"=hex:01,\\", "line 4: the value goes on past the end of the file"},
           Case{"[HKEY_CURRENT_USER\\S]\n\"X\"=hex(2):41\n", "line 4: a text in hex(2) is UTF-16"},
           Case{"[HKEY_CURRENT_USER\\S]\n\"X\"=hex(1):00,01\n", "line 4: character U+0100 has no place"},
           Case{"[HKEY_CURRENT_USER\\S]\n\"X\"=\"\xe4\xb8\xad\"\n", "line 4: character U+4E2D has no place"},
           Case{"[HKEY_CURRENT_USER\\S]\n\"X\"=\"\xff\"\n", "line 4: the text is not UTF-8"},
           Case{"[HKEY_CURRENT_USER\\S]\n\"X\" dword:1\n", "line 4: expected \"=\""},
           Case{"[HKEY_CURRENT_USER\\S]\n\"X\"=number\n", "line 4: unknown value data \"number\""},
           // The file's control characters never reach the terminal as they are.
           Case{"[HKEY_CURRENT_USER\\S]\n\"X\"=\x1b[2Jnumber\n", "line 4: unknown value data \"?[2Jnumber\""},
           Case{"[HKEY_CURRENT_USER\\S]\nX=1\n", "line 4: expected a [key] or a \"name\"=value line"},
           Case{"[-HKEY_CURRENT_USER\\S]\n\"X\"=\"\"\n", "line 4: a value below a deleted key"},
           Case{"[-HKEY_LOCAL_MACHINE]\n", "line 3: a root key cannot be deleted"},
       }) {
    std::string text =
        std::string(c.text).compare(0, 8, "REGEDIT5") == 0 || std::strchr("\n ", c.text[0]) ? c.text : head + c.text;
    std::string before = sim::win::regExport();
    std::string error;
    EXPECT_FALSE(sim::win::regImport(text, &error)) << text;
    EXPECT_EQ(error.compare(0, std::strlen(c.error), c.error), 0) << "got: " << error << "\nwanted: " << c.error;
    EXPECT_EQ(sim::win::regExport(), before) << "all or nothing: " << text;
  }
}

TEST_F(RegistrySim, RegFileLoadAndSaveFailuresSayWhichFile) {
  TempDir dir;
  std::string bad = dir.file("bad.reg");
  writeWholeFile(bad, "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\S]\n\"X\"=oops\n");
  std::string error;
  bool missing = true;
  EXPECT_FALSE(sim::win::regLoadFile(bad, &error, &missing));
  EXPECT_FALSE(missing);
  EXPECT_EQ(error, bad + ":4: unknown value data \"oops\"");
  EXPECT_FALSE(sim::win::regLoadFile(dir.file("none.reg"), &error, &missing));
  EXPECT_TRUE(missing);
  EXPECT_FALSE(sim::win::regSaveFile(dir.file("no/such/folder.reg"), &error));
  EXPECT_NE(error.find("cannot save the registry to " + dir.file("no/such/folder.reg")), std::string::npos) << error;
  sim::win::regCreateKey(HKEY_CURRENT_USER, "Software\\Line\nbreak");
  EXPECT_FALSE(sim::win::regSaveFile(dir.file("x.reg"), &error));
  EXPECT_NE(error.find("line break"), std::string::npos) << error;
  EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"bad.reg"});
}

namespace {

// A key line of `levels` nested keys of one letter each below the user's root.
std::string deepKeyLine(size_t levels) {
  std::string line = "[HKEY_CURRENT_USER";
  for (size_t i = 0; i < levels; ++i) line += "\\k";
  return line + "]\n";
}

// Runs `f` on a thread with a small stack, as a deep recursion would overflow it.
void onSmallStack(void (*f)()) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, 256 * 1024);
  pthread_t t;
  ASSERT_EQ(pthread_create(
                &t, &attr,
                [](void* p) -> void* {
                  reinterpret_cast<void (*)()>(p)();
                  return nullptr;
                },
                reinterpret_cast<void*>(f)),
            0);
  pthread_join(t, nullptr);
  pthread_attr_destroy(&attr);
}

}  // namespace

// Windows allows 512 levels of keys: a file that goes deeper is refused at
// its line, before it is written back with every level's whole path (the
// size grows with the square of the depth); the writer walks the tree
// without recursion.
TEST_F(RegistrySim, RegFileRefusesKeysDeeperThanWindowsAllows) {
  const std::string head = "Windows Registry Editor Version 5.00\n\n";
  TempDir dir;
  std::string error;
  writeWholeFile(dir.file("deep.reg"), head + "[HKEY_CURRENT_USER\\Software]\n" + deepKeyLine(8000));
  std::string before = sim::win::regExport();
  EXPECT_FALSE(sim::win::regLoadFile(dir.file("deep.reg"), &error));
  EXPECT_EQ(error, dir.file("deep.reg") + ":4: the key lies deeper than 512 levels");
  EXPECT_EQ(sim::win::regExport(), before);
  ASSERT_TRUE(sim::win::regImport(head + deepKeyLine(512), &error)) << error;
  ASSERT_TRUE(sim::win::regSaveFile(dir.file("512.reg"), &error)) << error;
  sim::win::regClear();
  ASSERT_TRUE(sim::win::regLoadFile(dir.file("512.reg"), &error)) << error;
  EXPECT_EQ(sim::win::regExport(), readWholeFile(dir.file("512.reg")));
  // Deeper keys made through the API are written, but not to a file that
  // could not be read back.
  std::string path(2 * 3000 - 1, 'k');
  for (size_t i = 1; i < path.size(); i += 2) path[i] = '\\';
  sim::win::regCreateKey(HKEY_CURRENT_USER, path);
  onSmallStack([] { EXPECT_GT(sim::win::regExport().size(), 3000u * 3000u); });
  EXPECT_FALSE(sim::win::regSaveFile(dir.file("deep.reg"), &error));
  EXPECT_NE(error.find("deeper than 512 levels"), std::string::npos) << error;
  std::string name(256, 'x');
  EXPECT_FALSE(sim::win::regImport(head + "[HKEY_CURRENT_USER\\" + name + "]\n", &error));
  EXPECT_EQ(error, "line 3: a key name is longer than 255 characters");
}

// Regedit writes UTF-16LE; big-endian UTF-16 is read as well, and a file
// in neither is refused at the line of its first fault. A REGEDIT4 file is
// in the ANSI code page unless its text is UTF-8.
TEST_F(RegistrySim, RegFileReadsEitherUtf16AndAnsiRegedit4) {
  std::string text =
      "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Wide]\r\n"
      "\"M\u00f6bel \u20ac\"=\"\u0152uvre\"\r\n";
  std::u32string chars;
  for (size_t pos = 0; pos < text.size();) {
    char32_t c;
    ASSERT_TRUE(sim::codec::nextUtf8(text, pos, c));
    chars += c;
  }
  TempDir dir;
  std::string error;
  for (bool bigEndian : {false, true}) {
    std::string file = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char32_t c : chars) {
      char hi = char(c >> 8), lo = char(c & 0xFF);
      file += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
    }
    sim::win::regClear();
    writeWholeFile(dir.file("wide.reg"), file);
    ASSERT_TRUE(sim::win::regLoadFile(dir.file("wide.reg"), &error)) << (bigEndian ? "BE: " : "LE: ") << error;
    EXPECT_EQ(sim::win::regValue(HKEY_CURRENT_USER, "Software\\Wide",
                                 "M\xf6"
                                 "bel \x80"),
              (RegValue{REG_SZ, bytes("\x8cuvre" + std::string(1, '\0'))}))
        << (bigEndian ? "BE" : "LE");
    // A high surrogate without its other half on the third line.
    file.insert(file.size() - 8, bigEndian ? "\xD8\x00" : std::string("\x00\xD8", 2));
    writeWholeFile(dir.file("wide.reg"), file);
    EXPECT_FALSE(sim::win::regLoadFile(dir.file("wide.reg"), &error));
    EXPECT_EQ(error, dir.file("wide.reg") + ":4: the file is not well-formed UTF-16" + (bigEndian ? "BE" : "LE"));
  }
  ASSERT_TRUE(
      sim::win::regImport("REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Four]\n\"\xc4rger\"=\"\xe9t\xe9\"\n"
                          "\"Utf8\"=\"\xc3\xa9t\xc3\xa9\"\n",
                          &error))
      << error;
  EXPECT_EQ(sim::win::regValue(HKEY_CURRENT_USER, "Software\\Four", "\xc4rger"),
            (RegValue{REG_SZ, bytes(std::string("\xe9t\xe9") + '\0')}));
  EXPECT_EQ(sim::win::regValue(HKEY_CURRENT_USER, "Software\\Four", "Utf8"),
            (RegValue{REG_SZ, bytes(std::string("\xe9t\xe9") + '\0')}));
}

// ---- the configuration store ----------------------------------------------

TEST_F(RegistrySim, ConfigurationFileFeedsAgetcfg) {
  TempDir dir;
  writeWholeFile(dir.file("config.txt"),
                 "# the editor's configuration\n\n"
                 "AppData/Vistrel/Enabled=Off \n"
                 "  AppData/Vistrel/TimerInterval = 250ms\r\n"
                 "; another comment\n"
                 "AppData/Vistrel/FontTypeface=\n");
  sim::Fault fault = sim::editor::loadConfigFile(dir.file("config.txt"));
  ASSERT_FALSE(fault.any()) << fault.describe();
  struct Case {
    const char* key;
    int len;
    int status;
    const char* text;
  };
  for (const Case& c :
       {Case{"AppData/Vistrel/Enabled", 512, RTNORM, "Off "}, Case{"appdata/vistrel/ENABLED", 512, RTNORM, "Off "},
        Case{"AppData/Vistrel/TimerInterval", 512, RTNORM, " 250ms"},
        Case{"AppData/Vistrel/TimerInterval", 4, RTNORM, " 25"}, Case{"AppData/Vistrel/FontTypeface", 512, RTNORM, ""},
        Case{"AppData/Vistrel/AutoLoad", 512, RTERROR, "untouched"}}) {
    char buf[512] = "untouched";
    EXPECT_EQ(ads_agetcfg(c.key, buf, c.len), c.status) << c.key;
    EXPECT_STREQ(buf, c.text) << c.key;
  }
  writeWholeFile(dir.file("broken.txt"), "A=1\nno equals sign\n");
  EXPECT_EQ(sim::editor::loadConfigFile(dir.file("broken.txt")).describe(),
            dir.file("broken.txt") + ":2: expected key=value");
  char buf[16];
  EXPECT_EQ(ads_agetcfg("A", buf, sizeof buf), RTERROR) << "a faulty file adds nothing";
}

namespace {

const char kRegHead[] = "Windows Registry Editor Version 5.00\n\n";

// The value as the file holds it, or "(none)".
std::string fileValue(const std::string& text, const std::string& key, const std::string& name) {
  std::string line = "[" + key + "]\n";
  size_t at = text.find(line);
  if (at == std::string::npos) return "(none)";
  size_t end = text.find("\n\n", at);
  std::string block = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
  size_t v = block.find("\n\"" + name + "\"=");
  if (v == std::string::npos) return "(none)";
  size_t from = v + name.size() + 4;
  return block.substr(from, block.find('\n', from) - from);
}

}  // namespace

// A save writes what this process changed since it loaded the file into
// the file as another process left it meanwhile: the other's keys and
// values stay, this one's changes and deletions are made, and a value both
// changed is this one's, the last written.
TEST_F(RegistrySim, RegFileSaveMergesTheSessionsChangesIntoTheFileAsItIsNow) {
  TempDir dir;
  std::string file = dir.file("r.reg");
  writeWholeFile(file, std::string(kRegHead) +
                           "[HKEY_CURRENT_USER\\Software\\A]\n\"Kept\"=dword:00000001\n\"Both\"=dword:00000001\n"
                           "\"Gone\"=\"x\"\n\n[HKEY_CURRENT_USER\\Software\\Old]\n\"V\"=\"old\"\n\n");
  std::string error;
  ASSERT_TRUE(sim::win::regLoadFile(file, &error)) << error;
  // Another editor saves meanwhile.
  std::string other = readWholeFile(file);
  const std::string both = "\"Both\"=dword:00000001";
  other.replace(other.find(both), both.size(), "\"Both\"=dword:00000002");
  other += "[HKEY_CURRENT_USER\\Software\\Theirs]\n\"T\"=dword:00000007\n\n";
  writeWholeFile(file, other);
  // This one changes a value, deletes a value and a key, makes a key.
  sim::win::regSetDword(HKEY_CURRENT_USER, "Software\\A", "Both", 3);
  sim::win::regDeleteValue(HKEY_CURRENT_USER, "Software\\A", "Gone");
  sim::win::regDeleteTree(HKEY_CURRENT_USER, "Software\\Old");
  sim::win::regSetString(HKEY_CURRENT_USER, "Software\\Mine\\Deep", "M", "mine");
  ASSERT_TRUE(sim::win::regSaveFile(file, &error)) << error;
  std::string saved = readWholeFile(file);
  EXPECT_EQ(fileValue(saved, "HKEY_CURRENT_USER\\Software\\A", "Kept"), "dword:00000001") << saved;
  EXPECT_EQ(fileValue(saved, "HKEY_CURRENT_USER\\Software\\A", "Both"), "dword:00000003") << saved;
  EXPECT_EQ(fileValue(saved, "HKEY_CURRENT_USER\\Software\\A", "Gone"), "(none)") << saved;
  EXPECT_EQ(fileValue(saved, "HKEY_CURRENT_USER\\Software\\Theirs", "T"), "dword:00000007") << saved;
  EXPECT_EQ(fileValue(saved, "HKEY_CURRENT_USER\\Software\\Mine\\Deep", "M"), "\"mine\"") << saved;
  EXPECT_FALSE(contains(saved, "Software\\Old")) << saved;
  // Nothing changed since: the file is left as another editor writes it.
  writeWholeFile(file, saved + "; theirs\n");
  ASSERT_TRUE(sim::win::regSaveFile(file, &error)) << error;
  EXPECT_EQ(readWholeFile(file), saved + "; theirs\n");
  // A file that is no longer a registry file is not overwritten.
  sim::win::regSetDword(HKEY_CURRENT_USER, "Software\\A", "Both", 4);
  writeWholeFile(file, "garbage\n");
  EXPECT_FALSE(sim::win::regSaveFile(file, &error));
  EXPECT_EQ(error,
            "cannot save the registry to " + file +
                ": the file changed meanwhile and is not a registry file: line 1: not a registry file: the first "
                "line must be \"Windows Registry Editor Version 5.00\"");
  EXPECT_EQ(readWholeFile(file), "garbage\n");
  EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"r.reg"});
}

// Six processes save into one file at the same moment, each a value of its
// own: the lock makes them take turns, and none of the six is lost.
TEST_F(RegistrySim, RegFileSavesOfSixProcessesAtOnceKeepEveryChange) {
  TempDir dir;
  std::string file = dir.file("r.reg");
  writeWholeFile(file, std::string(kRegHead) + "[HKEY_CURRENT_USER\\Software\\Shared]\n\n");
  int start[2];
  ASSERT_EQ(pipe(start), 0);
  std::vector<pid_t> children;
  for (int i = 0; i < 6; ++i) {
    pid_t pid = fork();
    if (pid == 0) {
      close(start[1]);
      sim::reset();
      std::string error;
      if (!sim::win::regLoadFile(file, &error)) _exit(3);
      sim::win::regSetDword(HKEY_CURRENT_USER, "Software\\Shared", "P" + std::to_string(i), DWORD(i));
      char go;
      if (read(start[0], &go, 1) != 0) _exit(4);  // the start: the parent closes its end
      _exit(sim::win::regSaveFile(file, &error) ? 0 : 5);
    }
    children.push_back(pid);
  }
  close(start[0]);
  close(start[1]);
  for (pid_t pid : children) {
    int status = -1;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  std::string saved = readWholeFile(file);
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(fileValue(saved, "HKEY_CURRENT_USER\\Software\\Shared", "P" + std::to_string(i)),
              "dword:0000000" + std::to_string(i))
        << saved;
}

// A temporary file beside the registry file is removed at the next start
// only when no editor holds it: a killed editor's goes, a working one's stays.
TEST_F(RegistrySim, LeftoversOfKilledEditorsGoAndThoseOfWorkingOnesStay) {
  TempDir dir;
  std::string file = dir.file("r.reg");
  writeWholeFile(file, kRegHead);
  for (const char* name : {"r.reg.saving-AAAAAA", "r.reg.saving-BBBBBB", "r.reg.backup", "r.reg.saving-CCCC"})
    writeWholeFile(dir.file(name), kRegHead);
  int held = open(dir.file("r.reg.saving-BBBBBB").c_str(), O_RDONLY);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  sim::platform::removeLeftovers(file);
  std::vector<std::string> names = entries(dir.path());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"r.reg", "r.reg.backup", "r.reg.saving-BBBBBB", "r.reg.saving-CCCC"}));
  close(held);
  sim::platform::removeLeftovers(file);
  names = entries(dir.path());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"r.reg", "r.reg.backup", "r.reg.saving-CCCC"}));
}
