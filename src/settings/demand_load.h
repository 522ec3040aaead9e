// The registry entries that let the editor load the module on demand, and
// the uninstall command that removes them.
#pragma once

void registerDemandLoad();
void uninstallCommand();
void clearDemandLoadTexts();
