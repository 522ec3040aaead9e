// The real common dialogs behind the control interface: the modal message
// box and font dialog answered as a user would, by finding the dialog and
// clicking its button, and what they were asked.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "host/win32.h"
#include "sim/core/world.h"
#include "sim/platform/control.h"
#include "sim/platform/gdi_control.h"
#include "sim/win32/internal.h"

namespace sim::win {
namespace {

// Control ids of the common font dialog's template.
constexpr int kFaceCombo = 0x470;
constexpr int kStyleCombo = 0x471;
constexpr int kSizeCombo = 0x472;

struct DialogState {
  UINT_PTR timer = 0;
  bool answering = false;
  std::vector<HWND> answered;
  std::deque<int> boxAnswers;
  std::vector<MessageBoxCall> boxes;
  std::deque<std::optional<LOGFONTA>> fontAnswers;
  std::vector<CHOOSEFONTA> fontDialogs;
  std::vector<LOGFONTA> fontStarts;
  MessageBoxAnswerer boxAnswerer;
  FontDialogAnswerer fontAnswerer;
  bool leaveUnanswered = false;  // to the person at the screen
};

DialogState& ds() {
  static DialogState& s = *new DialogState();  // outlives static destruction
  return s;
}

// A window's text through the real window manager.
std::string textOf(HWND h) {
  char buf[2048] = {0};
  GetWindowTextA(h, buf, sizeof buf);
  return buf;
}

// Dialogs, the message box among them, are of the system's dialog class.
bool isDialog(HWND h) {
  char cls[64] = {0};
  GetClassNameA(h, cls, sizeof cls);
  return std::strcmp(cls, "#32770") == 0;
}

// Stops at the first visible dialog not answered yet (the parameter is
// where it goes).
BOOL CALLBACK findPendingDialog(HWND h, LPARAM p) {
  if (!isDialog(h) || !IsWindowVisible(h)) return TRUE;
  auto& a = ds().answered;
  if (std::find(a.begin(), a.end(), h) != a.end()) return TRUE;
  *reinterpret_cast<HWND*>(p) = h;
  return FALSE;
}

// The visible dialog of this thread not answered yet, if any.
HWND pendingDialog() {
  HWND found = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), findPendingDialog, reinterpret_cast<LPARAM>(&found));
  return found;
}

// Presses a dialog's button as a click on it would.
void click(HWND dialog, int id) {
  HWND button = GetDlgItem(dialog, id);
  if (button)
    SendMessageA(button, BM_CLICK, 0, 0);
  else
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
}

// Keeps the longest static text (the parameter is the text so far).
BOOL CALLBACK keepLongestStatic(HWND c, LPARAM p) {
  char cls[32] = {0};
  GetClassNameA(c, cls, sizeof cls);
  if (lstrcmpiA(cls, "Static") == 0) {
    std::string t = textOf(c);
    auto* b = reinterpret_cast<std::string*>(p);
    if (t.size() > b->size()) *b = t;
  }
  return TRUE;
}

// The longest static text of a message box is its message.
std::string messageText(HWND dialog) {
  std::string best;
  EnumChildWindows(dialog, keepLongestStatic, reinterpret_cast<LPARAM>(&best));
  return best;
}

// Collects the buttons (the parameter is their list).
BOOL CALLBACK collectButton(HWND c, LPARAM p) {
  char cls[32] = {0};
  GetClassNameA(c, cls, sizeof cls);
  if (lstrcmpiA(cls, "Button") == 0) reinterpret_cast<std::vector<HWND>*>(p)->push_back(c);
  return TRUE;
}

// Stops at the first icon control and keeps its icon (the parameter).
BOOL CALLBACK findIcon(HWND c, LPARAM p) {
  if ((GetWindowLongPtrA(c, GWL_STYLE) & SS_TYPEMASK) != SS_ICON) return TRUE;
  *reinterpret_cast<HICON*>(p) = reinterpret_cast<HICON>(SendMessageA(c, STM_GETICON, 0, 0));
  return FALSE;
}

// Records what the box asks and presses the queued answer's button.
// The style a message box was shown with, read back from what it shows:
// its buttons, which of them is the default, and its icon.
UINT boxStyle(HWND dialog) {
  UINT style = MB_OK;
  bool yes = GetDlgItem(dialog, IDYES), no = GetDlgItem(dialog, IDNO), cancel = GetDlgItem(dialog, IDCANCEL);
  if (yes && no)
    style = cancel ? MB_YESNOCANCEL : MB_YESNO;
  else if (GetDlgItem(dialog, IDOK) && cancel)
    style = MB_OKCANCEL;
  // Buttons are laid out in order: the default one's place is the default.
  std::vector<HWND> buttons;
  EnumChildWindows(dialog, collectButton, reinterpret_cast<LPARAM>(&buttons));
  std::sort(buttons.begin(), buttons.end(), [](HWND a, HWND b) {
    RECT ra, rb;
    GetWindowRect(a, &ra);
    GetWindowRect(b, &rb);
    return ra.left < rb.left;
  });
  for (size_t i = 0; i < buttons.size() && i < 3; ++i)
    if ((GetWindowLongPtrA(buttons[i], GWL_STYLE) & 0x0F) == BS_DEFPUSHBUTTON) style |= UINT(i) << 8;
  // The icon is one of the system's shared ones.
  struct Icon {
    LPCSTR id;
    UINT flag;
  };
  const Icon icons[] = {{IDI_HAND, MB_ICONHAND},
                        {IDI_QUESTION, MB_ICONQUESTION},
                        {IDI_EXCLAMATION, MB_ICONEXCLAMATION},
                        {IDI_ASTERISK, MB_ICONASTERISK}};
  HICON icon = nullptr;
  EnumChildWindows(dialog, findIcon, reinterpret_cast<LPARAM>(&icon));
  for (const Icon& i : icons)
    if (icon && icon == LoadIconA(nullptr, i.id)) style |= i.flag;
  return style;
}

void answerMessageBox(HWND dialog) {
  UINT style = boxStyle(dialog);
  MessageBoxCall box{GetWindow(dialog, GW_OWNER), messageText(dialog), textOf(dialog), style};
  ds().boxes.push_back(box);
  logCall("MessageBoxA " + textOf(dialog));
  int queued = 0;
  if (!ds().boxAnswers.empty()) {
    queued = ds().boxAnswers.front();
    ds().boxAnswers.pop_front();
  }
  if (!queued && ds().leaveUnanswered) return;
  int answer = ds().boxAnswerer ? ds().boxAnswerer(box, queued) : queued ? queued : IDNO;
  if (!GetDlgItem(dialog, answer)) answer = GetDlgItem(dialog, IDCANCEL) ? IDCANCEL : IDOK;
  click(dialog, answer);
}

// Selects the item of a combo box that `match` accepts and tells the dialog.
template <typename Match>
bool selectItem(HWND dialog, int id, Match match) {
  HWND combo = GetDlgItem(dialog, id);
  if (!combo) return false;
  LRESULT count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    LRESULT len = SendMessageA(combo, CB_GETLBTEXTLEN, WPARAM(i), 0);
    if (len < 0) continue;
    std::vector<char> buf(size_t(len) + 1, 0);
    SendMessageA(combo, CB_GETLBTEXT, WPARAM(i), reinterpret_cast<LPARAM>(buf.data()));
    if (!match(std::string(buf.data()))) continue;
    SendMessageA(combo, CB_SETCURSEL, WPARAM(i), 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
    return true;
  }
  return false;
}

// Chooses the queued face, style and size in the dialog's lists and
// presses OK, or Cancel when none is queued.
void answerFontDialog(HWND dialog) {
  logCall("ChooseFontA");
  FontDialogCall call{ds().fontStarts.empty() ? LOGFONTA{} : ds().fontStarts.back(), !ds().fontAnswers.empty(),
                      std::nullopt};
  if (call.queued) {
    call.queuedChoice = ds().fontAnswers.front();
    ds().fontAnswers.pop_front();
  }
  if (!call.queued && ds().leaveUnanswered) return;
  std::optional<LOGFONTA> choice = ds().fontAnswerer ? ds().fontAnswerer(call) : call.queuedChoice;
  if (!choice) {
    click(dialog, IDCANCEL);
    return;
  }
  const LOGFONTA& f = *choice;
  std::string face = f.lfFaceName;
  if (!selectItem(dialog, kFaceCombo, [&](const std::string& t) { return lstrcmpiA(t.c_str(), face.c_str()) == 0; })) {
    // A face the system does not offer cannot be chosen: the user gives up.
    logCall("ChooseFontA no face " + face);
    click(dialog, IDCANCEL);
    return;
  }
  bool bold = f.lfWeight >= FW_BOLD, italic = f.lfItalic != 0;
  const char* wanted = bold && italic ? "Bold Italic" : bold ? "Bold" : italic ? "Italic" : "Regular";
  if (!selectItem(dialog, kStyleCombo, [&](const std::string& t) { return lstrcmpiA(t.c_str(), wanted) == 0; }))
    selectItem(dialog, kStyleCombo, [&](const std::string& t) {
      bool b = t.find("Bold") != std::string::npos, i = t.find("Italic") != std::string::npos;
      return b == bold && i == italic;
    });
  // The dialog works in points; the font's height is in pixels.
  HDC screen = GetDC(nullptr);
  int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen) ReleaseDC(nullptr, screen);
  LONG pixels = fontPixels(f.lfHeight);
  int points = pixels == 0 ? 10 : MulDiv(int(pixels), 72, dpi);
  std::string size = std::to_string(points);
  if (!selectItem(dialog, kSizeCombo, [&](const std::string& t) { return t == size; })) {
    HWND combo = GetDlgItem(dialog, kSizeCombo);
    if (combo) {
      SetWindowTextA(combo, size.c_str());
      SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kSizeCombo, CBN_EDITCHANGE), reinterpret_cast<LPARAM>(combo));
    }
  }
  click(dialog, IDOK);
}

// Runs inside any modal loop of the thread, as a user's hand would.
void CALLBACK answerDialogs(HWND, UINT, UINT_PTR, DWORD) {
  DialogState& s = ds();
  if (s.answering) return;
  HWND dialog = pendingDialog();
  if (!dialog) return;
  s.answering = true;
  s.answered.push_back(dialog);
  if (GetDlgItem(dialog, kFaceCombo) && GetDlgItem(dialog, kSizeCombo))
    answerFontDialog(dialog);
  else
    answerMessageBox(dialog);
  s.answering = false;
}

}  // namespace

void ensureDialogAnswerer() {
  if (!ds().timer) ds().timer = SetTimer(nullptr, 0, 20, answerDialogs);
}

void resetDialogs() {
  UINT_PTR timer = ds().timer;
  ds() = DialogState();
  ds().timer = timer;
}

void noteSentMessage(const CWPSTRUCT& c) {
  // The font dialog is handed its CHOOSEFONTA as it starts.
  if (c.message != WM_INITDIALOG || !c.lParam || !isDialog(c.hwnd) || !GetDlgItem(c.hwnd, kFaceCombo)) return;
  const CHOOSEFONTA* cf = reinterpret_cast<const CHOOSEFONTA*>(c.lParam);
  if (cf->lStructSize != sizeof(CHOOSEFONTA)) return;
  ds().fontDialogs.push_back(*cf);
  ds().fontStarts.push_back(cf->lpLogFont ? *cf->lpLogFont : LOGFONTA{});
}

void queueMessageBoxAnswer(int answer) {
  ensureObservers();
  ds().boxAnswers.push_back(answer);
}
const std::vector<MessageBoxCall>& messageBoxes() { return ds().boxes; }

void queueFontChoice(const LOGFONTA& font) {
  ensureObservers();
  ds().fontAnswers.push_back(font);
}
void queueFontCancel() {
  ensureObservers();
  ds().fontAnswers.push_back(std::nullopt);
}
const std::vector<CHOOSEFONTA>& fontDialogs() { return ds().fontDialogs; }
const std::vector<LOGFONTA>& fontDialogStartFonts() { return ds().fontStarts; }
void setMessageBoxAnswerer(MessageBoxAnswerer answerer) { ds().boxAnswerer = std::move(answerer); }
void setFontDialogAnswerer(FontDialogAnswerer answerer) { ds().fontAnswerer = std::move(answerer); }
void leaveUnansweredDialogs(bool on) { ds().leaveUnanswered = on; }

}  // namespace sim::win
