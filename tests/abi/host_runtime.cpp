// The ABI test host's start-up: the program's entry point, which runs the
// C++ initialisers, splits the command line and ends the process with the
// run's status; new and delete on the C runtime's heap. The host has no C
// runtime start-up of its own, as it links no runtime but msvcrt.dll's
// exports.
#include <cstdlib>
#include <string>
#include <vector>

#include "host/win32.h"
#include "shell/initialisers.h"

namespace abi {
int run(int argc, char** argv);
}

extern "C" int _fltused = 0x9875;

namespace {

// The arguments as the C runtime splits them, for the plain and quoted
// paths the host is given.
std::vector<std::string> arguments(const char* line) {
  std::vector<std::string> out;
  const char* p = line;
  while (*p) {
    while (*p == ' ' || *p == '\t') ++p;
    if (!*p) break;
    std::string a;
    bool quoted = false;
    for (; *p && (quoted || (*p != ' ' && *p != '\t')); ++p) {
      if (*p == '"')
        quoted = !quoted;
      else
        a += *p;
    }
    out.push_back(a);
  }
  return out;
}

}  // namespace

extern "C" void __cdecl hostEntry(void) {
  initialisers::runAll();
  std::vector<std::string> args = arguments(GetCommandLineA());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(&a[0]);
  argv.push_back(nullptr);
  int status = abi::run(int(args.size()), argv.data());
  ExitProcess(UINT(status));
}

void* operator new(size_t size) {
  void* p = std::malloc(size ? size : 1);
  if (!p) std::abort();
  return p;
}
void* operator new[](size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
