// The real registry behind the registry control interface: keys and values
// prepared, inspected and removed with advapi32. The .reg text is the
// core's (sim/core/registry.cpp), as on Linux. A session on a .reg file
// gets trees of its own: the process's current-user and local-machine roots
// are redirected to a key of the session's, so that it neither reads nor
// leaves anything in the live registry that other sessions use.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host/win32.h"
#include "sim/core/world.h"
#include "sim/platform/registry_control.h"

namespace sim::win {
namespace {

// The editor's own version key, as an installed editor leaves it.
const char kHostVersionPath[] = "Software\\Autodesk\\AutoCAD\\R14.0";
const char kHostCurrentVersion[] = "ACAD-1:409";
// The trees the project writes: all that a clear removes from the real
// registry, which holds far more than the project's keys.
const char kAppTreePath[] = "Software\\Talvorn";

// An open key, closed with the guard.
struct Key {
  HKEY h = nullptr;
  ~Key() {
    if (h) RegCloseKey(h);
  }
  bool open(HKEY root, const std::string& path, REGSAM access = KEY_READ) {
    return RegOpenKeyExA(root, path.empty() ? nullptr : path.c_str(), 0, access, &h) == ERROR_SUCCESS;
  }
  bool create(HKEY root, const std::string& path) {
    return RegCreateKeyExA(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &h,
                           nullptr) == ERROR_SUCCESS;
  }
};

void seedHostKeys() {
  Key k;
  if (!k.create(HKEY_LOCAL_MACHINE, kHostVersionPath)) return;
  DWORD size = 0;
  if (RegQueryValueExA(k.h, "CurVer", nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS)
    RegSetValueExA(k.h, "CurVer", 0, REG_SZ, reinterpret_cast<const BYTE*>(kHostCurrentVersion),
                   DWORD(std::strlen(kHostCurrentVersion) + 1));
  Key apps;
  apps.create(HKEY_LOCAL_MACHINE, std::string(kHostVersionPath) + "\\" + kHostCurrentVersion + "\\Applications");
}

// A reset leaves the user's registry as it is: it only makes sure the
// editor's own keys are there, as an installed editor would have them.
[[maybe_unused]] const bool registered = (onReset(seedHostKeys), true);

// Where the sessions' own trees live in the live registry, one key each,
// named by the process's id and start time.
const char kSessionsPath[] = "Software\\Vistrel editor\\Sessions";

struct PrivateTrees {
  HKEY sessions = nullptr;  // kSessionsPath in the live registry, kept open
  HKEY own = nullptr;       // this session's key below it
  std::string name;
  HANDLE changed = nullptr;  // signalled when anything below `own` changes
  unsigned long long changes = 0;
};

PrivateTrees& privateTrees() {
  static PrivateTrees& p = *new PrivateTrees();  // outlives static destruction
  return p;
}

unsigned long long fileTimeValue(const FILETIME& t) {
  return (unsigned long long)t.dwHighDateTime << 32 | t.dwLowDateTime;
}

// The key name of a process: its id and its start time.
std::string sessionName(DWORD pid, const FILETIME& started) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%lu-%016llx", (unsigned long)pid, fileTimeValue(started));
  return buf;
}

// Whether the process that a session key is named after still runs.
bool sessionAlive(const std::string& name) {
  unsigned long pid = 0;
  unsigned long long started = 0;
  if (std::sscanf(name.c_str(), "%lu-%llx", &pid, &started) != 2) return false;
  HANDLE p = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(pid));
  if (!p) return false;
  FILETIME created, exited, inKernel, inUser;
  DWORD code = 0;
  bool alive = GetProcessTimes(p, &created, &exited, &inKernel, &inUser) && fileTimeValue(created) == started &&
               GetExitCodeProcess(p, &code) && code == STILL_ACTIVE;
  CloseHandle(p);
  return alive;
}

// Removes the keys of sessions whose process ended without removing them.
void removeAbandonedSessions(HKEY sessions) {
  std::vector<std::string> names;
  char name[256];
  for (DWORD i = 0;; ++i) {
    DWORD size = sizeof name;
    if (RegEnumKeyExA(sessions, i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    names.push_back(std::string(name, size));
  }
  for (const std::string& n : names)
    if (!sessionAlive(n)) RegDeleteTreeA(sessions, n.c_str());
}

// At the end of the process: the live registry back, and the session's key gone.
void removeOwnSession() {
  PrivateTrees& p = privateTrees();
  if (!p.own) return;
  RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
  RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
  RegCloseKey(p.own);
  p.own = nullptr;
  RegDeleteTreeA(p.sessions, p.name.c_str());
  RegCloseKey(p.sessions);
  p.sessions = nullptr;
}

// Watches the session's key for the next change below it.
void watchChanges() {
  PrivateTrees& p = privateTrees();
  RegNotifyChangeKeyValue(p.own, TRUE, REG_NOTIFY_CHANGE_NAME | REG_NOTIFY_CHANGE_LAST_SET, p.changed, TRUE);
}

std::string errorText(LSTATUS code) {
  char buf[256] = {0};
  DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, DWORD(code), 0, buf,
                           sizeof buf, nullptr);
  while (n > 0 && (buf[n - 1] == '\r' || buf[n - 1] == '\n' || buf[n - 1] == ' ' || buf[n - 1] == '.')) buf[--n] = 0;
  return n ? std::string(buf) : "error " + std::to_string(code);
}

}  // namespace

bool regUsePrivateTrees(std::string* error) {
  PrivateTrees& p = privateTrees();
  if (p.own) return true;
  LSTATUS s = RegCreateKeyExA(HKEY_CURRENT_USER, kSessionsPath, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                              nullptr, &p.sessions, nullptr);
  if (s != ERROR_SUCCESS) {
    if (error) *error = errorText(s);
    return false;
  }
  removeAbandonedSessions(p.sessions);
  FILETIME created, exited, inKernel, inUser;
  GetProcessTimes(GetCurrentProcess(), &created, &exited, &inKernel, &inUser);
  p.name = sessionName(GetCurrentProcessId(), created);
  RegDeleteTreeA(p.sessions, p.name.c_str());
  HKEY user = nullptr, machine = nullptr;
  s = RegCreateKeyExA(p.sessions, p.name.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &p.own,
                      nullptr);
  if (s == ERROR_SUCCESS)
    s = RegCreateKeyExA(p.own, "HKEY_CURRENT_USER", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &user,
                        nullptr);
  if (s == ERROR_SUCCESS)
    s = RegCreateKeyExA(p.own, "HKEY_LOCAL_MACHINE", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                        &machine, nullptr);
  if (s == ERROR_SUCCESS) s = RegOverridePredefKey(HKEY_CURRENT_USER, user);
  if (s == ERROR_SUCCESS) s = RegOverridePredefKey(HKEY_LOCAL_MACHINE, machine);
  if (user) RegCloseKey(user);
  if (machine) RegCloseKey(machine);
  if (s != ERROR_SUCCESS) {
    if (error) *error = errorText(s);
    RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
    if (p.own) RegCloseKey(p.own);
    p.own = nullptr;
    RegDeleteTreeA(p.sessions, p.name.c_str());
    return false;
  }
  std::atexit(removeOwnSession);
  seedHostKeys();
  p.changed = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  if (p.changed) watchChanges();
  return true;
}

unsigned long long regChangeCount() {
  PrivateTrees& p = privateTrees();
  // Without a watch, anything may have changed at any time.
  if (!p.own || !p.changed) return ++p.changes;
  if (WaitForSingleObject(p.changed, 0) == WAIT_OBJECT_0) {
    ++p.changes;
    watchChanges();
  }
  return p.changes;
}

bool regKeyExists(HKEY root, const std::string& path) {
  Key k;
  return k.open(root, path);
}

std::vector<std::string> regSubkeys(HKEY root, const std::string& path) {
  std::vector<std::string> out;
  Key k;
  if (!k.open(root, path)) return out;
  char name[512];
  for (DWORD i = 0;; ++i) {
    DWORD size = sizeof name;
    if (RegEnumKeyExA(k.h, i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    out.push_back(std::string(name, size));
  }
  return out;
}

std::vector<std::string> regValueNames(HKEY root, const std::string& path) {
  std::vector<std::string> out;
  Key k;
  if (!k.open(root, path)) return out;
  char name[16384];
  for (DWORD i = 0;; ++i) {
    DWORD size = sizeof name;
    if (RegEnumValueA(k.h, i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    out.push_back(std::string(name, size));
  }
  return out;
}

std::optional<RegValue> regValue(HKEY root, const std::string& path, const std::string& name) {
  Key k;
  if (!k.open(root, path)) return std::nullopt;
  DWORD type = 0, size = 0;
  if (RegQueryValueExA(k.h, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return std::nullopt;
  RegValue v{type, std::vector<BYTE>(size)};
  if (RegQueryValueExA(k.h, name.c_str(), nullptr, &type, v.data.data(), &size) != ERROR_SUCCESS) return std::nullopt;
  v.data.resize(size);
  v.type = type;
  return v;
}

void regCreateKey(HKEY root, const std::string& path) {
  Key k;
  k.create(root, path);
}

void regSetValue(HKEY root, const std::string& path, const std::string& name, DWORD type,
                 const std::vector<BYTE>& data) {
  Key k;
  if (k.create(root, path)) RegSetValueExA(k.h, name.c_str(), 0, type, data.data(), DWORD(data.size()));
}

void regDeleteTree(HKEY root, const std::string& path) {
  if (path.empty() || !regKeyExists(root, path)) return;
  RegDeleteTreeA(root, path.c_str());
  RegDeleteKeyA(root, path.c_str());
}

void regDeleteValue(HKEY root, const std::string& path, const std::string& name) {
  Key k;
  if (k.open(root, path, KEY_SET_VALUE)) RegDeleteValueA(k.h, name.c_str());
}

// Access rights of the real registry are the system's; a scenario that
// needs a read-only key cannot stage one here.
bool regKeepsItself() { return true; }

void regClear() {
  regDeleteTree(HKEY_CURRENT_USER, kAppTreePath);
  regDeleteTree(HKEY_LOCAL_MACHINE, kHostVersionPath);
}

std::vector<RegTree> regEditorTrees() {
  return {{HKEY_CURRENT_USER, kAppTreePath}, {HKEY_LOCAL_MACHINE, kHostVersionPath}};
}

}  // namespace sim::win
