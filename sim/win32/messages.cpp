// The real system's messages, timers and clock behind the control interface:
// the message loop run as the editor's loop runs it, time let pass on the
// real clock, and the backend's observers of this thread (hooks that record
// what reached window procedures, tell the editor of windows shown and
// hidden, and see the input the thread takes).

#include <functional>
#include <vector>

#include "host/win32.h"
#include "sim/platform/control.h"
#include "sim/win32/internal.h"

namespace sim::win {
namespace {

// The observers' bookkeeping: nothing of the system's state is mirrored.
struct MessageState {
  ULONGLONG base = GetTickCount64();
  bool record = false;
  std::vector<Delivery> deliveries;
  HHOOK callHook = nullptr;
  HHOOK getHook = nullptr;
  UINT awaited = 0;  // the input message that real input is waiting for
  bool arrived = false;
  std::function<void(HWND, bool)> visibilityObserver;
};

MessageState& ms() {
  static MessageState& s = *new MessageState();  // outlives static destruction
  return s;
}

// Sees every message sent to a window of this thread.
LRESULT CALLBACK callWndHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION && lParam) {
    const CWPSTRUCT* c = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (ms().record) ms().deliveries.push_back(Delivery{c->hwnd, c->message, c->wParam, c->lParam, false});
    noteSentMessage(*c);
    // The change is made when the window hears of it: the editor's
    // transcript learns of a tip shown or hidden.
    if (c->message == WM_WINDOWPOSCHANGED && c->lParam && ms().visibilityObserver) {
      UINT flags = reinterpret_cast<const WINDOWPOS*>(c->lParam)->flags;
      if (flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW)) {
        auto observer = ms().visibilityObserver;
        observer(c->hwnd, (flags & SWP_SHOWWINDOW) != 0);
      }
    }
  }
  return CallNextHookEx(ms().callHook, code, wParam, lParam);
}

// Sees every message the thread takes from its queue (posted and input).
LRESULT CALLBACK getMessageHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION && wParam == PM_REMOVE && lParam) {
    const MSG* m = reinterpret_cast<const MSG*>(lParam);
    if (ms().record) ms().deliveries.push_back(Delivery{m->hwnd, m->message, m->wParam, m->lParam, true});
    if (ms().awaited != 0 && m->message == ms().awaited) ms().arrived = true;
  }
  return CallNextHookEx(ms().getHook, code, wParam, lParam);
}

}  // namespace

void ensureObservers() {
  if (!ms().callHook) ms().callHook = SetWindowsHookExA(WH_CALLWNDPROC, callWndHook, nullptr, GetCurrentThreadId());
  if (!ms().getHook) ms().getHook = SetWindowsHookExA(WH_GETMESSAGE, getMessageHook, nullptr, GetCurrentThreadId());
  ensureDialogAnswerer();
}

void resetMessages() {
  MessageState& s = ms();
  s.deliveries.clear();
  s.record = false;
  s.awaited = 0;
  s.arrived = false;
  s.visibilityObserver = nullptr;
  s.base = GetTickCount64();
}

void awaitInput(UINT message) {
  ms().awaited = message;
  ms().arrived = false;
}

bool awaitedInputTaken() { return ms().arrived; }

unsigned long long now() { return GetTickCount64() - ms().base; }

void pumpMessages() {
  MSG m;
  size_t guard = 0;
  while (guard++ < 100000 && PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    if (m.message == WM_QUIT) continue;  // the editor's run ends with its input, not with WM_QUIT
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
}

size_t pendingMessages() { return HIWORD(GetQueueStatus(QS_ALLINPUT)) != 0 ? 1 : 0; }

void advance(unsigned long long ms) {
  ULONGLONG end = GetTickCount64() + ms;
  for (;;) {
    pumpMessages();
    ULONGLONG t = GetTickCount64();
    if (t >= end) break;
    MsgWaitForMultipleObjectsEx(0, nullptr, DWORD(end - t), QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  }
  pumpMessages();
}

// The real system has no query for timers: what a caller needs to know
// about them it learns from the messages they cause.
bool advanceToTimer(HWND, UINT_PTR) { return false; }

void setVisibilityObserver(std::function<void(HWND, bool)> observer) {
  ensureObservers();
  ms().visibilityObserver = std::move(observer);
}

void recordDeliveries(bool on) {
  ensureObservers();
  ms().record = on;
}
const std::vector<Delivery>& deliveries() { return ms().deliveries; }
void clearDeliveries() { ms().deliveries.clear(); }

}  // namespace sim::win
