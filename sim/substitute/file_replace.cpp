// Replacing a file (the registry's, say) as the user set it up on a POSIX
// system: a symbolic link is followed and its target replaced, the file
// keeps its permissions, and a file or folder that may not be written is
// refused before anything is lost. Editors that update the same file take
// turns under a lock on its folder, each reading the file as the last one
// left it. The new text is written to a file without a name, which gets a
// name beside the target only once it is whole and synced, and takes the
// target's place with a rename; the folder is synced after it. So the file
// is always either the old or the new one, and what a killed editor can
// leave behind is at most a whole copy under a temporary name that the
// next editor removes: every temporary file is locked by the editor that
// made it, for as long as it lives.
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "sim/platform/system.h"

namespace sim::platform {
namespace {

// The folder part of a path; "." when it has none, "/" for the root.
std::string folderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string baseOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a path names once the symbolic links it ends in are followed,
// also when the last target does not exist yet. A loop of links is left as
// it is: opening it then says so.
std::string followLinks(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat sb;
    if (lstat(path.c_str(), &sb) != 0 || !S_ISLNK(sb.st_mode)) return path;
    std::vector<char> buf(PATH_MAX + 1);
    ssize_t n = readlink(path.c_str(), buf.data(), buf.size() - 1);
    if (n <= 0) return path;
    std::string target(buf.data(), size_t(n));
    if (target[0] != '/') target.insert(0, folderOf(path) + '/');
    path = target;
  }
  return path;
}

// Whether `target` (links followed) may be replaced; the reason when not.
// A file without any write permission is one the user protected, whoever
// runs the editor.
bool replaceable(const std::string& target, std::string& why, struct stat* existing) {
  std::string folder = folderOf(target);
  struct stat sb;
  if (stat(folder.c_str(), &sb) != 0) {
    why = "the folder " + folder + " does not exist";
    return false;
  }
  if (!S_ISDIR(sb.st_mode)) {
    why = folder + " is not a folder";
    return false;
  }
  if (access(folder.c_str(), W_OK | X_OK) != 0) {
    why = "the folder " + folder + " cannot be written: " + std::strerror(errno);
    return false;
  }
  if (stat(target.c_str(), &sb) != 0) {
    if (errno == ENOENT) return true;
    why = std::strerror(errno);
    return false;
  }
  if (!S_ISREG(sb.st_mode)) {
    why = "not a regular file";
    return false;
  }
  if ((sb.st_mode & 0222) == 0) {
    why = "the file is read-only";
    return false;
  }
  if (access(target.c_str(), W_OK) != 0) {
    why = std::string("the file cannot be written: ") + std::strerror(errno);
    return false;
  }
  if (existing) *existing = sb;
  return true;
}

// The permissions a new file gets: what the user's umask leaves of rw-rw-rw-.
mode_t newFileMode() {
  mode_t mask = umask(022);
  umask(mask);
  return 0666 & ~mask;
}

// Writes all of the bytes; false with errno set when the system does not
// take them (a full disk, a quota, a file-size limit).
bool writeAll(int fd, const std::string& bytes) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = ENOSPC;
    if (n <= 0) return false;
    p += n;
    left -= size_t(n);
  }
  return true;
}

// An open file descriptor, closed at the end of the scope.
struct Descriptor {
  int fd = -1;
  explicit Descriptor(int f) : fd(f) {}
  ~Descriptor() {
    if (fd >= 0) close(fd);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
};

// The lock every editor takes on the file's folder while it reads and
// replaces the file. A folder that cannot be opened is updated without it.
struct FolderLock {
  Descriptor folder;
  explicit FolderLock(const std::string& path) : folder(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (folder.fd < 0) return;
    while (flock(folder.fd, LOCK_EX) != 0 && errno == EINTR) {
    }
  }
};

// Temporary files are the target's name, this mark and six characters.
const char kTemporaryMark[] = ".saving-";

bool isTemporaryOf(const std::string& name, const std::string& base) {
  std::string prefix = base + kTemporaryMark;
  return name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0;
}

// A fresh temporary name beside the target.
std::string temporaryName(const std::string& target) {
  static std::mt19937_64 random{std::random_device{}() ^ (unsigned long long)getpid()};
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::string name = target + kTemporaryMark;
  for (int i = 0; i < 6; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
  return name;
}

// Gives the synced, unnamed file a temporary name beside the target; false
// when the system cannot (then the bytes are written again under a name).
bool nameUnnamed(int fd, const std::string& target, std::string& name) {
  char self[64];
  std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
  for (int tries = 0; tries < 16; ++tries) {
    name = temporaryName(target);
    if (linkat(AT_FDCWD, self, AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
    if (errno != EEXIST) return false;
  }
  return false;
}

// A new, locked temporary file beside the target: with `unnamed`, a file
// without a name where the file system allows it (`name` empty then), else
// one under a temporary name.
int newTemporary(const std::string& target, mode_t mode, bool unnamed, std::string& name) {
  name.clear();
  int fd = unnamed ? open(folderOf(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode) : -1;
  for (int tries = 0; tries < 16 && fd < 0; ++tries) {
    name = temporaryName(target);
    fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    name.clear();
    return -1;
  }
  flock(fd, LOCK_EX);
  return fd;
}

// Writes the bytes whole and synced to a new temporary file; false with
// errno, and no temporary file left.
bool writeTemporary(const std::string& target, const std::string& bytes, mode_t mode, bool unnamed, Descriptor& out,
                    std::string& name) {
  out.fd = newTemporary(target, mode, unnamed, name);
  if (out.fd < 0) return false;
  if (writeAll(out.fd, bytes) && fchmod(out.fd, mode) == 0 && fsync(out.fd) == 0) return true;
  int saved = errno;
  if (!name.empty()) unlink(name.c_str());
  name.clear();
  errno = saved;
  return false;
}

// Writes the bytes to a temporary file and renames it over the target;
// false with errno, and no temporary file left.
bool writeInPlace(const std::string& target, const std::string& bytes, mode_t mode, int folderFd) {
  std::string name;
  Descriptor out(-1);
  if (!writeTemporary(target, bytes, mode, true, out, name)) return false;
  if (name.empty() && !nameUnnamed(out.fd, target, name)) {
    // No way to name it: once more, under a name from the start.
    name.clear();
    close(out.fd);
    out.fd = -1;
    if (!writeTemporary(target, bytes, mode, false, out, name)) return false;
  }
  if (rename(name.c_str(), target.c_str()) != 0) {
    int saved = errno;
    unlink(name.c_str());
    errno = saved;
    return false;
  }
  // The rename reaches the disk with the folder.
  if (folderFd >= 0) fsync(folderFd);
  return true;
}

// Removes the temporary files beside the target that no editor holds: the
// ones editors killed before their rename left. The caller holds the
// folder's lock, so that no temporary file is between its making and its
// lock.
void removeUnlockedTemporaries(const std::string& target) {
  std::string folder = folderOf(target), base = baseOf(target);
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  while (const dirent* e = readdir(dir)) {
    std::string name = e->d_name;
    if (!isTemporaryOf(name, base)) continue;
    Descriptor f(openat(dirfd(dir), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat sb;
    if (f.fd < 0 || fstat(f.fd, &sb) != 0 || !S_ISREG(sb.st_mode)) continue;
    // Locked: an editor is writing it. Unlocked: its editor is gone.
    if (flock(f.fd, LOCK_EX | LOCK_NB) == 0) unlinkat(dirfd(dir), name.c_str(), 0);
  }
  closedir(dir);
}

}  // namespace

bool updateFile(const std::string& path, const FileUpdate& update, std::string* reason) {
  std::string target = followLinks(path);
  struct stat sb;
  sb.st_mode = 0;
  std::string why;
  if (!replaceable(target, why, &sb)) {
    if (reason) *reason = why;
    return false;
  }
  FolderLock lock(folderOf(target));
  removeUnlockedTemporaries(target);
  // The file as the last editor left it, and its permissions now.
  std::string current;
  bool missing = false;
  if (!readFile(target, current, &why, &missing) && !missing) {
    if (reason) *reason = why;
    return false;
  }
  sb.st_mode = 0;
  if (!missing) stat(target.c_str(), &sb);
  std::string bytes;
  if (!update(missing ? nullptr : &current, bytes, why)) {
    if (reason) *reason = why;
    return false;
  }
  mode_t mode = sb.st_mode ? (sb.st_mode & 07777) : newFileMode();
  if (!writeInPlace(target, bytes, mode, lock.folder.fd)) {
    if (reason) *reason = std::strerror(errno);
    return false;
  }
  return true;
}

void removeLeftovers(const std::string& path) {
  FolderLock lock(folderOf(followLinks(path)));
  removeUnlockedTemporaries(followLinks(path));
}

bool canReplaceFile(const std::string& path, std::string* reason) {
  std::string why;
  if (replaceable(followLinks(path), why, nullptr)) return true;
  if (reason) *reason = why;
  return false;
}

}  // namespace sim::platform
