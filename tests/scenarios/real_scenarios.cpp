// Scenarios that only the real system can run: the tip's pixels on the
// screen and pictures of it, and the font dialog over the installed fonts.
// The Windows stage's runner takes them with the others.
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/win32.h"
#include "sim/platform/control.h"
#include "sim/platform/gdi_control.h"
#include "sim/win32/capture.h"
#include "tests/scenarios/hover_expectations.h"
#include "tests/scenarios/scenario.h"
#include "tests/scenarios/tip_steps.h"

namespace {

using namespace scenario;
namespace hx = hover_expectations;

// Collects the scalable faces (the parameter is their list).
int CALLBACK collectTrueTypeFace(const LOGFONTA* lf, const TEXTMETRICA*, DWORD type, LPARAM p) {
  if ((type & TRUETYPE_FONTTYPE) && lf->lfFaceName[0] != '@')
    reinterpret_cast<std::vector<std::string>*>(p)->push_back(lf->lfFaceName);
  return 1;
}

// A scalable face the system offers, preferring the ones the project installs.
std::string installedFace() {
  std::vector<std::string> faces;
  HDC dc = GetDC(nullptr);
  LOGFONTA want{};
  want.lfCharSet = DEFAULT_CHARSET;
  EnumFontFamiliesExA(dc, &want, collectTrueTypeFace, reinterpret_cast<LPARAM>(&faces), 0);
  ReleaseDC(nullptr, dc);
  for (const char* preferred : {"Liberation Sans", "Liberation Serif", "Tahoma", "DejaVu Sans"})
    for (const auto& f : faces)
      if (f == preferred) return f;
  return faces.empty() ? std::string() : faces.front();
}

}  // namespace

// The tip is painted on the screen: its border, and dark text on its
// background; the picture of the main window shows it.
SCENARIO(TheShownTipIsPaintedOnTheScreen) {
  Editor editor;
  REQUIRE(editor.startWithDrawing());
  lineDrawing();
  restOn(editor, hx::kLineRestX, hx::kLineRestY);
  Shown s = tipOf(editor);
  REQUIRE(s.visible);
  sim::win::advance(100);  // the paint
  HDC screen = GetDC(nullptr);
  REQUIRE(screen != nullptr);
  COLORREF border = GetPixel(screen, s.rect.left, (s.rect.top + s.rect.bottom) / 2);
  int dark = 0, background = 0;
  COLORREF back = GetSysColor(COLOR_INFOBK);
  for (LONG y = s.rect.top + 2; y < s.rect.bottom - 2; ++y)
    for (LONG x = s.rect.left + 2; x < s.rect.right - 2; ++x) {
      COLORREF c = GetPixel(screen, x, y);
      if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 200) ++dark;
      if (c == back) ++background;
    }
  ReleaseDC(nullptr, screen);
  CHECK_MSG(border == GetSysColor(COLOR_WINDOWFRAME), std::to_string(border));
  LONG area = (s.rect.right - s.rect.left - 4) * (s.rect.bottom - s.rect.top - 4);
  CHECK_MSG(dark > 100 && dark < area / 2, std::to_string(dark) + " dark of " + std::to_string(area));
  CHECK_MSG(background > area / 2, std::to_string(background) + " background of " + std::to_string(area));
  if (!pictureDir().empty()) {
    std::string error;
    CHECK_MSG(sim::win::captureWindowToPng(editor.mainWindow(), pictureDir() + "\\tip-over-line.png", &error), error);
  }
}

// The real font dialog, answered with the queued face, size and style, or
// cancelled.
SCENARIO(PlatformFontDialogIsAnsweredWithTheQueuedFont) {
  Editor editor;
  LOGFONTA start{};
  start.lfHeight = -13;
  start.lfWeight = FW_NORMAL;
  std::strcpy(start.lfFaceName, "Arial");
  std::string face = installedFace();
  REQUIRE(!face.empty());
  LOGFONTA wanted{};
  wanted.lfHeight = -16;  // 12 points at 96 dots per inch
  wanted.lfWeight = FW_BOLD;
  wanted.lfItalic = 1;
  std::strncpy(wanted.lfFaceName, face.c_str(), LF_FACESIZE - 1);
  sim::win::queueFontChoice(wanted);

  LOGFONTA lf = start;
  CHOOSEFONTA cf{};
  cf.lStructSize = sizeof cf;
  cf.hwndOwner = editor.mainWindow();
  cf.lpLogFont = &lf;
  cf.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT;
  REQUIRE(ChooseFontA(&cf));
  CHECK_MSG(std::string(lf.lfFaceName) == face, lf.lfFaceName);
  CHECK_MSG(lf.lfHeight == -16, std::to_string(lf.lfHeight));
  CHECK_MSG(lf.lfWeight == FW_BOLD, std::to_string(lf.lfWeight));
  CHECK(lf.lfItalic != 0);
  CHECK(cf.iPointSize == 120);
  REQUIRE(sim::win::fontDialogs().size() == 1);
  CHECK(sim::win::fontDialogs()[0].hwndOwner == editor.mainWindow());
  CHECK(std::string(sim::win::fontDialogStartFonts()[0].lfFaceName) == "Arial");

  sim::win::queueFontCancel();
  lf = start;
  CHECK(!ChooseFontA(&cf));
  // A face the system does not have cannot be chosen: the dialog is cancelled.
  std::strcpy(wanted.lfFaceName, "No Such Face");
  sim::win::queueFontChoice(wanted);
  CHECK(!ChooseFontA(&cf));
  CHECK(sim::win::fontDialogs().size() == 3);
}

// A picture of the editor's main window, as the screen shows it.
SCENARIO(PlatformSnapshotOfTheMainWindowIsAPng) {
  Editor editor;
  RECT r;
  REQUIRE(GetWindowRect(editor.mainWindow(), &r));
  char dir[MAX_PATH] = {0};
  GetTempPathA(sizeof dir, dir);
  bool keep = !scenario::pictureDir().empty();
  std::string path = (keep ? scenario::pictureDir() + "\\" : std::string(dir)) + "main-window.png";
  std::string error;
  REQUIRE(sim::win::captureWindowToPng(editor.mainWindow(), path, &error));
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  REQUIRE(png.size() > 33);
  CHECK(png[0] == 0x89 && png[1] == 'P' && png[2] == 'N' && png[3] == 'G');
  auto be32 = [&](size_t at) { return (png[at] << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3]; };
  CHECK(be32(16) == r.right - r.left);
  CHECK(be32(20) == r.bottom - r.top);
  if (!keep) DeleteFileA(path.c_str());
}
