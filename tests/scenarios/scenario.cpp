// The scenarios' toolkit, the same on both backends: the list of scenarios,
// the in-process editor session, and reading the registry and windows back.
#include "tests/scenarios/scenario.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "sim/core/codec/png.h"
#include "sim/core/world.h"
#include "sim/platform/registry_control.h"
#include "sim/platform/screen.h"

namespace scenario {
namespace {

std::vector<Scenario>& all() {
  static std::vector<Scenario> list;
  return list;
}

// The registry the last session left, where the registry does not keep
// itself: what the editor would have saved to its file at exit.
std::string& carried() {
  static std::string text;
  return text;
}

}  // namespace

void keepPicture(Check& check, const RECT& screen, const std::string& name) {
  if (pictureDir().empty()) return;
  std::vector<uint32_t> px;
  std::string error;
  bool kept =
      sim::win::screenPixels(screen, px, &error) &&
      sim::codec::writePng(picturePath(name), px, screen.right - screen.left, screen.bottom - screen.top, &error);
  check.expect(kept, name + ": " + error, __FILE__, __LINE__);
}

bool addScenario(const char* name, void (*run)(Check&)) {
  all().push_back(Scenario{name, run});
  return true;
}

const std::vector<Scenario>& scenarios() { return all(); }

// A fresh session starts as the module's first start on this machine. The
// real registry keeps itself between sessions; the substitute's is carried
// over as .reg text, as the editor carries it over in its file.
Editor::Editor(bool keepRegistry) {
  if (!keepRegistry) regRemoveModuleTrees();
  sim::reset();
  if (keepRegistry && !sim::win::regKeepsItself() && !carried().empty()) {
    sim::win::regClear();
    sim::win::regImport(carried(), nullptr);
  }
}

Editor::~Editor() {
  if (module) stop();
  if (!sim::win::regKeepsItself()) carried() = sim::win::regExport();
  sim::reset();
}

bool Editor::load() {
  std::string error;
  module = sim::editor::ArxModule::load(modulePath(), &error);
  if (!module) std::printf("    cannot load the module: %s\n", error.c_str());
  return module != nullptr;
}

bool Editor::start() {
  if (!module && !load()) return false;
  started = module->send(AcRx::kInitAppMsg) == AcRx::kRetOK;
  sim::win::pumpMessages();
  return started;
}

bool Editor::startWithDrawing() {
  if (!start()) return false;
  drawing = module->send(AcRx::kLoadDwgMsg) == AcRx::kRetOK;
  sim::win::pumpMessages();
  return drawing;
}

void Editor::stop() {
  if (!module) return;
  if (drawing) module->send(AcRx::kUnloadDwgMsg);
  if (started) module->send(AcRx::kUnloadAppMsg);
  drawing = started = false;
  module.reset();  // the system unloads the module
  sim::win::pumpMessages();
}

HWND Editor::mainWindow() const { return adsw_acadMainWnd(); }
HWND Editor::drawingWindow() const { return adsw_acadDocWnd(); }
HWND Editor::tipWindow() const { return sim::win::findWindow("VISTREL"); }

POINT Editor::drawingPoint(int x, int y) const {
  POINT p{x, y};
  ClientToScreen(drawingWindow(), &p);
  return p;
}

bool advanceUntil(const std::function<bool()>& done, unsigned maxMs) {
  unsigned long long end = sim::win::now() + maxMs;
  while (!done()) {
    if (sim::win::now() >= end) return false;
    sim::win::advance(10);
  }
  return true;
}

UINT hideMessage() { return RegisterWindowMessageA("Talvorn/Vistrel/HideVistrel"); }

std::vector<sim::win::Delivery> deliveredTo(HWND hwnd, UINT message) {
  std::vector<sim::win::Delivery> out;
  for (const auto& d : sim::win::deliveries())
    if (d.hwnd == hwnd && d.message == message) out.push_back(d);
  return out;
}

std::string text(HWND hwnd) {
  char buf[4096] = {0};
  GetWindowTextA(hwnd, buf, sizeof buf);
  return buf;
}

std::string rectText(const RECT& r) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%ld,%ld)-(%ld,%ld)", long(r.left), long(r.top), long(r.right), long(r.bottom));
  return buf;
}

const char kAppRoot[] = "Software\\Talvorn\\Vistrel\\1.0";
const char kHostApplication[] = "Software\\Autodesk\\AutoCAD\\R14.0\\ACAD-1:409\\Applications\\Vistrel";

namespace {

// An open key, closed with the guard.
struct OpenKey {
  HKEY h = nullptr;
  OpenKey(HKEY root, const std::string& path) {
    if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) h = nullptr;
  }
  ~OpenKey() {
    if (h) RegCloseKey(h);
  }
};

}  // namespace

bool regHasKey(HKEY root, const std::string& path) { return OpenKey(root, path).h != nullptr; }

std::optional<DWORD> regDword(HKEY root, const std::string& path, const std::string& name) {
  OpenKey k(root, path);
  DWORD type = 0, value = 0, size = sizeof value;
  if (!k.h ||
      RegQueryValueExA(k.h, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
      type != REG_DWORD)
    return std::nullopt;
  return value;
}

std::optional<std::string> regString(HKEY root, const std::string& path, const std::string& name) {
  OpenKey k(root, path);
  char buf[1024] = {0};
  DWORD type = 0, size = sizeof buf - 1;
  if (!k.h ||
      RegQueryValueExA(k.h, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buf), &size) != ERROR_SUCCESS ||
      (type != REG_SZ && type != REG_EXPAND_SZ))
    return std::nullopt;
  return std::string(buf);
}

long regValueCount(HKEY root, const std::string& path) {
  OpenKey k(root, path);
  DWORD values = 0;
  if (!k.h || RegQueryInfoKeyA(k.h, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr,
                               nullptr, nullptr) != ERROR_SUCCESS)
    return -1;
  return long(values);
}

void regRemoveModuleTrees() {
  sim::win::regDeleteTree(HKEY_CURRENT_USER, "Software\\Talvorn");
  sim::win::regDeleteTree(HKEY_LOCAL_MACHINE, kHostApplication);
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream os;
  os << in.rdbuf();
  return os.str();
}

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

}  // namespace scenario

namespace scenario {

bool EditorProcess::waitFor(const std::string& text, int times, unsigned ms) {
  auto seen = [&] {
    int found = 0;
    for (size_t at = mOut.find(text); at != std::string::npos && found < times; at = mOut.find(text, at + 1)) ++found;
    return found >= times;
  };
  const unsigned kStep = 20;
  for (unsigned waited = 0; !seen(); waited += kStep)
    if (waited >= ms || !pull(kStep)) return seen();
  return true;
}

std::string EditorProcess::output() {
  pull(0);
  return mOut;
}

}  // namespace scenario
