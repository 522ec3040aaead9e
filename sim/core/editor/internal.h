// Shared internals of the substitute editor.
#pragma once

#include <string>

#include "host/ads.h"
#include "host/win32.h"

namespace sim::editor {
bool appUnlocked(void* appId);
// The LISP call in progress: its function code and arguments.
void beginInvoke(short code, const resbuf* args);
resbuf* endInvoke();
class ArxModule;
// The module whose entry point is running (null outside one).
ArxModule* sendingModule();
// Whether the module is still loaded.
bool isLiveModule(const ArxModule* module);
// Drops the LISP functions of a module that is unloaded.
void forgetDefuns(const ArxModule* module);

// The procedures of the drawing window and the command-line window.
LRESULT CALLBACK drawingWindowProc(HWND h, UINT m, WPARAM w, LPARAM l);
LRESULT CALLBACK commandLineProc(HWND h, UINT m, WPARAM w, LPARAM l);
// What the main frame does with a message on a screen with pixels; false
// when it leaves the message to DefWindowProcA.
bool mainFrameMessage(HWND h, UINT m, WPARAM w, LPARAM l, LRESULT& answer);
// Fits the drawing window and the command line into the main frame's
// client area (a person resized it).
void layOutFrame();
// The drawing window when it has been made since the last reset; null before.
HWND drawingWindowIfMade();
HWND mainWindowIfMade();
HWND statusBarIfMade();
// The main frame's title for the drawing open, its menu bar, and the
// procedure of its status bar.
std::string frameTitle();
HMENU makeFrameMenu();
LRESULT CALLBACK statusBarProc(HWND h, UINT m, WPARAM w, LPARAM l);
// A menu command of the main frame (WM_COMMAND), files dropped on it
// (WM_DROPFILES): both type their commands into the command line.
bool frameCommand(UINT id);
void filesDropped(HDROP drop);
// Lets files be dropped on the window.
void acceptDroppedFiles(HWND hwnd);
// What a window over the frame covered is painted again: the frame and its
// windows (the drawing window with the crosshair where the mouse is now).
void repaintAfterCover();
// The status bar shows the drawing's point under a pixel of the drawing
// window.
void showCursorCoordinates(int x, int y);
// A distance as the editor formats it in the current units (LUNITS,
// LUPREC), without asking through ads_rtos.
std::string distanceText(double value);
// The command-line window was made: its controls go in.
void madeCommandLine(HWND command);
// The transcript changed: the command-line window shows it once the message
// loop runs.
void transcriptChanged();
}  // namespace sim::editor
