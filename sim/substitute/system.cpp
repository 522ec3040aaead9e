// Files and the process on a POSIX system, beneath the substitute (replacing
// a file in file_replace.cpp).
#include "sim/platform/system.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace sim::platform {

std::string userDataFolder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return xdg;
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    const passwd* pw = getpwuid(getuid());
    home = pw ? pw->pw_dir : "/tmp";
  }
  return std::string(home) + "/.local/share";
}

bool isPathSeparator(char c) { return c == '/'; }

bool makeFolder(const std::string& path, std::string* reason) {
  if (mkdir(path.c_str(), 0700) == 0 || errno == EEXIST) return true;
  if (reason) *reason = std::strerror(errno);
  return false;
}

bool readFile(const std::string& path, std::string& bytes, std::string* reason, bool* missing) {
  if (missing) *missing = false;
  bytes.clear();
  // Without blocking, so that a pipe nobody writes is refused, not waited on.
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (missing) *missing = errno == ENOENT;
    if (reason) *reason = std::strerror(errno);
    return false;
  }
  // A device or a pipe may never end (/dev/zero): only files are read.
  struct stat sb;
  if (fstat(fd, &sb) != 0 || !S_ISREG(sb.st_mode)) {
    if (reason) *reason = "not a regular file";
    close(fd);
    return false;
  }
  char buf[65536];
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      if (reason) *reason = std::strerror(errno);
      close(fd);
      return false;
    }
    if (n == 0) break;
    bytes.append(buf, size_t(n));
  }
  close(fd);
  return true;
}

void adviseFilledWhole(void* block, size_t size) {
  // Whole huge pages only: the block's start rounded up, its end down.
  const uintptr_t huge = uintptr_t(2) << 20;
  uintptr_t from = (reinterpret_cast<uintptr_t>(block) + huge - 1) & ~(huge - 1);
  uintptr_t to = (reinterpret_cast<uintptr_t>(block) + size) & ~(huge - 1);
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

std::string executablePath() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  return n > 0 ? std::string(buf, size_t(n)) : std::string();
}

bool isTerminal(int fd) { return isatty(fd) != 0; }

bool hasStandardInput() { return fcntl(0, F_GETFD) != -1; }

// A POSIX program has its terminal already.
void useParentConsole() {}

}  // namespace sim::platform
