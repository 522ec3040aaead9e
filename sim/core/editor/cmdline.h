// Control side of the editor's command line: the lines a user types (from a
// test's queue, a script or the interactive terminal), the command prompt
// that runs commands and LISP expressions, and the questions of ads_getkword
// and ads_getint that running commands ask.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/hostapi.h"

namespace sim::editor {

// The line that stands for pressing Esc.
inline constexpr char kEscape[] = "\x1b";

// Typed lines, used in order by the questions of running commands and by
// the command prompt.
HOSTAPI void queueInput(const std::string& line);
HOSTAPI void queueLines(const std::vector<std::string>& lines);
HOSTAPI size_t pendingInput();
// Takes the first queued line, if there is one (a line source that waits
// hands over what a menu or a drop typed meanwhile).
HOSTAPI bool takeQueuedInput(std::string& line);
HOSTAPI void clearInput();

// Where lines come from once the queue is used up: the interactive terminal
// or a script. It is shown the prompt and answers false at its end; the end
// of input cancels a question as Esc does.
using LineSource = std::function<bool(const std::string& prompt, std::string& line)>;
HOSTAPI void setLineSource(LineSource source);

// The command prompt ("Command: "): each line it gets runs a command by its
// global or local name (a leading apostrophe asks for it transparently) or,
// when it begins with a parenthesis, is evaluated as LISP. Messages posted
// meanwhile are delivered before each line is read, as the editor's message
// loop runs between commands and while a question waits.
HOSTAPI void executeLine(const std::string& line);
// Queues the lines and runs the command prompt until the queue is empty.
HOSTAPI void typeLines(const std::vector<std::string>& lines);
// Runs the command prompt until the queue and then the line source end.
HOSTAPI void runCommandLine();

// The prompts that ads_getkword and ads_getint were given, in order.
HOSTAPI const std::vector<std::string>& prompts();
// The keywords of the question waiting for its answer (empty at the command
// prompt), for completing an answer.
HOSTAPI const std::vector<std::string>& questionKeywords();

// A question of the editor's own commands, asked as ads_getkword asks:
// RTNORM with the answer (blanks at either end removed), RTNONE for an
// empty answer, RTCAN for Esc or the end of input. A transparent command
// typed meanwhile runs and the question is asked again.
HOSTAPI int askText(const std::string& prompt, std::string& answer);

// Evaluates LISP text as typed at the command line and prints its value
// (as LISP prints it) or its error on the command line; answers that text.
HOSTAPI std::string evaluateLisp(const std::string& text);

}  // namespace sim::editor
