// The interactive terminal: line editing, history and Tab completion with
// libedit, and the editor's keys: Esc cancels the question, Ctrl-C cancels
// it too (twice at the command prompt ends the session), Ctrl-D on an empty
// line is the end of input. Built as the editor's terminal library, opened
// when standard input is a terminal (terminal_library.cpp).
#include "tools/vistrel-editor/script.h"

#include <histedit.h>
#include <langinfo.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <cwchar>

#include "sim/core/codec/case_fold.h"
#include "sim/core/codec/codepage.h"

namespace vistrel {

namespace {

// A terminal sends the keys that begin with Esc (arrows, Alt) as one burst:
// an Esc that nothing follows within this time is the Esc key itself.
constexpr int kEscapeWaitMs = 40;
// What the character reader hands libedit for the Esc key alone.
constexpr wchar_t kLoneEscape = 0x1d;

// Completion ignores case.
std::string upper(const std::string& s) { return sim::codec::foldUpper(sim::codec::kAnsiCodePage, s); }

// The terminal through libedit, with the editor's own keys bound.
class TerminalLineReader : public LineReader {
 public:
  TerminalLineReader() {
    // libedit shows and reads characters by the locale; the terminal is UTF-8.
    std::setlocale(LC_CTYPE, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
    mHistory = history_init();
    HistEvent ev;
    history(mHistory, &ev, H_SETSIZE, 500);
    history(mHistory, &ev, H_SETUNIQUE, 1);
    mEl = el_init("vistrel-editor", stdin, stdout, stderr);
    el_set(mEl, EL_CLIENTDATA, this);
    el_set(mEl, EL_EDITOR, "emacs");
    el_set(mEl, EL_SIGNAL, 1);
    el_set(mEl, EL_HIST, history, mHistory);
    el_set(mEl, EL_PROMPT, &TerminalLineReader::promptOf);
    el_set(mEl, EL_GETCFN, &TerminalLineReader::readChar);
    // Ctrl-C reaches the editor as a key while a line is edited.
    el_set(mEl, EL_SETTY, "-d", "-isig", nullptr);
    // The wide call keeps the names as given (the narrow one copies them and
    // never frees the copies).
    el_wset(mEl, EL_ADDFN, L"vistrel-cancel", L"Cancel the question", &TerminalLineReader::onCancel);
    el_wset(mEl, EL_ADDFN, L"vistrel-interrupt", L"Cancel; at the command prompt twice: end",
            &TerminalLineReader::onInterrupt);
    el_wset(mEl, EL_ADDFN, L"vistrel-complete", L"Complete a command name", &TerminalLineReader::onComplete);
    el_set(mEl, EL_BIND, "^]", "vistrel-cancel", nullptr);
    el_set(mEl, EL_BIND, "^C", "vistrel-interrupt", nullptr);
    el_set(mEl, EL_BIND, "^I", "vistrel-complete", nullptr);
  }
  ~TerminalLineReader() override {
    el_end(mEl);
    history_end(mHistory);
  }
  TerminalLineReader(const TerminalLineReader&) = delete;
  TerminalLineReader& operator=(const TerminalLineReader&) = delete;

  Typed next(const std::string& prompt, std::string& line) override {
    mPrompt = prompt;
    mEnding = Typed::kLine;
    int count = 0;
    const char* typed = el_gets(mEl, &count);
    if (mEnding != Typed::kLine) return mEnding;
    if (!typed || count <= 0) {
      // The terminal stays on the prompt's line after Ctrl-D.
      std::fputs("\n", stdout);
      std::fflush(stdout);
      return Typed::kEnd;
    }
    line.assign(typed, size_t(count));
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (line.find_first_not_of(" \t") != std::string::npos) {
      HistEvent ev;
      history(mHistory, &ev, H_ENTER, line.c_str());
    }
    ++mLine;
    return Typed::kLine;
  }
  std::string where() const override { return "terminal:" + std::to_string(mLine); }
  bool interactive() const override { return true; }
  void setCompleter(Completer completer) override { mCompleter = std::move(completer); }

 private:
  // The reader libedit works for.
  static TerminalLineReader* self(EditLine* el) {
    void* data = nullptr;
    el_get(el, EL_CLIENTDATA, &data);
    return static_cast<TerminalLineReader*>(data);
  }

  // The prompt libedit shows.
  static char* promptOf(EditLine* el) { return const_cast<char*>(self(el)->mPrompt.c_str()); }

  // One character from the terminal; an Esc alone becomes kLoneEscape.
  static int readChar(EditLine*, wchar_t* out) {
    std::mbstate_t state{};
    for (;;) {
      unsigned char byte;
      ssize_t n = read(STDIN_FILENO, &byte, 1);
      if (n == 0) return 0;
      if (n < 0) {
        if (errno == EINTR) continue;
        return -1;
      }
      if (byte == 0x1b) {
        pollfd more{STDIN_FILENO, POLLIN, 0};
        if (poll(&more, 1, kEscapeWaitMs) == 0) {
          *out = kLoneEscape;
          return 1;
        }
      }
      wchar_t c = 0;
      size_t used = std::mbrtowc(&c, reinterpret_cast<const char*>(&byte), 1, &state);
      if (used == size_t(-2)) continue;  // more bytes of the character follow
      if (used == size_t(-1)) {
        state = std::mbstate_t{};
        c = wchar_t(byte);
      }
      *out = c;
      return 1;
    }
  }

  static unsigned char onCancel(EditLine* el, int) { return endWithout(el, Typed::kCancel, "\x1d"); }
  static unsigned char onInterrupt(EditLine* el, int) { return endWithout(el, Typed::kInterrupt, "\x03"); }

  // Ends the line without an answer. What was typed goes from the screen
  // first (and the key comes again), so that the editor's "*Cancel*"
  // follows the prompt.
  static unsigned char endWithout(EditLine* el, Typed how, const char* key) {
    if (const LineInfo* info = el_line(el); info && info->lastchar > info->buffer) {
      el_cursor(el, int(info->lastchar - info->cursor));
      el_deletestr(el, int(info->lastchar - info->buffer));
      el_push(el, key);
      return CC_REFRESH;
    }
    self(el)->mEnding = how;
    return CC_NEWLINE;
  }

  // Completes the word before the cursor: at once when one candidate fits,
  // as far as all agree when several do, else lists them.
  static unsigned char onComplete(EditLine* el, int) {
    TerminalLineReader* me = self(el);
    const LineInfo* info = el_line(el);
    if (!me->mCompleter || !info) return CC_ERROR;
    std::string before(info->buffer, size_t(info->cursor - info->buffer));
    size_t start = before.find_first_not_of(" \t");
    std::string begun = start == std::string::npos ? std::string() : before.substr(start);
    std::string word = !begun.empty() && begun[0] == '\'' ? begun.substr(1) : begun;
    if (word.find_first_of(" \t") != std::string::npos) return CC_ERROR;
    std::vector<std::string> found;
    for (const std::string& c : me->mCompleter(word))
      if (c.size() >= word.size() && upper(c.substr(0, word.size())) == upper(word)) found.push_back(c);
    if (found.empty()) return CC_ERROR;
    std::string common = found[0];
    for (const std::string& c : found) {
      size_t k = 0;
      while (k < common.size() && k < c.size() &&
             sim::codec::foldUpper(sim::codec::kAnsiCodePage, common[k]) ==
                 sim::codec::foldUpper(sim::codec::kAnsiCodePage, c[k]))
        ++k;
      common.resize(k);
    }
    if (common.size() > word.size()) {
      std::string rest = common.substr(word.size()) + (found.size() == 1 ? " " : "");
      el_insertstr(el, rest.c_str());
      return CC_REFRESH;
    }
    if (found.size() == 1) return CC_REFRESH;
    std::sort(found.begin(), found.end());
    std::string list = "\n";
    for (size_t i = 0; i < found.size(); ++i) list += found[i] + (i + 1 < found.size() ? "  " : "\n");
    std::fputs(list.c_str(), stdout);
    std::fflush(stdout);
    return CC_REDISPLAY;
  }

  EditLine* mEl = nullptr;
  History* mHistory = nullptr;
  std::string mPrompt;
  Typed mEnding = Typed::kLine;
  Completer mCompleter;
  int mLine = 0;
};

}  // namespace

}  // namespace vistrel

// The entry point the editor opens this library for (terminal_library.cpp):
// a reader the caller owns.
extern "C" __attribute__((visibility("default"))) vistrel::LineReader* vistrelTerminalReader() {
  return new vistrel::TerminalLineReader();
}
