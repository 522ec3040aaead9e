// The behaviour settings: hover timer interval, Enabled and auto-load.
#pragma once

#include <cstdint>
#include <string>

int32_t timerInterval();
int32_t isEnabled();
int32_t isAutoLoad();
void setTimerInterval(int32_t milliseconds);
// The flag setters answer the previous flag.
int32_t setEnabled(int32_t flag);
int32_t setAutoLoad(int32_t flag);
// The tip template file the registry value TemplateFile names (read with
// the settings); empty when it is not set.
const std::string& officeTemplateFile();
// Reads the settings once at start-up, from the registry or the editor's
// configuration store.
void loadSettings();
// The configuration store's entry of that name (behind the module's
// prefix), when the store has one.
bool readConfig(const char* name, std::string& text);
