// Control of the platform's windows, as both backends answer it: what a test
// or the editor's loop does that a user or the system would do on real
// Windows (move the mouse, press keys, let time pass), and inspection of the
// window state the system lets anyone see. What only the substitute can
// answer is its own (sim/substitute/inspect.h).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/win32.h"

namespace sim::win {

// The editor executable's own instance handle.
HOSTAPI HINSTANCE systemInstance();
// A window of the editor itself (not counted against the module); `rect` is
// its window rectangle, frame included.
HOSTAPI HWND createSystemWindow(const char* className, const char* title, DWORD style, const RECT& rect, HWND parent,
                                WNDPROC proc);

// Virtual time in milliseconds since reset.
HOSTAPI unsigned long long now();
// Lets `ms` milliseconds pass: due timers fire in time order and posted
// messages are delivered, as the editor's message loop would.
HOSTAPI void advance(unsigned long long ms);
// Delivers every posted message (and those posted meanwhile).
HOSTAPI void pumpMessages();
HOSTAPI size_t pendingMessages();
// Lets time pass until the window's timer fires, and answers true; false at
// once when no such timer runs or the system does not tell (the real one
// has no query for timers: a caller learns of them from what they cause).
HOSTAPI bool advanceToTimer(HWND hwnd, UINT_PTR id);

// Input as the system delivers it: hooks of the thread first, then the
// window under the cursor (or the capture).
HOSTAPI void mouseMove(POINT screen);
HOSTAPI void mouseButton(UINT message);  // WM_LBUTTONDOWN ... WM_MBUTTONUP
// A turn of the wheel by `delta` (WHEEL_DELTA a notch, positive away from
// the user): the hooks see WM_MOUSEWHEEL, then the focus window gets it.
HOSTAPI void mouseWheel(int delta);
// Characters typed (code page 1252), as the focus window gets them: WM_CHAR
// for each.
HOSTAPI void typeText(const std::string& text);
HOSTAPI void keyDown(int vk, bool autoRepeat = false);
HOSTAPI void keyUp(int vk);
// Auto-repeat of a held key: one key-down message whose repeat count is
// `count` (presses the key first when it is up).
HOSTAPI void keyRepeat(int vk, unsigned count = 1);
// The double-click time in milliseconds (500 after a reset).
HOSTAPI void setDoubleClickTime(UINT ms);
// Files dropped on a window from the desktop: WM_DROPFILES posted to it
// (which must accept dropped files), with the files as DragQueryFileA
// gives them.
HOSTAPI bool dropFiles(HWND hwnd, const std::vector<std::string>& paths);
// Sets the cursor without generating input (SetCursorPos is a movement).
HOSTAPI void setCursor(POINT screen);

// Inspection.
HOSTAPI std::string windowClass(HWND hwnd);
HOSTAPI std::string windowText(HWND hwnd);
HOSTAPI HWND findWindow(const char* className);
HOSTAPI std::vector<HWND> windowsOfClass(const char* className);
HOSTAPI RECT windowRectInParent(HWND hwnd);
HOSTAPI bool classRegistered(const char* className);
// The style a window has (GWL_STYLE).
HOSTAPI DWORD windowStyle(HWND hwnd);
// A class registered for the editor's instance, as the system keeps it
// (GetClassInfoA, with the class's name left out); false when there is none.
HOSTAPI bool classInfo(const char* className, WNDCLASSA* out);
// Whether the window waits for a WM_PAINT (invalidated and not yet painted).
HOSTAPI bool paintPending(HWND hwnd);
HOSTAPI int screenWidth();
HOSTAPI int screenHeight();
HOSTAPI void setThreadUILanguage(LANGID lang);

// Messages delivered to window procedures, for sequence tests.
struct Delivery {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  bool posted;
};
HOSTAPI void recordDeliveries(bool on);
// Called after a window is shown or hidden (ShowWindow, SetWindowPos), for
// the editor's transcript of tips; a reset removes it.
HOSTAPI void setVisibilityObserver(std::function<void(HWND hwnd, bool visible)> observer);
HOSTAPI const std::vector<Delivery>& deliveries();
HOSTAPI void clearDeliveries();

}  // namespace sim::win
