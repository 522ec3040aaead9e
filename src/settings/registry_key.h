// RegistryKey: the module's one way into the Windows registry. A key is
// opened (created when missing) when the object is made and closed when it
// ends, so no handle outlives the operation that needed it.
#pragma once

#include <cstdint>
#include <string>

#include "host/win32.h"

class RegistryKey {
 public:
  // Opens or creates `subkeyName` (one or more levels) below `parent`,
  // which must stay open while this object lives. Never fails loudly.
  RegistryKey(const std::string& subkeyName, HKEY parent);
  ~RegistryKey();
  RegistryKey(const RegistryKey&) = delete;
  RegistryKey& operator=(const RegistryKey&) = delete;

  bool isOpen() const { return handle != nullptr; }
  // For opening child keys below this one.
  HKEY keyHandle() const { return handle; }
  // The text of a REG_SZ or REG_EXPAND_SZ value (expanded); empty when the
  // value is missing or of another type.
  std::string readString(const std::string& valueName) const;
  // A REG_DWORD value; -1 when missing, unreadable or of another type.
  int32_t readDword(const std::string& valueName) const;
  bool writeString(const std::string& valueName, const std::string& text);
  bool writeDword(const std::string& valueName, int32_t value);
  // Deletes every key below this one, deepest and last first, then this
  // key itself through its parent; true when this key was deleted. The key
  // is closed afterwards whatever happened.
  bool deleteTree();
  std::string subkeyName() const { return name; }
  void closeKey();

 private:
  HKEY parent;
  HKEY handle;
  std::string name;
};

// The application's own tree: Software\Talvorn\Vistrel\1.0 of the current user.
class AppRootKey : public RegistryKey {
 public:
  AppRootKey();
};

// The drawing editor's tree for its current version, below the local machine.
class HostRootKey : public RegistryKey {
 public:
  HostRootKey();
};

// The path of the drawing editor's current version key below
// HKEY_LOCAL_MACHINE: its version key, a backslash and the value of "CurVer";
// empty when the version key cannot be opened.
std::string hostRootPath();
// The length of a text that ends at its first zero or at `size` bytes.
size_t boundedLength(const char* text, size_t size);
// The path AppRootKey opens: the product path and the version joined.
std::string appRootPath();
