// The registry file at the sizes a long-used machine reaches: loading a
// file of 5,000, 20,000 and 100,000 keys (two values each), saving one
// changed value into it (the session's change merged into the file as it
// is now), and the check before each typed line when nothing changed. Load
// and save grow with the file's size, not faster: 20,000 keys take at most
// four times what 5,000 take, and 100,000 load in under a second.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "sim/core/world.h"
#include "sim/platform/registry_control.h"

namespace {

// A folder of its own for the benchmark's files, removed at the end.
struct BenchFolder {
  std::string path;
  BenchFolder() {
    char dir[] = "/tmp/vistrel-bench-XXXXXX";
    if (mkdtemp(dir)) path = dir;
  }
  ~BenchFolder() {
    if (!path.empty()) std::system(("rm -rf '" + path + "'").c_str());
  }
};

// Writes a registry file of `keys` keys below one, each with a number and a text.
bool writeKeys(const std::string& path, long keys) {
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (!f) return false;
  std::fprintf(f, "Windows Registry Editor Version 5.00\n\n");
  for (long i = 0; i < keys; ++i)
    std::fprintf(f, "[HKEY_CURRENT_USER\\Software\\Bulk\\K%06ld]\n\"V\"=dword:%08lx\n\"S\"=\"text %ld\"\n\n", i, i, i);
  return std::fclose(f) == 0;
}

// A file of `keys` keys in a fresh folder, loaded into a fresh registry.
bool loaded(benchmark::State& state, BenchFolder& folder, std::string& file) {
  file = folder.path + "/r.reg";
  std::string error;
  if (folder.path.empty() || !writeKeys(file, long(state.range(0)))) {
    state.SkipWithError("cannot write the registry file");
    return false;
  }
  sim::reset();
  if (!sim::win::regLoadFile(file, &error)) {
    state.SkipWithError(error.c_str());
    return false;
  }
  return true;
}

void BM_LoadRegistryFile(benchmark::State& state) {
  BenchFolder folder;
  std::string file, error;
  if (!loaded(state, folder, file)) return;
  for (auto _ : state) {
    state.PauseTiming();
    sim::reset();
    state.ResumeTiming();
    if (!sim::win::regLoadFile(file, &error)) state.SkipWithError(error.c_str());
  }
  state.counters["keys"] = double(state.range(0));
}

void BM_SaveOneChange(benchmark::State& state) {
  BenchFolder folder;
  std::string file, error;
  if (!loaded(state, folder, file)) return;
  DWORD n = 0;
  for (auto _ : state) {
    sim::win::regSetDword(HKEY_CURRENT_USER, "Software\\Bulk\\K000007", "V", ++n);
    if (!sim::win::regSaveFile(file, &error)) state.SkipWithError(error.c_str());
  }
  state.counters["keys"] = double(state.range(0));
}

void BM_SaveNothingChanged(benchmark::State& state) {
  BenchFolder folder;
  std::string file, error;
  if (!loaded(state, folder, file)) return;
  for (auto _ : state)
    if (!sim::win::regSaveFile(file, &error)) state.SkipWithError(error.c_str());
}

}  // namespace

BENCHMARK(BM_LoadRegistryFile)->Arg(5000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveOneChange)->Arg(5000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveNothingChanged)->Arg(5000)->Arg(100000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
