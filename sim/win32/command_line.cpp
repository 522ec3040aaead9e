// The command-line window's real controls: a read-only transcript area, and
// under it the open prompt and an edit control the person types into.
// Enter hands the typed line to the editor (Up and Down bring back earlier
// ones), Esc a cancel; keys typed while the drawing window has the focus
// are passed on to the edit control, as the editor's command line takes
// what is typed over the drawing. Only the real screen has these: the
// substitute's command line has no input line (its input is the script or
// the terminal), and its screen.cpp answers the same calls with none.
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "sim/platform/screen.h"

namespace sim::win {
namespace {

constexpr int kTranscriptId = 1;
constexpr int kPromptId = 2;
constexpr int kInputId = 3;
// The transcript area holds this many of the last lines, each cut to this
// many characters: the edit control lays a long line out again for every
// change, in time that grows with the square of its length.
constexpr size_t kShownLines = 400;
constexpr size_t kShownLineChars = 1000;

struct CommandLineState {
  HWND window = nullptr;
  HWND transcript = nullptr;
  HWND prompt = nullptr;
  HWND input = nullptr;
  HFONT font = nullptr;
  WNDPROC editProc = nullptr;
  std::deque<std::pair<CommandEntry, std::string>> entries;
  std::vector<std::string> history;
  size_t recalled = 0;  // history.size() when nothing is recalled
  std::string shownFinished, shownOpen;
};

CommandLineState& cs() {
  static CommandLineState& s = *new CommandLineState();  // outlives static destruction
  return s;
}

std::string textOf(HWND h) {
  int n = GetWindowTextLengthA(h);
  std::vector<char> buf(size_t(n > 0 ? n : 0) + 1, 0);
  GetWindowTextA(h, buf.data(), int(buf.size()));
  return buf.data();
}

void setInput(const std::string& text) {
  SetWindowTextA(cs().input, text.c_str());
  SendMessageA(cs().input, EM_SETSEL, WPARAM(text.size()), LPARAM(text.size()));
}

// The input line's own keys: Enter, Esc and the history.
LRESULT CALLBACK inputProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  CommandLineState& s = cs();
  if (m == WM_KEYDOWN) {
    switch (w) {
      case VK_RETURN:
      case VK_ESCAPE: {
        std::string line = textOf(h);
        s.entries.emplace_back(w == VK_RETURN ? CommandEntry::kLine : CommandEntry::kCancel,
                               w == VK_RETURN ? line : std::string());
        if (w == VK_RETURN && !line.empty() && (s.history.empty() || s.history.back() != line))
          s.history.push_back(line);
        s.recalled = s.history.size();
        setInput("");
        // The focus goes back to the frame, which hands it to the drawing
        // window: the tips show only there.
        if (GetFocus() == h) SetFocus(GetParent(s.window));
        return 0;
      }
      case VK_UP:
        if (s.recalled > 0) setInput(s.history[--s.recalled]);
        return 0;
      case VK_DOWN:
        if (s.recalled < s.history.size()) ++s.recalled;
        setInput(s.recalled < s.history.size() ? s.history[s.recalled] : std::string());
        return 0;
      default: break;
    }
  } else if (m == WM_CHAR && (w == '\r' || w == '\n' || w == 0x1b)) {
    return 0;  // taken with the key press, no beep
  } else if (m == WM_NCDESTROY) {
    WNDPROC old = s.editProc;
    s.input = nullptr;
    return CallWindowProcA(old, h, m, w, l);
  }
  return CallWindowProcA(s.editProc, h, m, w, l);
}

// The height of a line of the controls' font.
int lineHeight() {
  HDC dc = GetDC(cs().window);
  HGDIOBJ old = SelectObject(dc, cs().font);
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(cs().window, dc);
  return tm.tmHeight > 0 ? int(tm.tmHeight) : 16;
}

int promptWidth(const std::string& text) {
  HDC dc = GetDC(cs().window);
  HGDIOBJ old = SelectObject(dc, cs().font);
  SIZE size{0, 0};
  GetTextExtentPoint32A(dc, text.c_str(), int(text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(cs().window, dc);
  return int(size.cx) + (text.empty() ? 0 : 2);
}

// The last lines of the text, with the line ends an edit control shows.
std::string shownLines(const std::string& finished) {
  size_t from = finished.size(), lines = 0;
  while (from > 0 && lines <= kShownLines)
    if (finished[--from] == '\n') ++lines;
  if (lines > kShownLines) ++from;
  std::string out;
  out.reserve(finished.size() - from + lines + 8);
  size_t column = 0;
  for (size_t i = from; i < finished.size(); ++i) {
    if (finished[i] == '\n') {
      out += "\r\n";
      column = 0;
      continue;
    }
    if (column < kShownLineChars) out += finished[i];
    if (++column == kShownLineChars + 1) out += "...";
  }
  // The last finished line stays at the bottom, not an empty one after it.
  if (out.size() >= 2 && out.compare(out.size() - 2, 2, "\r\n") == 0) out.resize(out.size() - 2);
  return out;
}

}  // namespace

bool makeCommandLineControls(HWND commandLine) {
  CommandLineState& s = cs();
  if (s.window == commandLine && s.input && IsWindow(s.input)) return true;
  if (s.font) DeleteObject(s.font);
  s = CommandLineState();
  s.window = commandLine;
  HINSTANCE inst = GetModuleHandleA(nullptr);
  s.font = CreateFontA(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, "Courier New");
  s.transcript =
      CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL,
                      0, 0, 10, 10, commandLine, reinterpret_cast<HMENU>(kTranscriptId), inst, nullptr);
  s.prompt = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0, 0, 10, 10, commandLine,
                             reinterpret_cast<HMENU>(kPromptId), inst, nullptr);
  s.input = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 0, 0, 10, 10,
                            commandLine, reinterpret_cast<HMENU>(kInputId), inst, nullptr);
  if (!s.transcript || !s.prompt || !s.input) return false;
  for (HWND h : {s.transcript, s.prompt, s.input}) SendMessageA(h, WM_SETFONT, WPARAM(s.font), FALSE);
  SendMessageA(s.input, EM_LIMITTEXT, 4000, 0);
  s.editProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(s.input, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(static_cast<WNDPROC>(inputProc))));
  layoutCommandLine(commandLine);
  return true;
}

void layoutCommandLine(HWND commandLine) {
  CommandLineState& s = cs();
  if (s.window != commandLine || !s.input) return;
  RECT c{0, 0, 0, 0};
  GetClientRect(commandLine, &c);
  int row = lineHeight() + 6;
  int w = c.right - c.left, h = c.bottom - c.top;
  int p = promptWidth(s.shownOpen);
  MoveWindow(s.transcript, 0, 0, w, std::max(h - row, 0), TRUE);
  MoveWindow(s.prompt, 2, std::max(h - row, 0) + 3, p, row - 6, TRUE);
  MoveWindow(s.input, 2 + p, std::max(h - row, 0) + 1, std::max(w - p - 4, 8), row - 2, TRUE);
}

void showCommandLineText(HWND commandLine, const std::string& finished, const std::string& open) {
  CommandLineState& s = cs();
  if (s.window != commandLine || !s.input) return;
  std::string lines = shownLines(finished);
  if (lines != s.shownFinished) {
    s.shownFinished = lines;
    SetWindowTextA(s.transcript, lines.c_str());
    int n = GetWindowTextLengthA(s.transcript);
    SendMessageA(s.transcript, EM_SETSEL, WPARAM(n), LPARAM(n));
    SendMessageA(s.transcript, EM_SCROLLCARET, 0, 0);
  }
  if (open != s.shownOpen) {
    s.shownOpen = open;
    SetWindowTextA(s.prompt, open.c_str());
    layoutCommandLine(commandLine);
  }
}

std::string commandLineFinishedText(HWND commandLine) {
  if (cs().window != commandLine || !cs().transcript) return std::string();
  std::string out;
  for (char c : textOf(cs().transcript))
    if (c != '\r') out += c;
  return out;
}

std::string commandLinePromptText(HWND commandLine) {
  if (cs().window != commandLine || !cs().prompt) return std::string();
  return textOf(cs().prompt);
}

bool forwardKeyToCommandLine(HWND commandLine, UINT message, WPARAM wParam, LPARAM lParam) {
  CommandLineState& s = cs();
  if (s.window != commandLine || !s.input) return false;
  if (message == WM_CHAR) {
    SendMessageA(s.input, message, wParam, lParam);
    return true;
  }
  if (message != WM_KEYDOWN) return false;
  switch (wParam) {
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_UP:
    case VK_DOWN:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_HOME:
    case VK_END:
    case VK_DELETE: SendMessageA(s.input, message, wParam, lParam); return true;
    default: return false;
  }
}

bool commandLineInputRect(HWND commandLine, RECT& screen) {
  CommandLineState& s = cs();
  return s.window == commandLine && s.input && GetWindowRect(s.input, &screen);
}

CommandEntry waitForCommandEntry(HWND commandLine, std::string& line, const std::function<bool()>& closed) {
  CommandLineState& s = cs();
  if (s.window != commandLine || !s.input) return CommandEntry::kClosed;
  for (;;) {
    if (!s.entries.empty()) {
      auto entry = s.entries.front();
      s.entries.pop_front();
      line = entry.second;
      return entry.first;
    }
    if (closed && closed()) return CommandEntry::kClosed;
    MSG m;
    if (GetMessageA(&m, nullptr, 0, 0) <= 0) return CommandEntry::kClosed;
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
}

}  // namespace sim::win
