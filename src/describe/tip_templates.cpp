// Finding, reading and keeping the tip template file.
#include "describe/tip_templates.h"

#include "host/ads.h"
#include "host/win32.h"
#include "resources/texts.h"
#include "settings/settings.h"
#include "shell/state.h"

namespace {

// What ads_findfile writes: a path of at most this many bytes, terminated.
constexpr size_t kFoundPathBytes = 512;
// Read in pieces of this size; a file larger than the reader takes is not
// read further than that.
constexpr DWORD kReadPiece = 2048;

// Module-wide, from the first drawing open to module unload.
TipTemplate* inForce = nullptr;
std::string inForceText;  // the text it was compiled from
std::string lastFile;

// Says a template's problems on the command line, each as FILE:LINE: text.
class CommandLineSink final : public TemplateDiagnosticSink {
 public:
  void report(const TemplateDiagnostic& d) override { ads_printf("%s\n", d.text().c_str()); }
};

// The whole text of a file, at most a piece more than a template may be;
// false when it cannot be opened or read.
bool readFileText(const std::string& path, std::string& text) {
  HANDLE file =
      CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  text.clear();
  bool ok = true;
  char piece[kReadPiece];
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file, piece, kReadPiece, &got, nullptr)) {
      ok = false;
      break;
    }
    if (got == 0) break;
    text.append(piece, got);
    if (text.size() > kTemplateMaxFileBytes) break;
  }
  CloseHandle(file);
  return ok;
}

// The path ads_findfile gives for a name; empty when it finds none.
std::string findSupportFile(const std::string& name) {
  char found[kFoundPathBytes] = "";
  if (ads_findfile(name.c_str(), found) != RTNORM) return std::string();
  found[sizeof found - 1] = '\0';
  return found;
}

// The name in the module's own folder.
std::string inModuleFolder(const std::string& name) {
  char path[kFoundPathBytes] = "";
  DWORD n = GetModuleFileNameA(moduleInstance, path, DWORD(sizeof path));
  if (n == 0 || n >= sizeof path) return std::string();
  std::string folder(path, n);
  size_t cut = folder.find_last_of("\\/");
  if (cut == std::string::npos) return std::string();
  return folder.substr(0, cut + 1) + name;
}

// The file tips follow: the office's when the registry names one that is
// found, else VISTREL.TIP on the editor's search path, else beside the
// module. Empty when there is none; `text` holds it.
std::string templateFileFound(std::string& text) {
  const std::string& office = officeTemplateFile();
  if (!office.empty()) {
    std::string path = findSupportFile(office);
    if (!path.empty() && readFileText(path, text)) return path;
    ads_printf(loadText(TextId::kTemplateFileMissing).c_str(), office.c_str());
  }
  std::string name = loadText(TextId::kTemplateFileName);
  std::string path = findSupportFile(name);
  if (!path.empty() && readFileText(path, text)) return path;
  path = inModuleFolder(name);
  if (!path.empty() && readFileText(path, text)) return path;
  return std::string();
}

}  // namespace

const TipTemplate* tipTemplateInForce() { return inForce; }

void loadTipTemplate(bool sayAgain) {
  std::string text;
  std::string path = templateFileFound(text);
  lastFile = path;
  if (path.empty()) {
    forgetTipTemplate();
    return;
  }
  // The same file again: compiled and said already.
  if (inForce && !sayAgain && inForce->fileName() == path && inForceText == text) return;
  if (!inForce) inForce = new TipTemplate();
  CommandLineSink sink;
  inForce->read(path, text, sink);
  inForceText = text;
}

std::string checkTipTemplate(TipTemplate& checked) {
  std::string text;
  std::string path = templateFileFound(text);
  if (path.empty()) return path;
  CommandLineSink sink;
  checked.read(path, text, sink);
  return path;
}

void forgetTipTemplate() {
  delete inForce;
  inForce = nullptr;
  inForceText.clear();
}

void releaseTipTemplate() {
  forgetTipTemplate();
  lastFile.clear();
}

const std::string& tipTemplateFile() { return lastFile; }
