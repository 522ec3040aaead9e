// The substitute's dialogs: a modal window of the system's dialog class over
// its owner, which it disables while it shows, and in it the message box and
// the font dialog, answered as the control interface scripts them.

#include <algorithm>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "host/win32.h"
#include "sim/core/world.h"
#include "sim/platform/control.h"
#include "sim/platform/gdi_control.h"
#include "sim/substitute/inspect.h"
#include "sim/substitute/internal.h"
#include "sim/substitute/window_manager.h"

namespace sim::win {
namespace {

// What the dialogs are to answer and what they were asked.
struct DialogState {
  std::deque<int> boxAnswers;
  std::vector<MessageBoxCall> boxes;
  std::deque<std::optional<LOGFONTA>> fontAnswers;
  std::vector<CHOOSEFONTA> fontDialogs;
  std::vector<LOGFONTA> fontStarts;
  MessageBoxAnswerer boxAnswerer;
  FontDialogAnswerer fontAnswerer;
};

DialogState& ds() {
  static DialogState& s = *new DialogState();  // outlives static destruction
  return s;
}

void resetDialogs() { ds() = DialogState(); }

[[maybe_unused]] const bool registered = (onReset(resetDialogs), true);

}  // namespace

void queueMessageBoxAnswer(int answer) { ds().boxAnswers.push_back(answer); }
const std::vector<MessageBoxCall>& messageBoxes() { return ds().boxes; }
void queueFontChoice(const LOGFONTA& font) { ds().fontAnswers.push_back(font); }
void queueFontCancel() { ds().fontAnswers.push_back(std::nullopt); }
const std::vector<CHOOSEFONTA>& fontDialogs() { return ds().fontDialogs; }
const std::vector<LOGFONTA>& fontDialogStartFonts() { return ds().fontStarts; }
void setMessageBoxAnswerer(MessageBoxAnswerer answerer) { ds().boxAnswerer = std::move(answerer); }
void leaveUnansweredDialogs(bool) {}
void setFontDialogAnswerer(FontDialogAnswerer answerer) { ds().fontAnswerer = std::move(answerer); }

using namespace wm;

HWND openDialogWindow(HWND owner, const std::string& title, SIZE size) {
  if (!st().classes.count("#32770"))
    st().classes["#32770"] = WindowClass{
        "#32770", CS_SAVEBITS | CS_DBLCLKS, DefWindowProcA, exeInstance(), GetSysColorBrush(COLOR_BTNFACE), nullptr,
        nullptr,  st().nextAtom++};
  // Centred over its owner, on the screen.
  RECT o = owner && find(owner) ? windowScreenRect(find(owner)) : RECT{0, 0, screenWidth(), screenHeight()};
  LONG x = std::max<LONG>(0, (o.left + o.right - size.cx) / 2), y = std::max<LONG>(0, (o.top + o.bottom - size.cy) / 2);
  HWND dialog = createSystemWindow("#32770", title.c_str(), WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_DLGFRAME,
                                   RECT{x, y, x + size.cx, y + size.cy}, owner, DefWindowProcA);
  Window* d = find(dialog);
  d->classStyle = CS_SAVEBITS | CS_DBLCLKS;
  if (owner) EnableWindow(owner, FALSE);
  applyWindowPos(d, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  SetFocus(dialog);
  return dialog;
}

void closeDialogWindow(HWND dialog, HWND owner) {
  // The owner is enabled again before the box goes, so that it takes the
  // activation back, as the dialog manager does.
  if (owner && find(owner)) EnableWindow(owner, TRUE);
  DestroyWindow(dialog);
  if (owner && find(owner)) SetFocus(owner);
}

}  // namespace sim::win

using namespace sim;
using namespace sim::win;

// ---- Win32 API -----------------------------------------------------------------------

extern "C" {

int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT style) {
  MessageBoxCall box{owner, text ? text : "", caption ? caption : "Error", style};
  ds().boxes.push_back(box);
  if (recordingCalls()) logCall(std::string("MessageBoxA ") + (caption ? caption : ""));
  int queued = 0;
  if (!ds().boxAnswers.empty()) {
    queued = ds().boxAnswers.front();
    ds().boxAnswers.pop_front();
  }
  // The box is on the screen, over its owner, while it is answered.
  HWND window = openDialogWindow(owner, box.caption, SIZE{300, 120});
  int answer = ds().boxAnswerer ? ds().boxAnswerer(box, queued) : queued ? queued : IDNO;
  // Its modal loop delivers what was posted while it was up.
  pumpMessages();
  closeDialogWindow(window, owner);
  return answer;
}

BOOL WINAPI ChooseFontA(LPCHOOSEFONTA cf) {
  if (!cf || cf->lStructSize != sizeof(CHOOSEFONTA)) return FALSE;
  ds().fontDialogs.push_back(*cf);
  ds().fontStarts.push_back(cf->lpLogFont ? *cf->lpLogFont : LOGFONTA{});
  logCall("ChooseFontA");
  FontDialogCall dialog{ds().fontStarts.back(), !ds().fontAnswers.empty(), std::nullopt};
  if (dialog.queued) {
    dialog.queuedChoice = ds().fontAnswers.front();
    ds().fontAnswers.pop_front();
  }
  HWND window = openDialogWindow(cf->hwndOwner, "Font", SIZE{430, 330});
  std::optional<LOGFONTA> answer = ds().fontAnswerer ? ds().fontAnswerer(dialog) : dialog.queuedChoice;
  pumpMessages();
  closeDialogWindow(window, cf->hwndOwner);
  if (!answer) return FALSE;
  LOGFONTA chosen = *answer;
  if (cf->lpLogFont) *cf->lpLogFont = chosen;
  LONG h = fontPixels(chosen.lfHeight);
  cf->iPointSize = INT(h * 72 * 10 / 96);
  return TRUE;
}

}  // extern "C"
