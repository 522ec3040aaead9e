// Line editing at the terminal on Linux: the terminal library beside the
// editor (terminal_editline.cpp, with libedit), opened when standard input
// is a terminal.
#include "tools/vistrel-editor/companion_library.h"
#include "tools/vistrel-editor/script.h"

namespace vistrel {

std::unique_ptr<LineReader> terminalReader() {
  typedef LineReader* (*MakeFn)();
  std::string error;
  auto make = reinterpret_cast<MakeFn>(companionEntry("vistrel-terminal.so", "vistrelTerminalReader", error));
  // Without it the terminal is read as any other stream.
  return std::unique_ptr<LineReader>(make ? make() : nullptr);
}

}  // namespace vistrel
