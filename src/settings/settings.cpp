// The behaviour settings in memory. (Persistence arrives with the registry.)
#include "settings/settings.h"

namespace {
int32_t interval = 500;
int32_t enabled = 1;
int32_t autoLoad = 0;
}  // namespace

int32_t timerInterval() { return interval; }
int32_t isEnabled() { return enabled; }
int32_t isAutoLoad() { return autoLoad; }
void setTimerInterval(int32_t milliseconds) { interval = milliseconds; }
int32_t setEnabled(int32_t flag) {
  int32_t previous = enabled;
  enabled = flag;
  return previous;
}
int32_t setAutoLoad(int32_t flag) {
  int32_t previous = autoLoad;
  autoLoad = flag;
  return previous;
}
void loadSettings() {}
