// RegistryKey and its two fixed roots.
#include "settings/registry_key.h"

#include <cstring>
#include <vector>

namespace {

const char kProductPath[] = "Software\\Talvorn\\Vistrel";
const char kVersion[] = "1.0";
const char kHostVersionPath[] = "Software\\Autodesk\\AutoCAD\\R14.0";
const char kCurrentVersionValue[] = "CurVer";

// The first expansion's buffer; a longer expansion is done again at the
// size the first one reported.
constexpr DWORD kExpandBuffer = 260;

// Longest subkey name assumed when the key cannot tell.
constexpr DWORD kDefaultNameLength = 260;

// The text of environment references expanded; empty when expansion fails.
std::string expandEnvironment(const std::string& text) {
  std::vector<char> buf(kExpandBuffer, 0);
  DWORD needed = ExpandEnvironmentStringsA(text.c_str(), buf.data(), kExpandBuffer);
  if (needed == 0) return std::string();
  if (needed > kExpandBuffer) {
    buf.assign(needed, 0);
    DWORD again = ExpandEnvironmentStringsA(text.c_str(), buf.data(), needed);
    // The environment may have changed in between: never trust a buffer
    // that was too small again.
    if (again == 0 || again > needed) return std::string();
  }
  return std::string(buf.data(), boundedLength(buf.data(), buf.size()));
}

}  // namespace

RegistryKey::RegistryKey(const std::string& subkeyName, HKEY parentKey)
    : parent(parentKey), handle(nullptr), name(subkeyName) {
  // An empty path would stand for the parent itself, which this object
  // neither owns nor may delete.
  if (name.empty()) return;
  DWORD disposition = 0;
  if (RegCreateKeyExA(parent, name.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE, nullptr, &handle,
                      &disposition) != ERROR_SUCCESS)
    handle = nullptr;
}

RegistryKey::~RegistryKey() { closeKey(); }

void RegistryKey::closeKey() {
  if (handle) RegCloseKey(handle);
  handle = nullptr;
}

std::string RegistryKey::readString(const std::string& valueName) const {
  if (!handle) return std::string();
  DWORD type = 0;
  DWORD size = 0;
  if (RegQueryValueExA(handle, valueName.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
    return std::string();
  if (type != REG_SZ && type != REG_EXPAND_SZ) return std::string();
  if (size == 0) return std::string();
  std::vector<char> buf(size, 0);
  DWORD got = size;
  if (RegQueryValueExA(handle, valueName.c_str(), nullptr, &type, reinterpret_cast<LPBYTE>(buf.data()), &got) !=
      ERROR_SUCCESS)
    return std::string();
  if (type != REG_SZ && type != REG_EXPAND_SZ) return std::string();
  // A text stored without its terminating zero ends where its bytes end.
  std::string text(buf.data(), boundedLength(buf.data(), got < size ? got : size));
  return type == REG_EXPAND_SZ ? expandEnvironment(text) : text;
}

int32_t RegistryKey::readDword(const std::string& valueName) const {
  if (!handle) return -1;
  DWORD type = 0;
  DWORD value = 0;
  DWORD size = sizeof value;
  if (RegQueryValueExA(handle, valueName.c_str(), nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size) !=
      ERROR_SUCCESS)
    return -1;
  // A REG_DWORD of fewer than four bytes holds no number.
  if (type != REG_DWORD || size != sizeof value) return -1;
  return static_cast<int32_t>(value);
}

bool RegistryKey::writeString(const std::string& valueName, const std::string& text) {
  if (!handle) return false;
  return RegSetValueExA(handle, valueName.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                        DWORD(text.size() + 1)) == ERROR_SUCCESS;
}

bool RegistryKey::writeDword(const std::string& valueName, int32_t value) {
  if (!handle) return false;
  DWORD data = static_cast<DWORD>(value);
  return RegSetValueExA(handle, valueName.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data) ==
         ERROR_SUCCESS;
}

bool RegistryKey::deleteTree() {
  if (handle) {
    // A failed query leaves no subkeys to walk.
    DWORD count = 0;
    DWORD longest = kDefaultNameLength;
    RegQueryInfoKeyA(handle, nullptr, nullptr, nullptr, &count, &longest, nullptr, nullptr, nullptr, nullptr, nullptr,
                     nullptr);
    std::vector<char> childName(size_t(longest) + 1, 0);
    // From the last index down, so the ones still to visit keep their index.
    for (DWORD index = count; index-- > 0;) {
      if (RegEnumKeyA(handle, index, childName.data(), DWORD(childName.size())) != ERROR_SUCCESS) break;
      RegistryKey child(childName.data(), handle);
      if (child.isOpen()) child.deleteTree();
    }
  }
  closeKey();
  if (name.empty()) return false;
  return RegDeleteKeyA(parent, name.c_str()) == ERROR_SUCCESS;
}

AppRootKey::AppRootKey() : RegistryKey(appRootPath(), HKEY_CURRENT_USER) {}

HostRootKey::HostRootKey() : RegistryKey(hostRootPath(), HKEY_LOCAL_MACHINE) {}

std::string appRootPath() { return std::string(kProductPath) + "\\" + kVersion; }

size_t boundedLength(const char* text, size_t size) {
  const void* end = std::memchr(text, 0, size);
  return end ? size_t(static_cast<const char*>(end) - text) : size;
}

std::string hostRootPath() {
  RegistryKey versionKey(kHostVersionPath, HKEY_LOCAL_MACHINE);
  if (!versionKey.isOpen()) return std::string();
  std::string current = versionKey.readString(kCurrentVersionValue);
  return versionKey.subkeyName() + "\\" + current;
}
