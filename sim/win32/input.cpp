// The real system's input behind the control interface: the mouse and the
// keyboard as a user works them, given to the system with SendInput and
// taken by the thread's message loop, so that the system runs the thread's
// hooks as it does for a user's input.

#include <string>

#include "host/win32.h"
#include "sim/platform/control.h"
#include "sim/win32/internal.h"

namespace sim::win {
namespace {

// Real input, then the message loop until the thread has taken it.
void sendInput(INPUT& in, UINT awaited) {
  ensureObservers();
  awaitInput(awaited);
  SendInput(1, &in, sizeof(INPUT));
  // The system queues the input; the thread's hooks see it when the message
  // loop takes it. Run the loop until it has (or give up after a while).
  ULONGLONG end = GetTickCount64() + 500;
  while (!awaitedInputTaken() && GetTickCount64() < end) {
    pumpMessages();
    if (!awaitedInputTaken()) MsgWaitForMultipleObjectsEx(0, nullptr, 5, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  }
  awaitInput(0);
  pumpMessages();
}

// The absolute coordinate SendInput takes for a screen pixel.
LONG normalized(LONG pixel, int extent) {
  if (extent <= 1) return 0;
  return LONG((LONGLONG(pixel) * 65535 + (extent - 1) / 2) / (extent - 1));
}

}  // namespace

void mouseMove(POINT screen) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dx = normalized(screen.x, GetSystemMetrics(SM_CXSCREEN));
  in.mi.dy = normalized(screen.y, GetSystemMetrics(SM_CYSCREEN));
  in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  sendInput(in, WM_MOUSEMOVE);
}

void mouseButton(UINT message) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  switch (message) {
    case WM_LBUTTONDOWN: in.mi.dwFlags = MOUSEEVENTF_LEFTDOWN; break;
    case WM_LBUTTONUP: in.mi.dwFlags = MOUSEEVENTF_LEFTUP; break;
    case WM_RBUTTONDOWN: in.mi.dwFlags = MOUSEEVENTF_RIGHTDOWN; break;
    case WM_RBUTTONUP: in.mi.dwFlags = MOUSEEVENTF_RIGHTUP; break;
    case WM_MBUTTONDOWN: in.mi.dwFlags = MOUSEEVENTF_MIDDLEDOWN; break;
    case WM_MBUTTONUP: in.mi.dwFlags = MOUSEEVENTF_MIDDLEUP; break;
    default: return;
  }
  sendInput(in, message);
}

void mouseWheel(int delta) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.mouseData = DWORD(delta);
  in.mi.dwFlags = MOUSEEVENTF_WHEEL;
  sendInput(in, WM_MOUSEWHEEL);
}

void typeText(const std::string& text) {
  for (char c : text) {
    wchar_t wide = 0;
    MultiByteToWideChar(1252, 0, &c, 1, &wide, 1);
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wScan = WORD(wide);
    in.ki.dwFlags = KEYEVENTF_UNICODE;
    sendInput(in, WM_CHAR);
    in.ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
    sendInput(in, WM_KEYUP);
  }
}

void keyDown(int vk, bool) {
  INPUT in{};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = WORD(vk);
  in.ki.wScan = WORD(MapVirtualKeyA(UINT(vk), MAPVK_VK_TO_VSC));
  sendInput(in, WM_KEYDOWN);
}

void keyUp(int vk) {
  INPUT in{};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = WORD(vk);
  in.ki.wScan = WORD(MapVirtualKeyA(UINT(vk), MAPVK_VK_TO_VSC));
  in.ki.dwFlags = KEYEVENTF_KEYUP;
  sendInput(in, WM_KEYUP);
}

void setCursor(POINT screen) {
  SetCursorPos(screen.x, screen.y);
  pumpMessages();
}

// Auto-repeat of a held key: the key pressed first when it is up, then one
// real key-down per repeat.
void keyRepeat(int vk, unsigned count) {
  if (!(GetAsyncKeyState(vk) & 0x8000)) keyDown(vk);
  for (unsigned i = 0; i < count; ++i) keyDown(vk, true);
}

void setDoubleClickTime(UINT ms) { SetDoubleClickTime(ms); }

}  // namespace sim::win
