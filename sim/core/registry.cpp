// The half of the registry control interface that is the same for both
// backends, built on the store each implements (the substitute's on Linux,
// the real registry on Windows): typed writes, and the registry as .reg text
// and .reg files, so that both builds read and write the same bytes.
//
// A .reg file is one registry for every editor that uses it, as the live
// registry of Windows is for every process: a save merges what this
// process changed since it loaded or last saved the file into the file as
// it is now, so that editors at work on one file at the same time never
// undo each other's changes.
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "sim/core/codec/case_fold.h"
#include "sim/core/codec/codepage.h"
#include "sim/core/codec/reg_snapshot.h"
#include "sim/core/codec/reg_text.h"
#include "sim/core/world.h"
#include "sim/platform/registry_control.h"
#include "sim/platform/system.h"

namespace sim::win {
namespace {

using codec::RegChange;
using codec::RegRoot;

HKEY handleOf(RegRoot root) { return root == RegRoot::CurrentUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE; }

// The store through the control interface, as the writer reads it.
class StoreReader : public codec::RegTreeReader {
 public:
  bool exists(RegRoot root, const std::string& path) override { return regKeyExists(handleOf(root), path); }
  std::vector<std::string> subkeys(RegRoot root, const std::string& path) override {
    return regSubkeys(handleOf(root), path);
  }
  std::vector<codec::RegEntry> values(RegRoot root, const std::string& path) override {
    std::vector<codec::RegEntry> out;
    for (const std::string& name : regValueNames(handleOf(root), path))
      if (auto v = regValue(handleOf(root), path, name)) out.push_back(codec::RegEntry{name, v->type, v->data});
    return out;
  }
};

// The trees that make up the editor's registry.
std::vector<codec::RegSubtree> editorTrees() {
  std::vector<codec::RegSubtree> trees;
  for (const RegTree& t : regEditorTrees())
    trees.push_back(
        codec::RegSubtree{t.root == HKEY_CURRENT_USER ? RegRoot::CurrentUser : RegRoot::LocalMachine, t.path});
  return trees;
}

// Both roots whole: all that a file holds.
const std::vector<codec::RegSubtree> kWholeFile = {{RegRoot::CurrentUser, ""}, {RegRoot::LocalMachine, ""}};

// The text of the editor's trees, or of one subtree.
codec::RegText exportText(HKEY root, const std::string& path) {
  std::vector<codec::RegSubtree> trees;
  bool whole = root == nullptr;
  if (whole) {
    trees = editorTrees();
  } else if (root == HKEY_CURRENT_USER || root == HKEY_LOCAL_MACHINE) {
    trees.push_back(codec::RegSubtree{root == HKEY_CURRENT_USER ? RegRoot::CurrentUser : RegRoot::LocalMachine, path});
  }
  StoreReader store;
  return codec::writeRegText(store, trees, whole);
}

// Carries out what a parsed file asks, in its order.
void apply(const std::vector<RegChange>& changes) {
  for (const RegChange& c : changes) {
    HKEY root = handleOf(c.root);
    switch (c.kind) {
      case RegChange::CreateKey: regCreateKey(root, c.path); break;
      case RegChange::DeleteKey: regDeleteTree(root, c.path); break;
      case RegChange::SetValue: regSetValue(root, c.path, c.name, c.type, c.data); break;
      case RegChange::DeleteValue: regDeleteValue(root, c.path, c.name); break;
    }
  }
}

// What the registry was when this process last loaded or saved its file:
// what it changed since is what its next save merges into the file.
struct FileSync {
  std::string path;  // empty: no file loaded or saved yet
  codec::RegSnapshot registry;
  unsigned long long changeCount = 0;  // regChangeCount() then
};

FileSync& fileSync() {
  static FileSync& s = *new FileSync();  // outlives static destruction
  return s;
}

[[maybe_unused]] const bool registered = (onReset([] { fileSync() = FileSync(); }), true);

// The editor's trees as the store holds them now.
codec::RegSnapshot storeSnapshot() {
  StoreReader store;
  return codec::RegSnapshot::of(store, editorTrees());
}

// Whether `path` is `top` or lies below it (names compared without case).
bool isWithin(const std::string& path, const std::string& top) {
  if (top.empty()) return true;
  if (path.size() < top.size() || codec::compareCaseBlind(codec::kAnsiCodePage, path.substr(0, top.size()), top) != 0)
    return false;
  return path.size() == top.size() || path[top.size()] == '\\';
}

// The changes that concern the editor's trees, as a snapshot of them holds
// them: those within a tree, and the making of the keys above one.
std::vector<RegChange> withinEditorTrees(const std::vector<RegChange>& changes) {
  std::vector<codec::RegSubtree> trees = editorTrees();
  std::vector<RegChange> out;
  for (const RegChange& c : changes)
    for (const codec::RegSubtree& t : trees) {
      if (c.root != t.root) continue;
      if (isWithin(c.path, t.path) || (c.kind == RegChange::CreateKey && isWithin(t.path, c.path))) {
        out.push_back(c);
        break;
      }
    }
  return out;
}

// Notes that the registry now stands as the file at `path` has it.
void synced(const std::string& path, codec::RegSnapshot registry) {
  fileSync().path = path;
  fileSync().registry = std::move(registry);
  fileSync().changeCount = regChangeCount();
}

bool regFileExists(const std::string& path) {
  struct stat sb;
  return stat(path.c_str(), &sb) == 0;
}

// The text of a file that holds what it holds, or why it cannot be written.
bool fileText(codec::RegSnapshot& file, std::string& bytes, std::string& why) {
  codec::RegText out = codec::writeRegText(file, kWholeFile, false);
  if (!out.faithful) {
    why = out.why;
    return false;
  }
  bytes = std::move(out.text);
  return true;
}

}  // namespace

void regSetString(HKEY root, const std::string& path, const std::string& name, const std::string& text, DWORD type) {
  std::vector<BYTE> data(text.begin(), text.end());
  data.push_back(0);
  regSetValue(root, path, name, type, data);
}

void regSetDword(HKEY root, const std::string& path, const std::string& name, DWORD value) {
  std::vector<BYTE> data(4);
  std::memcpy(data.data(), &value, 4);
  regSetValue(root, path, name, REG_DWORD, data);
}

std::string regExport(HKEY root, const std::string& path) { return exportText(root, path).text; }

bool regImport(const std::string& text, std::string* error) {
  std::vector<RegChange> changes;
  Fault fault;
  if (!codec::parseRegText(text, changes, fault)) {
    if (error) *error = fault.describe();
    return false;
  }
  apply(changes);
  return true;
}

bool regLoadFile(const std::string& path, std::string* error, bool* missing) {
  std::string bytes, reason;
  if (!sim::platform::readFile(path, bytes, &reason, missing)) {
    if (error) *error = "cannot read the registry file " + path + ": " + reason;
    return false;
  }
  std::vector<RegChange> changes;
  Fault fault;
  if (!codec::parseRegText(bytes, changes, fault)) {
    fault.file = path;
    if (error) *error = fault.describe();
    return false;
  }
  // What the store holds now is what it held before, with the file's
  // changes to the editor's trees.
  codec::RegSnapshot registry = storeSnapshot();
  apply(changes);
  registry.apply(withinEditorTrees(changes));
  synced(path, std::move(registry));
  return true;
}

bool regCheckFile(const std::string& path, std::string* error) {
  std::string reason;
  if (sim::platform::canReplaceFile(path, &reason)) return true;
  if (error) *error = "cannot save the registry to " + path + ": " + reason;
  return false;
}

bool regSaveFile(const std::string& path, std::string* error) {
  FileSync& sync = fileSync();
  bool known = sync.path == path;
  // Nothing changed since the last load or save: no need to look closer.
  if (known && regChangeCount() == sync.changeCount && regFileExists(path)) return true;
  codec::RegSnapshot now = storeSnapshot();
  std::vector<RegChange> changes = codec::changesBetween(known ? sync.registry : codec::RegSnapshot(), now);
  if (known && changes.empty() && regFileExists(path)) {
    sync.changeCount = regChangeCount();
    return true;
  }
  std::string reason;
  bool saved = sim::platform::updateFile(
      path,
      [&](const std::string* current, std::string& bytes, std::string& why) {
        // No file: the whole registry. Else the file as another editor may
        // have left it, with this session's changes.
        if (!current) return fileText(now, bytes, why);
        std::vector<RegChange> held;
        Fault fault;
        if (!codec::parseRegText(*current, held, fault)) {
          why = "the file changed meanwhile and is not a registry file: " + fault.describe();
          return false;
        }
        codec::RegSnapshot file;
        file.apply(held);
        file.apply(changes);
        return fileText(file, bytes, why);
      },
      &reason);
  if (saved) {
    synced(path, std::move(now));
    return true;
  }
  if (error) *error = "cannot save the registry to " + path + ": " + reason;
  return false;
}

}  // namespace sim::win
