// The script runner: typed lines to the command line, directives to the
// substitute Windows as a mouse and a keyboard would act.
#include "tools/vistrel-editor/script.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>

#include "sim/core/codec/case_fold.h"
#include "sim/core/codec/codepage.h"
#include "sim/core/editor/cmdline.h"
#include "sim/core/editor/editor.h"
#include "sim/core/editor/view.h"
#include "sim/platform/control.h"
#include "sim/platform/gdi_control.h"
#include "tools/vistrel-editor/dialogs.h"

namespace vistrel {
namespace {

std::vector<std::string> words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

std::string lower(const std::string& s) { return sim::codec::foldLower(sim::codec::kAnsiCodePage, s); }

bool number(const std::string& s, double& v) {
  if (s.empty()) return false;
  char* end = nullptr;
  v = std::strtod(s.c_str(), &end);
  return *end == 0 && std::isfinite(v);
}

// "X,Y" (blanks allowed around the comma).
bool pair(const std::string& text, double& x, double& y) {
  size_t comma = text.find(',');
  if (comma == std::string::npos) return false;
  auto trim = [](std::string s) {
    size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return std::string();
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
  };
  return number(trim(text.substr(0, comma)), x) && number(trim(text.substr(comma + 1)), y);
}

void moveToPixel(long x, long y) {
  POINT p{LONG(x), LONG(y)};
  ClientToScreen(sim::editor::drawingWindow(), &p);
  sim::win::mouseMove(p);
}

// A directive as typed, and what running it asks of the runner.
struct DirectiveCall {
  std::string rest;               // the text after the name
  std::vector<std::string> args;  // its words
  bool escape = false;            // Esc is typed: the question is cancelled
  std::string note;               // a line for the transcript
};

// The one word a directive takes, in lower case; empty when there is not exactly one.
std::string oneWord(const DirectiveCall& call) { return call.args.size() == 1 ? lower(call.args[0]) : std::string(); }

// @move X,Y: the pixel of a world point, as the view maps it; far outside
// the window it is no place the mouse can reach.
std::string moveToPoint(DirectiveCall& call) {
  double x = 0, y = 0;
  if (!pair(call.rest, x, y)) return "@move needs X,Y";
  double s = sim::editor::worldPerPixel();
  AcGePoint3d c = sim::editor::viewCenter();
  if (s <= 0 || std::fabs((x - c.x) / s) > 1e5 || std::fabs((y - c.y) / s) > 1e5)
    return "@move: " + call.rest + " is too far outside the drawing window";
  POINT p = sim::editor::pixelOfWorld(x, y);
  moveToPixel(p.x, p.y);
  return std::string();
}

// @move-pixel X,Y: a pixel of the drawing window; one far beyond any
// screen is refused.
std::string moveToPixelOfWindow(DirectiveCall& call) {
  double x = 0, y = 0;
  if (!pair(call.rest, x, y)) return "@move-pixel needs X,Y";
  if (std::fabs(x) > 1e5 || std::fabs(y) > 1e5)
    return "@move-pixel: " + call.rest + " is too far outside the drawing window";
  moveToPixel(std::lround(x), std::lround(y));
  return std::string();
}

// @rest MS
std::string restMouse(DirectiveCall& call) {
  double ms;
  if (call.args.size() != 1 || !number(call.args[0], ms) || ms < 0 || ms > 3.6e6)
    return "@rest needs a time in milliseconds (0 to 3600000)";
  sim::win::advance((unsigned long long)std::llround(ms));
  return std::string();
}

// @ctrl down|up
std::string pressCtrl(DirectiveCall& call) {
  std::string how = oneWord(call);
  if (how == "down")
    sim::win::keyDown(VK_CONTROL);
  else if (how == "up")
    sim::win::keyUp(VK_CONTROL);
  else
    return "@ctrl needs down or up";
  return std::string();
}

// @click left|right|middle: the button goes down and up again.
std::string click(DirectiveCall& call) {
  std::string b = oneWord(call);
  UINT down = b == "left" ? WM_LBUTTONDOWN : b == "right" ? WM_RBUTTONDOWN : b == "middle" ? WM_MBUTTONDOWN : 0;
  if (!down) return "@click needs left, right or middle";
  sim::win::mouseButton(down);
  sim::win::mouseButton(down + 1);
  return std::string();
}

// @esc: the runner types Esc to the command line.
std::string pressEsc(DirectiveCall& call) {
  if (!call.args.empty()) return "@esc takes nothing";
  call.escape = true;
  return std::string();
}

// @focus drawing|command-line
std::string giveFocus(DirectiveCall& call) {
  std::string w = oneWord(call);
  if (w == "drawing")
    SetFocus(sim::editor::drawingWindow());
  else if (w == "command-line")
    SetFocus(sim::editor::commandLineWindow());
  else
    return "@focus needs drawing or command-line";
  return std::string();
}

// @answer yes|no
std::string answerMessageBox(DirectiveCall& call) {
  std::string a = oneWord(call);
  if (a != "yes" && a != "no") return "@answer needs yes or no";
  sim::win::queueMessageBoxAnswer(a == "yes" ? IDYES : IDNO);
  return std::string();
}

// @font FACE HEIGHT [bold] [italic], or @font cancel.
std::string answerFontDialog(DirectiveCall& call) {
  std::vector<std::string>& args = call.args;
  if (args.size() == 1 && lower(args[0]) == "cancel") {
    sim::win::queueFontCancel();
    return std::string();
  }
  bool bold = false, italic = false;
  while (!args.empty() && (lower(args.back()) == "bold" || lower(args.back()) == "italic")) {
    (lower(args.back()) == "bold" ? bold : italic) = true;
    args.pop_back();
  }
  double points;
  if (args.size() < 2 || !number(args.back(), points) || points < 1 || points > 500)
    return "@font needs FACE HEIGHT [bold] [italic], the height in points, or cancel";
  args.pop_back();
  std::string face;
  for (const auto& w : args) face += (face.empty() ? "" : " ") + w;
  if (sim::codec::fromUtf8(sim::codec::kAnsiCodePage, face).size() >= LF_FACESIZE)
    return "@font: the face name is too long";
  sim::win::queueFontChoice(chosenFont(face, points, bold, italic));
  return std::string();
}

// A file name given as the rest of the line, blanks at either end left
// out; empty when there is none.
std::string fileNameOf(const DirectiveCall& call) {
  size_t first = call.rest.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  std::string path = call.rest.substr(first);
  return path.substr(0, path.find_last_not_of(" \t") + 1);
}

// @drop FILE: a file dragged from the desktop and let go over the
// editor's window.
std::string dropFile(DirectiveCall& call) {
  std::string path = fileNameOf(call);
  if (path.empty()) return "@drop needs a file name";
  if (!sim::win::dropFiles(sim::editor::mainWindow(), {path})) return "@drop: the editor's window took no file";
  return std::string();
}

// @snapshot FILE.png
std::string writePicture(DirectiveCall& call) {
  std::string path = fileNameOf(call);
  if (path.empty()) return "@snapshot needs a file name";
  std::string error;
  if (!writeSnapshot(path, error)) return "@snapshot: " + error;
  call.note = "[snapshot written to " + path + "]\n";
  return std::string();
}

// One way of writing a directive, with its line of HELP.
struct DirectiveForm {
  const char* arguments;  // what follows the name; empty when nothing does
  const char* help;
};

// A directive: its name (in lower case), its forms, and what carries it
// out, answering a fault or nothing.
struct Directive {
  const char* name;
  DirectiveForm forms[2];  // the second's arguments null when there is one form
  std::string (*run)(DirectiveCall& call);
};

// Every directive, in the order HELP and the usage text list them.
const Directive kDirectives[] = {
    {"@move", {{"X,Y", "moves the mouse to a point of the drawing (world coordinates)"}}, moveToPoint},
    {"@move-pixel", {{"X,Y", "moves the mouse to a pixel of the drawing window"}}, moveToPixelOfWindow},
    {"@rest", {{"MS", "lets MS milliseconds pass with the mouse at rest"}}, restMouse},
    {"@ctrl", {{"down|up", "presses or releases Ctrl"}}, pressCtrl},
    {"@click", {{"left|right|middle", "presses and releases a mouse button"}}, click},
    {"@esc", {{"", "presses Esc: cancels the question"}}, pressEsc},
    {"@focus", {{"drawing|command-line", "gives the keyboard focus to a window"}}, giveFocus},
    {"@answer", {{"yes|no", "the answer of the next message box"}}, answerMessageBox},
    {"@font",
     {{"FACE HEIGHT [bold] [italic]", "the choice of the next font dialog (HEIGHT in points)"},
      {"cancel", "cancels the next font dialog"}},
     answerFontDialog},
    {"@drop", {{"FILE", "drops a file on the editor's window, as from the desktop"}}, dropFile},
    {"@snapshot", {{"FILE.png", "writes a picture of the drawing window"}}, writePicture},
};

// Comments are no directive (the runner skips them before it looks for
// one), but HELP and the usage text name them after the directives.
const char kCommentSyntax[] = "# ...";
const char kCommentHelp[] = "a comment";
const char kCommentUsage[] = "(# starts a comment)";

// The usage text's lines of directives: a line takes forms until it runs
// past this column; the remark on comments stands at the other, or two
// blanks after a line that reaches it.
constexpr size_t kUsageLineFill = 60;
constexpr size_t kUsageCommentColumn = 41;

// A directive's form as it is typed: the name, then its arguments.
std::string written(const Directive& d, const DirectiveForm& f) {
  return *f.arguments ? std::string(d.name) + " " + f.arguments : std::string(d.name);
}

// The directive of a name in lower case; null when there is none.
const Directive* findDirective(const std::string& name) {
  for (const Directive& d : kDirectives)
    if (name == d.name) return &d;
  return nullptr;
}

}  // namespace

std::vector<DirectiveHelp> directiveHelp() {
  std::vector<DirectiveHelp> list;
  for (const Directive& d : kDirectives)
    for (const DirectiveForm& f : d.forms)
      if (f.arguments) list.push_back({written(d, f), f.help});
  list.push_back({kCommentSyntax, kCommentHelp});
  return list;
}

std::string directiveUsage() {
  std::string out, line;
  for (const Directive& d : kDirectives)
    for (const DirectiveForm& f : d.forms) {
      if (!f.arguments) continue;
      line += "  " + written(d, f);
      if (line.size() > kUsageLineFill) {
        out += line + "\n";
        line.clear();
      }
    }
  line.resize(std::max(kUsageCommentColumn, line.size() + 2), ' ');
  return out + line + kCommentUsage + "\n";
}

// The next line of the file, without its line end.
Typed StreamLineReader::next(const std::string&, std::string& line) {
  if (!std::getline(mIn, line)) return Typed::kEnd;
  // A UTF-8 byte-order mark, as some editors write one, is not typed.
  if (mLine == 0 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
  ++mLine;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return Typed::kLine;
}

Failure ScriptRunner::run(const std::vector<std::string>& first) {
  mFailure = Failure();
  mReader.setCompleter([](const std::string&) {
    std::vector<std::string> names;
    for (const auto& c : sim::editor::commands()) names.push_back(c.globalName);
    for (const auto& k : sim::editor::questionKeywords()) names.push_back(k);
    for (const Directive& d : kDirectives) names.push_back(d.name);
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
  });
  sim::editor::setLineSource([this](const std::string& prompt, std::string& line) { return nextTyped(prompt, line); });
  mTyped.assign(first.begin(), first.end());
  sim::editor::runCommandLine();
  sim::editor::setLineSource(nullptr);
  mReader.setCompleter(nullptr);
  mWriter.flushLines();
  return mFailure;
}

bool ScriptRunner::ask(const std::string& prompt, std::string& answer) {
  if (!mReader.interactive()) return false;
  mWriter.flushLines();
  std::string typed;
  if (mReader.next(prompt, typed) != Typed::kLine) return false;
  answer = typed;
  return true;
}

bool ScriptRunner::goesOn() {
  if (!mFailure.any()) mFailure = mSession.fontFault();
  if (mFailure.any() || mSession.quitRequested()) return false;
  // What the last command changed reaches the file before the next is
  // typed; a change that cannot be kept ends the run.
  if (std::string fault = mSession.saveIfChanged(); !fault.empty()) {
    mFailure = Failure{2, fault};
    return false;
  }
  mWriter.flushLines();
  if (!mPendingNote.empty()) mWriter.note(mPendingNote);
  mPendingNote.clear();
  return true;
}

bool ScriptRunner::countInterrupts(Typed got) {
  if (got != Typed::kInterrupt || sim::editor::activeCommandDepth() != 0) {
    mInterrupts = 0;
    return true;
  }
  if (++mInterrupts < 2) return true;
  mWriter.promptShown();
  mWriter.note("\n");
  return false;
}

bool ScriptRunner::keyTyped(Typed got, std::string& line) {
  if (mReader.echoes()) mWriter.promptShown();
  if (got == Typed::kEnd) return false;
  if (mInterrupts == 1) mPendingNote = "(Ctrl-C again, QUIT or EXIT ends the session)\n";
  line = sim::editor::kEscape;
  return true;
}

bool ScriptRunner::nextTyped(const std::string& prompt, std::string& line) {
  for (;;) {
    if (!goesOn()) return false;
    // Lines given to type go to the command line as they are.
    if (!mTyped.empty()) {
      line = mTyped.front();
      mTyped.pop_front();
      return true;
    }
    std::string raw;
    Typed got = mReader.next(sim::codec::toUtf8(sim::codec::kAnsiCodePage, prompt), raw);
    if (!countInterrupts(got)) return false;
    if (got != Typed::kLine) return keyTyped(got, line);
    // No key types a NUL: a line holding one is not text (a binary file).
    if (raw.find('\0') != std::string::npos) {
      mFailure = Failure{2, mReader.where() + ": a NUL byte: not a line of text"};
      return false;
    }
    size_t first = raw.find_first_not_of(" \t");
    if (first != std::string::npos && raw[first] == '#') continue;
    if (first != std::string::npos && raw[first] == '@') {
      bool escape = false;
      std::string fault = directive(raw.substr(first), escape);
      if (!fault.empty()) {
        // A person at the terminal tries again; a script is wrong.
        if (mReader.interactive()) {
          mWriter.note(fault + " (HELP lists the directives)\n");
          continue;
        }
        mFailure = Failure{2, mReader.where() + ": " + fault};
        return false;
      }
      if (escape) {
        if (mReader.echoes()) mWriter.promptShown();
        line = sim::editor::kEscape;
        return true;
      }
      // What the mouse made the editor type (a file dropped on it) comes
      // before the next line.
      sim::win::pumpMessages();
      if (sim::editor::takeQueuedInput(line)) return true;
      continue;
    }
    line = sim::codec::fromUtf8(sim::codec::kAnsiCodePage, raw);
    if (mReader.echoes()) mWriter.skipEchoedLine();
    return true;
  }
}

std::string ScriptRunner::directive(const std::string& text, bool& escape) {
  size_t space = text.find_first_of(" \t");
  const Directive* d = findDirective(lower(text.substr(0, space)));
  if (!d) return "unknown directive '" + text.substr(0, space) + "'";
  DirectiveCall call;
  call.rest = space == std::string::npos ? std::string() : text.substr(space + 1);
  call.args = words(call.rest);
  if (std::string fault = d->run(call); !fault.empty()) return fault;
  escape = call.escape;
  if (!call.note.empty()) mWriter.note(call.note);
  return std::string();
}

}  // namespace vistrel
