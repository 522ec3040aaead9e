// The scenarios on the real Win32 API, the Windows stage's runner: an editor
// build whose command line is replaced by the scenarios. It loads the module
// as the editor does, drives it with real input and the real message loop,
// runs the real editor (vistrel-editor.exe) for the scenarios of whole runs,
// and ends with the line "N passed, N failed".
//
// The module imports its host calls from "vistrel-editor.exe", so this
// program carries that name in a folder of its own.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "host/win32.h"
#include "tests/scenarios/scenario.h"

namespace scenario {
namespace {

std::string gModulePath, gEditorPath, gPictureDir, gScratch, gSourceDir = ".";

// A failed check is printed with its place and counted.
class PrintedCheck : public Check {
 public:
  int failures = 0;
  void fail(const std::string& what, const char* file, int line) override {
    ++failures;
    std::printf("    %s:%d: %s\n", file, line, what.c_str());
    std::fflush(stdout);
  }
};

// One argument as the C runtime splits a command line: quoted, with the
// backslashes before a quote doubled.
std::string quotedArgument(const std::string& a) {
  if (!a.empty() && a.find_first_of(" \t\"") == std::string::npos) return a;
  std::string out = "\"";
  size_t slashes = 0;
  for (char c : a) {
    if (c == '\\') {
      ++slashes;
      continue;
    }
    out.append(c == '"' ? 2 * slashes + 1 : slashes, '\\');
    slashes = 0;
    out += c;
  }
  out.append(2 * slashes, '\\');
  return out + "\"";
}

}  // namespace

const std::string& modulePath() { return gModulePath; }
const std::string& pictureDir() { return gPictureDir; }
std::string picturePath(const std::string& name) { return gPictureDir + "\\" + name; }

std::string moduleFileName() {
  HMODULE h = nullptr;
  char buf[MAX_PATH] = {0};
  if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, gModulePath.c_str(), &h))
    GetModuleFileNameA(h, buf, sizeof buf);
  return buf;
}

std::string sourceFile(const std::string& relative) { return gSourceDir + "/" + relative; }

std::string scratchFile(const std::string& name) { return gScratch + "\\" + name; }

bool exactClock() { return false; }

EditorRun runEditor(const std::vector<std::string>& args) {
  EditorRun run;
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE readEnd = nullptr, writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return run;
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  HANDLE none =
      CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
  std::string line = quotedArgument(gEditorPath);
  for (const std::string& a : args) line += " " + quotedArgument(a);
  STARTUPINFOA si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = none;
  si.hStdOutput = si.hStdError = writeEnd;
  PROCESS_INFORMATION pi{};
  std::vector<char> mutableLine(line.begin(), line.end());
  mutableLine.push_back(0);
  BOOL started = CreateProcessA(nullptr, mutableLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi);
  CloseHandle(writeEnd);
  if (none != INVALID_HANDLE_VALUE) CloseHandle(none);
  if (!started) {
    CloseHandle(readEnd);
    run.out = "cannot start " + gEditorPath;
    return run;
  }
  // Reads while the editor runs, for at most a minute.
  ULONGLONG deadline = GetTickCount64() + 60000;
  char buf[4096];
  for (;;) {
    DWORD available = 0, n = 0;
    if (!PeekNamedPipe(readEnd, nullptr, 0, nullptr, &available, nullptr)) break;  // the editor closed its end
    if (available > 0) {
      if (!ReadFile(readEnd, buf, sizeof buf, &n, nullptr) || n == 0) break;
      run.out.append(buf, n);
      continue;
    }
    if (GetTickCount64() > deadline) {
      TerminateProcess(pi.hProcess, 1);
      run.out += "\n(the editor did not end within a minute)";
      break;
    }
    WaitForSingleObject(pi.hProcess, 20);
  }
  WaitForSingleObject(pi.hProcess, 5000);
  DWORD code = 0;
  if (GetExitCodeProcess(pi.hProcess, &code) && code != STILL_ACTIVE) run.status = int(code);
  CloseHandle(pi.hProcess);
  CloseHandle(pi.hThread);
  CloseHandle(readEnd);
  std::string clean;
  for (char c : run.out)
    if (c != '\r') clean += c;
  run.out = clean;
  return run;
}

}  // namespace scenario

int main(int argc, char** argv) {
  std::string only;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--module" && i + 1 < argc)
      scenario::gModulePath = argv[++i];
    else if (a == "--editor" && i + 1 < argc)
      scenario::gEditorPath = argv[++i];
    else if (a == "--only" && i + 1 < argc)
      only = argv[++i];
    else if (a == "--pictures" && i + 1 < argc)
      scenario::gPictureDir = argv[++i];
    else if (a == "--source" && i + 1 < argc)
      scenario::gSourceDir = argv[++i];
    else {
      std::fprintf(stderr,
                   "usage: vistrel-editor --module PATH --editor PATH [--source DIR] [--only NAME] [--pictures DIR]"
                   "  (the Windows stage's scenario runner; DIR the repository, by default the current folder)\n");
      return 2;
    }
  }
  if (scenario::gModulePath.empty() || scenario::gEditorPath.empty()) {
    std::fprintf(stderr, "scenarios: --module PATH and --editor PATH are required\n");
    return 2;
  }
  char temp[MAX_PATH] = {0};
  GetTempPathA(sizeof temp, temp);
  std::string root = std::string(temp) + "vistrel-scenarios-" + std::to_string(GetCurrentProcessId());
  int passed = 0, failed = 0;
  for (const auto& s : scenario::scenarios()) {
    if (!only.empty() && only != s.name) continue;
    std::printf("[ RUN      ] %s\n", s.name);
    std::fflush(stdout);
    scenario::gScratch = root + "\\" + s.name;
    std::error_code ignored;
    std::filesystem::create_directories(scenario::gScratch, ignored);
    scenario::PrintedCheck check;
    s.run(check);
    std::filesystem::remove_all(scenario::gScratch, ignored);
    if (check.failures == 0) {
      ++passed;
      std::printf("[       OK ] %s\n", s.name);
    } else {
      ++failed;
      std::printf("[  FAILED  ] %s\n", s.name);
    }
    std::fflush(stdout);
  }
  std::error_code ignored;
  std::filesystem::remove_all(root, ignored);
  std::printf("%d passed, %d failed\n", passed, failed);
  std::fflush(stdout);
  return failed == 0 && passed > 0 ? 0 : 1;
}
