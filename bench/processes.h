// Whole processes for the benchmarks that time what a user waits for: a
// command run with its output thrown away and the user's data folder of
// its own, its wall-clock time and peak resident size.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace vistrel_bench {

// One finished run: seconds negative when it did not end with status 0.
struct ProcessRun {
  double seconds = -1;
  double peakBytes = 0;
};

inline ProcessRun runProcess(const std::vector<std::string>& argv, const std::string& dataFolder) {
  ProcessRun run;
  auto start = std::chrono::steady_clock::now();
  pid_t child = fork();
  if (child == 0) {
    int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    setenv("XDG_DATA_HOME", dataFolder.c_str(), 1);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  rusage ru{};
  if (child < 0 || wait4(child, &status, 0, &ru) != child) return run;
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.peakBytes = double(ru.ru_maxrss) * 1024.0;
  return run;
}

inline double median(std::vector<double> v) {
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace vistrel_bench
