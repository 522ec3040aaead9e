// vistrel-editor: the substitute drawing editor. Opens a drawing, loads
// Vistrel.arx as the editor loads an add-on module, and runs a script or the
// terminal; or describes every entity of a drawing.
#include <csignal>
#include <iostream>
#include <string>

#include "sim/platform/system.h"
#include "tools/vistrel-editor/options.h"
#include "tools/vistrel-editor/run.h"

int main(int argc, char** argv) {
  // Started from a console as a windowed program, it prints there.
  sim::platform::useParentConsole();
#ifdef SIGXFSZ
  // A file-size limit (or a quota that sends the signal) makes a write fail
  // like a full disk, reported with what it lost, not the end of the run.
  std::signal(SIGXFSZ, SIG_IGN);
#endif
  vistrel::EditorOptions options;
  std::string error;
  if (!vistrel::parseOptions(argc, argv, options, error)) {
    std::cerr << "vistrel-editor: " << error << "\n";
    vistrel::printUsage(std::cerr);
    return 2;
  }
  switch (options.mode) {
    case vistrel::EditorOptions::kHelp: vistrel::printUsage(std::cout); return 0;
    case vistrel::EditorOptions::kVersion: std::cout << "vistrel-editor 1.0\n"; return 0;
    case vistrel::EditorOptions::kDescribeAll: return vistrel::runDescribeAll(options);
    case vistrel::EditorOptions::kRun: break;
  }
  return vistrel::runEditor(options);
}
