// The inputs that once broke a fuzz target (fuzz/regressions/TARGET/, where
// scripts/fuzz.sh saves what a run finds) and the hostile fixtures of each
// kind, replayed through the target's own check, each within a time limit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/checks.h"
#include "fuzz/script_check.h"
#include "fuzz/template_check.h"
#include "support/bounded.h"

namespace {

namespace fs = std::filesystem;

const std::string kSource = VISTREL_SOURCE_DIR;

std::string contentOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream os;
  os << in.rdbuf();
  return os.str();
}

// The files of a folder (none when it is missing), with one of the endings
// when any are given.
std::vector<fs::path> filesIn(const std::string& folder, const std::vector<std::string>& endings = {}) {
  std::vector<fs::path> out;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    if (!entry.is_regular_file()) continue;
    bool wanted = endings.empty();
    for (const std::string& e : endings) wanted = wanted || entry.path().extension() == e;
    if (wanted) out.push_back(entry.path());
  }
  return out;
}

}  // namespace

TEST(FuzzRegressions, EveryInputFoundOnceHoldsNow) {
  struct Target {
    std::string name;
    std::vector<std::string> fixtures;  // endings of the hostile fixtures it reads too
    std::function<bool(const std::string&)> holds;
  };
  const std::string drawing = kSource + "/fuzz/corpus/dxf_fuzz/script-drawing.dxf";
  const std::vector<Target> targets = {
      {"dxf_fuzz", {".dxf"}, vistrel::fuzz::dxfHolds},
      {"reg_fuzz", {".reg"}, vistrel::fuzz::regHolds},
      {"lisp_fuzz", {".scr"}, vistrel::fuzz::lispHolds},
      {"template_fuzz", {".tip"}, vistrel::fuzz::templateHolds},
      {"script_fuzz",
       {".scr"},
       [&](const std::string& text) { return vistrel::fuzz::scriptHolds(text, VISTREL_ARX_PATH, drawing); }},
  };
  for (const Target& t : targets) {
    std::vector<fs::path> inputs = filesIn(kSource + "/fuzz/regressions/" + t.name);
    for (const fs::path& p : filesIn(kSource + "/tests/fixtures/hostile", t.fixtures)) inputs.push_back(p);
    EXPECT_FALSE(inputs.empty()) << t.name;
    for (const fs::path& input : inputs) {
      std::string text = contentOf(input);
      BoundedRun run = runBounded(60, [&] { return t.holds(text) ? std::string() : "does not hold"; });
      EXPECT_TRUE(run.finished) << t.name << " " << input << run.failure;
      EXPECT_EQ(run.failure, "") << t.name << " " << input;
    }
  }
}
