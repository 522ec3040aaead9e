// Module-wide state shared by the subsystems. Everything lives from module
// load to module unload and is touched only on the editor's UI thread.
#pragma once

#include <string>

#include "host/win32.h"

class TipWindow;

extern HINSTANCE moduleInstance;        // the module's own instance (process attach)
extern HINSTANCE moduleResourceHandle;  // what ResourceOverride makes current
extern HWND hostDrawingWindow;
extern HWND hostMainWindow;
extern double kPi;
extern TipWindow* theTipWindow;
extern HHOOK mouseHookHandle;
extern HHOOK keyboardHookHandle;
extern int drawingActive;
extern UINT hideMessageId;

int isPeekInProgress();
// Stores the flag and answers the previous one.
int setPeekInProgress(int value);

// Runs the module's static initialisation (called by _SetacrxPtp).
void initModule();
