// The mouse hook's common path, a movement inside the double-click square,
// timed through the thread's hook chain against a bare hook that does
// nothing but call CallNextHookEx. Prints the ratio of the two medians.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "bench/median_reporter.h"
#include "sim/core/editor/editor.h"
#include "sim/core/world.h"
#include "sim/platform/control.h"
#include "sim/substitute/inspect.h"

namespace {

HHOOK bareMouseHandle = nullptr;
HHOOK bareKeyHandle = nullptr;

LRESULT CALLBACK bareMouseHook(int code, WPARAM wParam, LPARAM lParam) {
  return CallNextHookEx(bareMouseHandle, code, wParam, lParam);
}

LRESULT CALLBACK bareKeyHook(int code, WPARAM wParam, LPARAM lParam) {
  return CallNextHookEx(bareKeyHandle, code, wParam, lParam);
}

// Two points 1 pixel apart, inside the square around the last counted point.
void movesInsideTheThreshold(benchmark::State& state) {
  MOUSEHOOKSTRUCT a{POINT{501, 301}, nullptr, HTCLIENT, 0};
  MOUSEHOOKSTRUCT b{POINT{502, 302}, nullptr, HTCLIENT, 0};
  bool flip = false;
  for (auto _ : state) {
    flip = !flip;
    LRESULT r = sim::win::runHooks(WH_MOUSE, HC_ACTION, WM_MOUSEMOVE, reinterpret_cast<LPARAM>(flip ? &a : &b));
    benchmark::DoNotOptimize(r);
  }
}

// The same chain shape as the module's: a mouse hook under a keyboard hook.
void BM_BareHook(benchmark::State& state) {
  sim::reset();
  bareMouseHandle = SetWindowsHookExA(WH_MOUSE, bareMouseHook, nullptr, GetCurrentThreadId());
  bareKeyHandle = SetWindowsHookExA(WH_KEYBOARD, bareKeyHook, nullptr, GetCurrentThreadId());
  movesInsideTheThreshold(state);
  UnhookWindowsHookEx(bareKeyHandle);
  UnhookWindowsHookEx(bareMouseHandle);
}

void BM_ModuleHook(benchmark::State& state) {
  sim::reset();
  std::string error;
  auto module = sim::editor::ArxModule::load(VISTREL_ARX_PATH, &error);
  if (!module || module->send(AcRx::kInitAppMsg) != AcRx::kRetOK) {
    state.SkipWithError(("cannot start the module: " + error).c_str());
    return;
  }
  module->send(AcRx::kLoadDwgMsg);
  // One counted movement sets the reference point; the rest stay inside.
  sim::win::mouseMove(POINT{500, 300});
  sim::win::advance(0);
  movesInsideTheThreshold(state);
  module->send(AcRx::kUnloadDwgMsg);
  module->send(AcRx::kUnloadAppMsg);
}

BENCHMARK(BM_BareHook)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_ModuleHook)->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  MedianReporter reporter;
  if (!runBenchmarks(argc, argv, reporter)) return 1;
  double bare = reporter.median("BM_BareHook"), hooked = reporter.median("BM_ModuleHook");
  if (bare > 0 && hooked > 0)
    std::printf("mouse hook common path: %.2fx the bare hook (%.1f ns against %.1f ns; target at most 1.10x)\n",
                hooked / bare, hooked, bare);
  benchmark::Shutdown();
  return 0;
}
