// The screen under the editor's windows. On the real system they show
// pixels: the drawing window paints the drawing model's display list with
// GDI, and the command-line window holds a real input line under its
// transcript. The substitute's screen keeps pixels only while a test looks
// at them (its pictures are otherwise the snapshots), and its command line
// has no input line (its input is the script or the terminal, its text the
// transcript on standard output): there those do nothing, and the editor
// leaves them alone.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/win32.h"
#include "sim/platform/command_entry.h"

namespace sim::draw {
struct DisplayList;  // sim/platform/display_list.h, which a painter includes
}  // namespace sim::draw

namespace sim::win {

// Whether the windows show pixels (and the editor paints them).
HOSTAPI bool screenShowsPixels();
// On the substitute, whether the screen keeps the pixels the windows paint,
// until the next reset (off after one); the real screen always shows them.
HOSTAPI void keepScreenPixels(bool on);
// The pixels the screen shows of a window's client area (pending paints
// done first), rows from the top, each 0xRRGGBB; false with the reason.
HOSTAPI bool clientPixels(HWND hwnd, std::vector<uint32_t>& pixels, int& width, int& height, std::string* error);
// The same of a rectangle of the screen.
HOSTAPI bool screenPixels(const RECT& screen, std::vector<uint32_t>& pixels, std::string* error);

// ---- the drawing window ------------------------------------------------------------------

// Paints the primitives over what the device context holds, in their order.
HOSTAPI void paintDisplayList(HDC dc, const sim::draw::DisplayList& list);
// Answers WM_PAINT of a window that shows a picture: its invalid area from
// the picture kept for it, made by `make` (over the drawing window's
// background) when there is none of the window's size yet or after
// forgetPicture, and `overlay` over it.
HOSTAPI void paintPicture(HWND hwnd, const std::function<sim::draw::DisplayList()>& make,
                          const sim::draw::DisplayList& overlay);
// Moves the overlay at once, without a WM_PAINT: what lay under `from`
// comes back from the kept picture and `to` is painted over it. While an
// overlay shows, the window gets WM_MOUSELEAVE when the mouse leaves it.
HOSTAPI void moveOverlay(HWND hwnd, const sim::draw::DisplayList& from, const sim::draw::DisplayList& to);
// The kept picture is out of date: the window is invalidated and its next
// paint makes the picture again. With `release` the picture's memory goes
// too (the window is being destroyed).
HOSTAPI void forgetPicture(HWND hwnd, bool release = false);

// ---- the main frame ----------------------------------------------------------------------

// The drawing a person chose to open in the system's Open dialog.
enum class FileChoice {
  kChosen,     // `path` holds it
  kCancelled,  // the person closed the dialog
  kNoDialog,   // a screen without one: the name is asked at the command line
};
HOSTAPI FileChoice chooseDrawingToOpen(HWND owner, std::string& path);

// ---- the command-line window ---------------------------------------------------------------

// Puts the transcript area and the input line (a real edit control, with
// the open prompt before it) into the command-line window; false on a
// screen without them.
HOSTAPI bool makeCommandLineControls(HWND commandLine);
// Lays them out in the window's client area.
HOSTAPI void layoutCommandLine(HWND commandLine);
// Where the input line lies on the screen; false on a screen without one.
HOSTAPI bool commandLineInputRect(HWND commandLine, RECT& screen);
// Shows the command line's text: `finished` (whole lines) in the transcript
// area, its last line at the bottom, and `open` (the prompt waiting for its
// answer) before the input line.
HOSTAPI void showCommandLineText(HWND commandLine, const std::string& finished, const std::string& open);
// What the window shows now: the transcript area's text and the prompt.
HOSTAPI std::string commandLineFinishedText(HWND commandLine);
HOSTAPI std::string commandLinePromptText(HWND commandLine);
// Hands a key typed into another of the editor's windows (the drawing
// window keeps the focus, for the tips) to the input line: WM_CHAR, and
// WM_KEYDOWN of Enter, Esc and the editing keys. True when it took it.
HOSTAPI bool forwardKeyToCommandLine(HWND commandLine, UINT message, WPARAM wParam, LPARAM lParam);
// Runs the message loop until the person enters a line (in the code page of
// the editor), presses Esc, or `closed` answers true (the main window was
// closed); entries made before the call are taken first, in order.
HOSTAPI CommandEntry waitForCommandEntry(HWND commandLine, std::string& line, const std::function<bool()>& closed);

}  // namespace sim::win
