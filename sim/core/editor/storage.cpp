// The substitute editor's files between runs: where they live by default,
// and loading and saving them.
#include "sim/core/editor/storage.h"

#include <sys/stat.h>

#include "sim/core/editor/config.h"
#include "sim/platform/registry_control.h"
#include "sim/platform/system.h"

namespace sim::editor {
namespace {

// The folder part of a path; empty when there is none.
std::string folderOf(const std::string& path) {
  for (size_t i = path.size(); i > 0; --i)
    if (sim::platform::isPathSeparator(path[i - 1])) return path.substr(0, i - 1);
  return std::string();
}

// Creates the folder and every missing one above it.
bool makeFolders(const std::string& folder, std::string* error) {
  if (folder.empty()) return true;
  struct stat sb;
  if (stat(folder.c_str(), &sb) == 0) return true;
  if (!makeFolders(folderOf(folder), error)) return false;
  std::string reason;
  if (!sim::platform::makeFolder(folder, &reason)) {
    if (error) *error = "cannot create the folder " + folder + ": " + reason;
    return false;
  }
  return true;
}

}  // namespace

StoragePaths defaultStoragePaths() {
  std::string folder = sim::platform::userDataFolder() + "/vistrel";
  // A registry that keeps itself needs no file unless one is named.
  std::string registry = sim::win::regKeepsItself() ? std::string() : folder + "/registry.reg";
  return StoragePaths{registry, folder + "/config.txt", false};
}

bool loadStorage(const StoragePaths& paths, std::string* error) {
  bool missing = false;
  if (!paths.registry.empty()) sim::platform::removeLeftovers(paths.registry);
  if (!paths.registry.empty() && !sim::win::regLoadFile(paths.registry, error, &missing) && !missing) return false;
  if (Fault f = loadConfigFile(paths.config, &missing); f.any() && (paths.configGiven || !missing)) {
    if (error) *error = f.describe();
    return false;
  }
  return true;
}

bool checkStorage(const StoragePaths& paths, std::string* error) {
  if (paths.registry.empty()) return true;
  if (paths.registry == defaultStoragePaths().registry && !makeFolders(folderOf(paths.registry), error)) return false;
  return sim::win::regCheckFile(paths.registry, error);
}

bool saveStorage(const StoragePaths& paths, std::string* error) {
  if (paths.registry.empty()) return true;
  if (paths.registry == defaultStoragePaths().registry && !makeFolders(folderOf(paths.registry), error)) return false;
  return sim::win::regSaveFile(paths.registry, error);
}

}  // namespace sim::editor
