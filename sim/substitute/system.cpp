// Files and the process on a POSIX system, beneath the substitute.
#include "sim/platform/system.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (missing) *missing = errno == ENOENT;
    if (reason) *reason = std::strerror(errno);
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
