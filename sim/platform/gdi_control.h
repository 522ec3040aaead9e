// Control of GDI and the common dialogs, as both backends answer it: fonts
// inspected, scripted answers to the message box and the font dialog, and
// what they were asked.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/win32.h"

namespace sim::win {

// The pixel size of a LOGFONT height of either sign, at most 4096: a stored
// height may be any 32-bit value, and -2^31 has no positive counterpart.
inline LONG fontPixels(LONG height) {
  constexpr LONG kMost = 4096;
  return height < -kMost || height > kMost ? kMost : height < 0 ? -height : height;
}

HOSTAPI bool isFont(HGDIOBJ h);
HOSTAPI LOGFONTA fontOf(HGDIOBJ h);
HOSTAPI HGDIOBJ selectedFont(HDC dc);

// Message box: the answer the next boxes give (IDNO when none is queued),
// and the boxes shown.
struct MessageBoxCall {
  HWND owner;
  std::string text;
  std::string caption;
  UINT style;
};
HOSTAPI void queueMessageBoxAnswer(int answer);
HOSTAPI const std::vector<MessageBoxCall>& messageBoxes();
// Called as a box is shown, with the answer queued for it (0 when none):
// answers the button pressed. The editor shows the box and lets the user
// answer it; a reset removes it.
using MessageBoxAnswerer = std::function<int(const MessageBoxCall& box, int queued)>;
HOSTAPI void setMessageBoxAnswerer(MessageBoxAnswerer answerer);

// While on, a message box or font dialog with no answer queued for it stays
// on the screen for the person in front of it, and the answerers are not
// asked: the real system's. The substitute has nobody at a screen and
// answers as before.
HOSTAPI void leaveUnansweredDialogs(bool on);

// Font dialog: the next dialog answers with this font, or is cancelled.
HOSTAPI void queueFontChoice(const LOGFONTA& font);
HOSTAPI void queueFontCancel();
HOSTAPI const std::vector<CHOOSEFONTA>& fontDialogs();
HOSTAPI const std::vector<LOGFONTA>& fontDialogStartFonts();
// A font dialog as it starts: the font it shows first, and what was queued
// for it (`queued` false: nothing; else a font, or none for a cancel).
struct FontDialogCall {
  LOGFONTA start;
  bool queued;
  std::optional<LOGFONTA> queuedChoice;
};
// Called as a font dialog starts: answers the font chosen, or none for a
// cancel. A reset removes it.
using FontDialogAnswerer = std::function<std::optional<LOGFONTA>(const FontDialogCall& dialog)>;
HOSTAPI void setFontDialogAnswerer(FontDialogAnswerer answerer);

}  // namespace sim::win
