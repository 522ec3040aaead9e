// The scenarios on the substitute Windows: GoogleTest runs each as a test of
// its own (Scenarios.NAME), with a fresh platform, text measured as the real
// GDI measures it, a fresh load of the module, and a scratch folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "sim/core/world.h"
#include "sim/platform/font_metrics.h"
#include "sim/platform/gdi_control.h"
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

EditorRun runEditor(const std::vector<std::string>& args) {
  std::string line;
  for (const std::string& a : args) {
    line += " '";
    for (char c : a) line += c == '\'' ? std::string("'\\''") : std::string(1, c);
    line += "'";
  }
  // The editor's data folder, where its registry file lives, is the scenario's.
  ::EditorRun r = runEditorIn(gScratch->path(), line);
  return EditorRun{r.status, r.out};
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
