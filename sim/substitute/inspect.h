// The substitute Windows' own inspection interface: probes of state the real
// system keeps to itself (its timers, its hook chains, the text it drew) and
// switches that stage what a test cannot ask of the real system (a failing
// cursor query, other system metrics, another code page, strings added to a
// module, a key the user may only read, a measurer of text). Only tests
// built against the substitute include it: the Win32 backend has none of
// these, so a parity scenario that calls one does not build.
#pragma once

#if !defined(VISTREL_SUBSTITUTE_BACKEND)
#error "sim/substitute/inspect.h is the substitute's own: only tests built against it include it"
#endif

#include <functional>
#include <string>
#include <vector>

#include "host/win32.h"

namespace sim::win {

// ---- messages, timers and the clock ------------------------------------------------------

HOSTAPI bool timerRunning(HWND hwnd, UINT_PTR id);
HOSTAPI size_t timerCount();
// When the timer fires next (virtual milliseconds); 0 when it is not running.
HOSTAPI unsigned long long timerDue(HWND hwnd, UINT_PTR id);

// ---- hooks and input ---------------------------------------------------------------------

// Calls the thread's hook chain of this type; answers what it answers.
HOSTAPI LRESULT runHooks(int idHook, int code, WPARAM wParam, LPARAM lParam);
HOSTAPI int hookCount(int idHook);
// While on, GetCursorPos fails.
HOSTAPI void setCursorFails(bool fails);

// ---- system ------------------------------------------------------------------------------

HOSTAPI void setSystemMetric(int index, int value);
// The active code page of the character functions (CharNextA and the case
// changes): 1252 after a reset; in 932 the bytes 0x81 to 0x9F and 0xE0 to
// 0xFC open double-byte characters.
HOSTAPI void setCodePage(UINT codePage);
// Gives a module (the editor's own instance, say) the string `id` in US
// English, in a string block found before those of its file.
HOSTAPI void addString(HMODULE module, UINT id, const std::string& text);

// ---- registry ----------------------------------------------------------------------------

// The user may read this key and everything below it but not change,
// create or delete anything there (ERROR_ACCESS_DENIED).
HOSTAPI void regSetReadOnly(HKEY root, const std::string& path, bool readOnly);

// ---- painting and text -------------------------------------------------------------------

// Measures one line of text in a font: width and height in pixels.
using TextMeasurer = std::function<SIZE(const LOGFONTA& font, const std::string& line)>;
// A deterministic metric for unit tests: every character is 7 pixels wide
// (bold 8), a line is |height| + 3 pixels high (16 when the height is 0).
HOSTAPI SIZE fixedMetric(const LOGFONTA& font, const std::string& line);
// The measurer of DrawTextA (fixedMetric after a reset, and when null).
HOSTAPI void setTextMeasurer(TextMeasurer m);

// Text drawn with DrawTextA outside DT_CALCRECT, most recent last.
struct DrawnText {
  HWND hwnd;
  std::string text;
  RECT rect;
  UINT format;
  COLORREF color;
  int bkMode;
  LOGFONTA font;
};
// The texts drawn lately, oldest first (the latest few thousand).
HOSTAPI const std::vector<DrawnText>& drawnTexts();

}  // namespace sim::win
