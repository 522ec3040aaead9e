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

}  // namespace

const std::vector<DirectiveHelp>& directiveHelp() {
  static const std::vector<DirectiveHelp> list = {
      {"@move X,Y", "moves the mouse to a point of the drawing (world coordinates)"},
      {"@move-pixel X,Y", "moves the mouse to a pixel of the drawing window"},
      {"@rest MS", "lets MS milliseconds pass with the mouse at rest"},
      {"@ctrl down|up", "presses or releases Ctrl"},
      {"@click left|right|middle", "presses and releases a mouse button"},
      {"@esc", "presses Esc: cancels the question"},
      {"@focus drawing|command-line", "gives the keyboard focus to a window"},
      {"@answer yes|no", "the answer of the next message box"},
      {"@font FACE HEIGHT [bold] [italic]", "the choice of the next font dialog (HEIGHT in points)"},
      {"@font cancel", "cancels the next font dialog"},
      {"@drop FILE", "drops a file on the editor's window, as from the desktop"},
      {"@snapshot FILE.png", "writes a picture of the drawing window"},
      {"# ...", "a comment"},
  };
  return list;
}

// The next line of the file, without its line end.
Typed StreamLineReader::next(const std::string&, std::string& line) {
  if (!std::getline(mIn, line)) return Typed::kEnd;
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
    for (const auto& d : directiveHelp())
      if (d.usage[0] == '@') names.push_back(std::string(d.usage).substr(0, std::string(d.usage).find(' ')));
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
  });
  sim::editor::setLineSource([this](const std::string& prompt, std::string& line) { return nextTyped(prompt, line); });
  sim::editor::queueLines(first);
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

bool ScriptRunner::nextTyped(const std::string& prompt, std::string& line) {
  for (;;) {
    if (mFailure.any() || mSession.quitRequested()) return false;
    // What the last command changed reaches the file before the next is typed.
    if (std::string fault = mSession.saveIfChanged(); !fault.empty()) std::cerr << "vistrel-editor: " << fault << "\n";
    mWriter.flushLines();
    if (!mPendingNote.empty()) mWriter.note(mPendingNote);
    mPendingNote.clear();
    std::string raw;
    Typed got = mReader.next(sim::codec::toUtf8(sim::codec::kAnsiCodePage, prompt), raw);
    bool atCommandPrompt = sim::editor::activeCommandDepth() == 0;
    if (got == Typed::kInterrupt && atCommandPrompt) {
      if (++mInterrupts >= 2) {
        mWriter.promptShown();
        mWriter.note("\n");
        return false;
      }
    } else {
      mInterrupts = 0;
    }
    switch (got) {
      case Typed::kEnd:
        if (mReader.echoes()) mWriter.promptShown();
        return false;
      case Typed::kCancel:
      case Typed::kInterrupt:
        if (mReader.echoes()) mWriter.promptShown();
        if (mInterrupts == 1) mPendingNote = "(Ctrl-C again, QUIT or EXIT ends the session)\n";
        line = sim::editor::kEscape;
        return true;
      case Typed::kLine: break;
    }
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
  std::string name = lower(text.substr(0, space));
  std::string rest = space == std::string::npos ? std::string() : text.substr(space + 1);
  std::vector<std::string> args = words(rest);
  if (name == "@move" || name == "@move-pixel") {
    double x = 0, y = 0;
    if (!pair(rest, x, y)) return name + " needs X,Y";
    if (name == "@move") {
      // The pixel of a world point, as the view maps it; far outside the
      // window it is no place the mouse can reach.
      double s = sim::editor::worldPerPixel();
      AcGePoint3d c = sim::editor::viewCenter();
      if (s <= 0 || std::fabs((x - c.x) / s) > 1e5 || std::fabs((y - c.y) / s) > 1e5)
        return "@move: " + rest + " is too far outside the drawing window";
      POINT p = sim::editor::pixelOfWorld(x, y);
      moveToPixel(p.x, p.y);
    } else {
      if (std::fabs(x) > 1e5 || std::fabs(y) > 1e5)
        return "@move-pixel: " + rest + " is too far outside the drawing window";
      moveToPixel(std::lround(x), std::lround(y));
    }
  } else if (name == "@rest") {
    double ms;
    if (args.size() != 1 || !number(args[0], ms) || ms < 0 || ms > 3.6e6)
      return "@rest needs a time in milliseconds (0 to 3600000)";
    sim::win::advance((unsigned long long)std::llround(ms));
  } else if (name == "@ctrl") {
    std::string how = args.size() == 1 ? lower(args[0]) : std::string();
    if (how == "down")
      sim::win::keyDown(VK_CONTROL);
    else if (how == "up")
      sim::win::keyUp(VK_CONTROL);
    else
      return "@ctrl needs down or up";
  } else if (name == "@click") {
    std::string b = args.size() == 1 ? lower(args[0]) : std::string();
    UINT down = b == "left" ? WM_LBUTTONDOWN : b == "right" ? WM_RBUTTONDOWN : b == "middle" ? WM_MBUTTONDOWN : 0;
    if (!down) return "@click needs left, right or middle";
    sim::win::mouseButton(down);
    sim::win::mouseButton(down + 1);
  } else if (name == "@esc") {
    if (!args.empty()) return "@esc takes nothing";
    escape = true;
  } else if (name == "@focus") {
    std::string w = args.size() == 1 ? lower(args[0]) : std::string();
    if (w == "drawing")
      SetFocus(sim::editor::drawingWindow());
    else if (w == "command-line")
      SetFocus(sim::editor::commandLineWindow());
    else
      return "@focus needs drawing or command-line";
  } else if (name == "@answer") {
    std::string a = args.size() == 1 ? lower(args[0]) : std::string();
    if (a != "yes" && a != "no") return "@answer needs yes or no";
    sim::win::queueMessageBoxAnswer(a == "yes" ? IDYES : IDNO);
  } else if (name == "@font") {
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
    LOGFONTA lf = chosenFont(face, points, bold, italic);
    sim::win::queueFontChoice(lf);
  } else if (name == "@drop") {
    // A file dragged from the desktop and let go over the editor's window.
    if (rest.find_first_not_of(" \t") == std::string::npos) return "@drop needs a file name";
    std::string path = rest.substr(rest.find_first_not_of(" \t"));
    path = path.substr(0, path.find_last_not_of(" \t") + 1);
    if (!sim::win::dropFiles(sim::editor::mainWindow(), {path})) return "@drop: the editor's window took no file";
  } else if (name == "@snapshot") {
    if (rest.find_first_not_of(" \t") == std::string::npos) return "@snapshot needs a file name";
    std::string path = rest.substr(rest.find_first_not_of(" \t"));
    path = path.substr(0, path.find_last_not_of(" \t") + 1);
    std::string error;
    if (!writeSnapshot(path, error)) return "@snapshot: " + error;
    mWriter.note("[snapshot written to " + path + "]\n");
  } else {
    return "unknown directive '" + text.substr(0, space) + "'";
  }
  return std::string();
}

}  // namespace vistrel
