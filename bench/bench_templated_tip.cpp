// A templated tip beside the built-in tip of the same entity, in the same
// run: one Peek (the pick, the selection guard, the description, the tip
// window) over a line, whose section asks for the segment and station at
// the cursor and the distance from the last point, and over a block
// reference, whose section asks for an attribute. The built-in tips are
// timed with the template forgotten (VistrelTips Builtin), the templated
// ones with it read again (Reload); the program ends with the ratios.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "bench/median_reporter.h"
#include "sim/core/db/block_reference.h"
#include "sim/core/db/entities.h"
#include "sim/core/db/text.h"
#include "sim/core/editor/cmdline.h"
#include "sim/core/editor/editor.h"
#include "sim/core/editor/support_files.h"
#include "sim/core/editor/view.h"
#include "sim/core/world.h"
#include "sim/platform/control.h"

namespace {

// The site plan's sections for the two entities, after one that neither takes.
const char kTemplate[] =
    "[VIEWPORT]\n$(hide)\n"
    "[INSERT:WELL*]\n$(header)\n  Well $(block), depth $(attr,DEPTH)  Rotation: $(rotation)\n"
    "$(if,$(sel,count,raw),\"  Selected: \"$(sel,count))\n"
    "[LINE]\n$(header)\n  Property line: $(seg,length) at $(seg,bearing)\n"
    "  Station $(station) from its start, $(fromlast,dist) from the last point\n"
    "$(if,$(sel,count,raw),\"  Selected: \"$(sel,count))\n"
    "[*]\n$(default)\n";

// Where the cursor rests: on the line, on the well.
constexpr double kLineX = 20, kLineY = 5;
constexpr double kWellX = 60, kWellY = 5;

struct Bench {
  std::unique_ptr<sim::editor::ArxModule> module;
  std::string folder;

  void prepare() {
    if (module) return;
    char dir[] = "/tmp/vistrel-tip-bench-XXXXXX";
    if (!mkdtemp(dir)) std::exit(2);
    folder = dir;
    std::ofstream(folder + "/VISTREL.TIP") << kTemplate;
    sim::reset();
    sim::editor::setSupportFolders({folder});
    std::string error;
    module = sim::editor::ArxModule::load(VISTREL_ARX_PATH, &error);
    if (!module) {
      std::fprintf(stderr, "bench_templated_tip: %s\n", error.c_str());
      std::exit(2);
    }
    module->send(AcRx::kInitAppMsg);
    module->send(AcRx::kLoadDwgMsg);
    sim::db::EntityProps props;
    sim::db::addLine(props, AcGePoint3d(0, 0, 0), AcGePoint3d(40, 10, 0));
    AcDbObjectId block = sim::db::addBlock("WELL");
    sim::db::EntityProps inside;
    inside.block = block;
    sim::db::addCircle(inside, AcGePoint3d(0, 0, 0), 2);
    sim::db::BlockReferenceParams well;
    well.block = block;
    well.position = AcGePoint3d(kWellX - 2, kWellY, 0);
    sim::db::AttributeParams depth;
    depth.tag = "DEPTH";
    depth.text.text = "120 FT";
    well.attributes.push_back(depth);
    sim::db::addInsert(props, well);
    sim::editor::setView(40, 10, 80);
  }
  void tips(bool templated) {
    sim::editor::queueInput(templated ? "Reload" : "Builtin");
    sim::editor::runCommand("VistrelTips");
    sim::editor::clearTranscript();
  }
};

Bench& bench() {
  static Bench& b = *new Bench();  // outlives static destruction
  return b;
}

void peekOver(benchmark::State& state, bool templated, double x, double y) {
  bench().prepare();
  bench().tips(templated);
  HWND tip = sim::win::findWindow("VISTREL");
  sim::win::setCursor(sim::editor::screenOfWorld(x, y));
  // First tips load fonts and fill caches: not part of a tip's cost.
  for (int i = 0; i < 16; ++i) sim::editor::runCommand("Peek");
  long shown = 0, count = 0;
  for (auto _ : state) {
    sim::editor::runCommand("Peek");
    shown += IsWindowVisible(tip) ? 1 : 0;
    ++count;
  }
  if (shown != count) state.SkipWithError("no tip");
}

void BM_BuiltinTipOfALine(benchmark::State& s) { peekOver(s, false, kLineX, kLineY); }
void BM_TemplatedTipOfALine(benchmark::State& s) { peekOver(s, true, kLineX, kLineY); }
void BM_BuiltinTipOfAWell(benchmark::State& s) { peekOver(s, false, kWellX, kWellY); }
void BM_TemplatedTipOfAWell(benchmark::State& s) { peekOver(s, true, kWellX, kWellY); }

// Built-in and templated one after the other, so that both meet the same
// state of the machine.
BENCHMARK(BM_BuiltinTipOfALine)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_TemplatedTipOfALine)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_BuiltinTipOfAWell)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_TemplatedTipOfAWell)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  MedianReporter reporter;
  if (!runBenchmarks(argc, argv, reporter)) return 1;
  for (const char* entity : {"ALine", "AWell"}) {
    double builtin = reporter.median(std::string("BM_BuiltinTipOf") + entity);
    double templated = reporter.median(std::string("BM_TemplatedTipOf") + entity);
    if (builtin > 0 && templated > 0)
      std::printf("templated tip of %s: %.2fx the built-in tip (%.1f us against %.1f us; the target: at most 2x)\n",
                  entity[1] == 'L' ? "a line" : "a well", templated / builtin, templated, builtin);
  }
  std::system(("rm -rf '" + bench().folder + "'").c_str());
  benchmark::Shutdown();
  return 0;
}
