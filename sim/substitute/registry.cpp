// The substitute registry: the current user's and the local machine's trees,
// key handles counted as acquisitions, typed values, enumeration by index,
// deletion of childless keys, and keys the user may only read.
#include <algorithm>
#include <cstring>
#include <map>

#include "host/win32.h"
#include "sim/core/codec/case_fold.h"
#include "sim/core/codec/codepage.h"
#include "sim/core/world.h"
#include "sim/platform/registry_control.h"
#include "sim/substitute/inspect.h"
#include "sim/substitute/registry_model.h"

namespace sim::win::reg {

unsigned long long changeCount = 0;

namespace {

std::string keyOf(const std::string& name) { return codec::caseBlindKey(codec::kAnsiCodePage, name); }

}  // namespace

bool sameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && codec::compareCaseBlind(codec::kAnsiCodePage, a, b) == 0;
}

std::shared_ptr<Key> Key::child(const std::string& childName) const {
  auto it = children.find(keyOf(childName));
  return it == children.end() ? nullptr : it->second;
}

std::shared_ptr<Key> Key::addChild(const std::string& childName) {
  auto k = std::make_shared<Key>();
  k->name = childName;
  k->parent = this;
  children[keyOf(childName)] = k;
  mOrderedValid = false;
  ++changeCount;
  return k;
}

void Key::removeChild(const Key* k) {
  auto it = children.find(keyOf(k->name));
  if (it == children.end() || it->second.get() != k) return;
  children.erase(it);
  mOrderedValid = false;
  ++changeCount;
}

const std::vector<Key*>& Key::ordered() const {
  if (mOrderedValid) return mOrdered;
  mOrdered.clear();
  mOrdered.reserve(children.size());
  for (const auto& [key, c] : children) mOrdered.push_back(c.get());
  std::sort(mOrdered.begin(), mOrdered.end(), [](const Key* a, const Key* b) {
    return codec::compareCaseBlind(codec::kAnsiCodePage, a->name, b->name) < 0;
  });
  mOrderedValid = true;
  return mOrdered;
}

Value* Key::value(const std::string& valueName) {
  auto it = valueAt.find(keyOf(valueName));
  return it == valueAt.end() ? nullptr : &values[it->second];
}

void Key::setValue(const std::string& valueName, DWORD type, const std::vector<BYTE>& data) {
  if (Value* v = value(valueName)) {
    if (v->type == type && v->data == data) return;
    v->type = type;
    v->data = data;
  } else {
    valueAt[keyOf(valueName)] = values.size();
    values.push_back(Value{valueName, type, data});
  }
  ++changeCount;
}

bool Key::removeValue(const std::string& valueName) {
  auto it = valueAt.find(keyOf(valueName));
  if (it == valueAt.end()) return false;
  size_t at = it->second;
  valueAt.erase(it);
  values.erase(values.begin() + long(at));
  for (auto& [name, index] : valueAt)
    if (index > at) --index;
  ++changeCount;
  return true;
}

bool splitPath(const std::string& path, std::vector<std::string>& levels) {
  levels.clear();
  if (path.empty()) return true;
  size_t start = 0;
  for (;;) {
    size_t slash = path.find('\\', start);
    std::string level = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (level.empty()) return false;
    levels.push_back(level);
    if (slash == std::string::npos) return true;
    start = slash + 1;
  }
}

std::shared_ptr<Key> walk(const std::shared_ptr<Key>& from, const std::vector<std::string>& levels) {
  std::shared_ptr<Key> k = from;
  for (const auto& l : levels) {
    if (!k) return nullptr;
    k = k->child(l);
  }
  return k;
}

std::shared_ptr<Key> walkCreate(const std::shared_ptr<Key>& from, const std::vector<std::string>& levels) {
  std::shared_ptr<Key> k = from;
  for (const auto& l : levels) {
    std::shared_ptr<Key> c = k->child(l);
    k = c ? c : k->addChild(l);
  }
  return k;
}

namespace {

// Marks a key and everything below it as gone, for the handles still open;
// iterative, as a tree may be deep.
void markDeleted(Key& top) {
  std::vector<Key*> pending{&top};
  while (!pending.empty()) {
    Key* k = pending.back();
    pending.pop_back();
    k->deleted = true;
    for (auto& [key, c] : k->children) pending.push_back(c.get());
  }
}

}  // namespace

void removeTree(const std::shared_ptr<Key>& k) {
  if (!k || !k->parent) return;
  Key* parent = k->parent;
  markDeleted(*k);
  parent->removeChild(k.get());
}

}  // namespace sim::win::reg

namespace sim::win {
namespace {

using reg::Key;

constexpr REGSAM kWriteAccess = KEY_SET_VALUE | KEY_CREATE_SUB_KEY | 0x00010000 /* DELETE */ |
                                0x00040000 /* WRITE_DAC */ | 0x00080000 /* WRITE_OWNER */ |
                                0x10000000 /* GENERIC_ALL */ | 0x40000000 /* GENERIC_WRITE */;

// An open key handle: the key (kept alive even when deleted meanwhile), the
// access it was opened with and the path it was opened by, for the log.
struct Handle {
  std::shared_ptr<Key> key;
  REGSAM access;
  std::string path;
};

// The key that the control interface found last: loading a file or
// reading the registry back asks for the same key many times in a row.
struct LastFound {
  HKEY root = nullptr;
  std::string path;
  std::shared_ptr<Key> key;
};

struct RegState {
  LastFound lastFound;
  std::shared_ptr<Key> currentUser;
  std::shared_ptr<Key> localMachine;
  std::map<uintptr_t, Handle> handles;
  uintptr_t nextHandle = 0x70010;
};

// The registry of this process.
RegState& rs() {
  static RegState& s = *new RegState();  // outlives static destruction
  return s;
}

// A root key, named as the predefined handle is.
std::shared_ptr<Key> newRoot(const char* name) {
  auto k = std::make_shared<Key>();
  k->name = name;
  return k;
}

// Both trees without any key, every handle forgotten.
void emptyTrees() {
  ++reg::changeCount;
  rs().handles.clear();
  rs().lastFound = LastFound();
  rs().currentUser = newRoot("HKEY_CURRENT_USER");
  rs().localMachine = newRoot("HKEY_LOCAL_MACHINE");
}

// A fresh machine: the user's Software key, and the drawing editor's own
// version key naming its current version, with that version's (empty)
// list of applications.
void resetRegistry() {
  emptyTrees();
  regCreateKey(HKEY_CURRENT_USER, "Software");
  regSetString(HKEY_LOCAL_MACHINE, "Software\\Autodesk\\AutoCAD\\R14.0", "CurVer", "ACAD-1:409");
  regCreateKey(HKEY_LOCAL_MACHINE, "Software\\Autodesk\\AutoCAD\\R14.0\\ACAD-1:409\\Applications");
}

[[maybe_unused]] const bool registered = (onReset(resetRegistry), true);

bool isPredefined(HKEY h) { return h == HKEY_CURRENT_USER || h == HKEY_LOCAL_MACHINE; }

// Whether the user may change the key: no key on its way up is read-only.
bool writable(const Key* k) {
  for (; k; k = k->parent)
    if (k->readOnly) return false;
  return true;
}

// The key behind a handle, with the access the handle grants.
LSTATUS resolve(HKEY h, std::shared_ptr<Key>& key, REGSAM& access, std::string& path) {
  if (isPredefined(h)) {
    key = reg::rootKey(h);
    access = KEY_ALL_ACCESS;
    path = reg::rootName(h);
    return ERROR_SUCCESS;
  }
  auto it = rs().handles.find(uintptr_t(h));
  if (it == rs().handles.end()) return ERROR_INVALID_HANDLE;
  key = it->second.key;
  access = it->second.access;
  path = it->second.path;
  return key->deleted ? ERROR_KEY_DELETED : ERROR_SUCCESS;
}

// A path and a subkey below it, for the call log.
std::string joined(const std::string& base, const char* sub) { return sub && *sub ? base + "\\" + sub : base; }

// A counted handle to the key.
HKEY newHandle(const std::shared_ptr<Key>& k, REGSAM access, const std::string& path) {
  uintptr_t id = rs().nextHandle;
  rs().nextHandle += 4;
  rs().handles[id] = Handle{k, access, path};
  acquire(Res::RegistryKey);
  return reinterpret_cast<HKEY>(id);
}

// Opens, and with `create` creates, the key at `sub` below `parent`.
LSTATUS openKey(const char* call, HKEY parent, LPCSTR sub, REGSAM access, bool create, PHKEY result,
                LPDWORD disposition) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  std::shared_ptr<Key> base;
  REGSAM baseAccess;
  std::string basePath;
  LSTATUS s = resolve(parent, base, baseAccess, basePath);
  std::string path = joined(basePath, sub);
  logCall(std::string(call) + " " + path);
  if (s != ERROR_SUCCESS) return s;
  if (create && !sub) return ERROR_INVALID_PARAMETER;
  std::vector<std::string> levels;
  if (!reg::splitPath(sub ? sub : "", levels)) return ERROR_BAD_PATHNAME;
  for (const auto& l : levels)
    if (l.size() > 255) return ERROR_INVALID_PARAMETER;
  if (shouldFail(call)) return ERROR_ACCESS_DENIED;

  std::shared_ptr<Key> k = base;
  bool created = false;
  for (const auto& l : levels) {
    std::shared_ptr<Key> c = k->child(l);
    if (!c) {
      if (!create) return ERROR_FILE_NOT_FOUND;
      if (!writable(k.get())) return ERROR_ACCESS_DENIED;
      c = k->addChild(l);
      created = true;
    }
    k = c;
  }
  if ((access & kWriteAccess) && !writable(k.get())) return ERROR_ACCESS_DENIED;
  if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  *result = newHandle(k, access, path);
  return ERROR_SUCCESS;
}

}  // namespace

namespace reg {

std::shared_ptr<Key> rootKey(HKEY root) {
  if (!rs().currentUser) resetRegistry();  // used before the first reset
  if (root == HKEY_CURRENT_USER) return rs().currentUser;
  if (root == HKEY_LOCAL_MACHINE) return rs().localMachine;
  return nullptr;
}

const char* rootName(HKEY root) {
  if (root == HKEY_CURRENT_USER) return "HKEY_CURRENT_USER";
  if (root == HKEY_LOCAL_MACHINE) return "HKEY_LOCAL_MACHINE";
  return "";
}

}  // namespace reg

namespace {

// The key at the path below a root; null when missing, or created then
// with `create`.
std::shared_ptr<Key> keyAt(HKEY root, const std::string& path, bool create) {
  LastFound& last = rs().lastFound;
  if (last.key && !last.key->deleted && last.root == root && last.path == path) return last.key;
  std::vector<std::string> levels;
  if (!reg::rootKey(root) || !reg::splitPath(path, levels)) return nullptr;
  std::shared_ptr<Key> k = create ? reg::walkCreate(reg::rootKey(root), levels) : reg::walk(reg::rootKey(root), levels);
  if (k) last = LastFound{root, path, k};
  return k;
}

std::shared_ptr<Key> findKey(HKEY root, const std::string& path) { return keyAt(root, path, false); }

std::shared_ptr<Key> makeKey(HKEY root, const std::string& path) { return keyAt(root, path, true); }

}  // namespace

bool regKeyExists(HKEY root, const std::string& path) { return findKey(root, path) != nullptr; }

std::vector<std::string> regSubkeys(HKEY root, const std::string& path) {
  std::vector<std::string> out;
  if (auto k = findKey(root, path))
    for (const reg::Key* c : k->ordered()) out.push_back(c->name);
  return out;
}

std::vector<std::string> regValueNames(HKEY root, const std::string& path) {
  std::vector<std::string> out;
  if (auto k = findKey(root, path))
    for (const auto& v : k->values) out.push_back(v.name);
  return out;
}

std::optional<RegValue> regValue(HKEY root, const std::string& path, const std::string& name) {
  auto k = findKey(root, path);
  if (!k) return std::nullopt;
  reg::Value* v = k->value(name);
  if (!v) return std::nullopt;
  return RegValue{v->type, v->data};
}

void regCreateKey(HKEY root, const std::string& path) { makeKey(root, path); }

void regSetValue(HKEY root, const std::string& path, const std::string& name, DWORD type,
                 const std::vector<BYTE>& data) {
  if (auto k = makeKey(root, path)) k->setValue(name, type, data);
}

void regDeleteTree(HKEY root, const std::string& path) {
  auto k = findKey(root, path);
  if (k && k->parent) reg::removeTree(k);
}

void regDeleteValue(HKEY root, const std::string& path, const std::string& name) {
  if (auto k = findKey(root, path)) k->removeValue(name);
}

void regSetReadOnly(HKEY root, const std::string& path, bool readOnly) {
  if (auto k = makeKey(root, path)) k->readOnly = readOnly;
}

void regClear() { emptyTrees(); }

bool regKeepsItself() { return false; }

unsigned long long regChangeCount() { return reg::changeCount; }

bool regUsePrivateTrees(std::string*) { return true; }

std::vector<RegTree> regEditorTrees() { return {{HKEY_CURRENT_USER, ""}, {HKEY_LOCAL_MACHINE, ""}}; }

}  // namespace sim::win

using namespace sim;
using namespace sim::win;

extern "C" {

// The system's own signature, const pointer and all.
// NOLINTBEGIN(misc-misplaced-const)
LSTATUS WINAPI RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD, LPSTR, DWORD, REGSAM samDesired,
                               const LPSECURITY_ATTRIBUTES, PHKEY phkResult, LPDWORD lpdwDisposition) {
  // NOLINTEND(misc-misplaced-const)
  return openKey("RegCreateKeyExA", hKey, lpSubKey, samDesired, true, phkResult, lpdwDisposition);
}

LSTATUS WINAPI RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD, REGSAM samDesired, PHKEY phkResult) {
  return openKey("RegOpenKeyExA", hKey, lpSubKey, samDesired, false, phkResult, nullptr);
}

LSTATUS WINAPI RegCloseKey(HKEY hKey) {
  if (isPredefined(hKey)) return ERROR_SUCCESS;
  auto it = rs().handles.find(uintptr_t(hKey));
  if (it == rs().handles.end()) return ERROR_INVALID_HANDLE;
  logCall("RegCloseKey " + it->second.path);
  rs().handles.erase(it);
  release(Res::RegistryKey);
  return ERROR_SUCCESS;
}

LSTATUS WINAPI RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD, LPDWORD lpType, LPBYTE lpData,
                                LPDWORD lpcbData) {
  std::shared_ptr<reg::Key> k;
  REGSAM access;
  std::string path;
  LSTATUS s = resolve(hKey, k, access, path);
  std::string name = lpValueName ? lpValueName : "";
  logCall("RegQueryValueExA " + path + " " + name);
  if (s != ERROR_SUCCESS) return s;
  if (!(access & KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
  if (lpData && !lpcbData) return ERROR_INVALID_PARAMETER;
  if (shouldFail("RegQueryValueExA")) return ERROR_ACCESS_DENIED;
  reg::Value* v = k->value(name);
  if (!v) return ERROR_FILE_NOT_FOUND;
  if (lpType) *lpType = v->type;
  DWORD size = DWORD(v->data.size());
  if (!lpData) {
    if (lpcbData) *lpcbData = size;
    return ERROR_SUCCESS;
  }
  if (*lpcbData < size) {
    *lpcbData = size;
    return ERROR_MORE_DATA;
  }
  if (size) std::memcpy(lpData, v->data.data(), size);
  *lpcbData = size;
  return ERROR_SUCCESS;
}

LSTATUS WINAPI RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData, DWORD cbData) {
  std::shared_ptr<reg::Key> k;
  REGSAM access;
  std::string path;
  LSTATUS s = resolve(hKey, k, access, path);
  std::string name = lpValueName ? lpValueName : "";
  logCall("RegSetValueExA " + path + " " + name);
  if (s != ERROR_SUCCESS) return s;
  if (!(access & KEY_SET_VALUE) || !writable(k.get())) return ERROR_ACCESS_DENIED;
  if (!lpData && cbData) return ERROR_INVALID_PARAMETER;
  if (shouldFail("RegSetValueExA")) return ERROR_ACCESS_DENIED;
  k->setValue(name, dwType, lpData ? std::vector<BYTE>(lpData, lpData + cbData) : std::vector<BYTE>());
  return ERROR_SUCCESS;
}

LSTATUS WINAPI RegDeleteValueA(HKEY hKey, LPCSTR lpValueName) {
  std::shared_ptr<reg::Key> k;
  REGSAM access;
  std::string path;
  LSTATUS s = resolve(hKey, k, access, path);
  std::string name = lpValueName ? lpValueName : "";
  logCall("RegDeleteValueA " + path + " " + name);
  if (s != ERROR_SUCCESS) return s;
  if (!(access & KEY_SET_VALUE) || !writable(k.get())) return ERROR_ACCESS_DENIED;
  return k->removeValue(name) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
}

LSTATUS WINAPI RegQueryInfoKeyA(HKEY hKey, LPSTR lpClass, LPDWORD lpcchClass, LPDWORD, LPDWORD lpcSubKeys,
                                LPDWORD lpcbMaxSubKeyLen, LPDWORD lpcbMaxClassLen, LPDWORD lpcValues,
                                LPDWORD lpcbMaxValueNameLen, LPDWORD lpcbMaxValueLen, LPDWORD lpcbSecurityDescriptor,
                                PFILETIME lpftLastWriteTime) {
  std::shared_ptr<reg::Key> k;
  REGSAM access;
  std::string path;
  LSTATUS s = resolve(hKey, k, access, path);
  logCall("RegQueryInfoKeyA " + path);
  if (s != ERROR_SUCCESS) return s;
  if (!(access & KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
  if (shouldFail("RegQueryInfoKeyA")) return ERROR_ACCESS_DENIED;
  DWORD maxKey = 0, maxName = 0, maxData = 0;
  for (const auto& [key, c] : k->children) maxKey = std::max(maxKey, DWORD(c->name.size()));
  for (const auto& v : k->values) {
    maxName = std::max(maxName, DWORD(v.name.size()));
    maxData = std::max(maxData, DWORD(v.data.size()));
  }
  if (lpClass && lpcchClass && *lpcchClass > 0) lpClass[0] = 0;
  if (lpcchClass) *lpcchClass = 0;
  if (lpcSubKeys) *lpcSubKeys = DWORD(k->children.size());
  if (lpcbMaxSubKeyLen) *lpcbMaxSubKeyLen = maxKey;
  if (lpcbMaxClassLen) *lpcbMaxClassLen = 0;
  if (lpcValues) *lpcValues = DWORD(k->values.size());
  if (lpcbMaxValueNameLen) *lpcbMaxValueNameLen = maxName;
  if (lpcbMaxValueLen) *lpcbMaxValueLen = maxData;
  if (lpcbSecurityDescriptor) *lpcbSecurityDescriptor = 0;
  if (lpftLastWriteTime) *lpftLastWriteTime = FILETIME{0, 0};
  return ERROR_SUCCESS;
}

LSTATUS WINAPI RegEnumKeyA(HKEY hKey, DWORD dwIndex, LPSTR lpName, DWORD cchName) {
  std::shared_ptr<reg::Key> k;
  REGSAM access;
  std::string path;
  LSTATUS s = resolve(hKey, k, access, path);
  logCall("RegEnumKeyA " + path + " " + std::to_string(dwIndex));
  if (s != ERROR_SUCCESS) return s;
  if (!(access & KEY_ENUMERATE_SUB_KEYS)) return ERROR_ACCESS_DENIED;
  if (shouldFail("RegEnumKeyA")) return ERROR_ACCESS_DENIED;
  const std::vector<reg::Key*>& order = k->ordered();
  if (dwIndex >= order.size()) return ERROR_NO_MORE_ITEMS;
  const std::string& name = order[dwIndex]->name;
  if (!lpName || cchName < name.size() + 1) return ERROR_MORE_DATA;
  std::memcpy(lpName, name.c_str(), name.size() + 1);
  return ERROR_SUCCESS;
}

LSTATUS WINAPI RegEnumValueA(HKEY hKey, DWORD dwIndex, LPSTR lpValueName, LPDWORD lpcchValueName, LPDWORD,
                             LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData) {
  std::shared_ptr<reg::Key> k;
  REGSAM access;
  std::string path;
  LSTATUS s = resolve(hKey, k, access, path);
  logCall("RegEnumValueA " + path + " " + std::to_string(dwIndex));
  if (s != ERROR_SUCCESS) return s;
  if (!(access & KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
  if (!lpValueName || !lpcchValueName || (lpData && !lpcbData)) return ERROR_INVALID_PARAMETER;
  if (dwIndex >= k->values.size()) return ERROR_NO_MORE_ITEMS;
  const reg::Value& v = k->values[dwIndex];
  if (*lpcchValueName < v.name.size() + 1) return ERROR_MORE_DATA;
  std::memcpy(lpValueName, v.name.c_str(), v.name.size() + 1);
  *lpcchValueName = DWORD(v.name.size());
  if (lpType) *lpType = v.type;
  DWORD size = DWORD(v.data.size());
  if (lpData) {
    if (*lpcbData < size) {
      *lpcbData = size;
      return ERROR_MORE_DATA;
    }
    if (size) std::memcpy(lpData, v.data.data(), size);
  }
  if (lpcbData) *lpcbData = size;
  return ERROR_SUCCESS;
}

// As on Windows, a key that still has subkeys is not deleted.
LSTATUS WINAPI RegDeleteKeyA(HKEY hKey, LPCSTR lpSubKey) {
  std::shared_ptr<reg::Key> base;
  REGSAM access;
  std::string basePath;
  LSTATUS s = resolve(hKey, base, access, basePath);
  logCall("RegDeleteKeyA " + joined(basePath, lpSubKey));
  if (s != ERROR_SUCCESS) return s;
  if (!lpSubKey || !*lpSubKey) return ERROR_INVALID_PARAMETER;
  std::vector<std::string> levels;
  if (!reg::splitPath(lpSubKey, levels)) return ERROR_BAD_PATHNAME;
  std::shared_ptr<reg::Key> k = reg::walk(base, levels);
  if (!k) return ERROR_FILE_NOT_FOUND;
  if (!k->children.empty() || !writable(k.get())) return ERROR_ACCESS_DENIED;
  if (shouldFail("RegDeleteKeyA")) return ERROR_ACCESS_DENIED;
  reg::removeTree(k);
  return ERROR_SUCCESS;
}

}  // extern "C"
