// Conformance of the substitute GDI: DrawTextA layout and measurement,
// device contexts and fonts on good and bad input, system colours, and the
// real font metrics (fontconfig and FreeType) that the editor measures with.
#include <fontconfig/fontconfig.h>

#include <cstring>
#include <string>

#include "sim/platform/font_metrics.h"
#include "sim/platform/gdi_control.h"
#include "sim/substitute/inspect.h"
#include "support/win_fixture.h"

namespace {

using wintest::WinTest;

LOGFONTA font(const char* face, LONG height, LONG weight = FW_NORMAL, BYTE italic = 0) {
  LOGFONTA lf{};
  lf.lfHeight = height;
  lf.lfWeight = weight;
  lf.lfItalic = italic;
  std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return lf;
}

class GdiTest : public WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    sim::win::setTextMeasurer(nullptr);  // the fixed metric
    window = make(nullptr, RECT{0, 0, 200, 100});
  }
  void TearDown() override {
    sim::win::setTextMeasurer(nullptr);
    WinTest::TearDown();
  }
  // Measures with DT_CALCRECT in a DC with this font selected.
  SIZE measure(const LOGFONTA& lf, const char* text, UINT format = DT_NOPREFIX) {
    HFONT f = CreateFontIndirectA(&lf);
    HDC dc = GetDC(window);
    HGDIOBJ old = SelectObject(dc, f);
    RECT r{10, 20, 10, 20};
    int height = DrawTextA(dc, text, -1, &r, format | DT_CALCRECT);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    DeleteObject(f);
    EXPECT_EQ(height, *text ? r.bottom - r.top : 0) << text;  // an empty text answers 0
    return SIZE{r.right - 10, r.bottom - 20};
  }
  HWND window = nullptr;
};

TEST_F(GdiTest, DrawTextMeasuresLinesAsWindowsLaysThemOut) {
  // The fixed metric: 7 pixels a character, |height| + 3 a line.
  struct Case {
    const char* what;
    const char* text;
    UINT format;
    LONG width, height;
  };
  const std::vector<Case> cases = {
      {"one line", "abc", DT_NOPREFIX, 21, 16},
      {"the widest line and all lines", "ab\ncdef", DT_NOPREFIX, 28, 32},
      {"CR LF is one break", "ab\r\ncd", DT_NOPREFIX, 14, 32},
      {"a lone CR breaks too", "ab\rcd", DT_NOPREFIX, 14, 32},
      {"a break at the end adds no line", "ab\n", DT_NOPREFIX, 14, 16},
      {"empty lines count", "\n\nab", DT_NOPREFIX, 14, 48},
      {"an empty text has no size", "", DT_NOPREFIX, 0, 0},
      {"an empty single line keeps its height", "", DT_NOPREFIX | DT_SINGLELINE, 0, 16},
      {"a single line ignores breaks", "ab\ncd", DT_NOPREFIX | DT_SINGLELINE, 35, 16},
      {"an ampersand prefix is not drawn", "a&bc", 0, 21, 16},
      {"a doubled ampersand draws one", "a&&b", 0, 21, 16},
      {"with DT_NOPREFIX ampersands are text", "a&&b", DT_NOPREFIX, 28, 16},
  };
  for (const Case& c : cases) {
    SIZE s = measure(font("Arial", -13), c.text, c.format);
    EXPECT_EQ(s.cx, c.width) << c.what;
    EXPECT_EQ(s.cy, c.height) << c.what;
  }
  EXPECT_TRUE(sim::balanced({sim::Res::DeviceContext, sim::Res::GdiObject}));
}

TEST_F(GdiTest, DrawTextRecordsWhatItDrawsAndAnswersTheTextHeight) {
  HDC dc = GetDC(window);
  SetTextColor(dc, RGB(1, 2, 3));
  SetBkMode(dc, TRANSPARENT);
  RECT r{0, 0, 100, 40};
  // The stock font's lines are 19 pixels high in the fixed metric.
  EXPECT_EQ(DrawTextA(dc, "one\ntwo", -1, &r, DT_CENTER | DT_VCENTER | DT_NOPREFIX), 38);  // from the top
  EXPECT_EQ(DrawTextA(dc, "one", 2, &r, DT_SINGLELINE | DT_VCENTER), 10 + 19);             // centred: offset + height
  ASSERT_EQ(sim::win::drawnTexts().size(), 2u);
  const auto& d = sim::win::drawnTexts()[1];
  EXPECT_EQ(d.text, "on");
  EXPECT_EQ(d.color, RGB(1, 2, 3));
  EXPECT_EQ(d.bkMode, TRANSPARENT);
  EXPECT_EQ(d.hwnd, window);
  EXPECT_EQ(std::string(d.font.lfFaceName), "System");  // nothing selected: the stock font
  EXPECT_EQ(DrawTextA(nullptr, "x", -1, &r, 0), 0);
  EXPECT_EQ(DrawTextA(dc, nullptr, -1, &r, 0), 0);
  // A long run keeps the latest texts, not every one (a tip an entity of a
  // large drawing grew the record without bound).
  for (int i = 0; i < 20000; ++i) DrawTextA(dc, std::to_string(i).c_str(), -1, &r, DT_SINGLELINE);
  EXPECT_LE(sim::win::drawnTexts().size(), 4096u);
  EXPECT_EQ(sim::win::drawnTexts().back().text, "19999");
  ReleaseDC(window, dc);
}

TEST_F(GdiTest, DeviceContextsAndFontsOnGoodAndBadInput) {
  HDC dc = GetDC(window);
  ASSERT_TRUE(dc);
  LOGFONTA lf = font("Arial", -13);
  HFONT f = CreateFontIndirectA(&lf);
  ASSERT_TRUE(f);
  EXPECT_EQ(sim::outstanding(sim::Res::GdiObject), 1);
  HGDIOBJ stock = SelectObject(dc, f);
  EXPECT_NE(stock, nullptr);
  EXPECT_EQ(SelectObject(dc, reinterpret_cast<HGDIOBJ>(0x999)), nullptr);  // not an object
  EXPECT_EQ(SelectObject(reinterpret_cast<HDC>(0x999), f), nullptr);       // not a DC
  EXPECT_EQ(sim::win::selectedFont(dc), f);
  EXPECT_FALSE(DeleteObject(f));  // still selected
  EXPECT_EQ(SelectObject(dc, stock), f);
  // GetObjectA: the size asked for, the whole, or part of it.
  LOGFONTA back{};
  EXPECT_EQ(GetObjectA(f, 0, nullptr), int(sizeof(LOGFONTA)));
  EXPECT_EQ(GetObjectA(f, sizeof back, &back), int(sizeof(LOGFONTA)));
  EXPECT_STREQ(back.lfFaceName, "Arial");
  EXPECT_EQ(back.lfHeight, -13);
  LONG height = 0;
  EXPECT_EQ(GetObjectA(f, sizeof height, &height), int(sizeof height));
  EXPECT_EQ(height, -13);
  EXPECT_EQ(GetObjectA(reinterpret_cast<HANDLE>(0x999), sizeof back, &back), 0);
  // A DC goes back only to the window it came from, and once.
  HWND other = make(nullptr, RECT{0, 0, 10, 10});
  EXPECT_EQ(ReleaseDC(other, dc), 0);
  EXPECT_EQ(ReleaseDC(window, dc), 1);
  EXPECT_EQ(ReleaseDC(window, dc), 0);
  // A paint DC is ended, not released.
  PAINTSTRUCT ps;
  HDC paint = BeginPaint(window, &ps);
  EXPECT_EQ(ReleaseDC(window, paint), 0);
  EXPECT_TRUE(EndPaint(window, &ps));
  EXPECT_FALSE(EndPaint(window, &ps));
  EXPECT_TRUE(DeleteObject(f));
  EXPECT_FALSE(DeleteObject(f));
  EXPECT_TRUE(sim::balanced({sim::Res::DeviceContext, sim::Res::GdiObject}));
}

TEST_F(GdiTest, BeginPaintErasesWithTheClassBrushAndValidates) {
  HWND bare = make(nullptr, RECT{0, 0, 50, 50}, WS_VISIBLE, 0, "TestBare");
  struct Case {
    HWND hwnd;
    BOOL fErase;  // whether the window must still erase
  };
  for (const Case& c : {Case{window, FALSE}, Case{bare, TRUE}}) {
    InvalidateRect(c.hwnd, nullptr, TRUE);
    startRecording();
    PAINTSTRUCT ps;
    BeginPaint(c.hwnd, &ps);
    EXPECT_EQ(names(c.hwnd), (std::vector<std::string>{"WM_ERASEBKGND"}));
    EXPECT_EQ(ps.fErase, c.fErase);
    EXPECT_EQ(ps.rcPaint.right, 50 + (c.hwnd == window ? 150 : 0));
    EndPaint(c.hwnd, &ps);
    EXPECT_FALSE(sim::win::paintPending(c.hwnd));
  }
}

TEST_F(GdiTest, SystemColoursAreTheStandardScheme) {
  EXPECT_EQ(GetSysColor(COLOR_INFOBK), RGB(255, 255, 225));
  EXPECT_EQ(GetSysColor(COLOR_INFOTEXT), RGB(0, 0, 0));
  EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
  EXPECT_NE(GetSysColorBrush(COLOR_INFOBK), nullptr);
  EXPECT_NE(GetSysColorBrush(COLOR_INFOBK), GetSysColorBrush(COLOR_WINDOW));
  EXPECT_EQ(GetSysColorBrush(99), nullptr);
}

// Real metrics: Arial and its companions resolve to the metric-compatible
// Liberation faces of Debian's fonts-liberation.
TEST(RealFontMetrics, FacesResolveByNameWeightAndSlant) {
  struct Case {
    const char* face;
    LONG weight;
    BYTE italic;
    const char* file;
  };
  const std::vector<Case> cases = {
      {"Arial", FW_NORMAL, 0, "LiberationSans-Regular.ttf"},
      {"arial", FW_DONTCARE, 0, "LiberationSans-Regular.ttf"},
      {"Arial", FW_BOLD, 0, "LiberationSans-Bold.ttf"},
      {"Arial", FW_NORMAL, 1, "LiberationSans-Italic.ttf"},
      {"Arial", FW_BOLD, 1, "LiberationSans-BoldItalic.ttf"},
      {"Times New Roman", FW_NORMAL, 0, "LiberationSerif-Regular.ttf"},
      {"Courier New", FW_BOLD, 0, "LiberationMono-Bold.ttf"},
  };
  for (const Case& c : cases) {
    sim::win::FontFace face;
    ASSERT_TRUE(sim::win::resolveFont(font(c.face, -13, c.weight, c.italic), &face)) << c.face;
    EXPECT_EQ(face.file.substr(face.file.rfind('/') + 1), c.file) << c.face << " " << c.weight;
    EXPECT_FALSE(face.syntheticBold) << c.face;
  }
}

// The faces found without fontconfig's configuration (the tip's Arial and
// its companions) are the very files, families and styles fontconfig
// chooses for the same request: asked here of fontconfig itself.
TEST(RealFontMetrics, FacesKnownWithoutFontconfigAreTheOnesItChooses) {
  ASSERT_TRUE(FcInit());
  for (const char* name :
       {"Arial", "ARIAL", "Times New Roman", "Courier New", "Liberation Sans", "Liberation Serif", "Liberation Mono"})
    for (LONG weight : {FW_DONTCARE, FW_NORMAL, FW_BOLD})
      for (BYTE italic : {0, 1}) {
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name));
        FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight == FW_DONTCARE ? FW_NORMAL : weight));
        FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* found = FcFontMatch(nullptr, pattern, &result);
        FcPatternDestroy(pattern);
        ASSERT_NE(found, nullptr) << name;
        FcChar8 *file = nullptr, *family = nullptr, *style = nullptr;
        ASSERT_EQ(FcPatternGetString(found, FC_FILE, 0, &file), FcResultMatch);
        ASSERT_EQ(FcPatternGetString(found, FC_FAMILY, 0, &family), FcResultMatch);
        ASSERT_EQ(FcPatternGetString(found, FC_STYLE, 0, &style), FcResultMatch);
        sim::win::FontFace face;
        ASSERT_TRUE(sim::win::resolveFont(font(name, -13, weight, italic), &face)) << name;
        EXPECT_EQ(face.file, reinterpret_cast<const char*>(file)) << name << " " << weight << " " << int(italic);
        EXPECT_EQ(face.family, reinterpret_cast<const char*>(family)) << name;
        EXPECT_EQ(face.style, reinterpret_cast<const char*>(style)) << name << " " << weight << " " << int(italic);
        EXPECT_EQ(face.index, 0) << name;
        FcPatternDestroy(found);
      }
  FcFini();
}

TEST(RealFontMetrics, HeightsAreReadAsWindowsReadsThem) {
  // Liberation Sans: 2048 units per em, Windows ascent 1854 and descent 434.
  struct Case {
    LONG height;
    int ppem, ascent, descent;
  };
  const std::vector<Case> cases = {
      {-13, 13, 12, 3},                   // character height: the em is 13 pixels
      {13, 11, 10, 2},                    // cell height: the largest size whose cell fits in 13
      {-26, 26, 24, 6}, {30, 27, 24, 6},  // the 27-pixel em rounds to a cell of 24 + 6
      {-16, 16, 14, 3},                   // ascent and descent rounded, not rounded up
      {-11, 11, 10, 2}, {0, 14, 13, 3},   // the default size
  };
  for (const Case& c : cases) {
    sim::win::FontFace face;
    ASSERT_TRUE(sim::win::resolveFont(font("Arial", c.height), &face));
    EXPECT_EQ(face.ppem, c.ppem) << c.height;
    EXPECT_EQ(face.ascent, c.ascent) << c.height;
    EXPECT_EQ(face.descent, c.descent) << c.height;
    EXPECT_EQ(sim::win::realMetric(font("Arial", c.height), "x").cy, c.ascent + c.descent) << c.height;
    if (c.height > 0) {
      EXPECT_LE(c.ascent + c.descent, c.height);
    }
  }
}

// A stored height may be any 32-bit value: beyond 4096 pixels either way
// (-2^31 included, which has no positive counterpart) it is 4096.
TEST(RealFontMetrics, HeightsOfAnyStoredValueAreAtMost4096Pixels) {
  for (LONG height : {LONG(INT32_MIN), LONG(-4097), LONG(INT32_MAX)}) {
    sim::win::FontFace face;
    ASSERT_TRUE(sim::win::resolveFont(font("Arial", height), &face));
    EXPECT_EQ(face.ppem, height < 0 ? 4096 : 3666) << height;  // the largest em whose cell fits in 4096
    EXPECT_EQ(sim::win::fixedMetric(font("Arial", height), "x").cy, 4099) << height;
  }
}

TEST(RealFontMetrics, WidthsAreArialsAdvancesRoundedPerCharacter) {
  // Arial's advances (of 2048): H 1479, e 1139, l 455, o 1139; at 13 pixels
  // per em they round to 9, 7, 3, 3 and 7.
  EXPECT_EQ(sim::win::realMetric(font("Arial", -13), "Hello").cx, 29);
  EXPECT_EQ(sim::win::realMetric(font("Arial", -26), "Hello").cx, 59);
  EXPECT_EQ(sim::win::realMetric(font("Arial", -13), "").cx, 0);
  LONG regular = sim::win::realMetric(font("Arial", -13), "Layer WALLS").cx;
  EXPECT_GT(sim::win::realMetric(font("Arial", -13, FW_BOLD), "Layer WALLS").cx, regular);
  EXPECT_EQ(sim::win::realMetric(font("Arial", -13, FW_NORMAL, 1), "Layer WALLS").cx, regular);  // same advances
  EXPECT_GT(sim::win::realMetric(font("Arial", -13), "WWWW").cx, sim::win::realMetric(font("Arial", -13), "iiii").cx);
  // Code page 1252: the euro sign is a glyph of its own, as wide as a digit in Arial.
  EXPECT_EQ(sim::win::realMetric(font("Arial", -13), "\x80").cx, sim::win::realMetric(font("Arial", -13), "0").cx);
  // A width asks for that average character width.
  LOGFONTA wide = font("Arial", -13);
  wide.lfWidth = 12;
  EXPECT_GT(sim::win::realMetric(wide, "Hello").cx, 29);
}

TEST(RealFontMetrics, BoldOnAFaceWithoutBoldIsWidenedAPixelAGlyph) {
  sim::win::FontFace face;
  LOGFONTA bold = font("DejaVu Math TeX Gyre", -13, FW_BOLD);
  if (!sim::win::resolveFont(bold, &face) || face.family != "DejaVu Math TeX Gyre")
    GTEST_SKIP() << "no installed face without a bold variant";
  EXPECT_TRUE(face.syntheticBold);
  EXPECT_EQ(sim::win::realMetric(bold, "abcd").cx,
            sim::win::realMetric(font("DejaVu Math TeX Gyre", -13), "abcd").cx + 4);
}

TEST_F(GdiTest, DrawTextMeasuresWithRealMetricsOnceInstalled) {
  LOGFONTA tip = font("Arial", -13);
  SIZE fixed = measure(tip, "Hello\nHello world");
  ASSERT_TRUE(sim::win::useRealFontMetrics());
  SIZE real = measure(tip, "Hello\nHello world");
  EXPECT_EQ(real.cy, 2 * 15);
  EXPECT_EQ(real.cx, sim::win::realMetric(tip, "Hello world").cx);
  EXPECT_NE(real.cx, fixed.cx);
  sim::reset();  // the measurer survives a reset, as the editor installed it
  registerClass("TestWnd", 0, nullptr);
  window = make(nullptr, RECT{0, 0, 200, 100});
  EXPECT_EQ(measure(tip, "Hello").cx, 29);
  sim::win::setTextMeasurer(nullptr);
  EXPECT_EQ(measure(tip, "Hello").cx, 35);
}

}  // namespace
