// The substitute platform's bookkeeping, shared by its editor half and its
// Windows half: the record of platform calls, the accounting of every
// acquisition that must be released, fault injection and reset.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "host/hostapi.h"

namespace sim {

// Kinds of acquisition that the module must balance.
enum class Res {
  OpenObject,
  ResbufChain,
  SelectionSet,
  DeviceContext,
  GdiObject,
  RegistryKey,
  HostText,
  Window,
  Hook,
  Timer,
  DynLinkLibrary,
  ObjectIterator,
  FileHandle,
  GlobalMemory,
  Count
};

HOSTAPI const char* resName(Res r);
HOSTAPI void acquire(Res r);
HOSTAPI void release(Res r);
HOSTAPI long outstanding(Res r);
// Every kind in `kinds` (all when empty) is back to zero.
HOSTAPI bool balanced(const std::vector<Res>& kinds = {});
// "OpenObject=1 ResbufChain=0 ..." for the kinds that are not zero.
HOSTAPI std::string accountReport();

// Record of platform calls, for tests that compare call sequences. It is
// kept only while recording is on (off at start; a reset leaves the switch
// as it is and empties the log), and then holds the newest kCallLogCap
// entries at most, so that a long session cannot fill memory with it.
constexpr size_t kCallLogCap = 100000;
HOSTAPI void recordCalls(bool on);
HOSTAPI bool recordingCalls();
HOSTAPI void logCall(const std::string& entry);
HOSTAPI const std::vector<std::string>& callLog();
HOSTAPI void clearCallLog();
// Entries of the log that begin with one of the prefixes, in order.
HOSTAPI std::vector<std::string> callLogFiltered(const std::vector<std::string>& prefixes);

// Recording on while it lives: a member of the fixtures that read the log.
class CallRecording {
 public:
  CallRecording() { recordCalls(true); }
  ~CallRecording() { recordCalls(false); }
  CallRecording(const CallRecording&) = delete;
  CallRecording& operator=(const CallRecording&) = delete;
};

// Fault injection: the n-th next call at `point` (1 = the very next) fails;
// with `always` every call from then on fails.
HOSTAPI void failAt(const std::string& point, int nth = 1, bool always = false);
HOSTAPI bool shouldFail(std::string_view point);
HOSTAPI void clearFaults();
// Whether any fault is set: a caller that builds its point's name skips
// that otherwise.
HOSTAPI bool faultsSet();

// Runs every registered reset: the platform returns to a fresh state.
HOSTAPI void reset();
HOSTAPI void onReset(std::function<void()> fn);
// What belongs to the drawing open (its database, styles, system variables,
// selection and view) goes, as another drawing is opened in its place; each
// part registers with onDrawingReset as well as with onReset.
HOSTAPI void resetDrawingState();
HOSTAPI void onDrawingReset(std::function<void()> fn);

}  // namespace sim
