// The tip font a start-up applies, through a real load of Vistrel.arx:
// built from the registry's values with their defaults, or from the
// editor's configuration store when the registry cannot be opened; handed
// to the tip window, which owns it.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "host/win32.h"
#include "sim/core/editor/config.h"
#include "sim/platform/control.h"
#include "sim/platform/gdi_control.h"
#include "sim/platform/registry_control.h"
#include "sim/substitute/inspect.h"
#include "support/module_fixture.h"

using sim::Res;

namespace {

const char kSettings[] = "Software\\Talvorn\\Vistrel\\1.0\\Settings";
const char* const kFontValues[] = {"FontTypeface", "FontHeight", "FontWeight",
                                   "FontItalic",   "FontFamily", "CharacterSet"};

// The fields that matter, in one line: face, height, weight, italic,
// pitch and family, character set, then the quality, which is never stored
// and comes from the tip window's first font.
std::string describe(const LOGFONTA& f) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "'%s' h%ld w%ld i%d f0x%02x c%d q%d", f.lfFaceName, long(f.lfHeight), long(f.lfWeight),
                f.lfItalic, f.lfPitchAndFamily, f.lfCharSet, f.lfQuality);
  return buf;
}

class TipFont : public ModuleTest {
 protected:
  void TearDown() override {
    stop();
    EXPECT_TRUE(sim::balanced({Res::GdiObject, Res::DeviceContext, Res::RegistryKey})) << sim::accountReport();
    ModuleTest::TearDown();
  }
  // The font the tip window holds once the editor's loop has run.
  std::string tipFont() {
    sim::win::pumpMessages();
    HWND tip = sim::win::findWindow("VISTREL");
    HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageA(tip, WM_GETFONT, 0, 0));
    return sim::win::isFont(font) ? describe(sim::win::fontOf(font)) : "no font";
  }

  sim::CallRecording recording;  // these tests compare call sequences
};

void storeText(const char* name, const std::string& text) {
  sim::win::regSetString(HKEY_CURRENT_USER, kSettings, name, text);
}
void storeNumber(const char* name, DWORD v) { sim::win::regSetDword(HKEY_CURRENT_USER, kSettings, name, v); }

}  // namespace

TEST_F(TipFont, StartUpBuildsTheStoredFont) {
  struct Case {
    const char* name;
    void (*prepare)();
    const char* font;
  };
  for (const Case& c : {
           Case{"nothing stored", [] {}, "'Arial' h-12 w400 i0 f0x22 c0 q2"},
           Case{"all stored",
                [] {
                  storeText("FontTypeface", "Courier New");
                  storeNumber("FontHeight", DWORD(-20));
                  storeNumber("FontWeight", 700);
                  storeNumber("FontItalic", 1);
                  storeNumber("FontFamily", 0x31);
                  storeNumber("CharacterSet", 2);
                },
                "'Courier New' h-20 w700 i1 f0x31 c2 q2"},
           Case{"empty face", [] { storeText("FontTypeface", ""); }, "'Arial' h-12 w400 i0 f0x22 c0 q2"},
           Case{"height 0xFFFFFFFF", [] { storeNumber("FontHeight", 0xFFFFFFFF); }, "'Arial' h-12 w400 i0 f0x22 c0 q2"},
           Case{"height 0", [] { storeNumber("FontHeight", 0); }, "'Arial' h0 w400 i0 f0x22 c0 q2"},
           Case{"italic 5", [] { storeNumber("FontItalic", 5); }, "'Arial' h-12 w400 i1 f0x22 c0 q2"},
           Case{"italic 0", [] { storeNumber("FontItalic", 0); }, "'Arial' h-12 w400 i0 f0x22 c0 q2"},
           Case{"family 0x122", [] { storeNumber("FontFamily", 0x122); }, "'Arial' h-12 w400 i0 f0x22 c0 q2"},
           Case{"family 0x131", [] { storeNumber("FontFamily", 0x131); }, "'Arial' h-12 w400 i0 f0x31 c0 q2"},
           Case{"character set 0x1FF", [] { storeNumber("CharacterSet", 0x1FF); },
                "'Arial' h-12 w400 i0 f0x22 c255 q2"},
           Case{"height as text", [] { storeText("FontHeight", "-30"); }, "'Arial' h-12 w400 i0 f0x22 c0 q2"},
           Case{"face too long", [] { storeText("FontTypeface", std::string(40, 'F')); },
                "'FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF' h-12 w400 i0 f0x22 c0 q2"},
       }) {
    sim::reset();
    c.prepare();
    std::vector<std::optional<sim::win::RegValue>> before;
    for (const char* n : kFontValues) before.push_back(sim::win::regValue(HKEY_CURRENT_USER, kSettings, n));
    ASSERT_EQ(start(), AcRx::kRetOK) << c.name;
    EXPECT_EQ(tipFont(), c.font) << c.name;
    for (size_t i = 0; i < before.size(); ++i)
      EXPECT_EQ(sim::win::regValue(HKEY_CURRENT_USER, kSettings, kFontValues[i]), before[i])
          << c.name << ": reading writes nothing";
    EXPECT_EQ(sim::callLogFiltered({"ads_agetcfg"}), std::vector<std::string>{}) << c.name;
    // One font is alive: the tip window's; its first font was deleted.
    EXPECT_EQ(sim::outstanding(Res::GdiObject), 1) << c.name;
    stop();
    EXPECT_EQ(sim::outstanding(Res::GdiObject), 0) << c.name;
  }
}

TEST_F(TipFont, WithoutTheRegistryStartUpReadsTheConfiguration) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, const char*>> entries;
    const char* font;
  };
  for (const Case& c : {
           Case{"no entries", {}, "'Arial' h-12 w400 i0 f0x22 c0 q2"},
           Case{"all entries",
                {{"FontTypeface", "Times New Roman"},
                 {"FontHeight", "-16"},
                 {"FontWeight", "700"},
                 {"FontItalic", "5"},
                 {"FontFamily", "290"},
                 {"CharacterSet", "2"}},
                "'Times New Roman' h-16 w700 i5 f0x22 c2 q2"},
           Case{"empty face", {{"FontTypeface", ""}}, "'' h-12 w400 i0 f0x22 c0 q2"},
           Case{"numbers that are not",
                {{"FontHeight", "tall"}, {"FontWeight", "bold"}, {"FontItalic", "yes"}},
                "'Arial' h0 w0 i0 f0x22 c0 q2"},
           Case{"numbers with words",
                {{"FontHeight", " -14px"}, {"CharacterSet", "511"}},
                "'Arial' h-14 w400 i0 f0x22 c255 q2"},
       }) {
    sim::reset();
    sim::win::regSetReadOnly(HKEY_CURRENT_USER, "", true);
    for (const auto& [name, value] : c.entries) sim::editor::setConfig(std::string("AppData/Vistrel/") + name, value);
    ASSERT_EQ(start(), AcRx::kRetOK) << c.name;
    EXPECT_EQ(tipFont(), c.font) << c.name;
    std::vector<std::string> asked;
    for (const auto& e : sim::callLogFiltered({"ads_agetcfg AppData/Vistrel/Font", "ads_agetcfg AppData/Vistrel/Char"}))
      asked.push_back(e.substr(e.rfind('/') + 1));
    EXPECT_EQ(asked, std::vector<std::string>(std::begin(kFontValues), std::end(kFontValues))) << c.name;
    stop();
  }
}

TEST_F(TipFont, TheFontIsPostedAndTheWindowOwnsIt) {
  ASSERT_EQ(start(), AcRx::kRetOK);
  HWND tip = sim::win::findWindow("VISTREL");
  HGDIOBJ first = reinterpret_cast<HGDIOBJ>(SendMessageA(tip, WM_GETFONT, 0, 0));
  EXPECT_EQ(describe(sim::win::fontOf(first)), "'Arial' h-13 w400 i0 f0x00 c255 q2") << "not yet delivered";
  EXPECT_EQ(sim::outstanding(Res::GdiObject), 2);
  MSG posted;
  ASSERT_TRUE(PeekMessageA(&posted, tip, WM_SETFONT, WM_SETFONT, PM_NOREMOVE));
  EXPECT_EQ(posted.lParam, 0) << "the window is not redrawn at once";
  EXPECT_EQ(tipFont(), "'Arial' h-12 w400 i0 f0x22 c0 q2");
  EXPECT_FALSE(sim::win::isFont(first)) << "the window deleted the font it held";
  EXPECT_EQ(sim::outstanding(Res::GdiObject), 1);
}

TEST_F(TipFont, AFontStillOnItsWayIsDeletedWithTheWindow) {
  ASSERT_EQ(start(), AcRx::kRetOK);
  EXPECT_EQ(sim::outstanding(Res::GdiObject), 2);
  stop();  // before the editor's loop delivered the new font
  EXPECT_EQ(sim::outstanding(Res::GdiObject), 0);
  EXPECT_EQ(sim::win::pendingMessages(), 0u);
}
