// The font dialog path of the tip font (white-box): the dialog's record,
// the five values stored (the character set is not), the font applied at
// once, a cancelled dialog, and a font that cannot be made or handed over.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "hover/tip_window.h"
#include "resources/texts.h"
#include "settings/tip_font.h"
#include "shell/state.h"
#include "sim/core/editor/editor.h"
#include "sim/core/world.h"
#include "sim/platform/control.h"
#include "sim/platform/gdi_control.h"
#include "sim/platform/registry_control.h"
#include "sim/substitute/inspect.h"

using sim::Res;
using sim::win::RegValue;

namespace {

const char kSettings[] = "Software\\Talvorn\\Vistrel\\1.0\\Settings";

std::string describe(const LOGFONTA& f) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "'%s' h%ld w%ld i%d f0x%02x c%d q%d", f.lfFaceName, long(f.lfHeight), long(f.lfWeight),
                f.lfItalic, f.lfPitchAndFamily, f.lfCharSet, f.lfQuality);
  return buf;
}

LOGFONTA symbolFont() {
  LOGFONTA f{};
  std::strcpy(f.lfFaceName, "Symbol");
  f.lfHeight = -16;
  f.lfWeight = 700;
  f.lfItalic = 1;
  f.lfPitchAndFamily = 0x12;
  f.lfCharSet = SYMBOL_CHARSET;
  f.lfQuality = PROOF_QUALITY;
  return f;
}

std::vector<BYTE> dword(DWORD v) { return {BYTE(v), BYTE(v >> 8), BYTE(v >> 16), BYTE(v >> 24)}; }

class TipFontDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    sim::reset();
    configPrefix = "AppData/Vistrel/";
    hostMainWindow = sim::editor::mainWindow();
    TipWindow::registerClass();
    theTipWindow = new TipWindow(hostMainWindow);
    sim::clearCallLog();
  }
  void TearDown() override {
    delete theTipWindow;
    theTipWindow = nullptr;
    TipWindow::unregisterClass();
    EXPECT_TRUE(sim::balanced({Res::GdiObject, Res::DeviceContext, Res::RegistryKey, Res::Window}))
        << sim::accountReport();
    sim::reset();
  }
  HGDIOBJ windowFont() { return reinterpret_cast<HGDIOBJ>(SendMessageA(theTipWindow->handle(), WM_GETFONT, 0, 0)); }
  std::string appliedFont() {
    sim::win::pumpMessages();
    return describe(sim::win::fontOf(windowFont()));
  }

  sim::CallRecording recording;  // these tests compare call sequences
};

}  // namespace

TEST_F(TipFontDialog, AsksWithTheCurrentFontAndTheScreenFontFlags) {
  sim::win::queueFontCancel();
  LOGFONTA current = sim::win::fontOf(windowFont());
  updateTipFont(false);
  ASSERT_EQ(sim::win::fontDialogs().size(), 1u);
  const CHOOSEFONTA& cf = sim::win::fontDialogs()[0];
  // The record's size on this platform: 60 bytes is that of 32-bit Windows.
  EXPECT_EQ(cf.lStructSize, sizeof(CHOOSEFONTA));
  EXPECT_EQ(cf.hwndOwner, sim::editor::mainWindow());
  EXPECT_EQ(cf.hDC, nullptr);
  EXPECT_NE(cf.lpLogFont, nullptr);
  EXPECT_EQ(cf.iPointSize, 0);
  EXPECT_EQ(cf.Flags, DWORD(CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT));
  EXPECT_EQ(cf.Flags, 0x41u);
  EXPECT_EQ(cf.rgbColors, 0u);
  EXPECT_EQ(cf.lCustData, 0);
  EXPECT_EQ(cf.lpfnHook, nullptr);
  EXPECT_EQ(cf.lpTemplateName, nullptr);
  EXPECT_EQ(cf.hInstance, nullptr);
  EXPECT_EQ(cf.lpszStyle, nullptr);
  EXPECT_EQ(cf.nFontType, 0);
  EXPECT_EQ(cf.nSizeMin, 0);
  EXPECT_EQ(cf.nSizeMax, 0);
  EXPECT_EQ(std::memcmp(&sim::win::fontDialogStartFonts()[0], &current, sizeof current), 0)
      << "the dialog starts on the tip window's font";
}

TEST_F(TipFontDialog, AChoiceIsStoredInFiveValuesAndAppliedWhole) {
  sim::win::queueFontChoice(symbolFont());
  HGDIOBJ before = windowFont();
  updateTipFont(false);
  EXPECT_EQ(windowFont(), before) << "posted, not sent";
  EXPECT_EQ(appliedFont(), "'Symbol' h-16 w700 i1 f0x12 c2 q2");
  EXPECT_FALSE(sim::win::isFont(before));
  EXPECT_EQ(sim::callLogFiltered({"RegSetValueExA"}),
            (std::vector<std::string>{std::string("RegSetValueExA HKEY_CURRENT_USER\\") + kSettings + " FontTypeface",
                                      std::string("RegSetValueExA HKEY_CURRENT_USER\\") + kSettings + " FontHeight",
                                      std::string("RegSetValueExA HKEY_CURRENT_USER\\") + kSettings + " FontWeight",
                                      std::string("RegSetValueExA HKEY_CURRENT_USER\\") + kSettings + " FontItalic",
                                      std::string("RegSetValueExA HKEY_CURRENT_USER\\") + kSettings + " FontFamily"}));
  EXPECT_EQ(sim::win::regValue(HKEY_CURRENT_USER, kSettings, "FontTypeface"),
            (RegValue{REG_SZ, {'S', 'y', 'm', 'b', 'o', 'l', 0}}));
  EXPECT_EQ(sim::win::regValue(HKEY_CURRENT_USER, kSettings, "FontHeight"), (RegValue{REG_DWORD, dword(DWORD(-16))}));
  EXPECT_EQ(sim::win::regValue(HKEY_CURRENT_USER, kSettings, "FontWeight"), (RegValue{REG_DWORD, dword(700)}));
  EXPECT_EQ(sim::win::regValue(HKEY_CURRENT_USER, kSettings, "FontItalic"), (RegValue{REG_DWORD, dword(1)}));
  EXPECT_EQ(sim::win::regValue(HKEY_CURRENT_USER, kSettings, "FontFamily"), (RegValue{REG_DWORD, dword(0x12)}));
  EXPECT_FALSE(sim::win::regValue(HKEY_CURRENT_USER, kSettings, "CharacterSet"));
  // The next start brings back all of it but the character set.
  updateTipFont(true);
  EXPECT_EQ(appliedFont(), "'Symbol' h-16 w700 i1 f0x12 c0 q2");
}

TEST_F(TipFontDialog, NothingChangesUnlessAFontReachesTheWindow) {
  struct Case {
    const char* name;
    bool cancel;
    const char* fault;
    bool stored;
  };
  for (const Case& c : {Case{"cancelled", true, nullptr, false}, Case{"font not made", false, "CreateFont", true}}) {
    if (c.cancel)
      sim::win::queueFontCancel();
    else
      sim::win::queueFontChoice(symbolFont());
    if (c.fault) sim::failAt(c.fault);
    HGDIOBJ before = windowFont();
    std::string registry = sim::win::regExport();
    sim::clearCallLog();
    updateTipFont(false);
    EXPECT_EQ(sim::win::pendingMessages(), 0u) << c.name;
    EXPECT_EQ(appliedFont(), "'Arial' h-13 w400 i0 f0x00 c255 q2") << c.name;
    EXPECT_EQ(windowFont(), before) << c.name;
    EXPECT_EQ(sim::win::regExport() != registry, c.stored) << c.name;
    if (c.cancel) {
      EXPECT_EQ(sim::callLogFiltered({"CreateFont", "RegSetValueExA"}), std::vector<std::string>{});
    }
  }
}

TEST_F(TipFontDialog, WithoutStorageTheChoiceStillApplies) {
  sim::win::regSetReadOnly(HKEY_CURRENT_USER, "", true);
  sim::win::queueFontChoice(symbolFont());
  std::string registry = sim::win::regExport();
  updateTipFont(false);
  EXPECT_EQ(appliedFont(), "'Symbol' h-16 w700 i1 f0x12 c2 q2");
  EXPECT_EQ(sim::win::regExport(), registry);
}

TEST_F(TipFontDialog, WithoutATipWindowNothingHappens) {
  TipWindow* tip = theTipWindow;
  theTipWindow = nullptr;
  sim::win::queueFontChoice(symbolFont());
  updateTipFont(false);
  updateTipFont(true);
  EXPECT_TRUE(sim::win::fontDialogs().empty());
  EXPECT_EQ(sim::callLogFiltered({"CreateFont"}), std::vector<std::string>{});
  EXPECT_EQ(sim::win::pendingMessages(), 0u);
  theTipWindow = tip;
}
