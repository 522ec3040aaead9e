// Replacing a file (the registry's, say) on Windows: editors that update
// the same file take turns under a named mutex, each reading the file as the
// last one left it; the new bytes go to a temporary file beside it that is
// flushed and renamed over the file, so that the file is always either the
// old or the new one, and a temporary file a killed editor left is removed
// by the next editor.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/win32.h"
#include "sim/platform/system.h"
#include "sim/win32/internal.h"

namespace sim::platform {

namespace {

// Temporary files are the target's name, this mark and six characters.
const char kTemporaryMark[] = ".saving-";

// The folder part of a path; "." when it has none.
std::string folderOf(const std::string& path) {
  size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// The lock every editor takes for a file while it reads and replaces it: a
// mutex named after the file's full path, which the system releases when
// its owner ends, however it ends.
class FileLock {
 public:
  explicit FileLock(const std::string& path) {
    char full[MAX_PATH * 4];
    DWORD n = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
    std::string name = n > 0 && n < sizeof full ? std::string(full, n) : path;
    unsigned long long hash = 14695981039346656037ull;  // FNV-1a of the path without case
    for (char c : name) {
      char folded = c >= 'a' && c <= 'z' ? char(c - 32) : c == '/' ? '\\' : c;
      hash = (hash ^ static_cast<unsigned char>(folded)) * 1099511628211ull;
    }
    char mutexName[64];
    std::snprintf(mutexName, sizeof mutexName, "Local\\vistrel-file-%016llx", hash);
    mMutex = CreateMutexA(nullptr, FALSE, mutexName);
    if (!mMutex) return;
    DWORD got = WaitForSingleObject(mMutex, INFINITE);
    mHeld = got == WAIT_OBJECT_0 || got == WAIT_ABANDONED;
  }
  ~FileLock() {
    if (mHeld) ReleaseMutex(mMutex);
    if (mMutex) CloseHandle(mMutex);
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  HANDLE mMutex = nullptr;
  bool mHeld = false;
};

// Writes all of the bytes; false when the system does not take them.
bool writeAll(HANDLE h, const std::string& bytes) {
  for (size_t done = 0; done < bytes.size();) {
    DWORD n = 0;
    DWORD chunk = DWORD(std::min<size_t>(bytes.size() - done, 1u << 20));
    if (!WriteFile(h, bytes.data() + done, chunk, &n, nullptr) || n == 0) return false;
    done += n;
  }
  return true;
}

// Renames the open file over the target through its own handle, so that
// nobody can delete it between its last byte and its new name.
bool renameOpenFile(HANDLE h, const std::string& target) {
  int chars = MultiByteToWideChar(CP_ACP, 0, target.c_str(), -1, nullptr, 0);
  if (chars <= 0) return false;
  std::vector<unsigned char> buf(sizeof(FILE_RENAME_INFO) + size_t(chars) * sizeof(WCHAR));
  auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buf.data());
  info->ReplaceIfExists = TRUE;
  info->RootDirectory = nullptr;
  info->FileNameLength = DWORD(chars - 1) * sizeof(WCHAR);
  MultiByteToWideChar(CP_ACP, 0, target.c_str(), -1, info->FileName, chars);
  return SetFileInformationByHandle(h, FileRenameInfo, info, DWORD(buf.size())) != 0;
}

// Writes the bytes to a temporary file beside the target, open to nobody
// else while it lives, and renames it over the target; false with the
// reason, and no temporary file left.
bool writeInPlace(const std::string& target, const std::string& bytes, std::string& why) {
  std::string temp;
  HANDLE h = INVALID_HANDLE_VALUE;
  for (int tries = 0; tries < 16 && h == INVALID_HANDLE_VALUE; ++tries) {
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    temp = target + kTemporaryMark;
    unsigned long long seed = GetTickCount64() * 2654435761ull + GetCurrentProcessId() * 40503ull + DWORD(tries);
    for (int i = 0; i < 6; ++i, seed /= 36) temp += kLetters[seed % 36];
    h = CreateFileA(temp.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) break;
  }
  if (h == INVALID_HANDLE_VALUE) {
    why = lastErrorText();
    return false;
  }
  bool ok = writeAll(h, bytes) && FlushFileBuffers(h);
  bool renamed = ok && renameOpenFile(h, target);
  if (!ok) why = lastErrorText();
  CloseHandle(h);
  if (ok && !renamed &&
      !MoveFileExA(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    ok = false;
    why = lastErrorText();
  }
  if (!ok) DeleteFileA(temp.c_str());
  return ok;
}

// Removes the temporary files beside the target that no editor holds open.
void removeUnheldTemporaries(const std::string& target) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((target + kTemporaryMark + "*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  std::string folder = folderOf(target);
  size_t base = target.size() - (folder == "." ? 0 : folder.size() + 1);
  do {
    if (std::strlen(found.cFileName) != base + std::strlen(kTemporaryMark) + 6) continue;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    // An editor at work holds its file open to nobody else: this fails.
    DeleteFileA((folder == "." ? std::string(found.cFileName) : folder + "\\" + found.cFileName).c_str());
  } while (FindNextFileA(search, &found));
  FindClose(search);
}

}  // namespace

bool updateFile(const std::string& path, const FileUpdate& update, std::string* reason) {
  std::string why;
  if (!canReplaceFile(path, &why)) {
    if (reason) *reason = why;
    return false;
  }
  FileLock lock(path);
  removeUnheldTemporaries(path);
  std::string current;
  bool missing = false;
  if (!readFile(path, current, &why, &missing) && !missing) {
    if (reason) *reason = why;
    return false;
  }
  std::string bytes;
  if (!update(missing ? nullptr : &current, bytes, why) || !writeInPlace(path, bytes, why)) {
    if (reason) *reason = why;
    return false;
  }
  return true;
}

void removeLeftovers(const std::string& path) { removeUnheldTemporaries(path); }

bool canReplaceFile(const std::string& path, std::string* reason) {
  std::string folder = folderOf(path);
  DWORD f = GetFileAttributesA(folder.c_str());
  std::string why;
  if (f == INVALID_FILE_ATTRIBUTES || !(f & FILE_ATTRIBUTE_DIRECTORY)) {
    why = "the folder " + folder + " does not exist";
  } else {
    DWORD a = GetFileAttributesA(path.c_str());
    DWORD code = a == INVALID_FILE_ATTRIBUTES ? GetLastError() : 0;
    if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY)) why = "not a regular file";
    if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_READONLY)) why = "the file is read-only";
    // A device has no attributes to give (Wine says so of /dev/full).
    if (why.empty() && code != ERROR_FILE_NOT_FOUND && code != ERROR_PATH_NOT_FOUND) {
      // A device (NUL, or /dev/full under Wine) is no file to replace.
      HANDLE h = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
      if (h != INVALID_HANDLE_VALUE) {
        if (GetFileType(h) != FILE_TYPE_DISK) why = "not a regular file";
        CloseHandle(h);
      }
    }
  }
  if (why.empty()) return true;
  if (reason) *reason = why;
  return false;
}

}  // namespace sim::platform
