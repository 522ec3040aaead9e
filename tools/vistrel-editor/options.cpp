// Parsing the editor's command line.
#include "tools/vistrel-editor/options.h"

#include <charconv>
#include <cstdlib>

#include "sim/platform/system.h"
#include "tools/vistrel-editor/script.h"

namespace vistrel {
namespace {

// Vistrel.arx beside the running executable.
std::string defaultModulePath(const char* argv0) {
  std::string exe = sim::platform::executablePath();
  if (exe.empty()) exe = argv0;
  size_t slash = exe.size();
  while (slash > 0 && !sim::platform::isPathSeparator(exe[slash - 1])) --slash;
  return (slash == 0 ? std::string(".") : exe.substr(0, slash - 1)) + "/Vistrel.arx";
}

// "WIDTHxHEIGHT", each 64 to 8192 pixels.
bool parseSize(const std::string& text, int& w, int& h) {
  size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  char* end = nullptr;
  long a = std::strtol(text.c_str(), &end, 10);
  if (end != text.c_str() + x) return false;
  long b = std::strtol(text.c_str() + x + 1, &end, 10);
  if (*end || a < 64 || b < 64 || a > 8192 || b > 8192) return false;
  w = int(a);
  h = int(b);
  return true;
}

// "K/N", 1 <= K <= N <= 100000.
bool parsePart(const std::string& text, unsigned& part, unsigned& parts) {
  size_t slash = text.find('/');
  if (slash == std::string::npos || slash == 0) return false;
  char* end = nullptr;
  long k = std::strtol(text.c_str(), &end, 10);
  if (end != text.c_str() + slash) return false;
  long n = std::strtol(text.c_str() + slash + 1, &end, 10);
  if (*end || end == text.c_str() + slash + 1 || k < 1 || n < k || n > 100000) return false;
  part = unsigned(k);
  parts = unsigned(n);
  return true;
}

}  // namespace

bool parseOptions(int argc, char** argv, EditorOptions& out, std::string& error) {
  out = EditorOptions();
  out.session.modulePath = defaultModulePath(argv[0]);
  out.session.storage = sim::editor::defaultStoragePaths();
  bool registryGiven = false;
  int first = 1;
  if (argc > 1 && std::string(argv[1]) == "describe-all") {
    out.mode = EditorOptions::kDescribeAll;
    first = 2;
  }
  for (int i = first; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](std::string& into) {
      if (i + 1 >= argc) {
        error = "'" + a + "' needs a value";
        return false;
      }
      into = argv[++i];
      return true;
    };
    bool describe = out.mode == EditorOptions::kDescribeAll;
    if (a == "--help" || a == "-h") {
      out.mode = EditorOptions::kHelp;
      return true;
    } else if (a == "--version") {
      out.mode = EditorOptions::kVersion;
      return true;
    } else if (a == "--module") {
      if (!value(out.session.modulePath)) return false;
    } else if (a == "--registry") {
      if (!value(out.session.storage.registry)) return false;
      registryGiven = true;
    } else if (a == "--config" && !describe) {
      if (!value(out.session.storage.config)) return false;
      out.session.storage.configGiven = true;
    } else if (a == "--script" && !describe) {
      if (!value(out.script)) return false;
    } else if (a == "--type" && !describe) {
      std::string line;
      if (!value(line)) return false;
      out.typed.push_back(line);
    } else if (a == "--snapshot" && !describe) {
      if (!value(out.snapshot)) return false;
    } else if (a == "--json" && describe) {
      out.json = true;
    } else if (a == "--handle" && describe) {
      if (!value(out.handle)) return false;
    } else if (a == "--part" && describe) {
      std::string part;
      if (!value(part)) return false;
      if (!parsePart(part, out.part, out.parts)) {
        error = "bad part '" + part + "' (K/N: the K-th of N runs, 1 <= K <= N <= 100000)";
        return false;
      }
    } else if (a == "--support") {
      std::string folder;
      if (!value(folder)) return false;
      out.session.supportFolders.push_back(folder);
    } else if (a == "--jobs" && describe) {
      std::string jobs;
      if (!value(jobs)) return false;
      unsigned long n = 0;
      auto [end, ec] = std::from_chars(jobs.data(), jobs.data() + jobs.size(), n);
      if (ec != std::errc() || end != jobs.data() + jobs.size() || n < 1 || n > 64) {
        error = "bad job count '" + jobs + "' (1 to 64)";
        return false;
      }
      out.jobs = unsigned(n);
    } else if (a == "--window") {
      std::string size;
      if (!value(size)) return false;
      if (!parseSize(size, out.session.windowWidth, out.session.windowHeight)) {
        error = "bad window size '" + size + "' (WIDTHxHEIGHT, 64 to 8192 pixels each)";
        return false;
      }
    } else if (!a.empty() && a[0] == '-') {
      error = "unknown argument '" + a + "'";
      return false;
    } else if (out.session.drawing.empty()) {
      out.session.drawing = a;
    } else {
      error = "more than one drawing ('" + out.session.drawing + "' and '" + a + "')";
      return false;
    }
  }
  if (out.mode == EditorOptions::kDescribeAll && out.session.drawing.empty()) {
    error = "describe-all needs a drawing";
    return false;
  }
  // describe-all shows what a drawing's entities show on a fresh registry,
  // whatever earlier sessions saved, unless the settings are named.
  if (out.mode == EditorOptions::kDescribeAll && !registryGiven) out.session.storage.registry.clear();
  return true;
}

void printUsage(std::ostream& os) {
  sim::editor::StoragePaths paths = sim::editor::defaultStoragePaths();
  os << "usage: vistrel-editor [DRAWING.dxf] [--script FILE] [--type LINE]... [--snapshot FILE.png]\n"
        "                      [--registry FILE.reg] [--config FILE] [--window WxH] [--module PATH]\n"
        "                      [--support DIR]...\n"
        "       vistrel-editor describe-all DRAWING.dxf [--json] [--handle H] [--part K/N]\n"
        "                      [--jobs N] [--registry FILE.reg] [--window WxH] [--support DIR]...\n"
        "\n"
        "Opens the drawing (an empty one when none is given) in the substitute drawing\n"
        "editor, loads the Vistrel module and runs the script, or reads the terminal:\n"
        "commands, 'transparent commands, (LISP), answers to prompts, and directives:\n"
     << directiveUsage()
     << "HELP lists the commands and the directives. At the terminal Esc or Ctrl-C\n"
        "cancels the question; a second Ctrl-C, Ctrl-D, QUIT or EXIT ends the session.\n"
        "The transcript shows the command line, every tip, message box and font dialog.\n"
        "\n"
        "describe-all rests the cursor over every entity of model space and every\n"
        "paper-space viewport and reports the tip, as text or JSON Lines, on a fresh\n"
        "registry unless --registry names one. --part K/N describes the K-th of N even\n"
        "runs of those entities: the N parts' reports one after the other are the whole.\n"
        "A long run is shared by --jobs N processes (default: one a processor, up to 8),\n"
        "its report written in order as one process writes it.\n"
        "\n"
        "  --script FILE        lines to type, instead of the terminal\n"
        "  --snapshot FILE.png  a picture of the drawing window at the end of input\n"
        "  --registry FILE.reg  the registry, loaded at start and saved when it changes\n"
        "                       (default: "
     << paths.registry
     << ")\n"
        "  --config FILE        the editor's configuration, key=value lines, read only\n"
        "                       (default: "
     << paths.config
     << ")\n"
        "  --window WxH         the drawing window's size in pixels (default 1024x640)\n"
        "  --support DIR        a folder of the support path, searched for support files\n"
        "                       (VISTREL.TIP) after the current and the drawing's folder\n"
        "                       and before the folders of ACAD (may be repeated)\n"
        "  --type LINE          a line typed before the script (may be repeated)\n"
        "  --module PATH        the module to load (default: Vistrel.arx beside the editor)\n"
        "  --json               describe-all: one JSON object per entity and line\n"
        "  --handle H           describe-all: the entity with this handle alone\n"
        "  --jobs N             describe-all: the processes sharing a long run (1 to 64)\n"
        "Exit status: 0 on success, 2 on bad input or usage.\n";
}

}  // namespace vistrel
