// Conformance of the substitute Windows' messages: the order of the
// messages of window creation, showing, moving and destruction; sent versus
// posted delivery; paint requests; what DefWindowProcA answers; and what
// calls answer on null or destroyed windows and bad classes.
#include <cstring>

#include "support/win_fixture.h"

namespace {

using wintest::WinTest;
using Names = std::vector<std::string>;

TEST_F(WinTest, CreationSendsItsMessagesInWindowsOrder) {
  startRecording();
  HWND top = make(nullptr, RECT{10, 10, 210, 110}, 0);
  ASSERT_TRUE(top);
  EXPECT_EQ(names(top), (Names{"WM_NCCREATE", "WM_NCCALCSIZE", "WM_CREATE", "WM_SIZE", "WM_MOVE"}));

  sim::win::clearDeliveries();
  CREATESTRUCTA seen{};
  int marker = 0;
  wintest::pendingHandler() = [&](HWND, UINT m, WPARAM, LPARAM l, LRESULT*) {
    if (m == WM_CREATE) seen = *reinterpret_cast<const CREATESTRUCTA*>(l);
    return false;
  };
  HWND child = CreateWindowExA(0, "TestWnd", "Title", WS_CHILD | WS_VISIBLE | WS_BORDER, 5, 6, 50, 40, top, nullptr,
                               instance(), &marker);
  ASSERT_TRUE(child);
  EXPECT_EQ(names(child), (Names{"WM_NCCREATE", "WM_NCCALCSIZE", "WM_CREATE", "WM_SIZE", "WM_MOVE", "WM_SHOWWINDOW",
                                 "WM_WINDOWPOSCHANGING", "WM_WINDOWPOSCHANGED"}));
  // WM_NCCREATE and WM_CREATE carry the CREATESTRUCT; WM_SIZE the client size.
  for (const auto& d : sim::win::deliveries()) {
    if (d.message == WM_SIZE) {
      EXPECT_EQ(d.lParam, MAKELPARAM(48, 38));
    }
    if (d.message == WM_SHOWWINDOW) {
      EXPECT_EQ(d.wParam, WPARAM(TRUE));
    }
  }
  EXPECT_EQ(seen.lpCreateParams, &marker);
  EXPECT_EQ(seen.hwndParent, top);
  EXPECT_EQ(seen.cx, 50);
  EXPECT_EQ(seen.cy, 40);
  EXPECT_EQ(seen.x, 5);
  EXPECT_STREQ(seen.lpszName, "Title");
  EXPECT_STREQ(seen.lpszClass, "TestWnd");
  EXPECT_TRUE(IsWindowVisible(child) == FALSE);  // its parent is hidden
  EXPECT_EQ(sim::win::windowText(child), "Title");
}

TEST_F(WinTest, AProcedureRefusingCreationGetsNoWindow) {
  struct Case {
    const char* what;
    UINT refuse;
    LRESULT answer;
  };
  for (const Case& c :
       {Case{"WM_NCCREATE answering FALSE", WM_NCCREATE, FALSE}, Case{"WM_CREATE answering -1", WM_CREATE, -1}}) {
    startRecording();
    HWND got =
        make(nullptr, RECT{0, 0, 10, 10}, WS_VISIBLE, 0, "TestWnd", [&](HWND, UINT m, WPARAM, LPARAM, LRESULT* r) {
          if (m != c.refuse) return false;
          *r = c.answer;
          return true;
        });
    EXPECT_EQ(got, nullptr) << c.what;
    Names seen;
    for (const auto& d : sim::win::deliveries()) seen.push_back(wintest::msgName(d.message));
    EXPECT_EQ(seen.back(), "WM_NCDESTROY") << c.what;
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "WM_DESTROY"), 0) << c.what;
    EXPECT_EQ(sim::outstanding(sim::Res::Window), 0) << c.what;
  }
}

TEST_F(WinTest, DestructionHidesThenDestroysParentsFirstAndFinishesChildrenFirst) {
  HWND parent = make(nullptr, RECT{0, 0, 100, 100});
  HWND first = make(parent, RECT{0, 0, 10, 10});
  HWND second = make(parent, RECT{20, 0, 30, 10});
  HWND grandchild = make(first, RECT{0, 0, 5, 5});
  SetFocus(grandchild);
  startRecording();
  ASSERT_TRUE(DestroyWindow(parent));
  std::vector<std::pair<HWND, std::string>> order;
  for (const auto& d : sim::win::deliveries())
    if (d.message == WM_DESTROY || d.message == WM_NCDESTROY || d.message == WM_WINDOWPOSCHANGED)
      order.emplace_back(d.hwnd, wintest::msgName(d.message));
  std::vector<std::pair<HWND, std::string>> expected = {
      {parent, "WM_WINDOWPOSCHANGED"}, {parent, "WM_DESTROY"},   {first, "WM_DESTROY"},
      {grandchild, "WM_DESTROY"},      {second, "WM_DESTROY"},   {grandchild, "WM_NCDESTROY"},
      {first, "WM_NCDESTROY"},         {second, "WM_NCDESTROY"}, {parent, "WM_NCDESTROY"}};
  EXPECT_EQ(order, expected);
  for (HWND h : {parent, first, second, grandchild}) EXPECT_FALSE(IsWindow(h));
  EXPECT_EQ(GetFocus(), nullptr);  // the destroyed tree had it, and it had no parent
  EXPECT_TRUE(sim::balanced({sim::Res::Window, sim::Res::Timer}));
}

TEST_F(WinTest, SentMessagesRunInsideTheCallPostedOnesInTheLoopInOrder) {
  std::vector<UINT> handled;
  HWND w = make(nullptr, RECT{0, 0, 10, 10}, 0, 0, "TestWnd", [&](HWND, UINT m, WPARAM wp, LPARAM, LRESULT* r) {
    if (m < WM_USER) return false;
    handled.push_back(m);
    *r = LRESULT(wp * 2);
    return true;
  });
  startRecording();
  EXPECT_EQ(SendMessageA(w, WM_USER + 1, 21, 0), 42);
  EXPECT_EQ(handled, (std::vector<UINT>{WM_USER + 1}));
  EXPECT_TRUE(PostMessageA(w, WM_USER + 2, 0, 0));
  EXPECT_TRUE(PostMessageA(w, WM_USER + 3, 0, 0));
  EXPECT_EQ(handled.size(), 1u);
  EXPECT_EQ(sim::win::pendingMessages(), 2u);
  sim::win::pumpMessages();
  EXPECT_EQ(handled, (std::vector<UINT>{WM_USER + 1, WM_USER + 2, WM_USER + 3}));
  std::vector<bool> posted;
  for (const auto& d : sim::win::deliveries()) posted.push_back(d.posted);
  EXPECT_EQ(posted, (std::vector<bool>{false, true, true}));
}

TEST_F(WinTest, AMessageForADestroyedWindowIsDropped) {
  int got = 0;
  HWND w = make(nullptr, RECT{0, 0, 10, 10}, 0, 0, "TestWnd", [&](HWND, UINT m, WPARAM, LPARAM, LRESULT*) {
    if (m == WM_USER) ++got;
    return false;
  });
  HWND other = make(nullptr, RECT{0, 0, 10, 10}, 0);
  ASSERT_TRUE(PostMessageA(w, WM_USER, 0, 0));
  ASSERT_TRUE(PostMessageA(other, WM_USER, 0, 0));
  ASSERT_TRUE(DestroyWindow(w));
  startRecording();
  sim::win::pumpMessages();
  EXPECT_EQ(got, 0);
  EXPECT_EQ(names(nullptr, {WM_USER}), (Names{"WM_USER+0"}));  // the other window's still arrives
  EXPECT_EQ(sim::win::pendingMessages(), 0u);
  // Sending or posting to it afterwards fails as for any invalid handle.
  SetLastError(0);
  EXPECT_EQ(SendMessageA(w, WM_USER, 0, 0), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_WINDOW_HANDLE));
  SetLastError(0);
  EXPECT_FALSE(PostMessageA(w, WM_USER, 0, 0));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_WINDOW_HANDLE));
  EXPECT_EQ(got, 0);
}

TEST_F(WinTest, CallsOnADestroyedWindowFailWithAnInvalidHandle) {
  HWND w = make(nullptr, RECT{0, 0, 10, 10});
  ASSERT_TRUE(DestroyWindow(w));
  struct Case {
    const char* call;
    std::function<long long()> run;
    long long answer;
  };
  RECT r{1, 2, 3, 4};
  POINT p{5, 6};
  char buf[8] = "xyz";
  const std::vector<Case> cases = {
      {"DestroyWindow", [&] { return DestroyWindow(w); }, FALSE},
      {"ShowWindow", [&] { return ShowWindow(w, SW_SHOW); }, FALSE},
      {"MoveWindow", [&] { return MoveWindow(w, 0, 0, 5, 5, TRUE); }, FALSE},
      {"SetWindowPos", [&] { return SetWindowPos(w, nullptr, 0, 0, 5, 5, 0); }, FALSE},
      {"GetClientRect", [&] { return GetClientRect(w, &r); }, FALSE},
      {"GetWindowRect", [&] { return GetWindowRect(w, &r); }, FALSE},
      {"ScreenToClient", [&] { return ScreenToClient(w, &p); }, FALSE},
      {"ClientToScreen", [&] { return ClientToScreen(w, &p); }, FALSE},
      {"SetWindowTextA", [&] { return SetWindowTextA(w, "a"); }, FALSE},
      {"GetWindowTextA", [&] { return GetWindowTextA(w, buf, sizeof buf); }, 0},
      {"GetWindowTextLengthA", [&] { return GetWindowTextLengthA(w); }, 0},
      {"InvalidateRect", [&] { return InvalidateRect(w, nullptr, TRUE); }, FALSE},
      {"UpdateWindow", [&] { return UpdateWindow(w); }, FALSE},
      {"SetFocus", [&] { return (long long)(intptr_t)SetFocus(w); }, 0},
      {"GetParent", [&] { return (long long)(intptr_t)GetParent(w); }, 0},
      {"SetTimer", [&] { return (long long)SetTimer(w, 1, 100, nullptr); }, 0},
      {"KillTimer", [&] { return KillTimer(w, 1); }, FALSE},
  };
  for (const Case& c : cases) {
    SetLastError(0);
    EXPECT_EQ(c.run(), c.answer) << c.call;
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_WINDOW_HANDLE)) << c.call;
  }
  EXPECT_FALSE(IsWindow(w));
  EXPECT_FALSE(IsWindowVisible(w));
  EXPECT_STREQ(buf, "");  // GetWindowTextA empties the buffer all the same
  EXPECT_EQ(r.left, 1);   // and nothing is written through the others
  EXPECT_EQ(p.x, 5);
  EXPECT_EQ(GetDC(w), nullptr);
  EXPECT_TRUE(sim::balanced());
}

TEST_F(WinTest, DefWindowProcAnswers) {
  HWND w = make(nullptr, RECT{10, 10, 60, 40}, WS_VISIBLE | WS_BORDER);
  HWND bare = make(nullptr, RECT{0, 0, 10, 10}, 0, 0, "TestBare");
  char buf[4];
  struct Case {
    const char* what;
    HWND hwnd;
    UINT message;
    WPARAM wp;
    LPARAM lp;
    LRESULT answer;
  };
  const std::vector<Case> cases = {
      {"WM_NCCREATE", w, WM_NCCREATE, 0, 0, TRUE},
      {"WM_SETTEXT", w, WM_SETTEXT, 0, LPARAM("Hello"), TRUE},
      {"WM_GETTEXTLENGTH", w, WM_GETTEXTLENGTH, 0, 0, 5},
      {"WM_GETTEXT truncates to the buffer", w, WM_GETTEXT, sizeof buf, LPARAM(buf), 3},
      {"WM_GETTEXT into no room", w, WM_GETTEXT, 0, LPARAM(buf), 0},
      {"WM_GETFONT: no font of its own", w, WM_GETFONT, 0, 0, 0},
      {"WM_ERASEBKGND with a class brush", w, WM_ERASEBKGND, 0, 0, 1},
      {"WM_ERASEBKGND without one", bare, WM_ERASEBKGND, 0, 0, 0},
      {"WM_NCHITTEST in the client area", w, WM_NCHITTEST, 0, MAKELPARAM(30, 20), HTCLIENT},
      {"WM_NCHITTEST on the border", w, WM_NCHITTEST, 0, MAKELPARAM(10, 20), HTBORDER},
      {"WM_NCHITTEST outside", w, WM_NCHITTEST, 0, MAKELPARAM(5, 5), HTNOWHERE},
      {"WM_LBUTTONDBLCLK", w, WM_LBUTTONDBLCLK, 0, 0, 0},
      {"WM_ACTIVATE", w, WM_ACTIVATE, 1, 0, 0},
      {"WM_TIMER", w, WM_TIMER, 7, 0, 0},
      {"a private message", w, WM_USER + 5, 1, 2, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(DefWindowProcA(c.hwnd, c.message, c.wp, c.lp), c.answer) << c.what;
  EXPECT_STREQ(buf, "Hel");
  EXPECT_EQ(sim::win::windowText(w), "Hello");

  // WM_WINDOWPOSCHANGED turns into WM_MOVE and WM_SIZE with client values.
  startRecording();
  WINDOWPOS pos{w, nullptr, 20, 30, 100, 50, SWP_NOZORDER};
  DefWindowProcA(w, WM_WINDOWPOSCHANGED, 0, LPARAM(&pos));
  ASSERT_EQ(names(w), (Names{"WM_MOVE", "WM_SIZE"}));
  EXPECT_EQ(sim::win::deliveries()[0].lParam, MAKELPARAM(21, 31));
  EXPECT_EQ(sim::win::deliveries()[1].lParam, MAKELPARAM(98, 48));

  // WM_CLOSE destroys the window.
  EXPECT_EQ(DefWindowProcA(w, WM_CLOSE, 0, 0), 0);
  EXPECT_FALSE(IsWindow(w));
}

TEST_F(WinTest, ShowingAndMovingSendTheWindowPosMessages) {
  HWND parent = make(nullptr, RECT{0, 0, 300, 200});
  HWND w = make(parent, RECT{10, 10, 60, 40}, 0);
  startRecording();
  EXPECT_FALSE(ShowWindow(w, SW_SHOW));  // answers whether it was visible before
  EXPECT_TRUE(ShowWindow(w, SW_SHOW));   // no change: no messages
  EXPECT_TRUE(MoveWindow(w, 20, 30, 70, 50, FALSE));
  EXPECT_TRUE(MoveWindow(w, 20, 30, 70, 50, FALSE));  // same place and size
  EXPECT_TRUE(ShowWindow(w, SW_HIDE));
  // Shown, it is framed and erased at once (WM_NCPAINT, WM_ERASEBKGND).
  EXPECT_EQ(names(w), (Names{"WM_SHOWWINDOW", "WM_WINDOWPOSCHANGING", "WM_NCPAINT", "WM_ERASEBKGND",
                             "WM_WINDOWPOSCHANGED",  // show
                             "WM_WINDOWPOSCHANGING", "WM_NCCALCSIZE", "WM_WINDOWPOSCHANGED", "WM_MOVE",
                             "WM_SIZE",                                                          // move and resize
                             "WM_WINDOWPOSCHANGING", "WM_WINDOWPOSCHANGED",                      // no change
                             "WM_SHOWWINDOW", "WM_WINDOWPOSCHANGING", "WM_WINDOWPOSCHANGED"}));  // hide
  EXPECT_EQ(sim::win::windowRectInParent(w).right, 90);
  EXPECT_FALSE(IsWindowVisible(w));
}

TEST_F(WinTest, PaintingComesFromTheLoopAfterPostedMessages) {
  HWND w = make(nullptr, RECT{0, 0, 50, 50}, 0);
  startRecording();
  ShowWindow(w, SW_SHOW);
  EXPECT_EQ(names(w, {WM_PAINT}), Names{});  // not inside ShowWindow
  EXPECT_TRUE(sim::win::paintPending(w));
  PostMessageA(w, WM_USER, 0, 0);
  sim::win::pumpMessages();
  // Erased as it was shown (its class has a brush), painted after the
  // posted message.
  EXPECT_EQ(names(w, {WM_USER, WM_PAINT, WM_ERASEBKGND}), (Names{"WM_ERASEBKGND", "WM_USER+0", "WM_PAINT"}));
  EXPECT_FALSE(sim::win::paintPending(w));
  sim::win::clearDeliveries();
  sim::win::pumpMessages();
  EXPECT_EQ(names(w, {WM_PAINT}), Names{});  // painted once

  // UpdateWindow paints at once, and only when something is due.
  EXPECT_TRUE(UpdateWindow(w));
  EXPECT_EQ(names(w, {WM_PAINT}), Names{});
  InvalidateRect(w, nullptr, FALSE);
  EXPECT_TRUE(UpdateWindow(w));
  EXPECT_EQ(names(w, {WM_PAINT, WM_ERASEBKGND}), (Names{"WM_PAINT"}));  // no erase was asked
  EXPECT_EQ(sim::win::deliveries().back().posted, false);

  // A hidden window is not painted.
  InvalidateRect(w, nullptr, TRUE);
  ShowWindow(w, SW_HIDE);
  sim::win::clearDeliveries();
  sim::win::pumpMessages();
  EXPECT_EQ(names(w, {WM_PAINT}), Names{});
  EXPECT_TRUE(sim::balanced({sim::Res::DeviceContext}));
}

// What a hidden child window uncovers is painted again by its parent and
// the siblings it lay over, whatever its class (saving the bits under a
// window is for top-level windows, the dialog boxes among them); a
// top-level window that saves them puts them back unless what lay beneath
// was to be painted again meanwhile.
TEST_F(WinTest, HidingAWindowRepaintsWhatItCoveredUnlessATopLevelOneSavedTheBits) {
  for (const char* cls : {"TestWnd", "TestSave"}) {
    HWND parent = make(nullptr, RECT{0, 0, 300, 200});
    HWND below = make(parent, RECT{0, 0, 300, 200});
    HWND apart = make(parent, RECT{0, 0, 10, 10}, WS_VISIBLE, 0, "TestWnd");
    MoveWindow(apart, 250, 150, 10, 10, FALSE);
    HWND tip = make(parent, RECT{20, 20, 80, 40}, WS_VISIBLE, WS_EX_TOPMOST, cls);
    sim::win::pumpMessages();
    ASSERT_FALSE(sim::win::paintPending(below));
    ShowWindow(tip, SW_HIDE);
    EXPECT_TRUE(sim::win::paintPending(below)) << cls;
    EXPECT_TRUE(sim::win::paintPending(parent)) << cls;
    EXPECT_FALSE(sim::win::paintPending(apart)) << cls;  // it was not covered
    DestroyWindow(parent);
  }
  struct Case {
    const char* cls;
    bool invalidatedMeanwhile;
    bool repainted;
  };
  for (const Case& c : {Case{"TestWnd", false, true}, Case{"TestSave", false, false}, Case{"TestSave", true, true}}) {
    HWND frame = make(nullptr, RECT{0, 0, 300, 200});
    HWND view = make(frame, RECT{0, 0, 300, 200});
    HWND box = make(nullptr, RECT{50, 50, 150, 100}, 0, 0, c.cls);
    sim::win::pumpMessages();  // what lies beneath is on the screen before the box saves it
    SetWindowPos(box, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    sim::win::pumpMessages();
    if (c.invalidatedMeanwhile) {
      RECT under{60, 60, 70, 70};
      InvalidateRect(view, &under, FALSE);
      ValidateRect(view, nullptr);  // painted (where it shows) while the box is up
    }
    ShowWindow(box, SW_HIDE);
    EXPECT_EQ(sim::win::paintPending(view), c.repainted) << c.cls << " " << c.invalidatedMeanwhile;
    DestroyWindow(box);
    DestroyWindow(frame);
  }
}

TEST_F(WinTest, ClassesAndCreationRefuseBadInput) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = wintest::testProc;
  wc.hInstance = instance();
  wc.lpszClassName = "testwnd";  // names ignore case
  SetLastError(0);
  EXPECT_EQ(RegisterClassA(&wc), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_CLASS_ALREADY_EXISTS));
  wc.lpfnWndProc = nullptr;
  wc.lpszClassName = "Another";
  EXPECT_EQ(RegisterClassA(&wc), 0);

  struct Create {
    const char* what;
    const char* cls;
    DWORD style;
    HWND parent;
    DWORD error;
  };
  HWND gone = make(nullptr, RECT{0, 0, 1, 1}, 0);
  DestroyWindow(gone);
  for (const Create& c : {Create{"unknown class", "NoSuchClass", 0, nullptr, ERROR_CANNOT_FIND_WND_CLASS},
                          Create{"child without parent", "TestWnd", WS_CHILD, nullptr, ERROR_TLW_WITH_WSCHILD},
                          Create{"destroyed parent", "TestWnd", WS_CHILD, gone, ERROR_INVALID_WINDOW_HANDLE}}) {
    SetLastError(0);
    EXPECT_EQ(CreateWindowExA(0, c.cls, "", c.style, 0, 0, 1, 1, c.parent, nullptr, instance(), nullptr), nullptr)
        << c.what;
    EXPECT_EQ(GetLastError(), c.error) << c.what;
  }

  // A class with live windows stays; the wrong instance is another class.
  HWND w = make(nullptr, RECT{0, 0, 1, 1}, 0);
  SetLastError(0);
  EXPECT_FALSE(UnregisterClassA("TestWnd", instance()));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_CLASS_HAS_WINDOWS));
  DestroyWindow(w);
  SetLastError(0);
  EXPECT_FALSE(UnregisterClassA("TestWnd", reinterpret_cast<HINSTANCE>(&wc)));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_CLASS_DOES_NOT_EXIST));
  EXPECT_TRUE(UnregisterClassA("TestWnd", instance()));
  EXPECT_FALSE(sim::win::classRegistered("TestWnd"));
  EXPECT_FALSE(UnregisterClassA("TestWnd", instance()));
  EXPECT_TRUE(sim::balanced());
}

TEST_F(WinTest, RegisteredMessagesShareOneIdPerNameIgnoringCase) {
  UINT a = RegisterWindowMessageA("Talvorn/Vistrel/HideVistrel");
  UINT b = RegisterWindowMessageA("talvorn/vistrel/hidevistrel");
  UINT c = RegisterWindowMessageA("Another");
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  for (UINT id : {a, c}) {
    EXPECT_GE(id, 0xC000u);
    EXPECT_LE(id, 0xFFFFu);
  }
  SetLastError(0);
  EXPECT_EQ(RegisterWindowMessageA(""), 0u);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
}

TEST_F(WinTest, PeekMessageFiltersByWindowAndRange) {
  HWND a = make(nullptr, RECT{0, 0, 1, 1}, 0);
  HWND b = make(nullptr, RECT{0, 0, 1, 1}, 0);
  PostMessageA(a, WM_USER + 1, 0, 0);
  PostMessageA(b, WM_USER + 2, 0, 0);
  PostMessageA(nullptr, WM_USER + 3, 0, 0);  // a thread message
  MSG m{};
  ASSERT_TRUE(PeekMessageA(&m, b, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(m.message, UINT(WM_USER + 2));
  ASSERT_TRUE(PeekMessageA(&m, nullptr, WM_USER + 3, WM_USER + 3, PM_REMOVE));
  EXPECT_EQ(m.hwnd, nullptr);
  EXPECT_FALSE(PeekMessageA(&m, reinterpret_cast<HWND>(-1), 0, 0, PM_NOREMOVE));  // no thread message left
  ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, UINT(WM_USER + 1));
  EXPECT_EQ(sim::win::pendingMessages(), 1u);
}

}  // namespace
