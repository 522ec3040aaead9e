// A console reporter that also keeps each benchmark's median, so that a
// program can close with the ratio of two benchmarks of the same run.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

class MedianReporter : public benchmark::ConsoleReporter {
 public:
  // Colours only on a terminal.
  MedianReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.aggregate_name == "median") medians[r.run_name.function_name] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  // The median of a benchmark (by function name), or 0 when it did not run.
  double median(const std::string& name) const {
    auto it = medians.find(name);
    return it == medians.end() ? 0 : it->second;
  }

 private:
  std::map<std::string, double> medians;
};

// Runs the benchmarks the command line asks for, reporting to `reporter`;
// false when the command line holds an argument Google Benchmark does not
// know. The caller prints its ratios, then calls benchmark::Shutdown.
inline bool runBenchmarks(int& argc, char** argv, MedianReporter& reporter) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return false;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  return true;
}
