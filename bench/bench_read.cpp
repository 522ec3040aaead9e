// Reading a drawing of 1,000,000 lines, beside the limit of any reader of
// its text in the same run: the file mapped, every line found with memchr
// and every group code and number parsed with from_chars, nothing kept.
//   ReadLines         the DXF reader in this process: "x_of_the_limit" (the
//                     target at most 3) and the peak resident bytes a line
//                     costs, the file's text and the reader's records
//                     included ("peak_rss_bytes_per_line");
//   OpenWholeProcess  the editor opening the drawing and ending, beside this
//                     program reading it as the limit does, each a process of
//                     its own: "x_of_the_limit" (at most 5), and the editor's
//                     peak resident bytes a line net of its peak with an
//                     empty drawing ("net_bytes_per_line", at most 500).
// The lines are written as ezdxf and AutoCAD write them: handle, owner,
// subclass markers, layer, colour (180 bytes of text a line).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bench/processes.h"
#include "sim/core/dxf/dxf_reader.h"
#include "sim/core/world.h"

namespace {

constexpr long kLines = 1000000;

// Writes a drawing of `lines` lines, one to a cell of a square grid; false
// when the file cannot be written.
bool writeLines(const std::string& path, long lines) {
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (!f) return false;
  long side = long(std::ceil(std::sqrt(double(lines))));
  std::fprintf(f,
               "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1027\n  9\n$HANDSEED\n  5\n%lX\n  0\nENDSEC\n"
               "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n  5\n2\n 70\n1\n"
               "  0\nLAYER\n  5\n10\n  2\nLINES\n 70\n0\n 62\n7\n  6\nCONTINUOUS\n  0\nENDTAB\n  0\nENDSEC\n"
               "  0\nSECTION\n  2\nBLOCKS\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n",
               lines + 0x1000);
  for (long i = 0; i < lines; ++i) {
    double x = double(i % side) * 10 + 0.123456789012, y = double(i / side) * 10 + 0.987654321098;
    std::fprintf(f,
                 "  0\nLINE\n  5\n%lX\n330\n1F\n100\nAcDbEntity\n  8\nLINES\n 62\n     7\n100\nAcDbLine\n"
                 " 10\n%.12f\n 20\n%.12f\n 30\n0.0\n 11\n%.12f\n 21\n%.12f\n 31\n0.0\n",
                 i + 0x100, x, y, x + 6.25, y + 3.125);
  }
  std::fprintf(f, "  0\nENDSEC\n  0\nEOF\n");
  return std::fclose(f) == 0;
}

// The limit: the file mapped, its lines found, codes and the numbers of
// number codes parsed; answers how many numbers (negative when the file
// cannot be mapped).
long readAsTheLimit(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY);
  struct stat sb;
  if (fd < 0 || fstat(fd, &sb) != 0 || sb.st_size <= 0) return -1;
  size_t size = size_t(sb.st_size);
  void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  close(fd);
  if (mapped == MAP_FAILED) return -1;
  const char* p = static_cast<const char*>(mapped);
  const char* end = p + size;
  long numbers = 0;
  int code = -1;
  while (p < end) {
    const char* nl = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
    if (!nl) nl = end;
    const char* v = p;
    while (v < nl && *v == ' ') ++v;
    if (code < 0) {
      std::from_chars(v, nl, code);
    } else {
      double number;
      if (((code >= 10 && code < 60) || (code >= 60 && code < 80)) && std::from_chars(v, nl, number).ec == std::errc())
        ++numbers;
      code = -1;
    }
    p = nl + 1;
  }
  munmap(mapped, size);
  return numbers;
}

double secondsOf(const std::function<void()>& work) {
  auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

using vistrel_bench::median;
using vistrel_bench::ProcessRun;
using vistrel_bench::runProcess;

// The drawing, written once for the run in a folder of its own.
struct Files {
  std::string dir, lines, empty;
  bool ok = false;
  Files() {
    char name[] = "/tmp/vistrel-bench-XXXXXX";
    if (!mkdtemp(name)) return;
    dir = name;
    lines = dir + "/lines.dxf";
    empty = dir + "/empty.dxf";
    std::FILE* e = std::fopen(empty.c_str(), "w");
    ok = e && std::fputs("  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nEOF\n", e) >= 0 && std::fclose(e) == 0 &&
         writeLines(lines, kLines);
  }
  ~Files() { std::system(("rm -rf '" + dir + "'").c_str()); }
};
Files& files() {
  static Files f;
  return f;
}

std::string self;  // this program, for the limit as a process of its own

void BM_ReadLines(benchmark::State& state) {
  if (!files().ok) {
    state.SkipWithError("cannot write the drawing");
    return;
  }
  std::vector<double> ours, limit;
  size_t read = 0;
  for (auto _ : state) {
    limit.push_back(secondsOf([] { benchmark::DoNotOptimize(readAsTheLimit(files().lines)); }));
    sim::reset();
    sim::dxf::ReadResult r;
    ours.push_back(secondsOf([&] { r = sim::dxf::readDxfFile(files().lines); }));
    if (!r.ok) {
      state.SkipWithError(r.describeFault(files().lines).c_str());
      return;
    }
    read = r.model.size();
  }
  limit.push_back(secondsOf([] { benchmark::DoNotOptimize(readAsTheLimit(files().lines)); }));
  rusage ru;
  getrusage(RUSAGE_SELF, &ru);
  if (read != size_t(kLines)) return;
  state.counters["read_ms"] = median(ours) * 1e3;
  state.counters["limit_ms"] = median(limit) * 1e3;
  state.counters["x_of_the_limit"] = median(ours) / median(limit);
  state.counters["peak_rss_bytes_per_line"] = double(ru.ru_maxrss) * 1024.0 / double(kLines);
  sim::reset();
}
// The first iteration's peak is the process's: later ones only repeat it.
BENCHMARK(BM_ReadLines)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_OpenWholeProcess(benchmark::State& state) {
  if (!files().ok) {
    state.SkipWithError("cannot write the drawing");
    return;
  }
  auto editor = [](const std::string& drawing) {
    return std::vector<std::string>{VISTREL_EDITOR_PATH, drawing,      "--script",
                                    "/dev/null",         "--registry", files().dir + "/bench.reg"};
  };
  std::vector<double> ours, limit, peak, emptyPeak;
  for (auto _ : state) {
    ProcessRun l = runProcess({self, "--limit", files().lines}, files().dir);
    ProcessRun o = runProcess(editor(files().lines), files().dir);
    ProcessRun e = runProcess(editor(files().empty), files().dir);
    if (l.seconds < 0 || o.seconds < 0 || e.seconds < 0) {
      state.SkipWithError("a run failed");
      return;
    }
    limit.push_back(l.seconds);
    ours.push_back(o.seconds);
    peak.push_back(o.peakBytes);
    emptyPeak.push_back(e.peakBytes);
  }
  state.counters["open_ms"] = median(ours) * 1e3;
  state.counters["limit_ms"] = median(limit) * 1e3;
  state.counters["x_of_the_limit"] = median(ours) / median(limit);
  state.counters["net_bytes_per_line"] = (median(peak) - median(emptyPeak)) / double(kLines);
}
BENCHMARK(BM_OpenWholeProcess)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The limit as a process of its own: this program, told so.
  if (argc == 3 && std::strcmp(argv[1], "--limit") == 0) return readAsTheLimit(argv[2]) >= 0 ? 0 : 2;
  self = argv[0];
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
