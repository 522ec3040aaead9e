// The substitute kernel's files, as a module reads one whole: CreateFileA
// opening an existing file for reading, ReadFile and CloseHandle. Each open
// file is counted until it is closed; other uses answer an error, as a
// file system that allows only reading would.
// The Win32 backend has no file of this: the real kernel32 answers them.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <set>

#include "host/win32.h"
#include "sim/core/world.h"

namespace {

// The open files, by the handle handed out.
struct OpenFile {
  int descriptor;
};

std::set<OpenFile*>& openFiles() {
  static std::set<OpenFile*>& files = *new std::set<OpenFile*>();  // outlives static destruction
  return files;
}

OpenFile* fileOf(HANDLE h) {
  auto* f = static_cast<OpenFile*>(h);
  return openFiles().count(f) ? f : nullptr;
}

}  // namespace

HANDLE WINAPI CreateFileA(LPCSTR name, DWORD access, DWORD /*share*/, void* /*security*/, DWORD disposition,
                          DWORD /*flags*/, HANDLE /*templateFile*/) {
  sim::logCall(std::string("CreateFileA ") + (name ? name : "(null)"));
  if (!name || access != GENERIC_READ || disposition != OPEN_EXISTING) {
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  if (sim::shouldFail("CreateFileA")) {
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  int fd = open(name, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_FILE_NOT_FOUND : ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  auto* f = new OpenFile{fd};
  openFiles().insert(f);
  sim::acquire(sim::Res::FileHandle);
  return f;
}

BOOL WINAPI ReadFile(HANDLE h, LPVOID buffer, DWORD size, DWORD* got, void* /*overlapped*/) {
  OpenFile* f = fileOf(h);
  if (got) *got = 0;
  if (!f || !buffer || sim::shouldFail("ReadFile")) {
    SetLastError(f ? ERROR_ACCESS_DENIED : ERROR_INVALID_HANDLE);
    return FALSE;
  }
  ssize_t n;
  do {
    n = read(f->descriptor, buffer, size);
  } while (n < 0 && errno == EINTR);
  if (n < 0) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (got) *got = DWORD(n);
  return TRUE;
}

BOOL WINAPI CloseHandle(HANDLE h) {
  OpenFile* f = fileOf(h);
  if (!f) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  close(f->descriptor);
  openFiles().erase(f);
  delete f;
  sim::release(sim::Res::FileHandle);
  return TRUE;
}
