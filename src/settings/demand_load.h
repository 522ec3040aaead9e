// The registry entries that let the editor load the module on demand, and
// the uninstall command that removes them.
#pragma once

#include <cstdint>
#include <string>

void registerDemandLoad();
void uninstallCommand();
void clearDemandLoadTexts();

// The application's key below the editor's version tree: "Applications",
// a backslash and the application's name.
std::string applicationKeyPath();
// The editor's load reasons for the application: 14 (at the editor's
// start-up, on a command, on request) with auto-load on, else 12.
int32_t loadCtrlsFor(int32_t autoLoad);
