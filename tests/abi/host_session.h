// What the ABI test host's editor holds for one run: its windows, the
// command line's transcript and scripted answers, the command group and LISP
// functions the module registered, and what a pick at the cursor finds.
#pragma once

#include <string>
#include <vector>

#include "host/acdb.h"
#include "host/acrx.h"
#include "host/ads.h"

namespace abi {

struct Command {
  std::string group, globalName, localName;
  long flags;
  AcRxFunctionPtr function;
};

// One value of a list the module handed back with ads_retlist.
struct Returned {
  short type;
  long value;
};

struct Session {
  HWND mainWindow = nullptr;
  HWND drawingWindow = nullptr;
  std::string transcript;  // what ads_printf wrote
  std::vector<std::string> prompts;
  std::vector<std::string> keywordAnswers;  // taken first to last
  std::vector<int> integerAnswers;
  std::vector<Command> commands;
  std::vector<std::string> lispFunctions;
  int functionCode = 0;
  resbuf* arguments = nullptr;  // the editor's own, for ads_getargs
  std::vector<Returned> returned;
  // What ads_ssget at a point finds, and with "_:N" the entity inside it.
  AcDbObjectId picked;
  AcDbObjectId pickedInside;
  std::vector<std::string> calls;  // the names of the host calls, in order
};

Session& session();
// A whole number as text (the host has no std::to_string: libc++'s headers
// alone).
std::string number(long value);
const Command* findCommand(const std::string& globalName);

}  // namespace abi
