// Reading a drawing from memory as ASCII DXF and as binary DXF holding the
// same groups, in turn in one run: the milliseconds of each read and how
// many times faster the binary one is (the "binary_speedup" counter; the
// target is at least 1).
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include "sim/core/dxf/dxf_reader.h"
#include "sim/core/world.h"
#include "support/binary_dxf.h"

namespace {

const char* const kDrawings[] = {"ezdxf_3_us_main.dxf", "jscad_floorplan.dxf", "libredwg_example_2013.dxf"};

// One read of the drawing's bytes, in seconds; negative when it fails.
double timedRead(const std::string& bytes) {
  sim::reset();
  auto start = std::chrono::steady_clock::now();
  sim::dxf::ReadResult r = sim::dxf::readDxfText(bytes);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return r.ok ? seconds : -1;
}

void BM_ReadAsTextAndAsBinary(benchmark::State& state) {
  const char* name = kDrawings[state.range(0)];
  std::ifstream in(std::string(VISTREL_DRAWINGS_DIR "/") + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  std::string text = s.str(), binary = binary_dxf::fromText(text);
  double textSeconds = 0, binarySeconds = 0;
  long reads = 0;
  for (auto _ : state) {
    double t = timedRead(text), b = timedRead(binary);
    if (t < 0 || b < 0) {
      state.SkipWithError("the drawing was not read");
      return;
    }
    textSeconds += t;
    binarySeconds += b;
    ++reads;
  }
  state.SetLabel(name);
  state.counters["text_ms"] = textSeconds / double(reads) * 1e3;
  state.counters["binary_ms"] = binarySeconds / double(reads) * 1e3;
  state.counters["binary_speedup"] = textSeconds / binarySeconds;
  state.counters["text_bytes"] = double(text.size());
  state.counters["binary_bytes"] = double(binary.size());
  sim::reset();
}

}  // namespace

BENCHMARK(BM_ReadAsTextAndAsBinary)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->MinTime(2);

BENCHMARK_MAIN();
