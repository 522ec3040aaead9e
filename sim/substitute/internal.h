// Shared internals of the substitute Windows.
#pragma once

#include <functional>
#include <string>

#include "host/win32.h"
#include "sim/substitute/pixels.h"

namespace sim::win {
void setLastErrorCode(DWORD e);
LANGID threadUILanguage();
// The active code page of the character functions (setCodePage).
UINT activeCodePage();
// Whether the byte opens a double-byte character in the active code page.
bool isLeadByte(unsigned char byte);
HBRUSH classBackground(HWND hwnd);
// Whether a window is the editor's own (createSystemWindow): the calls on
// it are not logged as the module's.
bool isSystemWindow(HWND hwnd);

// What a window is to paint, taken by BeginPaint: its invalid rectangle
// (client coordinates) and whether its background still needs erasing.
struct PaintRequest {
  RECT update{0, 0, 0, 0};
  bool erase = false;
};
PaintRequest takePaintRequest(HWND hwnd);

// Where a window shows on the screen: its window or its client area minus
// what lies in front of it (the windows before it, each ancestor's
// siblings that clip, its children when it clips them).
Region visibleRegion(HWND hwnd, bool client);
// The screen rectangles of a window and of its client area.
RECT windowRectOnScreen(HWND hwnd);
RECT clientRectOnScreen(HWND hwnd);
// The window's frame as it is laid out: its caption, and its menu bar's
// items (their names and rectangles), in screen coordinates.
struct FrameLayout {
  RECT window{0, 0, 0, 0};
  RECT client{0, 0, 0, 0};
  bool border = false;  // a thin line
  bool thick = false;   // a dialog or sizing frame
  RECT caption{0, 0, 0, 0};
  RECT menuBar{0, 0, 0, 0};
  std::string title;
};
FrameLayout frameLayout(HWND hwnd);
HMENU windowMenu(HWND hwnd);

// A device context drawing into the screen at `origin` (its point 0, 0),
// clipped to `clip`; freed by freeDc.
HDC makeDc(HWND hwnd, const Region& clip, POINT origin);
void freeDc(HDC dc);
// WM_NCPAINT's default: the border, the caption and the menu bar.
void paintFrame(HWND hwnd);

// The lines of one line of text in a font as GDI draws them, each inked
// pixel given relative to the line's cell (x from its start, y from its
// top); false when the font cannot be drawn.
bool inkTextLine(const LOGFONTA& font, const std::string& line, const std::function<void(int x, int y)>& ink);

// The window of a modal dialog box (the system's dialog class, which saves
// the bits under it) over its owner, which it disables until it goes.
HWND openDialogWindow(HWND owner, const std::string& title, SIZE size);
void closeDialogWindow(HWND dialog, HWND owner);

// The mouse's leaving the window is told it with WM_MOUSELEAVE (TrackMouseEvent).
void trackMouseLeave(HWND hwnd);

// The names of a menu bar's items, for painting it.
std::vector<std::string> menuBarItems(HMENU menu);
}  // namespace sim::win
