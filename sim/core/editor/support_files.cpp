// ads_findfile and the support path it searches.
#include "sim/core/editor/support_files.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "host/ads.h"
#include "host/win32.h"
#include "sim/core/editor/sysvars.h"
#include "sim/core/world.h"

namespace sim::editor {
namespace {

namespace fs = std::filesystem;

// The longest path ads_findfile writes, its terminating zero not counted.
constexpr size_t kLongestFoundPath = 511;

std::vector<std::string>& givenFolders() {
  static std::vector<std::string>& f = *new std::vector<std::string>();  // outlives static destruction
  return f;
}

// The folders of a semicolon-separated list, blanks around each removed.
std::vector<std::string> folderList(const std::string& list) {
  std::vector<std::string> out;
  size_t from = 0;
  while (from <= list.size()) {
    size_t end = list.find(';', from);
    if (end == std::string::npos) end = list.size();
    std::string folder = list.substr(from, end - from);
    while (!folder.empty() && folder.back() == ' ') folder.pop_back();
    size_t lead = folder.find_first_not_of(' ');
    if (lead != std::string::npos && lead > 0) folder.erase(0, lead);
    if (!folder.empty() && lead != std::string::npos) out.push_back(folder);
    from = end + 1;
  }
  return out;
}

bool hasFolder(const std::string& name) { return name.find_first_of("/\\:") != std::string::npos; }

// The program's own folder: where the running editor's file lies.
std::string programFolder() {
  char path[1024] = "";
  DWORD n = GetModuleFileNameA(nullptr, path, DWORD(sizeof path));
  if (n == 0 || n >= sizeof path) return std::string();
  return fs::path(std::string(path, n)).parent_path().string();
}

// The file in a folder when it is a regular file there: its absolute path.
bool foundIn(const std::string& folder, const std::string& name, std::string& out) {
  std::error_code ec;
  fs::path candidate = folder.empty() ? fs::path(name) : fs::path(folder) / name;
  if (!fs::is_regular_file(candidate, ec)) return false;
  fs::path whole = fs::absolute(candidate, ec);
  out = (ec ? candidate : whole).lexically_normal().string();
  return true;
}

void defaults() { givenFolders().clear(); }

[[maybe_unused]] const bool registered = (onReset(defaults), true);

}  // namespace

void setSupportFolders(const std::vector<std::string>& folders) { givenFolders() = folders; }

std::vector<std::string> supportPath() {
  std::vector<std::string> path = givenFolders();
  if (const char* acad = std::getenv("ACAD"))
    for (const std::string& folder : folderList(acad)) path.push_back(folder);
  return path;
}

void setDrawingFile(const std::string& file) {
  std::error_code ec;
  fs::path whole = fs::absolute(fs::path(file), ec);
  if (ec) whole = fs::path(file);
  std::string folder = whole.parent_path().string();
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += char(fs::path::preferred_separator);
  setVarString("DWGPREFIX", folder);
  setVarString("DWGNAME", whole.filename().string());
}

}  // namespace sim::editor

int ads_findfile(const char* fname, char* result) {
  using namespace sim::editor;
  if (sim::recordingCalls()) sim::logCall(std::string("ads_findfile ") + (fname ? fname : "(null)"));
  if (!fname || !*fname || !result) return RTERROR;
  std::string name = fname, found;
  bool ok = false;
  if (hasFolder(name)) {
    ok = foundIn(std::string(), name, found);
  } else {
    std::vector<std::string> folders{"."};
    folders.push_back(varString("DWGPREFIX"));
    for (const std::string& f : supportPath()) folders.push_back(f);
    folders.push_back(programFolder());
    for (const std::string& folder : folders) {
      if (folder.empty()) continue;
      if ((ok = foundIn(folder, name, found))) break;
    }
  }
  if (!ok || found.size() > kLongestFoundPath) return RTERROR;
  std::memcpy(result, found.c_str(), found.size() + 1);
  return RTNORM;
}
