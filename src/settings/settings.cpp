// The behaviour settings: kept in memory for the module's life, written to
// the user's registry tree by every setter, read back once at start-up
// from the registry or, when that cannot be opened, from the editor's
// configuration store.
#include "settings/settings.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "host/ads.h"
#include "resources/texts.h"
#include "settings/application_entry.h"
#include "settings/registry_key.h"

namespace {

int32_t interval = 500;
int32_t enabled = 1;
int32_t autoLoad = 0;
std::string templateFile;

const char kSettingsKey[] = "Settings";
// The tip template file of a whole office, when set.
const char kTemplateFileValue[] = "TemplateFile";
const char kTimerIntervalValue[] = "TimerInterval";
const char kEnabledValue[] = "Enabled";
const char kAutoLoadValue[] = "AutoLoad";

// Words of the configuration store that switch the tip off, in the order
// they are compared.
const TextId kOffWords[] = {TextId::kOffWordNo, TextId::kOffWordOff, TextId::kOffWordFalse, TextId::kOffWordZero};

// Case-blind comparison through the platform's upper-casing, which knows
// the multibyte characters of the code page.
bool sameWord(const std::string& a, const std::string& b) {
  std::vector<char> ua(a.begin(), a.end()), ub(b.begin(), b.end());
  ua.push_back(0);
  ub.push_back(0);
  CharUpperA(ua.data());
  CharUpperA(ub.data());
  return std::string(ua.data()) == std::string(ub.data());
}

// Writes one number below Settings when the key opens.
void writeSetting(const char* valueName, int32_t value) {
  AppRootKey root;
  RegistryKey settings(kSettingsKey, root.keyHandle());
  if (settings.isOpen()) settings.writeDword(valueName, value);
}

}  // namespace

bool readConfig(const char* name, std::string& text) {
  constexpr int kConfigBuffer = 512;
  std::string key = configPrefix + name;
  char buf[kConfigBuffer] = {0};
  if (ads_agetcfg(key.c_str(), buf, kConfigBuffer) != RTNORM) return false;
  buf[kConfigBuffer - 1] = 0;
  text = buf;
  return true;
}

int32_t timerInterval() { return interval; }
int32_t isEnabled() { return enabled; }
int32_t isAutoLoad() { return autoLoad; }

void setTimerInterval(int32_t milliseconds) {
  interval = milliseconds;
  AppRootKey root;
  if (!root.isOpen()) return;
  RegistryKey settings(kSettingsKey, root.keyHandle());
  if (settings.isOpen()) settings.writeDword(kTimerIntervalValue, interval);
}

int32_t setEnabled(int32_t flag) {
  int32_t previous = enabled;
  enabled = flag;
  writeSetting(kEnabledValue, flag ? 1 : 0);
  return previous;
}

int32_t setAutoLoad(int32_t flag) {
  int32_t previous = autoLoad;
  autoLoad = flag;
  writeSetting(kAutoLoadValue, flag ? 1 : 0);
  HostRootKey host;
  if (host.isOpen()) {
    RegistryKey application(applicationKeyPath(), host.keyHandle());
    if (application.isOpen()) application.writeDword(kLoadCtrlsValue, loadCtrlsFor(flag));
  }
  return previous;
}

const std::string& officeTemplateFile() { return templateFile; }

void loadSettings() {
  {
    AppRootKey root;
    RegistryKey settings(kSettingsKey, root.keyHandle());
    if (settings.isOpen()) {
      // -1 marks a missing value. Enabled is applied even then, so that a
      // first start stores "Enabled" = 1.
      int32_t stored = settings.readDword(kTimerIntervalValue);
      if (stored != -1) setTimerInterval(stored);
      setEnabled(settings.readDword(kEnabledValue));
      stored = settings.readDword(kAutoLoadValue);
      if (stored != -1) setAutoLoad(stored);
      templateFile = settings.readString(kTemplateFileValue);
      return;
    }
  }
  std::string text;
  if (readConfig(kTimerIntervalValue, text)) {
    int milliseconds = std::atoi(text.c_str());
    if (milliseconds > 0) setTimerInterval(milliseconds);
  }
  if (readConfig(kEnabledValue, text)) {
    for (TextId id : kOffWords)
      if (sameWord(text, loadText(id))) {
        setEnabled(0);
        break;
      }
  }
}
