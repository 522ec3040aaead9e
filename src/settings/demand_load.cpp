// Demand-load entries and the uninstall command (registry work to come).
#include "settings/demand_load.h"

void registerDemandLoad() {}
void uninstallCommand() {}
void clearDemandLoadTexts() {}
