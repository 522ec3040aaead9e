// The lines a user types, from a script file, standard input or the
// terminal, fed to the editor's command line whenever it asks for one; and
// the directives among them that stand for the mouse and the keyboard.
#pragma once

#include <deque>
#include <fstream>
#include <functional>
#include <istream>
#include <memory>
#include <string>
#include <vector>

#include "tools/vistrel-editor/session.h"
#include "tools/vistrel-editor/transcript.h"

namespace vistrel {

// What a source of typed lines gave.
enum class Typed {
  kLine,       // a line
  kEnd,        // the end of input (Ctrl-D at the terminal)
  kCancel,     // Esc at the terminal
  kInterrupt,  // Ctrl-C at the terminal
};

// A source of typed lines (UTF-8).
class LineReader {
 public:
  // The candidates Tab offers for what has been typed so far.
  using Completer = std::function<std::vector<std::string>(const std::string& begun)>;

  virtual ~LineReader() = default;
  // The next line. The prompt (UTF-8) is shown when the source is a terminal.
  virtual Typed next(const std::string& prompt, std::string& line) = 0;
  // "FILE:LINE" of the last line, for messages.
  virtual std::string where() const = 0;
  // A person typing: a mistake is reported and the session goes on.
  virtual bool interactive() const { return false; }
  // The source shows the prompt and the typed line itself (a terminal with
  // line editing): the transcript leaves them out.
  virtual bool echoes() const { return interactive(); }
  // The person sits at the editor's own windows (the command-line window of
  // the Windows build): dialogs are the real ones on the screen, for them to
  // answer.
  virtual bool atTheScreen() const { return false; }
  virtual void setCompleter(Completer) {}
};

// Lines of a script file or of standard input.
class StreamLineReader : public LineReader {
 public:
  StreamLineReader(std::istream& in, std::string name) : mIn(in), mName(std::move(name)) {}
  Typed next(const std::string& prompt, std::string& line) override;
  std::string where() const override { return mName + ":" + std::to_string(mLine); }

 private:
  std::istream& mIn;
  std::string mName;
  int mLine = 0;
};

// The terminal, with line editing, history and completion (libedit); in the
// Windows build the command-line window; null when there is none.
std::unique_ptr<LineReader> terminalReader();

// A directive as it is typed, with its line of HELP.
struct DirectiveHelp {
  std::string syntax;
  const char* what;
};
// The directives' lines of HELP, each form of each, comments last.
std::vector<DirectiveHelp> directiveHelp();
// The directives as the usage text lists them: indented lines of their
// forms, the remark on comments last.
std::string directiveUsage();

// Runs the editor's command line on the lines of a reader until they end,
// QUIT or EXIT is typed, or (at the terminal) Ctrl-C is pressed twice at the
// command prompt.
class ScriptRunner {
 public:
  ScriptRunner(Session& session, TranscriptWriter& writer, LineReader& reader)
      : mSession(session), mWriter(writer), mReader(reader) {}
  // `first` are typed before the reader's lines. A bad directive in a
  // script ends the run with status 2; at the terminal it is reported and
  // the session goes on.
  Failure run(const std::vector<std::string>& first = {});
  // Asks the person at the terminal a question of the editor's own (a
  // dialog's); false when nobody is there to answer or it was cancelled.
  bool ask(const std::string& prompt, std::string& answer);

 private:
  // The command line's line source: directives run here, typed lines go on.
  bool nextTyped(const std::string& prompt, std::string& line);
  // Before each line: false when the run ends first.
  bool goesOn();
  // Counts Ctrl-C at the command prompt: false at the second in a row.
  bool countInterrupts(Typed got);
  // The end of input, Esc or Ctrl-C: false when it ends the session, else
  // `line` is the escape.
  bool keyTyped(Typed got, std::string& line);
  // Runs a directive; `escape` is set for @esc. A fault names what is wrong.
  std::string directive(const std::string& text, bool& escape);

  Session& mSession;
  TranscriptWriter& mWriter;
  LineReader& mReader;
  Failure mFailure;
  int mInterrupts = 0;             // Ctrl-C at the command prompt, in a row
  std::string mPendingNote;        // for the terminal, once the command line caught up
  std::deque<std::string> mTyped;  // lines given to type before the reader's
};

// Writes a picture of the drawing window; false with the reason in `error`
// (this build may have no pictures).
bool writeSnapshot(const std::string& path, std::string& error);

}  // namespace vistrel
