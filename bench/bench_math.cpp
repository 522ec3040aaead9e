// The portable functions of the drawing's arithmetic against the C
// library's: each pair runs over the same arguments, of the sizes a
// drawing's coordinates, angles and ratios have, and the program closes
// with the ratio of every pair's medians.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "bench/median_reporter.h"
#include "sim/core/math/powers.h"
#include "sim/core/math/roots.h"
#include "sim/core/math/trig.h"

namespace {

constexpr int kArguments = 4096;

// The arguments of a kind: uniform in [lo, hi), either sign when asked.
enum class Kind { kCoordinates, kOtherCoordinates, kUnitInterval, kAngles, kPositives, kWheelSteps };
struct Range {
  double lo, hi;
  bool eitherSign;
};
constexpr Range kRanges[] = {{0, 5000, true}, {0, 5000, true},    {0, 1, true},
                             {0, 1.5, true},  {1e-3, 1e6, false}, {-4, 4, false}};

// The arguments of a kind, drawn once (each kind from its own seed).
template <Kind K>
const std::vector<double>& arguments() {
  static const std::vector<double> v = [] {
    const Range& r = kRanges[static_cast<int>(K)];
    std::mt19937_64 g(static_cast<unsigned>(K) + 1);
    std::uniform_real_distribution<double> u(r.lo, r.hi);
    std::vector<double> drawn(kArguments);
    for (double& x : drawn) x = r.eitherSign && (g() & 1) ? -u(g) : u(g);
    return drawn;
  }();
  return v;
}

// One function of one argument over its arguments, summed so that no call
// is left out.
template <double (*F)(double), const std::vector<double>& (*Args)()>
void unary(benchmark::State& state) {
  const std::vector<double>& x = Args();
  for (auto _ : state) {
    double sum = 0;
    for (double v : x) sum += F(v);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kArguments);
}

// One function of two arguments over pairs of them.
template <double (*F)(double, double), const std::vector<double>& (*First)(), const std::vector<double>& (*Second)()>
void binary(benchmark::State& state) {
  const std::vector<double>& x = First();
  const std::vector<double>& y = Second();
  for (auto _ : state) {
    double sum = 0;
    for (int i = 0; i < kArguments; ++i) sum += F(x[i], y[i]);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kArguments);
}

// The library's functions by address (the overloads of <cmath> pinned down).
double stdAtan2(double y, double x) { return std::atan2(y, x); }
double stdHypot(double x, double y) { return std::hypot(x, y); }
double stdAtan(double x) { return std::atan(x); }
double stdAsin(double x) { return std::asin(x); }
double stdAcos(double x) { return std::acos(x); }
double stdTan(double x) { return std::tan(x); }
double stdCbrt(double x) { return std::cbrt(x); }
double stdLog10(double x) { return std::log10(x); }
double stdWheel(double s) { return std::pow(1.25, s); }
double simWheel(double s) { return sim::math::pow(1.25, s); }
double stdSin(double x) { return std::sin(x); }

#define PAIR(name, stdF, simF, KIND)                                                       \
  BENCHMARK(KIND(stdF))->Name("BM_Std_" name)->Repetitions(7)->ReportAggregatesOnly(true); \
  BENCHMARK(KIND(simF))->Name("BM_Sim_" name)->Repetitions(7)->ReportAggregatesOnly(true)

#define XY(F) (binary<F, arguments<Kind::kCoordinates>, arguments<Kind::kOtherCoordinates>>)
#define COORD(F) (unary<F, arguments<Kind::kCoordinates>>)
#define UNIT(F) (unary<F, arguments<Kind::kUnitInterval>>)
#define ANGLE(F) (unary<F, arguments<Kind::kAngles>>)
#define POSITIVE(F) (unary<F, arguments<Kind::kPositives>>)
#define WHEEL(F) (unary<F, arguments<Kind::kWheelSteps>>)

PAIR("atan2", stdAtan2, sim::math::atan2, XY);
PAIR("hypot", stdHypot, sim::math::hypot, XY);
PAIR("atan", stdAtan, sim::math::atan, COORD);
PAIR("asin", stdAsin, sim::math::asin, UNIT);
PAIR("acos", stdAcos, sim::math::acos, UNIT);
PAIR("tan", stdTan, sim::math::tan, ANGLE);
PAIR("sin", stdSin, sim::math::sin, ANGLE);
PAIR("cbrt", stdCbrt, sim::math::cbrt, POSITIVE);
PAIR("log10", stdLog10, sim::math::log10, POSITIVE);
PAIR("pow", stdWheel, simWheel, WHEEL);

}  // namespace

int main(int argc, char** argv) {
  MedianReporter reporter;
  if (!runBenchmarks(argc, argv, reporter)) return 1;
  for (const char* name : {"atan2", "hypot", "atan", "asin", "acos", "tan", "sin", "cbrt", "log10", "pow"}) {
    double library = reporter.median(std::string("BM_Std_") + name);
    double portable = reporter.median(std::string("BM_Sim_") + name);
    if (library > 0 && portable > 0)
      std::printf("%-6s portable %.2fx the library's (%.1f ns against %.1f ns a call)\n", name, portable / library,
                  portable / kArguments, library / kArguments);
  }
  benchmark::Shutdown();
  return 0;
}
