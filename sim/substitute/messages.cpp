// The substitute's messages, timers and clock: sent and posted messages,
// the queue and the message loop (painting after the queue is empty),
// registered messages, timers on a virtual clock, and the recorder of what
// reached window procedures.

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "host/win32.h"
#include "sim/core/codec/case_fold.h"
#include "sim/core/codec/codepage.h"
#include "sim/core/world.h"
#include "sim/platform/control.h"
#include "sim/substitute/inspect.h"
#include "sim/substitute/internal.h"
#include "sim/substitute/window_manager.h"

namespace sim::win::wm {
LRESULT deliver(HWND h, UINT msg, WPARAM wp, LPARAM lp, bool posted) {
  Window* w = find(h);
  if (!w || !w->proc) return 0;
  if (st().record) st().deliveries.push_back(Delivery{h, msg, wp, lp, posted});
  return w->proc(h, msg, wp, lp);
}

void killTimersOf(HWND h) {
  auto& t = st().timers;
  for (auto it = t.begin(); it != t.end();) {
    if (it->hwnd == h) {
      release(Res::Timer);
      it = t.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace sim::win::wm

namespace sim::win {

using namespace wm;

unsigned long long now() { return st().clock; }

void pumpMessages() {
  size_t guard = 0;
  for (;;) {
    while (!st().queue.empty() && guard++ < 100000) {
      MSG m = st().queue.front();
      st().queue.pop_front();
      if (m.hwnd && !find(m.hwnd)) continue;  // a message for a destroyed window is dropped
      deliver(m.hwnd, m.message, m.wParam, m.lParam, true);
    }
    // Paint requests come after every posted message; painting may post more.
    if (!paintPass(st().topLevel) || st().queue.empty() || guard >= 100000) break;
  }
}

size_t pendingMessages() { return st().queue.size(); }

void advance(unsigned long long ms) {
  unsigned long long end = st().clock + ms;
  pumpMessages();
  for (;;) {
    auto& t = st().timers;
    auto next = std::min_element(t.begin(), t.end(), [](const Timer& a, const Timer& b) {
      return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    if (next == t.end() || next->due > end) break;
    st().clock = next->due;
    Timer fired = *next;
    next->due += fired.interval;  // a Windows timer is periodic until killed
    if (fired.proc)
      fired.proc(fired.hwnd, WM_TIMER, fired.id, DWORD(st().clock));
    else if (fired.hwnd)
      deliver(fired.hwnd, WM_TIMER, fired.id, 0, true);
    pumpMessages();
  }
  st().clock = end;
  pumpMessages();
}

bool timerRunning(HWND hwnd, UINT_PTR id) {
  for (auto& t : st().timers)
    if (t.hwnd == hwnd && t.id == id) return true;
  return false;
}

size_t timerCount() { return st().timers.size(); }

bool advanceToTimer(HWND hwnd, UINT_PTR id) {
  if (!timerRunning(hwnd, id)) return false;
  unsigned long long due = timerDue(hwnd, id);
  advance(due > now() ? due - now() : 0);
  return true;
}

unsigned long long timerDue(HWND hwnd, UINT_PTR id) {
  for (auto& t : st().timers)
    if (t.hwnd == hwnd && t.id == id) return t.due;
  return 0;
}

void recordDeliveries(bool on) { st().record = on; }

void setVisibilityObserver(std::function<void(HWND, bool)> observer) { st().visibilityObserver = std::move(observer); }

const std::vector<Delivery>& deliveries() { return st().deliveries; }

void clearDeliveries() { st().deliveries.clear(); }

}  // namespace sim::win

using namespace sim;
using namespace sim::win;
using namespace sim::win::wm;

// ---- Win32 API -----------------------------------------------------------------------

extern "C" {

UINT WINAPI RegisterWindowMessageA(LPCSTR name) {
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (recordingCalls()) logCall(std::string("RegisterWindowMessageA ") + name);
  std::string key = lower(name);
  auto it = st().messages.find(key);
  if (it != st().messages.end()) return it->second;
  UINT id = st().nextMessage++;
  st().messages[key] = id;
  return id;
}

LRESULT WINAPI SendMessageA(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (!find(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return deliver(hwnd, msg, wp, lp, false);
}

BOOL WINAPI PostMessageA(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (hwnd && !find(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  st().queue.push_back(MSG{hwnd, msg, wp, lp, DWORD(st().clock), st().cursor});
  return TRUE;
}

BOOL WINAPI PeekMessageA(LPMSG msg, HWND hwnd, UINT first, UINT last, UINT remove) {
  if (!msg) return FALSE;
  auto& q = st().queue;
  for (auto it = q.begin(); it != q.end(); ++it) {
    // (HWND)-1 asks for thread messages only.
    if (hwnd == reinterpret_cast<HWND>(-1) ? it->hwnd != nullptr : hwnd && it->hwnd != hwnd) continue;
    if ((first || last) && (it->message < first || it->message > last)) continue;
    *msg = *it;
    if (remove & PM_REMOVE) q.erase(it);
    return TRUE;
  }
  return FALSE;
}

BOOL WINAPI GetMessageA(LPMSG msg, HWND hwnd, UINT a, UINT b) {
  if (!msg) return -1;
  if (!PeekMessageA(msg, hwnd, a, b, PM_REMOVE)) {
    // Nothing will ever arrive in the substitute: the loop ends as on WM_QUIT.
    std::memset(msg, 0, sizeof *msg);
    msg->message = WM_QUIT;
    return FALSE;
  }
  return msg->message != WM_QUIT;
}

BOOL WINAPI TranslateMessage(const MSG*) { return FALSE; }

LRESULT WINAPI DispatchMessageA(const MSG* msg) {
  if (!msg) return 0;
  // A timer message with a timer procedure goes to the procedure.
  if (msg->message == WM_TIMER && msg->lParam) {
    reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
    return 0;
  }
  if (!find(msg->hwnd)) return 0;
  return deliver(msg->hwnd, msg->message, msg->wParam, msg->lParam, true);
}

UINT_PTR WINAPI SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
  if (hwnd && !find(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (recordingCalls()) logCall("SetTimer " + std::to_string(id) + " " + std::to_string(elapse));
  elapse = std::min<UINT>(std::max<UINT>(elapse, USER_TIMER_MINIMUM), USER_TIMER_MAXIMUM);
  auto& t = st().timers;
  for (auto& tm : t)
    if (tm.hwnd == hwnd && tm.id == id && (hwnd || id)) {  // setting it again replaces it
      tm.interval = elapse;
      tm.due = st().clock + elapse;
      tm.seq = st().seq++;
      tm.proc = proc;
      return hwnd ? (id ? id : 1) : id;
    }
  // A thread timer gets an identifier of the system's choosing.
  if (!hwnd) id = st().nextThreadTimer++;
  t.push_back(Timer{hwnd, id, elapse, st().clock + elapse, st().seq++, proc});
  acquire(Res::Timer);
  return hwnd ? (id ? id : 1) : id;
}

BOOL WINAPI KillTimer(HWND hwnd, UINT_PTR id) {
  if (hwnd && !find(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (recordingCalls()) logCall("KillTimer " + std::to_string(id));
  auto& t = st().timers;
  for (auto it = t.begin(); it != t.end(); ++it)
    if (it->hwnd == hwnd && it->id == id) {
      t.erase(it);
      release(Res::Timer);
      return TRUE;
    }
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

}  // extern "C"
