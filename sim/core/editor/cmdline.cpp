// The editor's command line: the input queue and line source, the command
// prompt, and the questions modules ask with ads_initget, ads_getkword and
// ads_getint, answered by the editor's rules for keywords and integers.
#include "sim/core/editor/cmdline.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <deque>

#include "host/ads.h"
#include "sim/core/codec/case_fold.h"
#include "sim/core/codec/codepage.h"
#include "sim/core/editor/editor.h"
#include "sim/core/world.h"
#include "sim/platform/control.h"

namespace sim::editor {
namespace {

struct CommandLine {
  std::deque<std::string> queue;
  LineSource source;
  std::vector<std::string> prompts;
  // What the last ads_initget set, for the next question only.
  int initBits = 0;
  std::vector<std::string> initKeywords;
  std::vector<std::string> asking;  // keywords of the question waiting
};

// The command line of this process.
CommandLine& cl() {
  static CommandLine& c = *new CommandLine();  // outlives static destruction
  return c;
}

[[maybe_unused]] const bool registered = (onReset([] { cl() = CommandLine(); }), true);

// Answers and names compare upper-cased.
std::string upper(const std::string& s) { return codec::foldUpper(codec::kAnsiCodePage, s); }

// The text without blanks and tabs at either end.
std::string trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return std::string();
  return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

enum class Got { Line, Cancel, End };

// Shows the prompt and takes the next line; the line is echoed as the
// command line shows what was typed. While the editor waits for a line its
// message loop runs: what was posted meanwhile is delivered first.
Got readLine(const std::string& prompt, std::string& line) {
  sim::win::pumpMessages();
  print(prompt);
  if (!cl().queue.empty()) {
    line = cl().queue.front();
    cl().queue.pop_front();
  } else if (!cl().source || !cl().source(prompt, line)) {
    return Got::End;
  }
  if (line == kEscape) return Got::Cancel;
  print(line + "\n");
  return Got::Line;
}

void unknownCommand(const std::string& name) {
  print("Unknown command \"" + upper(name) + "\".  Type HELP for a list of commands.\n");
}

// A command typed with an apostrophe while a question waits; the question
// is asked again afterwards.
void runTransparently(const std::string& typed) {
  std::string name = trim(typed.substr(1));
  const Command* c = findCommand(name);
  if (!c) {
    unknownCommand(name);
    return;
  }
  if (!(c->flags & ACRX_CMD_TRANSPARENT)) {
    print("** That command may not be invoked transparently **\n");
    return;
  }
  std::string outer = activeCommandName();
  runCommand("'" + name);
  if (!outer.empty()) print("Resuming " + upper(outer) + " command.\n");
}

// The keyword that an answer stands for, spelled as in the list; empty when
// none. The capitals of a keyword mark what must be typed: when they lead
// ("OFf") the answer may be any longer beginning of the word, otherwise
// ("eXit") the capitals alone or the whole word; a keyword without capitals
// must be typed whole. Case does not matter in the answer.
std::string matchKeyword(const std::vector<std::string>& keywords, const std::string& answer) {
  std::string a = upper(answer);
  for (const auto& k : keywords) {
    std::string u = upper(k);
    if (a == u) return k;
    std::string capitals;
    for (char c : k)
      if (std::isupper(static_cast<unsigned char>(c))) capitals += c;
    if (capitals.empty()) continue;
    bool leading = k.compare(0, capitals.size(), capitals) == 0;
    if (leading ? a.size() >= capitals.size() && u.compare(0, a.size(), a) == 0 : a == capitals) return k;
  }
  return std::string();
}

// The ads_initget setting for this question, which no later one inherits.
void takeInitget(int& bits, std::vector<std::string>& keywords) {
  bits = cl().initBits;
  keywords = cl().initKeywords;
  cl().initBits = 0;
  cl().initKeywords.clear();
}

// Digits with an optional sign; a number too large for any integer still
// reads, as one beyond every range.
bool parseInteger(const std::string& s, long long& value) {
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  if (i >= s.size()) return false;
  for (size_t k = i; k < s.size(); ++k)
    if (!std::isdigit(static_cast<unsigned char>(s[k]))) return false;
  value = std::strtoll(s.c_str(), nullptr, 10);
  return true;
}

}  // namespace

void queueInput(const std::string& line) { cl().queue.push_back(line); }
void queueLines(const std::vector<std::string>& lines) {
  for (const auto& l : lines) queueInput(l);
}
size_t pendingInput() { return cl().queue.size(); }
bool takeQueuedInput(std::string& line) {
  if (cl().queue.empty()) return false;
  line = cl().queue.front();
  cl().queue.pop_front();
  return true;
}
void clearInput() { cl().queue.clear(); }
void setLineSource(LineSource source) { cl().source = std::move(source); }
const std::vector<std::string>& prompts() { return cl().prompts; }
const std::vector<std::string>& questionKeywords() { return cl().asking; }

void executeLine(const std::string& typed) {
  std::string line = trim(typed);
  if (line.empty()) return;
  if (line[0] == '(') {
    evaluateLisp(line);
    return;
  }
  std::string name = line[0] == '\'' ? trim(line.substr(1)) : line;
  if (!findCommand(name)) {
    unknownCommand(name);
    return;
  }
  if (!runCommand(line)) print("** That command may not be invoked transparently **\n");
}

namespace {

// One round of the command prompt; false at the end of input.
bool commandPrompt(bool queueOnly) {
  if (queueOnly && cl().queue.empty()) return false;
  std::string line;
  switch (readLine("Command: ", line)) {
    case Got::End: return false;
    case Got::Cancel: print("*Cancel*\n"); return true;
    case Got::Line: executeLine(line); return true;
  }
  return false;
}

}  // namespace

void typeLines(const std::vector<std::string>& lines) {
  queueLines(lines);
  while (commandPrompt(true)) {
  }
}

void runCommandLine() {
  while (commandPrompt(false)) {
  }
}

}  // namespace sim::editor

using namespace sim;
using namespace sim::editor;

namespace {

// Asks one question until `take` accepts an answer: Esc and the end of input
// cancel, an apostrophe runs a transparent command and asks again, an empty
// answer is "none" unless the initget bits forbid it. `take` answers RTNORM,
// or RTREJ to ask again after it printed why.
template <class Take>
int askUntil(const char* what, const char* prompt, int bits, const std::vector<std::string>& keywords, Take take) {
  std::string p = prompt ? prompt : "";
  logCall(std::string(what) + " " + p);
  cl().prompts.push_back(p);
  // A transparent command asks questions of its own: this one's keywords
  // come back when it is asked again.
  struct Asking {
    std::vector<std::string> outer = cl().asking;
    ~Asking() { cl().asking = outer; }
  } asking;
  for (;;) {
    cl().asking = keywords;
    std::string line;
    Got got = readLine(p, line);
    if (got != Got::Line) {
      print("*Cancel*\n");
      return RTCAN;
    }
    std::string answer = trim(line);
    if (!answer.empty() && answer[0] == '\'') {
      runTransparently(answer);
      continue;
    }
    if (answer.empty()) {
      if (bits & RSG_NONULL) continue;
      return RTNONE;
    }
    int status = take(answer);
    if (status != RTREJ) return status;
  }
}

}  // namespace

extern "C" {

int ads_initget(int val, const char* kwl) {
  logCall("ads_initget " + std::to_string(val) + " " + (kwl ? kwl : "(none)"));
  if (shouldFail("ads_initget")) return RTERROR;
  cl().initBits = val;
  cl().initKeywords.clear();
  std::string list = kwl ? kwl : "";
  size_t pos = 0;
  while ((pos = list.find_first_not_of(" ,", pos)) != std::string::npos) {
    size_t end = list.find_first_of(" ,", pos);
    cl().initKeywords.push_back(list.substr(pos, end == std::string::npos ? std::string::npos : end - pos));
    pos = end;
  }
  return RTNORM;
}

int ads_getkword(const char* prompt, char* result) {
  int bits;
  std::vector<std::string> keywords;
  takeInitget(bits, keywords);
  if (!result) {
    logCall(std::string("ads_getkword ") + (prompt ? prompt : ""));
    return RTERROR;
  }
  int status = askUntil("ads_getkword", prompt, bits, keywords, [&](const std::string& answer) {
    std::string keyword = matchKeyword(keywords, answer);
    if (keyword.empty()) {
      print("Invalid option keyword.\n");
      return RTREJ;
    }
    std::memcpy(result, keyword.c_str(), keyword.size() + 1);
    return RTNORM;
  });
  if (status == RTNONE) result[0] = 0;
  return status;
}

int ads_getint(const char* prompt, int* result) {
  int bits;
  std::vector<std::string> keywords;
  takeInitget(bits, keywords);
  if (!result) {
    logCall(std::string("ads_getint ") + (prompt ? prompt : ""));
    return RTERROR;
  }
  return askUntil("ads_getint", prompt, bits, keywords, [&](const std::string& answer) {
    long long value = 0;
    if (!parseInteger(answer, value)) {
      print("Requires an integer value.\n");
      return RTREJ;
    }
    // The editor's integers are 16 bits wide.
    if (value < -32768 || value > 32767) {
      print("Requires an integer between -32768 and 32767.\n");
      return RTREJ;
    }
    bool negative = value < 0 && (bits & RSG_NONEG);
    bool zero = value == 0 && (bits & RSG_NOZERO);
    if (negative || zero) {
      print((bits & RSG_NONEG) && (bits & RSG_NOZERO) ? "Value must be positive and nonzero.\n"
            : negative                                ? "Value must be positive.\n"
                                                      : "Value must be nonzero.\n");
      return RTREJ;
    }
    *result = int(value);
    return RTNORM;
  });
}

}  // extern "C"

namespace sim::editor {

int askText(const std::string& prompt, std::string& answer) {
  return askUntil("askText", prompt.c_str(), 0, {}, [&](const std::string& typed) {
    answer = typed;
    return RTNORM;
  });
}

}  // namespace sim::editor
