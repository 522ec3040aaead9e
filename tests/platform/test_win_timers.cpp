// Conformance of the substitute Windows' timers on the virtual clock:
// periodic firing, replacement by setting the same timer again, killing,
// the minimum interval, thread timers and timer procedures, the order of
// timers and posted messages, resting until a timer fires, and timers dying
// with their window.
#include "sim/substitute/inspect.h"
#include "support/win_fixture.h"

namespace {

using wintest::WinTest;

// Each WM_TIMER a window gets: the virtual time and the timer id.
struct Fired {
  unsigned long long at;
  UINT_PTR id;
  bool operator==(const Fired& o) const { return at == o.at && id == o.id; }
};

std::ostream& operator<<(std::ostream& os, const Fired& f) { return os << f.id << "@" << f.at; }

class TimerTest : public WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    window = make(nullptr, RECT{0, 0, 10, 10}, 0, 0, "TestWnd", [this](HWND h, UINT m, WPARAM w, LPARAM, LRESULT* r) {
      if (m == WM_USER) order.push_back("posted");
      if (m != WM_TIMER) return false;
      fired.push_back(Fired{sim::win::now(), w});
      order.push_back("timer " + std::to_string(w));
      if (onTimer) onTimer(h, w);
      *r = 0;
      return true;
    });
    ASSERT_TRUE(window);
  }
  HWND window = nullptr;
  std::vector<Fired> fired;
  std::vector<std::string> order;
  std::function<void(HWND, UINT_PTR)> onTimer;
};

TEST_F(TimerTest, ATimerFiresEveryIntervalUntilKilled) {
  EXPECT_EQ(SetTimer(window, 7, 100, nullptr), UINT_PTR(7));
  sim::win::advance(99);
  EXPECT_TRUE(fired.empty());
  sim::win::advance(1);
  sim::win::advance(250);
  EXPECT_EQ(fired, (std::vector<Fired>{{100, 7}, {200, 7}, {300, 7}}));
  EXPECT_EQ(sim::win::now(), 350u);
  EXPECT_TRUE(KillTimer(window, 7));
  sim::win::advance(1000);
  EXPECT_EQ(fired.size(), 3u);
  EXPECT_TRUE(sim::balanced({sim::Res::Timer}));
}

TEST_F(TimerTest, SettingTheSameTimerAgainReplacesIt) {
  SetTimer(window, 1141, 500, nullptr);
  sim::win::advance(400);
  SetTimer(window, 1141, 500, nullptr);  // restarted, not a second timer
  EXPECT_EQ(sim::win::timerCount(), 1u);
  EXPECT_EQ(sim::outstanding(sim::Res::Timer), 1);
  sim::win::advance(499);
  EXPECT_TRUE(fired.empty());
  sim::win::advance(1);
  EXPECT_EQ(fired, (std::vector<Fired>{{900, 1141}}));
  SetTimer(window, 1141, 50, nullptr);  // a new interval too
  sim::win::advance(50);
  EXPECT_EQ(fired.back(), (Fired{950, 1141}));
  // The same id on another window is another timer.
  HWND other = make(nullptr, RECT{0, 0, 1, 1}, 0);
  SetTimer(other, 1141, 500, nullptr);
  EXPECT_EQ(sim::win::timerCount(), 2u);
}

// Resting until a timer fires: the clock stops where it fired (other
// timers due before it fire on the way); with no such timer nothing passes.
TEST_F(TimerTest, AdvancingToATimerStopsWhereItFires) {
  SetTimer(window, 3, 250, nullptr);
  SetTimer(window, 1141, 600, nullptr);
  sim::win::advance(100);
  EXPECT_TRUE(sim::win::advanceToTimer(window, 1141));
  EXPECT_EQ(sim::win::now(), 600u);
  EXPECT_EQ(fired, (std::vector<Fired>{{250, 3}, {500, 3}, {600, 1141}}));
  KillTimer(window, 1141);
  EXPECT_FALSE(sim::win::advanceToTimer(window, 1141));
  EXPECT_FALSE(sim::win::advanceToTimer(nullptr, 3));
  EXPECT_EQ(sim::win::now(), 600u);
  EXPECT_EQ(fired.size(), 3u);
}

TEST_F(TimerTest, KillingAnUnknownTimerFails) {
  SetTimer(window, 1, 100, nullptr);
  struct Case {
    const char* what;
    HWND hwnd;
    UINT_PTR id;
    BOOL answer;
    DWORD error;
  };
  const std::vector<Case> cases = {
      {"unknown id", window, 2, FALSE, ERROR_INVALID_PARAMETER},
      {"another window's id", nullptr, 1, FALSE, ERROR_INVALID_PARAMETER},
      {"the timer", window, 1, TRUE, 0},
      {"the timer again", window, 1, FALSE, ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    SetLastError(0);
    EXPECT_EQ(KillTimer(c.hwnd, c.id), c.answer) << c.what;
    EXPECT_EQ(GetLastError(), c.error) << c.what;
  }
  EXPECT_TRUE(sim::balanced({sim::Res::Timer}));
}

TEST_F(TimerTest, IntervalsBelowTheMinimumAreRaisedToIt) {
  SetTimer(window, 1, 0, nullptr);
  SetTimer(window, 2, 5, nullptr);
  SetTimer(window, 3, 10, nullptr);
  sim::win::advance(10);
  EXPECT_EQ(fired, (std::vector<Fired>{{10, 1}, {10, 2}, {10, 3}}));  // at the same moment, in setting order
}

TEST_F(TimerTest, TimersFireInDueOrderAfterThePostedMessages) {
  SetTimer(window, 30, 30, nullptr);
  SetTimer(window, 20, 20, nullptr);
  PostMessageA(window, WM_USER, 0, 0);
  onTimer = [&](HWND h, UINT_PTR id) {
    KillTimer(h, id);  // one-shot timers, as the tip's hover timer
  };
  sim::win::advance(100);
  EXPECT_EQ(order, (std::vector<std::string>{"posted", "timer 20", "timer 30"}));
  EXPECT_EQ(sim::win::timerCount(), 0u);
}

TEST_F(TimerTest, ATimerRestartedInsideItsOwnMessageFiresAgainLater) {
  SetTimer(window, 5, 100, nullptr);
  int restarts = 0;
  onTimer = [&](HWND h, UINT_PTR id) {
    if (restarts++ == 0) SetTimer(h, id, 300, nullptr);
  };
  sim::win::advance(1000);
  EXPECT_EQ(fired[0], (Fired{100, 5}));
  EXPECT_EQ(fired[1], (Fired{400, 5}));
  EXPECT_EQ(fired[2], (Fired{700, 5}));
}

UINT_PTR procTimerId = 0;
HWND procTimerWindow = reinterpret_cast<HWND>(1);
int procCalls = 0;
void CALLBACK timerProc(HWND hwnd, UINT message, UINT_PTR id, DWORD) {
  EXPECT_EQ(message, UINT(WM_TIMER));
  procTimerWindow = hwnd;
  procTimerId = id;
  ++procCalls;
}

TEST_F(TimerTest, TimerProceduresAndThreadTimers) {
  procCalls = 0;
  // A thread timer: the system picks the id, and setting that id again replaces it.
  UINT_PTR id = SetTimer(nullptr, 0, 50, timerProc);
  ASSERT_NE(id, UINT_PTR(0));
  UINT_PTR second = SetTimer(nullptr, 0, 50, timerProc);
  EXPECT_NE(second, id);
  EXPECT_EQ(SetTimer(nullptr, id, 80, timerProc), id);
  EXPECT_EQ(sim::win::timerCount(), 2u);
  sim::win::advance(79);
  EXPECT_EQ(procCalls, 1);  // only the other one, at 50
  sim::win::advance(1);
  EXPECT_EQ(procCalls, 2);
  EXPECT_EQ(procTimerWindow, nullptr);
  EXPECT_EQ(procTimerId, id);
  EXPECT_TRUE(KillTimer(nullptr, id));
  EXPECT_TRUE(KillTimer(nullptr, second));

  // A window timer with a procedure calls the procedure, not the window.
  procCalls = 0;
  SetTimer(window, 9, 40, timerProc);
  sim::win::advance(40);
  EXPECT_EQ(procCalls, 1);
  EXPECT_EQ(procTimerWindow, window);
  EXPECT_TRUE(fired.empty());
}

TEST_F(TimerTest, TimersDieWithTheirWindow) {
  SetTimer(window, 1, 100, nullptr);
  SetTimer(window, 2, 100, nullptr);
  EXPECT_EQ(sim::outstanding(sim::Res::Timer), 2);
  DestroyWindow(window);
  EXPECT_EQ(sim::win::timerCount(), 0u);
  EXPECT_TRUE(sim::balanced({sim::Res::Timer}));
  sim::win::advance(500);
  EXPECT_TRUE(fired.empty());
}

}  // namespace
