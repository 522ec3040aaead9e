// vistrel-editor: the substitute drawing editor. Loads Vistrel.arx as the
// editor loads an add-on module, runs it, and prints the command line.
#if defined(_WIN32)
#include "host/win32.h"
#else
#include <unistd.h>
#endif

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "sim/editor/editor.h"
#include "sim/editor/storage.h"
#if !defined(_WIN32)
#include "sim/win/font_metrics.h"
#endif
#include "sim/world.h"

namespace {

std::string defaultModulePath(const char* argv0) {
  char buf[4096];
#if defined(_WIN32)
  DWORD n = GetModuleFileNameA(nullptr, buf, sizeof buf);
  std::string exe = n > 0 && n < sizeof buf ? std::string(buf, size_t(n)) : std::string(argv0);
  size_t slash = exe.find_last_of("/\\");
#else
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  std::string exe = n > 0 ? std::string(buf, size_t(n)) : std::string(argv0);
  size_t slash = exe.rfind('/');
#endif
  return (slash == std::string::npos ? std::string(".") : exe.substr(0, slash)) + "/Vistrel.arx";
}

void usage(std::ostream& os) {
  os << "usage: vistrel-editor [--module PATH] [--registry FILE.reg] [--config FILE]\n"
        "  Loads the Vistrel module into the substitute drawing editor and\n"
        "  prints what the editor's command line shows.\n"
        "  --registry FILE.reg  the registry, loaded at start and saved at exit\n"
        "                       (default: " << sim::editor::defaultStoragePaths().registry << ")\n"
        "  --config FILE        the editor's configuration, key=value lines, read only\n"
        "                       (default: " << sim::editor::defaultStoragePaths().config << ")\n";
}

}  // namespace

int main(int argc, char** argv) {
  std::string modulePath = defaultModulePath(argv[0]);
  sim::editor::StoragePaths storage = sim::editor::defaultStoragePaths();
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      usage(std::cout);
      return 0;
    } else if (a == "--version") {
      std::cout << "vistrel-editor 1.0\n";
      return 0;
    } else if (a == "--module" && i + 1 < argc) {
      modulePath = argv[++i];
    } else if (a == "--registry" && i + 1 < argc) {
      storage.registry = argv[++i];
    } else if (a == "--config" && i + 1 < argc) {
      storage.config = argv[++i];
      storage.configGiven = true;
    } else {
      std::cerr << "vistrel-editor: unknown argument '" << a << "'\n";
      usage(std::cerr);
      return 2;
    }
  }

  sim::reset();
#if !defined(_WIN32)
  // The editor measures text with the installed fonts, never a stand-in
  // (on Windows the real GDI measures).
  if (!sim::win::useRealFontMetrics()) {
    std::cerr << "vistrel-editor: no usable font: fontconfig finds no scalable face for Arial\n";
    return 2;
  }
#endif
  std::string error;
  if (!sim::editor::loadStorage(storage, &error)) {
    std::cerr << "vistrel-editor: " << error << "\n";
    return 2;
  }
  auto module = sim::editor::ArxModule::load(modulePath, &error);
  if (!module) {
    std::cerr << "vistrel-editor: " << error << "\n";
    return 2;
  }
  int status = 0;
  if (module->send(AcRx::kInitAppMsg) != AcRx::kRetOK) {
    std::cerr << "vistrel-editor: the module's start-up failed\n";
    status = 1;
  } else {
    module->send(AcRx::kLoadDwgMsg);
    module->send(AcRx::kUnloadDwgMsg);
    module->send(AcRx::kUnloadAppMsg);
  }
  module.reset();
  if (!sim::editor::saveStorage(storage, &error)) {
    std::cerr << "vistrel-editor: " << error << "\n";
    status = 1;
  }
  std::cout << sim::editor::transcript();
  if (!sim::editor::transcript().empty() && sim::editor::transcript().back() != '\n') std::cout << "\n";
  return status;
}
