// Control side of the registry: what a test, the editor or an administrator
// does to the registry outside the Win32 calls (prepare keys and values,
// look at what is stored), and its persistence as a
// Windows .reg text file. Each backend implements the store; the .reg text
// (regExport to regSaveFile) is the core's, the same for both.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/win32.h"

namespace sim::win {

// One stored value: its type and its bytes exactly as written.
struct RegValue {
  DWORD type;
  std::vector<BYTE> data;
  bool operator==(const RegValue& o) const { return type == o.type && data == o.data; }
};

// Paths are relative to a predefined root (HKEY_CURRENT_USER or
// HKEY_LOCAL_MACHINE), levels separated by backslashes, names compared
// without regard to case. An empty path is the root itself.
HOSTAPI bool regKeyExists(HKEY root, const std::string& path);
// Subkey names in enumeration order (RegEnumKeyA's order).
HOSTAPI std::vector<std::string> regSubkeys(HKEY root, const std::string& path);
// Value names in the order they were first written.
HOSTAPI std::vector<std::string> regValueNames(HKEY root, const std::string& path);
HOSTAPI std::optional<RegValue> regValue(HKEY root, const std::string& path, const std::string& name);

// Writes that bypass access rights, creating every missing level.
HOSTAPI void regCreateKey(HKEY root, const std::string& path);
HOSTAPI void regSetValue(HKEY root, const std::string& path, const std::string& name, DWORD type,
                         const std::vector<BYTE>& data);
// A text value stored with its terminating zero.
HOSTAPI void regSetString(HKEY root, const std::string& path, const std::string& name, const std::string& text,
                          DWORD type = REG_SZ);
HOSTAPI void regSetDword(HKEY root, const std::string& path, const std::string& name, DWORD value);
// Removes a key with everything below it (nothing when it does not exist).
HOSTAPI void regDeleteTree(HKEY root, const std::string& path);
// Removes one value (nothing when it does not exist).
HOSTAPI void regDeleteValue(HKEY root, const std::string& path, const std::string& name);
// Whether the registry keeps itself between runs (the real one does; the
// substitute's lives only in a .reg file).
HOSTAPI bool regKeepsItself();
// Both trees empty, without even the editor's own version key.
HOSTAPI void regClear();
// Grows whenever the registry may have changed; a count that stays the
// same says that nothing did.
HOSTAPI unsigned long long regChangeCount();
// Gives this process a registry of its own: from now on the current user's
// and the local machine's trees it reads and writes are empty but for the
// editor's own version key, unseen by other processes and gone when this
// one ends (what a process killed before its end leaves is removed by the
// next that asks for one). The substitute's registry always is the
// process's own; on Windows this keeps a session that works on a .reg file
// from reading or leaving anything in the live registry. False with the
// reason when the system refuses.
HOSTAPI bool regUsePrivateTrees(std::string* error);

// A key and everything below it.
struct RegTree {
  HKEY root;
  std::string path;
};
// The trees that make up the editor's registry, which a file of the whole
// registry holds: the substitute's two roots whole; of the real registry,
// which holds far more, the editor's version key and the module's tree.
HOSTAPI std::vector<RegTree> regEditorTrees();

// The registry (its editor's trees, with the keys above them), or the
// subtree at root and path, as .reg text ("Windows Registry Editor Version
// 5.00"): every key, parents first, subkeys and values in case-blind order
// of their names.
HOSTAPI std::string regExport(HKEY root = nullptr, const std::string& path = std::string());
// Applies .reg text (version 5.00 or REGEDIT4) to the registry, all or
// nothing: on a fault nothing changes and `error` says "line N: what".
HOSTAPI bool regImport(const std::string& text, std::string* error);
// Reads a .reg file into the registry; the error names the file and line.
// A file that does not exist is an error with `*missing` set. What the
// registry then holds is what later saves of the file compare with.
HOSTAPI bool regLoadFile(const std::string& path, std::string* error, bool* missing = nullptr);
// Saves to a .reg file what this process changed in the registry since it
// loaded or last saved that file: the keys and values it made, changed or
// deleted are merged into the file as it is now, which other processes may
// have saved to meanwhile, so that none of theirs is lost (a file not
// loaded before takes the whole registry in; a file not there yet is the
// whole registry). Nothing is written when nothing changed. The file is
// replaced through a temporary file in the same folder and a rename, so it
// is either the old or the new one; a symbolic link is followed and its
// target replaced; the file keeps its permissions (a new one gets those the
// umask leaves).
HOSTAPI bool regSaveFile(const std::string& path, std::string* error);
// Whether regSaveFile could write the file: its folder exists and may be
// written, and the file, when it exists, is a regular one that may be
// written (a file without any write permission counts as read-only).
HOSTAPI bool regCheckFile(const std::string& path, std::string* error);

}  // namespace sim::win
