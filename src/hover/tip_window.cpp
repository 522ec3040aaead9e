// The tip window: creation, showing next to the cursor, hiding, the hover
// timer and its window procedure.
#include "hover/tip_window.h"

#include <map>
#include <string>
#include <vector>

#include "describe/describer.h"
#include "host/ads.h"
#include "host/afx.h"
#include "shell/state.h"

namespace {

const char kClassName[] = "VISTREL";

// Finds the TipWindow of a window handle.
std::map<HWND, TipWindow*> tipWindowMap;

HINSTANCE classInstance = nullptr;

TipWindow* lookup(HWND hwnd) {
  auto it = tipWindowMap.find(hwnd);
  return it == tipWindowMap.end() ? nullptr : it->second;
}

// Forwards mouse input that lands on the tip to its parent, with the point
// in the parent's client coordinates.
LRESULT forwardToParent(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  HWND parent = GetParent(hwnd);
  ClientToScreen(hwnd, &pt);
  ScreenToClient(parent, &pt);
  return SendMessageA(parent, message, wParam, MAKELPARAM(pt.x, pt.y));
}

void paint(HWND hwnd) {
  int length = GetWindowTextLengthA(hwnd);
  std::vector<char> text(size_t(length) + 1, 0);
  GetWindowTextA(hwnd, text.data(), length + 1);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  SetBkMode(dc, TRANSPARENT);
  HFONT font = reinterpret_cast<HFONT>(SendMessageA(hwnd, WM_GETFONT, 0, 0));
  HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
  COLORREF oldColor = SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
  RECT client;
  GetClientRect(hwnd, &client);
  DrawTextA(dc, text.data(), -1, &client, DT_CENTER | DT_VCENTER | DT_NOPREFIX);
  SetTextColor(dc, oldColor);
  if (oldFont) SelectObject(dc, oldFont);
  EndPaint(hwnd, &ps);
}

}  // namespace

TipWindow* theTipWindow = nullptr;

void TipWindow::registerClass() {
  classInstance = AfxGetModuleState()->m_hCurrentInstanceHandle;
  WNDCLASSA wc{};
  wc.style = CS_SAVEBITS;
  wc.lpfnWndProc = windowProc;
  wc.cbClsExtra = 0;
  wc.cbWndExtra = 0;
  wc.hInstance = classInstance;
  wc.hIcon = nullptr;
  wc.hCursor = nullptr;
  wc.hbrBackground = GetSysColorBrush(COLOR_INFOBK);
  wc.lpszMenuName = nullptr;
  wc.lpszClassName = kClassName;
  RegisterClassA(&wc);
}

void TipWindow::unregisterClass() { UnregisterClassA(kClassName, classInstance); }

TipWindow::TipWindow(HWND parent) : window(nullptr), font(nullptr), visible(false) {
  window = CreateWindowExA(WS_EX_TOPMOST, kClassName, "", WS_CHILD | WS_BORDER | 0x80, 0, 0, 300, 20, parent, nullptr,
                           classInstance, nullptr);
  if (!window) return;
  tipWindowMap[window] = this;
  font = CreateFontA(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, OEM_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                     PROOF_QUALITY, 0, "Arial");
}

TipWindow::~TipWindow() {
  // A font posted to the window that has not arrived yet would be lost
  // with the window: it is still this window's to delete.
  MSG pending;
  while (window && PeekMessageA(&pending, window, WM_SETFONT, WM_SETFONT, PM_REMOVE))
    if (reinterpret_cast<HFONT>(pending.wParam) != font) DeleteObject(reinterpret_cast<HGDIOBJ>(pending.wParam));
  if (window) DestroyWindow(window);
  if (font) DeleteObject(font);
  tipWindowMap.erase(window);
}

void TipWindow::showAtCursor() {
  // Without a window there is nothing to show, and the focus must not be
  // handed to a parent that does not exist (that would take it from the
  // drawing window).
  if (!window) return;
  std::string text;
  EntityDescriber describer;
  if (!describer.describeEntityUnderCursor(text)) return;
  POINT cursor;
  if (!GetCursorPos(&cursor)) return;
  HWND parent = GetParent(window);
  ScreenToClient(parent, &cursor);

  RECT rect{0, 0, 0, 0};
  HDC dc = GetDC(window);
  HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
  DrawTextA(dc, text.c_str(), -1, &rect, DT_CALCRECT | DT_NOPREFIX);
  if (oldFont) SelectObject(dc, oldFont);
  ReleaseDC(window, dc);

  rect.right += 4;
  rect.bottom += 4;
  OffsetRect(&rect, cursor.x + 5, cursor.y + 5);

  RECT client;
  GetClientRect(parent, &client);
  if (rect.right > client.right) OffsetRect(&rect, client.right - rect.right, 0);
  if (rect.left < client.left) OffsetRect(&rect, client.left - rect.left, 0);
  if (rect.bottom > client.bottom) OffsetRect(&rect, 0, client.bottom - rect.bottom);

  MoveWindow(window, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, FALSE);
  // In front of its siblings: a child window is made behind those made
  // before it, and the drawing window among them, repainting what the tip
  // uncovered as it hid, would paint over the tip shown again.
  SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
  SetWindowTextA(window, text.c_str());
  ShowWindow(window, SW_SHOW);
  // A tip shown again where it already stands gets no paint from being
  // moved without repainting, from its new text or from being shown while
  // visible: what changed is painted.
  InvalidateRect(window, nullptr, TRUE);
  SetFocus(parent);
  visible = true;
}

void TipWindow::hide() {
  KillTimer(window, HoverTimerId);
  ShowWindow(window, SW_HIDE);
  visible = false;
}

void TipWindow::takeFont(HFONT handedOver) {
  // Handing over the font the window already owns must not delete it.
  if (font && font != handedOver) DeleteObject(font);
  font = handedOver;
}

LRESULT CALLBACK TipWindow::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  TipWindow* tip = lookup(hwnd);
  if (!tip) return DefWindowProcA(hwnd, message, wParam, lParam);

  if (message == hideMessageId && hideMessageId != 0) {
    tip->hide();
    if (wParam) SetTimer(hwnd, HoverTimerId, UINT(lParam), nullptr);
    return DefWindowProcA(hwnd, message, wParam, lParam);
  }
  switch (message) {
    case WM_TIMER:
      if (wParam != HoverTimerId) break;
      KillTimer(hwnd, HoverTimerId);
      if (GetFocus() == adsw_acadDocWnd()) tip->showAtCursor();
      return 0;
    case WM_PAINT: paint(hwnd); return 0;
    case WM_ACTIVATE: return 0;
    case WM_SETFONT:
      tip->takeFont(reinterpret_cast<HFONT>(wParam));
      if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(tip->font);
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP: return forwardToParent(hwnd, message, wParam, lParam);
    default: break;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}
