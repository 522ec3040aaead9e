// The scenarios on the substitute Windows: GoogleTest runs each as a test of
// its own (Scenarios.NAME), with a fresh platform, text measured as the real
// GDI measures it, a fresh load of the module, and a scratch folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

#include "sim/core/world.h"
#include "sim/platform/font_metrics.h"
#include "sim/platform/gdi_control.h"
#include "sim/substitute/inspect.h"
#include "support/editor_process.h"
#include "tests/scenarios/scenario.h"

namespace scenario {
namespace {

std::unique_ptr<TempDir> gScratch;

// A failed check is a GoogleTest failure at the scenario's line.
class TestCheck : public Check {
 public:
  void fail(const std::string& what, const char* file, int line) override { ADD_FAILURE_AT(file, line) << what; }
};

class ScenarioTest : public ::testing::Test {
 public:
  explicit ScenarioTest(void (*run)(Check&)) : mRun(run) {}
  void SetUp() override {
    sim::reset();
    ASSERT_TRUE(sim::win::useRealFontMetrics());
    gScratch = std::make_unique<TempDir>();
  }
  void TestBody() override {
    TestCheck check;
    mRun(check);
  }
  void TearDown() override {
    sim::reset();
    sim::win::setTextMeasurer(nullptr);
    gScratch.reset();
  }

 private:
  void (*mRun)(Check&);
};

}  // namespace

const std::string& modulePath() {
  static const std::string path = VISTREL_ARX_PATH;
  return path;
}

// Pictures of the substitute's screen go where VISTREL_SCENARIO_PICTURES
// says, when it is set.
const std::string& pictureDir() {
  static const std::string dir = [] {
    const char* d = std::getenv("VISTREL_SCENARIO_PICTURES");
    return std::string(d ? d : "");
  }();
  return dir;
}

std::string picturePath(const std::string& name) { return pictureDir() + "/" + name; }

std::string sourceFile(const std::string& relative) { return std::string(VISTREL_SOURCE_DIR) + "/" + relative; }

// The substitute's GetModuleFileNameA names the file as it was loaded.
std::string moduleFileName() { return modulePath(); }

std::string scratchFile(const std::string& name) { return gScratch->file(name); }

bool exactClock() { return true; }

void useLargerFrameMetrics() {
  sim::win::setSystemMetric(SM_CYCAPTION, 31);
  sim::win::setSystemMetric(SM_CYMENU, 27);
  sim::win::setSystemMetric(SM_CXFRAME, 8);
  sim::win::setSystemMetric(SM_CYFRAME, 8);
}

// Each argument in single quotes, for the shell.
std::string shellWords(const std::vector<std::string>& args) {
  std::string line;
  for (const std::string& a : args) {
    line += " '";
    for (char c : a) line += c == '\'' ? std::string("'\\''") : std::string(1, c);
    line += "'";
  }
  return line;
}

EditorRun runEditor(const std::vector<std::string>& args) {
  // The editor's data folder, where its registry file lives, is the scenario's.
  ::EditorRun r = runEditorIn(gScratch->path(), shellWords(args));
  return EditorRun{r.status, r.out};
}

EditorRun runEditorWithFileLimit(const std::vector<std::string>& args, int kilobytes) {
  ::EditorRun r = runShell("(ulimit -f " + std::to_string(kilobytes) + "; XDG_DATA_HOME='" + gScratch->path() + "' '" +
                           VISTREL_EDITOR_PATH + "'" + shellWords(args) + ") < /dev/null 2>&1");
  return EditorRun{r.status, r.out};
}

// The editor's process, its input and its output (with its errors).
struct EditorProcess::Process {
  pid_t pid = -1;
  int input = -1, output = -1;
  int status = -1;
};

EditorProcess::EditorProcess(const std::vector<std::string>& args) : mProcess(std::make_unique<Process>()) {
  int in[2], out[2];
  if (pipe2(in, O_CLOEXEC) != 0) return;
  if (pipe2(out, O_CLOEXEC) != 0) {
    close(in[0]);
    close(in[1]);
    return;
  }
  std::vector<std::string> argv{VISTREL_EDITOR_PATH};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> cargv;
  for (std::string& a : argv) cargv.push_back(a.data());
  cargv.push_back(nullptr);
  std::string data = gScratch->path();
  pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(out[1], 2);
    for (int fd : {in[0], in[1], out[0], out[1]}) close(fd);
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    execv(cargv[0], cargv.data());
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  mProcess->pid = pid;
  mProcess->input = in[1];
  mProcess->output = out[0];
  fcntl(out[0], F_SETFL, O_NONBLOCK);
}

EditorProcess::~EditorProcess() {
  if (mProcess->pid > 0) kill();
  if (mProcess->input >= 0) close(mProcess->input);
  if (mProcess->output >= 0) close(mProcess->output);
}

bool EditorProcess::started() const { return mProcess->pid > 0; }

void EditorProcess::type(const std::string& line) {
  std::string bytes = line + "\n";
  if (mProcess->input >= 0 && write(mProcess->input, bytes.data(), bytes.size()) < 0) return;
}

bool EditorProcess::pull(unsigned ms) {
  if (mProcess->output < 0) return false;
  pollfd p{mProcess->output, POLLIN, 0};
  if (poll(&p, 1, int(ms)) <= 0) return true;
  char buf[4096];
  for (;;) {
    ssize_t n = read(mProcess->output, buf, sizeof buf);
    if (n > 0) {
      mOut.append(buf, size_t(n));
      continue;
    }
    if (n < 0 && errno == EAGAIN) return true;
    close(mProcess->output);  // the end: every writer is gone
    mProcess->output = -1;
    return false;
  }
}

EditorRun EditorProcess::finish() {
  if (mProcess->input >= 0) close(mProcess->input);
  mProcess->input = -1;
  while (pull(1000)) {
  }
  if (mProcess->pid > 0) {
    int st = 0;
    waitpid(mProcess->pid, &st, 0);
    mProcess->status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    mProcess->pid = -1;
  }
  return EditorRun{mProcess->status, mOut};
}

void EditorProcess::kill() {
  if (mProcess->pid <= 0) return;
  ::kill(mProcess->pid, SIGKILL);
  waitpid(mProcess->pid, nullptr, 0);
  mProcess->pid = -1;
}

}  // namespace scenario

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  for (const scenario::Scenario& s : scenario::scenarios()) {
    void (*run)(scenario::Check&) = s.run;
    ::testing::RegisterTest("Scenarios", s.name, nullptr, nullptr, __FILE__, __LINE__,
                            [run]() -> ::testing::Test* { return new scenario::ScenarioTest(run); });
  }
  return RUN_ALL_TESTS();
}
