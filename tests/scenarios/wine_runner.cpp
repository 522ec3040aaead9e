// The scenarios on the real Win32 API, the Windows stage's runner: an editor
// build whose command line is replaced by the scenarios. It loads the module
// as the editor does, drives it with real input and the real message loop,
// runs the real editor (vistrel-editor.exe) for the scenarios of whole runs,
// and ends with the line "N passed, N failed".
//
// The module imports its host calls from "vistrel-editor.exe", so this
// program carries that name in a folder of its own.
#include <cstdio>
#include <cstdlib>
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

void useLargerFrameMetrics() {}

namespace {

// Starts a command line with its output and errors on a new pipe, whose
// reading end comes back in `output`, and its input on `input` (NUL when
// null).
bool startProcess(const std::string& line, HANDLE input, PROCESS_INFORMATION& pi, HANDLE& output) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE writeEnd = nullptr;
  if (!CreatePipe(&output, &writeEnd, &inherit, 0)) return false;
  SetHandleInformation(output, HANDLE_FLAG_INHERIT, 0);
  HANDLE none =
      input ? INVALID_HANDLE_VALUE
            : CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
  STARTUPINFOA si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = input ? input : none;
  si.hStdOutput = si.hStdError = writeEnd;
  std::vector<char> mutableLine(line.begin(), line.end());
  mutableLine.push_back(0);
  // Wine now and then refuses a start while an earlier process is still
  // going away; a moment later it succeeds.
  BOOL started = FALSE;
  for (int tries = 0; tries < 5 && !started; ++tries) {
    if (tries) Sleep(200);
    started = CreateProcessA(nullptr, mutableLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi);
  }
  CloseHandle(writeEnd);
  if (none != INVALID_HANDLE_VALUE) CloseHandle(none);
  if (!started) {
    CloseHandle(output);
    output = nullptr;
  }
  return started;
}

// Adds what is waiting on the pipe to `out`; false once the writer is gone
// and everything was read.
bool readPipe(HANDLE pipe, std::string& out) {
  char buf[4096];
  for (;;) {
    DWORD available = 0, n = 0;
    if (!PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr)) return false;  // the writer closed its end
    if (available == 0) return true;
    if (!ReadFile(pipe, buf, sizeof buf, &n, nullptr) || n == 0) return false;
    out.append(buf, n);
  }
}

std::string withoutReturns(const std::string& text) {
  std::string clean;
  for (char c : text)
    if (c != '\r') clean += c;
  return clean;
}

// Runs a command line to its end, for at most a minute.
EditorRun runToEnd(const std::string& line) {
  EditorRun run;
  PROCESS_INFORMATION pi{};
  HANDLE readEnd = nullptr;
  if (!startProcess(line, nullptr, pi, readEnd)) {
    run.out = "cannot start " + line + ": error " + std::to_string(GetLastError());
    return run;
  }
  ULONGLONG deadline = GetTickCount64() + 60000;
  while (readPipe(readEnd, run.out)) {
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
  run.out = withoutReturns(run.out);
  return run;
}

std::string editorLine(const std::vector<std::string>& args) {
  std::string line = quotedArgument(gEditorPath);
  for (const std::string& a : args) line += " " + quotedArgument(a);
  return line;
}

}  // namespace

EditorRun runEditor(const std::vector<std::string>& args) { return runToEnd(editorLine(args)); }

// Wine starts the system's shell as it starts a Windows program, though
// without a process to wait for: the shell sets the limit, starts the
// editor again through Wine, and leaves its output and exit status in a
// folder of /tmp, seen here through drive Z:. SIGXFSZ is a signal no
// Windows program can ignore, so the shell does.
EditorRun runEditorWithFileLimit(const std::vector<std::string>& args, int kilobytes) {
  static int runs = 0;
  std::string unixDir = "/tmp/vistrel-limited-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++runs);
  std::string dosDir = "Z:" + unixDir;
  for (char& c : dosDir)
    if (c == '/') c = '\\';
  std::string script = "mkdir -p " + unixDir + "; trap '' XFSZ; ulimit -f " + std::to_string(kilobytes) +
                       "; wine \"$0\" \"$@\" > " + unixDir + "/out 2>&1; echo $? > " + unixDir + "/status.new; mv " +
                       unixDir + "/status.new " + unixDir + "/status";
  EditorRun run;
  std::string line = "/bin/sh -c " + quotedArgument(script) + " " + editorLine(args);
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  std::vector<char> mutableLine(line.begin(), line.end());
  mutableLine.push_back(0);
  if (!CreateProcessA(nullptr, mutableLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
    run.out = "cannot start " + line;
    return run;
  }
  std::string status;
  for (ULONGLONG deadline = GetTickCount64() + 60000; GetTickCount64() < deadline; Sleep(50)) {
    status = readFile(dosDir + "\\status");
    if (!status.empty()) break;
  }
  run.out = withoutReturns(readFile(dosDir + "\\out"));
  if (status.empty())
    run.out += "\n(the editor did not end within a minute)";
  else
    run.status = std::atoi(status.c_str());
  std::error_code ignored;
  std::filesystem::remove_all(dosDir, ignored);
  return run;
}

struct EditorProcess::Process {
  PROCESS_INFORMATION pi{};
  HANDLE input = nullptr;   // our end of its input
  HANDLE output = nullptr;  // our end of its output
  int status = -1;
};

EditorProcess::EditorProcess(const std::vector<std::string>& args) : mProcess(std::make_unique<Process>()) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE readEnd = nullptr;
  if (!CreatePipe(&readEnd, &mProcess->input, &inherit, 0)) return;
  SetHandleInformation(mProcess->input, HANDLE_FLAG_INHERIT, 0);
  if (!startProcess(editorLine(args), readEnd, mProcess->pi, mProcess->output)) mProcess->pi.hProcess = nullptr;
  CloseHandle(readEnd);
}

EditorProcess::~EditorProcess() {
  kill();
  if (mProcess->input) CloseHandle(mProcess->input);
  if (mProcess->output) CloseHandle(mProcess->output);
}

bool EditorProcess::started() const { return mProcess->pi.hProcess != nullptr; }

void EditorProcess::type(const std::string& line) {
  std::string bytes = line + "\n";
  DWORD n = 0;
  if (mProcess->input) WriteFile(mProcess->input, bytes.data(), DWORD(bytes.size()), &n, nullptr);
}

bool EditorProcess::pull(unsigned ms) {
  if (!mProcess->output) return false;
  size_t before = mOut.size();
  bool open = readPipe(mProcess->output, mOut);
  if (open && mOut.size() == before && ms) Sleep(ms);
  mOut = withoutReturns(mOut);
  if (!open) {
    CloseHandle(mProcess->output);
    mProcess->output = nullptr;
  }
  return open;
}

EditorRun EditorProcess::finish() {
  if (mProcess->input) CloseHandle(mProcess->input);
  mProcess->input = nullptr;
  ULONGLONG deadline = GetTickCount64() + 60000;
  while (pull(20) && GetTickCount64() < deadline) {
  }
  if (mProcess->pi.hProcess) {
    WaitForSingleObject(mProcess->pi.hProcess, 5000);
    DWORD code = 0;
    if (GetExitCodeProcess(mProcess->pi.hProcess, &code) && code != STILL_ACTIVE) mProcess->status = int(code);
    CloseHandle(mProcess->pi.hProcess);
    CloseHandle(mProcess->pi.hThread);
    mProcess->pi = PROCESS_INFORMATION{};
  }
  return EditorRun{mProcess->status, mOut};
}

void EditorProcess::kill() {
  if (!mProcess->pi.hProcess) return;
  TerminateProcess(mProcess->pi.hProcess, 137);
  WaitForSingleObject(mProcess->pi.hProcess, 5000);
  CloseHandle(mProcess->pi.hProcess);
  CloseHandle(mProcess->pi.hThread);
  mProcess->pi = PROCESS_INFORMATION{};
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
