// The parity scenarios' small toolkit. Each scenario is written once and
// runs on both backends: by GoogleTest on the substitute Windows
// (gtest_adapter.cpp) and by the Windows stage's runner on the real Win32
// API under Wine (wine_runner.cpp). A scenario drives the module and the
// editor through the platform's control interface and the Win32 calls both
// backends offer, and reports through Check; what differs between the two
// runs is behind the adapter functions at the end of this file.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/win32.h"
#include "sim/core/editor/editor.h"
#include "sim/platform/control.h"

namespace scenario {

// Where a scenario's failed checks go: the adapter reports each and counts
// the scenario failed.
class Check {
 public:
  virtual ~Check() = default;
  virtual void fail(const std::string& what, const char* file, int line) = 0;
  void expect(bool ok, const std::string& what, const char* file, int line) {
    if (!ok) fail(what, file, line);
  }
};

struct Scenario {
  const char* name;
  void (*run)(Check&);
};

bool addScenario(const char* name, void (*run)(Check&));
// Every scenario, in the order of registration.
const std::vector<Scenario>& scenarios();

#define SCENARIO(name)                                                                                    \
  static void scenario_##name(::scenario::Check& check);                                                  \
  [[maybe_unused]] static const bool registered_##name = ::scenario::addScenario(#name, scenario_##name); \
  static void scenario_##name(::scenario::Check& check)

#define CHECK(cond) check.expect((cond), "CHECK(" #cond ")", __FILE__, __LINE__)
#define CHECK_MSG(cond, msg) check.expect((cond), std::string("CHECK(" #cond "): ") + (msg), __FILE__, __LINE__)
#define REQUIRE_MSG(cond, msg)                                                              \
  do {                                                                                      \
    if (!(cond)) {                                                                          \
      check.expect(false, std::string("REQUIRE(" #cond "): ") + (msg), __FILE__, __LINE__); \
      return;                                                                               \
    }                                                                                       \
  } while (0)
#define REQUIRE(cond)                                                \
  do {                                                               \
    if (!(cond)) {                                                   \
      check.expect(false, "REQUIRE(" #cond ")", __FILE__, __LINE__); \
      return;                                                        \
    }                                                                \
  } while (0)

// One editor session in this process: a fresh platform, the module loaded
// as the editor loads it, and everything taken down at the end.
class Editor {
 public:
  // With keepRegistry the module finds what an earlier session stored;
  // otherwise it starts as on a machine where it never ran.
  explicit Editor(bool keepRegistry = false);
  ~Editor();
  Editor(const Editor&) = delete;
  Editor& operator=(const Editor&) = delete;

  bool load();
  bool start();             // load, then kInitAppMsg
  bool startWithDrawing();  // start, then kLoadDwgMsg
  void stop();              // kUnloadDwgMsg, kUnloadAppMsg, unload

  HWND mainWindow() const;
  HWND drawingWindow() const;
  // The tip window, found by its class.
  HWND tipWindow() const;
  // A client point of the drawing window in screen coordinates.
  POINT drawingPoint(int x, int y) const;

  std::unique_ptr<sim::editor::ArxModule> module;
  bool started = false;
  bool drawing = false;
};

// Runs the message loop until `done` holds, at most `maxMs` milliseconds of
// the platform's clock: a loaded machine delivers timers late, never early.
bool advanceUntil(const std::function<bool()>& done, unsigned maxMs = 3000);

// The module's registered hide message.
UINT hideMessage();
// Messages of one kind that reached one window (sent or taken from the queue).
std::vector<sim::win::Delivery> deliveredTo(HWND hwnd, UINT message);
std::string text(HWND hwnd);
std::string rectText(const RECT& r);

// The registry as the Win32 calls give it (RegOpenKeyExA, RegQueryValueExA).
bool regHasKey(HKEY root, const std::string& path);
std::optional<DWORD> regDword(HKEY root, const std::string& path, const std::string& name);
std::optional<std::string> regString(HKEY root, const std::string& path, const std::string& name);
// The number of values of a key; -1 when it cannot be opened.
long regValueCount(HKEY root, const std::string& path);
// Removes the module's trees from both roots.
void regRemoveModuleTrees();

// The module's tree under HKEY_CURRENT_USER and its entry in the editor's.
extern const char kAppRoot[];
extern const char kHostApplication[];

// Keeps a picture of a rectangle of the screen as the scenario's `name`
// (a PNG file in pictureDir), when pictures are kept.
void keepPicture(Check& check, const RECT& screen, const std::string& name);

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);

// ---- provided by each adapter ----------------------------------------------

// The module under test.
const std::string& modulePath();
// Where scenarios keep the pictures they take; empty: nowhere.
const std::string& pictureDir();
// A picture's file in that folder.
std::string picturePath(const std::string& name);
// A file of the repository ("examples/site-plan.dxf").
std::string sourceFile(const std::string& relative);
// The module's file as the system names it (GetModuleFileNameA).
std::string moduleFileName();
// A file in a folder of the scenario's own, empty at its start.
std::string scratchFile(const std::string& name);
// Whether the platform's clock is virtual, so that timers fire exactly on
// time (the substitute); the real one fires them late under load.
bool exactClock();
// Gives the frames larger metrics (caption, menu bar and sizing frame), as
// another theme or resolution gives them, where the platform can stage them
// (the substitute); the real system's are the user's, left as they are.
void useLargerFrameMetrics();

// What one run of the drawing editor printed and answered.
struct EditorRun {
  int status = -1;
  std::string out;  // standard output and error together, without carriage returns
};
// Runs the editor as a user runs it, with no input on the terminal (and on
// the substitute a data folder of the scenario's own).
EditorRun runEditor(const std::vector<std::string>& args);
// The same with a limit on the size of every file it writes, in units of
// 1024 bytes, as `ulimit -f` sets it (a quota fails a write the same way).
EditorRun runEditorWithFileLimit(const std::vector<std::string>& args, int kilobytes);

// An editor started in the background, as a second user starts one while
// the first works, with its input open for one line at a time.
class EditorProcess {
 public:
  explicit EditorProcess(const std::vector<std::string>& args);
  ~EditorProcess();  // kills it when it still runs
  EditorProcess(const EditorProcess&) = delete;
  EditorProcess& operator=(const EditorProcess&) = delete;

  bool started() const;
  // Types a line (a line end is added).
  void type(const std::string& line);
  // Waits until the output holds `text` at least `times` times, at most
  // `ms` milliseconds; false when it did not come.
  bool waitFor(const std::string& text, int times = 1, unsigned ms = 30000);
  // Ends its input, waits for it to end and answers all it said.
  EditorRun finish();
  // Ends it at once, as kill -9 or the task manager does.
  void kill();
  // What it said so far.
  std::string output();

  struct Process;

 private:
  // Adds what it said within `ms` milliseconds to mOut; false once it ended
  // and said everything.
  bool pull(unsigned ms);

  std::unique_ptr<Process> mProcess;
  std::string mOut;
};

}  // namespace scenario
