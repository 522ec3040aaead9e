// The registry entries that let the editor load the module on demand.
#pragma once

// Writes the application's tree and its entry below the editor's
// Applications key (at every start).
void registerDemandLoad();
