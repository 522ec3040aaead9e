// The substitute editor's command line, LISP bridge and windows as the ADS
// interface gives them to a module.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "host/ads.h"
#include "sim/core/editor/editor.h"
#include "sim/core/editor/internal.h"
#include "sim/core/world.h"
#include "sim/platform/control.h"

namespace sim::editor {
namespace {

struct AdsState {
  std::string transcript;
  int prompts = 0;
  std::vector<Defun> defuns;
  short invokeCode = -1;
  resbuf* invokeArgs = nullptr;
  resbuf* invokeResult = nullptr;
  bool invoking = false;
  int busy = 0;
  int commandDepth = 0;
  std::vector<std::string> commandNames;  // the running commands, innermost last
};

AdsState& as() {
  static AdsState& s = *new AdsState();  // outlives static destruction
  return s;
}

void resetAds() {
  rb::freeChain(as().invokeArgs);
  rb::freeChain(as().invokeResult);
  as() = AdsState();
}

[[maybe_unused]] const bool registered = (onReset(resetAds), true);

}  // namespace

const std::string& transcript() { return as().transcript; }
void clearTranscript() {
  as().transcript.clear();
  transcriptChanged();
}
void print(const std::string& text) {
  as().transcript += text;
  transcriptChanged();
}
int promptCount() { return as().prompts; }
const std::vector<Defun>& defuns() { return as().defuns; }
int activeCommandDepth() { return as().commandDepth; }
std::string activeCommandName() { return as().commandNames.empty() ? std::string() : as().commandNames.back(); }

void forgetDefuns(const ArxModule* module) {
  auto& d = as().defuns;
  d.erase(std::remove_if(d.begin(), d.end(), [&](const Defun& f) { return f.module == module; }), d.end());
}
void setBusy(bool busy) { as().busy += busy ? 1 : -1; }

bool runCommand(const std::string& typed) {
  std::string name = typed;
  bool transparent = !name.empty() && name[0] == '\'';
  if (transparent) name.erase(0, 1);
  const Command* c = findCommand(name);
  if (!c) return false;
  if (as().commandDepth > 0 && !(transparent && (c->flags & ACRX_CMD_TRANSPARENT))) return false;
  AcRxFunctionPtr fn = c->function;
  ++as().commandDepth;
  as().commandNames.push_back(c->globalName);
  fn();
  as().commandNames.pop_back();
  --as().commandDepth;
  return true;
}

void beginInvoke(short code, const resbuf* args) {
  rb::freeChain(as().invokeArgs);
  rb::freeChain(as().invokeResult);
  as().invokeArgs = rb::copyChain(args);
  as().invokeResult = nullptr;
  as().invokeCode = code;
  as().invoking = true;
}

resbuf* endInvoke() {
  resbuf* r = as().invokeResult;
  as().invokeResult = nullptr;
  rb::freeChain(as().invokeArgs);
  as().invokeArgs = nullptr;
  as().invokeCode = -1;
  as().invoking = false;
  return r;
}

}  // namespace sim::editor

using namespace sim;
using namespace sim::editor;

extern "C" {

int ads_printf(const char* format, ...) {
  if (!format) return RTERROR;
  va_list ap;
  va_start(ap, format);
  va_list copy;
  va_copy(copy, ap);
  int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (n < 0) {
    va_end(ap);
    return RTERROR;
  }
  std::vector<char> buf(size_t(n) + 1);
  std::vsnprintf(buf.data(), buf.size(), format, ap);
  va_end(ap);
  logCall("ads_printf");
  print(std::string(buf.data(), size_t(n)));
  return RTNORM;
}

void acedPostCommandPrompt(void) {
  ++as().prompts;
  logCall("acedPostCommandPrompt");
  print("\nCommand: ");
}

int acedAcadInQuiescentState(void) { return as().commandDepth == 0 && as().busy == 0 ? 1 : 0; }

int ads_defun(const char* name, short code) {
  if (!name || !*name) return RTERROR;
  logCall(std::string("ads_defun ") + name + " " + std::to_string(code));
  as().defuns.push_back(Defun{name, code, sendingModule()});
  return RTNORM;
}

int ads_getfuncode(void) {
  logCall("ads_getfuncode");
  if (shouldFail("ads_getfuncode")) return RTERROR;
  return as().invoking ? as().invokeCode : RTERROR;
}

resbuf* ads_getargs(void) { return as().invoking ? as().invokeArgs : nullptr; }

int ads_retlist(const resbuf* rb) {
  if (!as().invoking) return RTERROR;
  rb::freeChain(as().invokeResult);
  as().invokeResult = rb::copyChain(rb);
  return RTNORM;
}

int ads_retnil(void) {
  if (!as().invoking) return RTERROR;
  rb::freeChain(as().invokeResult);
  as().invokeResult = rb::copyChain(nullptr);
  return RTNORM;
}

HWND adsw_acadMainWnd(void) { return mainWindow(); }
HWND adsw_acadDocWnd(void) { return drawingWindow(); }

}  // extern "C"
