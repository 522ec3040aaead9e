// The editor's configuration store as ads_agetcfg reads it, and the plain
// key=value file it is filled from. The store is read-only for modules.
#include "sim/core/editor/config.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "host/ads.h"
#include "sim/core/codec/case_fold.h"
#include "sim/core/codec/codepage.h"
#include "sim/core/world.h"

namespace sim::editor {
namespace {

// Keys compare upper-cased.
std::string upper(const std::string& s) { return codec::foldUpper(codec::kAnsiCodePage, s); }

struct ConfigState {
  std::map<std::string, std::string> byUpperKey;  // upper-cased key -> value
  std::map<std::string, std::string> entries;     // key as given -> value
};

// The configuration store of this process.
ConfigState& cs() {
  static ConfigState& s = *new ConfigState();  // outlives static destruction
  return s;
}

[[maybe_unused]] const bool registered = (onReset([] { cs() = ConfigState(); }), true);

// The text without blanks and tabs at either end.
std::string trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return std::string();
  return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

}  // namespace

void setConfig(const std::string& key, const std::string& value) {
  removeConfig(key);
  cs().byUpperKey[upper(key)] = value;
  cs().entries[key] = value;
}

void removeConfig(const std::string& key) {
  cs().byUpperKey.erase(upper(key));
  for (auto it = cs().entries.begin(); it != cs().entries.end();)
    it = upper(it->first) == upper(key) ? cs().entries.erase(it) : std::next(it);
}

Fault loadConfigFile(const std::string& path, bool* missing) {
  if (missing) *missing = false;
  // A folder opens as a stream that reads nothing: it would pass as empty.
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec))
    return Fault(0, "cannot read the configuration file " + path + ": it is a folder");
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (missing) *missing = errno == ENOENT;
    return Fault(0, "cannot read the configuration file " + path + ": " + std::strerror(errno));
  }
  std::vector<std::pair<std::string, std::string>> read;
  std::string line;
  for (int lineNo = 1; std::getline(in, line); ++lineNo) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string t = trim(line);
    if (t.empty() || t[0] == '#' || t[0] == ';') continue;
    size_t eq = line.find('=');
    std::string key = eq == std::string::npos ? std::string() : trim(line.substr(0, eq));
    if (key.empty()) {
      Fault f(lineNo, "expected key=value");
      f.file = path;
      return f;
    }
    read.emplace_back(key, line.substr(eq + 1));
  }
  for (const auto& [key, value] : read) setConfig(key, value);
  return Fault();
}

}  // namespace sim::editor

using namespace sim;
using namespace sim::editor;

extern "C" {

int ads_agetcfg(const char* sym, char* val, int len) {
  logCall(std::string("ads_agetcfg ") + (sym ? sym : ""));
  if (!sym || !val || len <= 0) return RTERROR;
  if (shouldFail("ads_agetcfg")) return RTERROR;
  auto it = cs().byUpperKey.find(upper(sym));
  if (it == cs().byUpperKey.end()) return RTERROR;
  size_t n = std::min(it->second.size(), size_t(len) - 1);
  std::memcpy(val, it->second.data(), n);
  val[n] = 0;
  return RTNORM;
}

}  // extern "C"
