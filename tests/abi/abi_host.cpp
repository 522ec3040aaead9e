// The ABI test host: a program named acad.exe, built like the module with the
// Microsoft C++ ABI, that exports the editor API the module imports
// (r14/imports/acad.def) beside a stand-in MFC42.DLL, loads the real
// Vistrel.arx under 32-bit Wine and runs a table of cases through the
// module's three entry points, its commands, its LISP function and real
// window messages. The tips must be the substitute editor's for the same
// entities: its describe-all output for tests/abi/families.dxf is the
// expectation. Ends with the line "N passed, N failed".
//
// Usage: acad.exe --module Vistrel.arx --expected families.describe.jsonl
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host/afx.h"
#include "tests/abi/host_drawing.h"
#include "tests/abi/host_session.h"

extern "C" int vistrelLibraryCount(void);

namespace abi {
namespace {

typedef AcRx::AppRetCode(__cdecl* EntryPoint)(AcRx::AppMsgCode, void*);
typedef int(__cdecl* ApiVersion)(void);
typedef int(__cdecl* SetPtp)(void*);

const char kAppRoot[] = "Software\\Talvorn\\Vistrel\\1.0";
const char kHostVersion[] = "Software\\Autodesk\\AutoCAD\\R14.0";
const char kHostApplication[] = "Software\\Autodesk\\AutoCAD\\R14.0\\ACAD-1:409\\Applications\\Vistrel";

struct Module {
  HMODULE handle = nullptr;
  EntryPoint entry = nullptr;
  ApiVersion version = nullptr;
  SetPtp setPtp = nullptr;
  int appId = 0;
  AcRx::AppRetCode send(AcRx::AppMsgCode msg) { return entry(msg, &appId); }
};

Module module;
std::string modulePath;
// The substitute's tip of each handle of families.dxf, its lines joined.
std::vector<std::pair<std::string, std::string>> expectedTips;

// ---- reporting ---------------------------------------------------------------

// Formatted text on standard output, written at once (the classic runtime's
// FILE streams are not the host's).
void say(const char* format, ...) {
  char buf[2048];
  va_list ap;
  va_start(ap, format);
  int n = std::vsnprintf(buf, sizeof buf, format, ap);
  va_end(ap);
  if (n < 0 || size_t(n) >= sizeof buf) n = int(std::strlen(buf));
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), buf, DWORD(n), &written, nullptr);
}

std::vector<std::string> failures;

void expect(bool ok, const std::string& what) {
  if (!ok) failures.push_back(what);
}

std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) out += c == '\n' ? std::string("\\n") : std::string(1, c);
  return out + "\"";
}

// ---- the substitute's tips -------------------------------------------------------

// The JSON string starting at `at` (after its opening quote), for the ASCII
// texts describe-all writes.
std::string jsonString(const std::string& line, size_t& at) {
  std::string out;
  while (at < line.size() && line[at] != '"') {
    char c = line[at++];
    if (c != '\\' || at >= line.size()) {
      out += c;
      continue;
    }
    char e = line[at++];
    if (e == 'n')
      out += '\n';
    else if (e == 't')
      out += '\t';
    else if (e == 'u' && at + 4 <= line.size()) {
      out += char(std::strtol(line.substr(at, 4).c_str(), nullptr, 16));
      at += 4;
    } else
      out += e;
  }
  ++at;
  return out;
}

bool readExpected(const char* path) {
  HANDLE f = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return false;
  std::string text;
  char buf[4096];
  DWORD n = 0;
  while (ReadFile(f, buf, sizeof buf, &n, nullptr) && n > 0) text.append(buf, n);
  CloseHandle(f);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    size_t h = line.find("\"handle\": \"");
    size_t t = line.find("\"tip\": [");
    if (h == std::string::npos || t == std::string::npos) continue;
    h += 11;
    std::string handle = jsonString(line, h);
    size_t at = t + 8;
    std::string tip;
    while (at < line.size() && line[at] == '"') {
      ++at;
      if (!tip.empty()) tip += '\n';
      tip += jsonString(line, at);
      while (at < line.size() && (line[at] == ',' || line[at] == ' ')) ++at;
    }
    expectedTips.push_back({handle, tip});
  }
  return !expectedTips.empty();
}

std::string expectedTip(const std::string& handle) {
  for (const auto& t : expectedTips)
    if (t.first == handle) return t.second;
  return "(no tip of " + handle + " in the substitute's output)";
}

// ---- windows, input and the registry -----------------------------------------------

LRESULT CALLBACK plainWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

bool makeWindows() {
  WNDCLASSA cls{};
  cls.lpfnWndProc = plainWindowProc;
  cls.hInstance = GetModuleHandleA(nullptr);
  cls.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
  cls.lpszClassName = "AbiHostWindow";
  if (!RegisterClassA(&cls)) return false;
  Session& s = session();
  s.mainWindow = CreateWindowExA(0, "AbiHostWindow", "ABI test host", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 900,
                                 700, nullptr, nullptr, cls.hInstance, nullptr);
  if (!s.mainWindow) return false;
  RECT client;
  GetClientRect(s.mainWindow, &client);
  s.drawingWindow = CreateWindowExA(0, "AbiHostWindow", "", WS_CHILD | WS_VISIBLE, 0, 0, client.right, client.bottom,
                                    s.mainWindow, nullptr, cls.hInstance, nullptr);
  if (!s.drawingWindow) return false;
  ShowWindow(s.mainWindow, SW_SHOW);
  UpdateWindow(s.mainWindow);
  return true;
}

void pump(DWORD ms) {
  DWORD end = GetTickCount() + ms;
  do {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&m);
      DispatchMessageA(&m);
    }
    Sleep(5);
  } while (GetTickCount() < end);
}

// The cursor over the middle of the drawing window, which has the focus.
void cursorOnDrawing() {
  RECT r;
  GetWindowRect(session().drawingWindow, &r);
  SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  SetFocus(session().drawingWindow);
  pump(50);
}

HWND tipWindow() { return FindWindowExA(session().mainWindow, nullptr, "VISTREL", nullptr); }

std::string windowText(HWND hwnd) {
  char buf[4096] = {0};
  GetWindowTextA(hwnd, buf, sizeof buf);
  return buf;
}

void deleteTree(HKEY root, const std::string& path) {
  HKEY key;
  if (RegOpenKeyExA(root, path.c_str(), 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS) {
    char name[256];
    while (RegEnumKeyA(key, 0, name, sizeof name) == ERROR_SUCCESS) deleteTree(key, name);
    RegCloseKey(key);
  }
  RegDeleteKeyA(root, path.c_str());
}

bool readDword(HKEY root, const std::string& path, const char* name, DWORD& value) {
  HKEY key;
  if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  DWORD type = 0, size = sizeof value;
  LONG r = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
  RegCloseKey(key);
  return r == ERROR_SUCCESS && type == REG_DWORD;
}

std::string readString(HKEY root, const std::string& path, const char* name) {
  HKEY key;
  if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return "(no key)";
  char buf[1024] = {0};
  DWORD type = 0, size = sizeof buf - 1;
  LONG r = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buf), &size);
  RegCloseKey(key);
  return r == ERROR_SUCCESS && type == REG_SZ ? std::string(buf) : "(no value)";
}

// The editor's version key, as its installation leaves it; no trace of
// the module yet.
void prepareRegistry() {
  deleteTree(HKEY_CURRENT_USER, "Software\\Talvorn");
  deleteTree(HKEY_LOCAL_MACHINE, kHostApplication);
  HKEY key;
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, (std::string(kHostVersion) + "\\ACAD-1:409").c_str(), 0, nullptr, 0,
                      KEY_ALL_ACCESS, nullptr, &key, nullptr) == ERROR_SUCCESS)
    RegCloseKey(key);
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, kHostVersion, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) ==
      ERROR_SUCCESS) {
    const char version[] = "ACAD-1:409";
    RegSetValueExA(key, "CurVer", 0, REG_SZ, reinterpret_cast<const BYTE*>(version), sizeof version);
    RegCloseKey(key);
  }
}

// ---- driving the module -----------------------------------------------------------

bool runCommand(const char* globalName) {
  const Command* c = findCommand(globalName);
  if (!c) return false;
  c->function();
  pump(50);
  return true;
}

// A peek at the entity of `handle` (and inside it `inner`): the tip's text.
std::string peekAt(const char* handle, const char* inner = nullptr) {
  session().picked = idOfHandle(handle);
  session().pickedInside = inner ? idOfHandle(inner) : AcDbObjectId();
  cursorOnDrawing();
  if (!runCommand("Peek")) return "(no Peek command)";
  HWND tip = tipWindow();
  if (!tip || !IsWindowVisible(tip)) return "(no tip shown)";
  return windowText(tip);
}

// ---- the cases -------------------------------------------------------------------------

void caseExports() {
  expect(module.version() == 0xe0000, "acrxGetApiVersion answers 0xe0000");
  expect(module.setPtp(nullptr) == 0, "_SetacrxPtp answers 0");
}

void caseStartUp() {
  expect(module.send(AcRx::kInitAppMsg) == AcRx::kRetOK, "kInitAppMsg answers kRetOK");
  const std::string banner =
      "\nVistrel 1.0 loaded.\nCopyright (C) 1998 Talvorn. Type Vistrel to change the tip settings.\n";
  expect(session().transcript == banner, "the banner: " + quoted(session().transcript));
  const char* names[5] = {"Vistrel", "Peek", "VistrelStart", "VistrelUninstall", "VistrelTips"};
  expect(session().commands.size() == 5, "five commands, not " + number(session().commands.size()));
  for (size_t i = 0; i < 4 && i < session().commands.size(); ++i) {
    const Command& c = session().commands[i];
    expect(
        c.group == "Vistrel" && c.globalName == names[i] && c.localName == names[i] && c.flags == 5,
        "command " + number(i + 1) + ": " + c.group + " " + c.globalName + " " + c.localName + " " + number(c.flags));
  }
  HWND tip = tipWindow();
  expect(tip && !IsWindowVisible(tip), "the tip window is made hidden, a child of the main window");
  expect(vistrelLibraryCount() == 1, "the module joined the class library's resource chain");
}

void caseDrawingLoad() {
  expect(module.send(AcRx::kLoadDwgMsg) == AcRx::kRetOK, "kLoadDwgMsg answers kRetOK");
  expect(session().lispFunctions.size() == 2 && session().lispFunctions[0] == "Vistrel" &&
             session().lispFunctions[1] == "VistrelTip",
         "the LISP functions Vistrel and VistrelTip are defined");
}

void caseRegistry() {
  DWORD loadCtrls = 0;
  expect(readDword(HKEY_LOCAL_MACHINE, kHostApplication, "LoadCtrls", loadCtrls) && loadCtrls == 12,
         "LoadCtrls 12 in the editor's demand-load entry, not " + number(loadCtrls));
  std::string regPath = readString(HKEY_LOCAL_MACHINE, kHostApplication, "RegPath");
  expect(regPath == "\\\\HKEY_CURRENT_USER\\Software\\Talvorn\\Vistrel\\1.0", "RegPath " + quoted(regPath));
  std::string loader = readString(HKEY_CURRENT_USER, std::string(kAppRoot) + "\\Loader", "MODULE");
  char own[MAX_PATH] = {0};
  GetModuleFileNameA(module.handle, own, sizeof own);
  expect(loader == own, "Loader\\MODULE " + quoted(loader) + ", the module being " + quoted(own));
  expect(readString(HKEY_CURRENT_USER, std::string(kAppRoot) + "\\Commands", "Peek") == "Peek",
         "the Peek command in Commands");
  expect(readString(HKEY_CURRENT_USER, std::string(kAppRoot) + "\\Name", "Vistrel") == "Vistrel", "the group in Name");
}

// Each family's tip, as the substitute shows it for the same entity: lines,
// circles, arcs, points, polylines, text, references, solids, regions,
// dimensions (with and without overrides), images and viewports.
void caseFamilyTips() {
  const char* handles[] = {"10", "11", "12", "13", "14", "15", "16", "17", "19", "1A", "1B", "1C", "1D", "1E"};
  for (const char* h : handles) {
    std::string shown = peekAt(h);
    std::string want = expectedTip(h);
    expect(shown == want, std::string("entity ") + h + ": " + quoted(shown) + ", the substitute's " + quoted(want));
  }
}

// Each description of a solid prints a line feed on the command line and
// then shows the prompt again.
void caseSolidOnTheCommandLine() {
  size_t written = session().transcript.size(), called = session().calls.size();
  peekAt("19");
  std::string added = session().transcript.substr(written);
  int prompts = 0;
  for (size_t i = called; i < session().calls.size(); ++i) prompts += session().calls[i] == "acedPostCommandPrompt";
  expect(!added.empty() && added == std::string(added.size(), '\n'), "line feeds printed: " + quoted(added));
  expect(prompts == int(added.size()), number(prompts) + " prompts after " + number(added.size()) + " line feeds");
}

// Ctrl while a tip is shown peeks again, into the block reference.
void caseCtrl() {
  std::string outer = peekAt("17", "B1");
  expect(outer == expectedTip("17"), "the reference's tip first: " + quoted(outer));
  keybd_event(VK_CONTROL, 0, 0, 0);
  pump(200);
  std::string inner = tipWindow() ? windowText(tipWindow()) : "";
  keybd_event(VK_CONTROL, 0, KEYEVENTF_KEYUP, 0);
  pump(200);
  std::string want = "* " + expectedTip("18");
  expect(inner == want, "with Ctrl: " + quoted(inner) + ", not " + quoted(want));
  std::string after = tipWindow() ? windowText(tipWindow()) : "";
  expect(after == expectedTip("17"), "Ctrl released: " + quoted(after));
}

void caseOptionsCommand() {
  DWORD enabled = 7, interval = 0;
  session().keywordAnswers = {"Disable"};
  expect(runCommand("Vistrel"), "the Vistrel command is there");
  expect(!session().prompts.empty(), "the options question is asked");
  expect(readDword(HKEY_CURRENT_USER, std::string(kAppRoot) + "\\Settings", "Enabled", enabled) && enabled == 0,
         "Disable stores Enabled 0, not " + number(enabled));
  HWND tip = tipWindow();
  expect(tip && !IsWindowVisible(tip), "switching tips off hides the tip");
  session().keywordAnswers = {"Timer"};
  session().integerAnswers = {900};
  runCommand("Vistrel");
  expect(
      readDword(HKEY_CURRENT_USER, std::string(kAppRoot) + "\\Settings", "TimerInterval", interval) && interval == 900,
      "Timer 900 stores TimerInterval 900, not " + number(interval));
  session().keywordAnswers = {"Enable"};
  runCommand("Vistrel");
  expect(readDword(HKEY_CURRENT_USER, std::string(kAppRoot) + "\\Settings", "Enabled", enabled) && enabled == 1,
         "Enable stores Enabled 1");
}

void caseLispFunction() {
  resbuf arg{};
  arg.restype = RTSHORT;
  arg.resval.rint = 750;
  session().arguments = &arg;
  session().functionCode = 1;
  expect(module.send(AcRx::kInvkSubrMsg) == AcRx::kRetOK, "(Vistrel 750) answers kRetOK");
  const std::vector<Returned>& r = session().returned;
  expect(r.size() == 2 && r[0].type == RTT && r[1].type == RTSHORT && r[1].value == 750,
         "(Vistrel 750) returns (T 750)");
  DWORD interval = 0;
  expect(
      readDword(HKEY_CURRENT_USER, std::string(kAppRoot) + "\\Settings", "TimerInterval", interval) && interval == 750,
      "TimerInterval 750 stored, not " + number(interval));
  // (VistrelTip ename) of the line 10: its tip's two lines, as texts.
  resbuf line{};
  line.restype = RTENAME;
  line.resval.rlname[0] = long(abi::idOfHandle("10").asOldId());
  session().arguments = &line;
  session().functionCode = 2;
  expect(module.send(AcRx::kInvkSubrMsg) == AcRx::kRetOK, "(VistrelTip ename) answers kRetOK");
  expect(r.size() == 2 && r[0].type == RTSTR && r[1].type == RTSTR, "(VistrelTip ename) returns two lines");
  session().functionCode = 3;
  expect(module.send(AcRx::kInvkSubrMsg) == AcRx::kRetError, "function code 3 answers kRetError");
  session().arguments = nullptr;
}

// A rest of the real mouse over the drawing shows the tip by the timer.
void caseHover() {
  session().picked = idOfHandle("12");
  session().pickedInside = AcDbObjectId();
  RECT r;
  GetWindowRect(session().drawingWindow, &r);
  SetCursorPos(r.left + 20, r.top + 20);
  pump(100);
  cursorOnDrawing();
  pump(1500);
  HWND tip = tipWindow();
  std::string shown = tip && IsWindowVisible(tip) ? windowText(tip) : "(no tip shown)";
  expect(shown == expectedTip("12"), "after a rest: " + quoted(shown));
}

void caseUnload() {
  expect(module.send(AcRx::kUnloadDwgMsg) == AcRx::kRetOK, "kUnloadDwgMsg answers kRetOK");
  HWND tip = tipWindow();
  expect(tip && !IsWindowVisible(tip), "a drawing unload hides the tip");
  expect(module.send(AcRx::kUnloadAppMsg) == AcRx::kRetOK, "kUnloadAppMsg answers kRetOK");
  expect(session().commands.empty(), "the command group is removed");
  expect(!tipWindow(), "the tip window is destroyed");
  expect(vistrelLibraryCount() == 0, "the module's library left the resource chain");
  expect(AfxGetModuleState()->m_hCurrentResourceHandle == GetModuleHandleA(nullptr),
         "the editor's resources are current again");
  expect(FreeLibrary(module.handle) != 0, "the module unloads");
  WNDCLASSA cls;
  expect(!GetClassInfoA(module.handle, "VISTREL", &cls), "the window class is unregistered");
  const Balance& b = balance();
  expect(b.opened == b.closed, "objects opened " + number(b.opened) + ", closed " + number(b.closed));
  expect(b.textCopies == b.textCopiesFreed,
         "text copies " + number(b.textCopies) + ", freed " + number(b.textCopiesFreed));
  expect(b.resbufChains == b.resbufChainsFreed,
         "result-buffer chains " + number(b.resbufChains) + ", freed " + number(b.resbufChainsFreed));
  expect(b.selectionSets == b.selectionSetsFreed,
         "selection sets " + number(b.selectionSets) + ", freed " + number(b.selectionSetsFreed));
  // No hook or timer of the unloaded module is left to call into it.
  cursorOnDrawing();
  keybd_event(VK_CONTROL, 0, 0, 0);
  keybd_event(VK_CONTROL, 0, KEYEVENTF_KEYUP, 0);
  pump(300);
}

// What the module takes from no DLL writes as the standard says, over the
// editor's msvcrt.dll (its printf has three exponent digits of its own).
void caseRuntimePieces() {
  volatile double half = -2.5, big = 123456.0, huge = 1e308;
  expect(std::trunc(half) == -2 && std::trunc(-half) == 2, "trunc goes toward zero");
  expect(std::to_string(-5) == "-5" && std::to_string(4000000000u) == "4000000000", "whole numbers");
  expect(std::to_string(1LL << 40) == "1099511627776", "a long long");
  expect(std::to_string(0.5) == "0.500000", "a real: " + std::to_string(0.5));
  char buf[64];
  std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, big, std::chars_format::scientific, 2);
  expect(r.ec == std::errc() && std::string(buf, r.ptr) == "1.23e+05", "scientific: " + std::string(buf, r.ptr));
  r = std::to_chars(buf, buf + sizeof buf, huge * 10, std::chars_format::general, 3);
  expect(r.ec == std::errc() && std::string(buf, r.ptr) == "inf", "infinity: " + std::string(buf, r.ptr));
  r = std::to_chars(buf, buf + 3, huge, std::chars_format::fixed, 2);
  expect(r.ec == std::errc::value_too_large && r.ptr == buf + 3, "a text that does not fit is refused");
}

struct Case {
  const char* name;
  void (*run)();
};

// In this order: each case starts where the one before left the module.
const Case kCases[] = {
    {"TheModuleAnswersItsVersionAndLoadHook", caseExports},
    {"StartUpPrintsTheBannerAndRegistersTheCommandGroup", caseStartUp},
    {"ADrawingLoadDefinesTheLispFunction", caseDrawingLoad},
    {"StartUpWritesTheDemandLoadEntries", caseRegistry},
    {"PeekShowsEachFamilysTipAsTheSubstituteDoes", caseFamilyTips},
    {"ASolidsDescriptionLeavesTheCommandLineTidy", caseSolidOnTheCommandLine},
    {"CtrlOverAReferenceDescribesTheEntityInside", caseCtrl},
    {"TheOptionsCommandStoresItsAnswers", caseOptionsCommand},
    {"TheLispFunctionSetsTheIntervalAndAnswers", caseLispFunction},
    {"ARestOfTheMouseShowsTheTip", caseHover},
    {"UnloadReleasesEverythingTheModuleTook", caseUnload},
    {"TheRuntimePiecesWriteAsTheStandardSays", caseRuntimePieces},
};

int passed = 0, failed = 0;
const char* running = "";

// A case that brings the host down fails, and the run ends with its count.
LONG WINAPI reportCrash(EXCEPTION_POINTERS* info) {
  say("    crashed: exception 0x%08lx at %p\n", info->ExceptionRecord->ExceptionCode,
      info->ExceptionRecord->ExceptionAddress);
  say("[  FAILED  ] %s\n%d passed, %d failed\n", running, passed, failed + 1);
  ExitProcess(3);
  return EXCEPTION_EXECUTE_HANDLER;
}

}  // namespace

int run(int argc, char** argv) {
  const char* expected = nullptr;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--module") == 0) modulePath = argv[i + 1];
    if (std::strcmp(argv[i], "--expected") == 0) expected = argv[i + 1];
  }
  if (modulePath.empty() || !expected) {
    say("usage: acad.exe --module Vistrel.arx --expected families.describe.jsonl\n");
    return 2;
  }
  if (!readExpected(expected)) {
    say("acad.exe: %s: no tips to compare with\n", expected);
    return 2;
  }
  SetUnhandledExceptionFilter(reportCrash);
  makeDrawing();
  prepareRegistry();
  if (!makeWindows()) {
    say("acad.exe: the windows could not be made\n");
    return 2;
  }
  AfxGetModuleState()->m_hCurrentResourceHandle = GetModuleHandleA(nullptr);
  module.handle = LoadLibraryA(modulePath.c_str());
  if (!module.handle) {
    say("acad.exe: %s cannot be loaded (error %lu)\n", modulePath.c_str(), GetLastError());
    return 2;
  }
  module.entry = reinterpret_cast<EntryPoint>(GetProcAddress(module.handle, "acrxEntryPoint"));
  module.version = reinterpret_cast<ApiVersion>(GetProcAddress(module.handle, "acrxGetApiVersion"));
  module.setPtp = reinterpret_cast<SetPtp>(GetProcAddress(module.handle, "_SetacrxPtp"));
  if (!module.entry || !module.version || !module.setPtp) {
    say("acad.exe: %s lacks an entry point\n", modulePath.c_str());
    return 2;
  }
  for (const Case& c : kCases) {
    running = c.name;
    say("[ RUN      ] %s\n", c.name);
    failures.clear();
    c.run();
    for (const std::string& f : failures) say("    %s\n", f.c_str());
    say(failures.empty() ? "[       OK ] %s\n" : "[  FAILED  ] %s\n", c.name);
    ++(failures.empty() ? passed : failed);
  }
  say("%d passed, %d failed\n", passed, failed);
  return failed == 0 ? 0 : 1;
}

}  // namespace abi
