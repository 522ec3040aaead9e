// Call log, accounting, fault injection and reset of the substitute platform.
#include "sim/core/world.h"

#include <array>
#include <sstream>

namespace sim {
namespace {

std::array<long, size_t(Res::Count)>& counters() {
  static std::array<long, size_t(Res::Count)>& c =
      *new std::array<long, size_t(Res::Count)>();  // outlives static destruction
  return c;
}

std::vector<std::string>& logStore() {
  static std::vector<std::string>& l = *new std::vector<std::string>();  // outlives static destruction
  return l;
}

bool& recording() {
  static bool on = false;
  return on;
}

struct Fault {
  int countdown;
  bool always;
};

std::map<std::string, Fault, std::less<>>& faults() {
  static std::map<std::string, Fault, std::less<>>& f =
      *new std::map<std::string, Fault, std::less<>>();  // outlives static destruction
  return f;
}

std::vector<std::function<void()>>& resets() {
  static std::vector<std::function<void()>>& r =
      *new std::vector<std::function<void()>>();  // outlives static destruction
  return r;
}

}  // namespace

const char* resName(Res r) {
  static const char* names[] = {"OpenObject",     "ResbufChain",    "SelectionSet", "DeviceContext", "GdiObject",
                                "RegistryKey",    "HostText",       "Window",       "Hook",          "Timer",
                                "DynLinkLibrary", "ObjectIterator", "FileHandle",   "GlobalMemory"};
  return names[size_t(r)];
}

void acquire(Res r) { ++counters()[size_t(r)]; }
void release(Res r) { --counters()[size_t(r)]; }
long outstanding(Res r) { return counters()[size_t(r)]; }

bool balanced(const std::vector<Res>& kinds) {
  if (kinds.empty()) {
    for (long c : counters())
      if (c != 0) return false;
    return true;
  }
  for (Res r : kinds)
    if (outstanding(r) != 0) return false;
  return true;
}

std::string accountReport() {
  std::ostringstream os;
  for (size_t i = 0; i < size_t(Res::Count); ++i)
    if (counters()[i] != 0) os << resName(Res(i)) << "=" << counters()[i] << " ";
  return os.str();
}

void recordCalls(bool on) { recording() = on; }
bool recordingCalls() { return recording(); }

void logCall(const std::string& entry) {
  if (!recording()) return;
  std::vector<std::string>& log = logStore();
  // The oldest half goes at once, so that each entry is moved once on
  // average.
  if (log.size() >= kCallLogCap) log.erase(log.begin(), log.begin() + long(kCallLogCap / 2));
  log.push_back(entry);
}
const std::vector<std::string>& callLog() { return logStore(); }
void clearCallLog() { logStore().clear(); }

std::vector<std::string> callLogFiltered(const std::vector<std::string>& prefixes) {
  std::vector<std::string> out;
  for (const auto& e : logStore())
    for (const auto& p : prefixes)
      if (e.compare(0, p.size(), p) == 0) {
        out.push_back(e);
        break;
      }
  return out;
}

void failAt(const std::string& point, int nth, bool always) { faults()[point] = Fault{nth, always}; }

bool shouldFail(std::string_view point) {
  if (faults().empty()) return false;
  auto it = faults().find(point);
  if (it == faults().end()) return false;
  if (it->second.countdown > 1) {
    --it->second.countdown;
    return false;
  }
  if (!it->second.always) faults().erase(it);
  return true;
}

void clearFaults() { faults().clear(); }
bool faultsSet() { return !faults().empty(); }

void onReset(std::function<void()> fn) { resets().push_back(std::move(fn)); }

std::vector<std::function<void()>>& drawingResets() {
  static std::vector<std::function<void()>>& r = *new std::vector<std::function<void()>>();  // outlives statics
  return r;
}

void onDrawingReset(std::function<void()> fn) { drawingResets().push_back(std::move(fn)); }

void resetDrawingState() {
  for (auto& fn : drawingResets()) fn();
}

void reset() {
  clearCallLog();
  clearFaults();
  for (auto& fn : resets()) fn();
  counters().fill(0);
}

}  // namespace sim
