// The substitute registry's tree behind the Win32 calls and the control
// interface: keys with case-blind names, typed values kept as bytes. The
// Win32 backend has none of this: the real registry keeps its own tree.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/win32.h"

namespace sim::win::reg {

// One named value; the empty name is the key's default value.
struct Value {
  std::string name;
  DWORD type;
  std::vector<BYTE> data;
};

// One key. Subkeys and values are found by their case-blind names in
// constant time, so that a key of many thousand subkeys or values loads in
// linear time; subkeys are enumerated in the order of those names (the
// registry's stable order), values in the order of their first write.
struct Key {
  std::string name;
  Key* parent = nullptr;
  std::unordered_map<std::string, std::shared_ptr<Key>> children;
  std::vector<Value> values;
  std::unordered_map<std::string, size_t> valueAt;  // index into values by case-blind name
  bool readOnly = false;                            // the user may not change this key or anything below it
  bool deleted = false;                             // removed while a handle still referred to it

  std::shared_ptr<Key> child(const std::string& childName) const;
  std::shared_ptr<Key> addChild(const std::string& childName);
  void removeChild(const Key* k);
  // The subkeys in enumeration order (sorted once after each change).
  const std::vector<Key*>& ordered() const;
  Value* value(const std::string& valueName);
  void setValue(const std::string& valueName, DWORD type, const std::vector<BYTE>& data);
  bool removeValue(const std::string& valueName);

 private:
  mutable std::vector<Key*> mOrdered;
  mutable bool mOrderedValid = false;
};

// Grows with every change to either tree, made by a Win32 call or the
// control interface.
extern unsigned long long changeCount;

// Names compare as the registry compares them: without regard to case, in
// the ANSI code page.
bool sameName(const std::string& a, const std::string& b);

// The root key behind a predefined handle; null for any other handle.
std::shared_ptr<Key> rootKey(HKEY root);
const char* rootName(HKEY root);

// Splits a backslash path into levels; false when a level is empty
// (a leading, doubled or trailing backslash). An empty path has no levels.
bool splitPath(const std::string& path, std::vector<std::string>& levels);
// Follows the levels from `from`; null when one is missing.
std::shared_ptr<Key> walk(const std::shared_ptr<Key>& from, const std::vector<std::string>& levels);
// Like walk, creating the missing levels.
std::shared_ptr<Key> walkCreate(const std::shared_ptr<Key>& from, const std::vector<std::string>& levels);
// Removes a key and everything below it from its parent.
void removeTree(const std::shared_ptr<Key>& k);

}  // namespace sim::win::reg
