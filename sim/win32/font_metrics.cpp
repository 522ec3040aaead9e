// Text metrics on the real system: GDI itself resolves and measures fonts,
// so the editor's real-metrics switch has nothing to install.

#include "sim/platform/font_metrics.h"

#include <vector>

namespace sim::win {
namespace {

// A screen device context with a font selected, for one measurement.
struct MeasuringDc {
  HDC dc = GetDC(nullptr);
  HFONT font = nullptr;
  HGDIOBJ old = nullptr;
  explicit MeasuringDc(const LOGFONTA& lf) {
    font = CreateFontIndirectA(&lf);
    if (dc && font) old = SelectObject(dc, font);
  }
  ~MeasuringDc() {
    if (dc && old) SelectObject(dc, old);
    if (font) DeleteObject(font);
    if (dc) ReleaseDC(nullptr, dc);
  }
  bool ok() const { return dc && font && old; }
};

}  // namespace

bool resolveFont(const LOGFONTA& font, FontFace* out) {
  MeasuringDc m(font);
  if (!m.ok()) return false;
  char face[LF_FACESIZE] = {0};
  TEXTMETRICA tm{};
  if (!GetTextFaceA(m.dc, sizeof face, face) || !GetTextMetricsA(m.dc, &tm)) return false;
  if (out) {
    out->file.clear();
    out->index = 0;
    out->family = face;
    bool bold = tm.tmWeight >= FW_BOLD, italic = tm.tmItalic != 0;
    out->style = bold && italic ? "Bold Italic" : bold ? "Bold" : italic ? "Italic" : "Regular";
    out->ppem = tm.tmHeight - tm.tmInternalLeading;
    out->ascent = tm.tmAscent;
    out->descent = tm.tmDescent;
    out->syntheticBold = false;
  }
  return true;
}

SIZE realMetric(const LOGFONTA& font, const std::string& line) {
  MeasuringDc m(font);
  SIZE size{0, 0};
  if (!m.ok()) return size;
  TEXTMETRICA tm{};
  GetTextMetricsA(m.dc, &tm);
  if (!line.empty()) GetTextExtentPoint32A(m.dc, line.data(), int(line.size()), &size);
  size.cy = tm.tmHeight;
  return size;
}

// GDI measures with the real fonts already.
bool useRealFontMetrics() { return true; }
bool realFontMissing() { return false; }
bool loadFontConfiguration() { return true; }

}  // namespace sim::win
