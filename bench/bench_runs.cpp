// Whole runs of the editor as a user waits for them, each timed beside its
// peer in the same run, the two taking turns (medians of wall-clock time):
//   StartUp             an empty drawing opened and the editor ended, beside
//                       a bare process (/bin/true): "x_of_a_bare_process",
//                       the target at most 3.5;
//   DescribeAll/NAME    describe-all of a repository drawing beside the
//                       reference-facts script computing the same facts with
//                       ezdxf (tests/drawings/reference_facts.py, Debian's
//                       python3-ezdxf): "x_faster_than_the_script", the
//                       target at least 10; "one_process_ms" the same
//                       describe-all kept to one process (--jobs 1);
//   TenThousandSplines  the same for a drawing of 10,000 splines, and the
//                       milliseconds an entity (at most 1);
//   Stacked/N           describe-all of 1,000 identical lines (N = 0) or
//                       arcs (N = 1) on top of each other (under 1 s);
//   StrayLine/N         the largest repository drawing with one line far
//                       out (at 1e8, N = 0, or 1e300, N = 1) beside the same
//                       drawing without it: "x_of_without", at most 2.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/processes.h"
#include "bench/synthetic_drawing.h"

namespace {

const std::string kEditor = VISTREL_EDITOR_PATH;
const std::string kScript = VISTREL_DRAWINGS_DIR "/reference_facts.py";
const std::string kPython = "/usr/bin/python3";

// A folder of this run's own, its files removed at the end.
const std::string& scratch() {
  static const std::string dir = [] {
    char name[] = "/tmp/vistrel-runs-XXXXXX";
    return std::string(mkdtemp(name) ? name : "/tmp");
  }();
  return dir;
}

// Seconds one run of a command takes, its output thrown away; negative
// when it did not end with status 0.
double runOnce(const std::vector<std::string>& argv) { return vistrel_bench::runProcess(argv, scratch()).seconds; }

using vistrel_bench::median;

// Medians of `runs` turns of each command, one after the other (after one
// warm-up each, unless the runs are long enough without); false when a run
// failed.
bool inTurns(const std::vector<std::string>& ours, const std::vector<std::string>& peer, int runs, double& oursSeconds,
             double& peerSeconds, bool warmUp = true) {
  std::vector<double> a, b;
  if (warmUp && (runOnce(ours) < 0 || (!peer.empty() && runOnce(peer) < 0))) return false;
  for (int i = 0; i < runs; ++i) {
    a.push_back(runOnce(ours));
    if (!peer.empty()) b.push_back(runOnce(peer));
    if (a.back() < 0 || (!peer.empty() && b.back() < 0)) return false;
  }
  oursSeconds = median(a);
  peerSeconds = peer.empty() ? 0 : median(b);
  return true;
}

std::vector<std::string> describeAll(const std::string& drawing) {
  return {kEditor, "describe-all", drawing, "--json", "--registry", scratch() + "/runs.reg"};
}

std::vector<std::string> script(const std::string& drawing) { return {kPython, kScript, drawing}; }

// The repository's drawings by name.
std::vector<std::string> drawings() {
  std::vector<std::string> out;
  if (DIR* d = opendir(VISTREL_DRAWINGS_DIR)) {
    while (dirent* e = readdir(d)) {
      std::string n = e->d_name;
      if (n.size() > 4 && n.substr(n.size() - 4) == ".dxf") out.push_back(std::string(VISTREL_DRAWINGS_DIR "/") + n);
    }
    closedir(d);
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::string nameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

void BM_StartUp(benchmark::State& state) {
  std::string empty = scratch() + "/empty.dxf";
  std::ofstream(empty) << "  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nEOF\n";
  double ours = 0, bare = 0;
  for (auto _ : state)
    if (!inTurns({kEditor, empty, "--script", "/dev/null", "--registry", scratch() + "/runs.reg"}, {"/bin/true"}, 50,
                 ours, bare)) {
      state.SkipWithError("a run failed");
      return;
    }
  state.counters["ours_ms"] = ours * 1e3;
  state.counters["bare_ms"] = bare * 1e3;
  state.counters["x_of_a_bare_process"] = ours / bare;
}
BENCHMARK(BM_StartUp)->Iterations(1)->Unit(benchmark::kMillisecond);

// Registered for each repository drawing by name (see main).
void BM_DescribeAll(benchmark::State& state, const std::string& drawing) {
  double ours = 0, theirs = 0, alone = 0, none = 0;
  std::vector<std::string> oneProcess = describeAll(drawing);
  oneProcess.insert(oneProcess.end(), {"--jobs", "1"});
  for (auto _ : state)
    if (!inTurns(describeAll(drawing), script(drawing), 5, ours, theirs) || !inTurns(oneProcess, {}, 5, alone, none)) {
      state.SkipWithError(("a run failed on " + drawing).c_str());
      return;
    }
  state.counters["ours_ms"] = ours * 1e3;
  state.counters["one_process_ms"] = alone * 1e3;
  state.counters["script_ms"] = theirs * 1e3;
  state.counters["x_faster_than_the_script"] = theirs / ours;
}

void BM_TenThousandSplines(benchmark::State& state) {
  std::string path = scratch() + "/splines.dxf";
  if (!vistrel_bench::writeSplineDrawing(path, 10000)) {
    state.SkipWithError("cannot write the drawing");
    return;
  }
  double ours = 0, theirs = 0;
  for (auto _ : state)
    // The script takes minutes: once each, ours warmed up by the reading
    // of the drawing it wrote.
    if (!inTurns(describeAll(path), script(path), 1, ours, theirs, false)) {
      state.SkipWithError("a run failed");
      return;
    }
  state.counters["ours_ms"] = ours * 1e3;
  state.counters["script_ms"] = theirs * 1e3;
  state.counters["ms_per_entity"] = ours * 1e3 / 10000;
  state.counters["x_faster_than_the_script"] = theirs / ours;
}
BENCHMARK(BM_TenThousandSplines)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Stacked(benchmark::State& state) {
  std::string path = scratch() + "/stacked.dxf";
  if (!vistrel_bench::writeStackedDrawing(path, 1000, state.range(0) == 1)) {
    state.SkipWithError("cannot write the drawing");
    return;
  }
  double ours = 0, none = 0;
  for (auto _ : state)
    if (!inTurns(describeAll(path), {}, 3, ours, none)) {
      state.SkipWithError("a run failed");
      return;
    }
  state.SetLabel(state.range(0) == 1 ? "1,000 arcs" : "1,000 lines");
  state.counters["ours_s"] = ours;
}
BENCHMARK(BM_Stacked)->DenseRange(0, 1)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_StrayLine(benchmark::State& state) {
  const std::string plain = VISTREL_DRAWINGS_DIR "/ezdxf_3_us_main.dxf";
  std::ifstream in(plain, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::string drawing = text.str();
  size_t at = drawing.find("ENTITIES");
  if (at == std::string::npos) {
    state.SkipWithError("no drawing to add to");
    return;
  }
  at = drawing.find('\n', at) + 1;
  const char* far = state.range(0) == 1 ? "1e300" : "1e8";
  drawing.insert(at, std::string("  0\nLINE\n  8\nSTRAY\n 10\n") + far + "\n 20\n" + far + "\n 30\n0\n 11\n-" + far +
                         "\n 21\n" + far + "\n 31\n0\n");
  std::string stray = scratch() + "/stray.dxf";
  std::ofstream(stray, std::ios::binary) << drawing;
  double with = 0, without = 0;
  for (auto _ : state)
    if (!inTurns(describeAll(stray), describeAll(plain), 5, with, without)) {
      state.SkipWithError("a run failed");
      return;
    }
  state.SetLabel(std::string("a line at ") + far);
  state.counters["with_ms"] = with * 1e3;
  state.counters["without_ms"] = without * 1e3;
  state.counters["x_of_without"] = with / without;
}
BENCHMARK(BM_StrayLine)->DenseRange(0, 1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  for (const std::string& drawing : drawings())
    benchmark::RegisterBenchmark(("BM_DescribeAll/" + nameOf(drawing)).c_str(), BM_DescribeAll, drawing)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::system(("rm -rf '" + scratch() + "'").c_str());
  return 0;
}
