// The editor's command line: what to open, what to run, where to write.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "tools/vistrel-editor/session.h"

namespace vistrel {

struct EditorOptions {
  enum Mode { kRun, kDescribeAll, kHelp, kVersion } mode = kRun;
  SessionOptions session;
  std::string script;              // empty: the terminal (or standard input)
  std::vector<std::string> typed;  // --type lines, typed before the script
  std::string snapshot;            // written at the end of input when given
  bool json = false;               // describe-all as JSON Lines
  std::string handle;              // describe-all of this entity alone
  // describe-all of the part-th of `parts` even runs of the entities, in
  // order (1 of 1: all of them).
  unsigned part = 1;
  unsigned parts = 1;
  unsigned jobs = 0;  // describe-all's processes (0: one a processor, up to 8)
};

// Parses the arguments; false with the reason in `error` on a usage fault.
bool parseOptions(int argc, char** argv, EditorOptions& out, std::string& error);
void printUsage(std::ostream& os);

}  // namespace vistrel
