// Facts of paper-space viewports (plot scale, perspective, hidden-line
// plotting) and of dimensions (style, style and text overrides).
#include <cmath>
#include <cstring>

#include "describe/families.h"
#include "describe/records.h"
#include "host/acdb_dimensions.h"
#include "host/acdb_entities.h"
#include "host/acdb_symbols.h"
#include "host/acdb_viewport.h"
#include "resources/texts.h"

namespace {

using F = TemplateFieldId;

// The largest numerator tried for a scale fraction.
constexpr int kMaxNumerator = 1000;

// The marker of per-dimension style overrides in the "ACAD" extended data,
// and the place-holder of the measured value in a text override.
const char kOverrideName[] = "DSTYLE";
const char kMeasuredPlaceHolder[] = "<>";

bool isText(const resbuf* rb, short group, const char* text) {
  return rb && rb->restype == group && rb->resval.rstring && std::strcmp(rb->resval.rstring, text) == 0;
}

// The plot scale of a sheet height over a model height, as a fraction with
// a small numerator when one fits.
std::string scaleText(int p, double scale) {
  if (scale >= 1) return fillFormat(TextId::kScale, p, scale);
  double r = 1 / scale;
  for (int n = 1; n <= kMaxNumerator; ++n) {
    double m = n * r;
    double gap = std::ceil(m) - m;
    if (gap > -kTolerance && gap < kTolerance) return fillFormat(TextId::kScaleRatio, double(n), m);
  }
  return fillFormat(TextId::kScaleOneTo, p, r);
}

// A height that gives a meaningful scale: finite and above zero.
bool isUsableHeight(double h) { return std::isfinite(h) && h > 0; }

// Whether the "ACAD" extended data overrides settings of the style: its
// "DSTYLE" text opens a brace that holds something.
bool hasStyleOverride(const AcDbEntity* entity) {
  resbuf* chain = entity->xData("ACAD");
  bool overridden = false;
  for (const resbuf* rb = chain; rb; rb = rb->rbnext) {
    if (!isText(rb, AcDbXdAsciiString, kOverrideName)) continue;
    const resbuf* open = rb->rbnext;
    if (isText(open, AcDbXdControlString, "{")) {
      const resbuf* inside = open->rbnext;
      overridden = inside && !isText(inside, AcDbXdControlString, "}");
    }
    break;
  }
  if (chain) ads_relrb(chain);
  return overridden;
}

}  // namespace

void describeViewport(AcDbEntity* entity, Description& d) {
  AcDbViewport* viewport = static_cast<AcDbViewport*>(entity);
  double height = viewport->height();
  double viewHeight = viewport->viewHeight();
  // A zero, negative or undefined height has no scale to show.
  if (isUsableHeight(height) && isUsableHeight(viewHeight)) {
    std::string scale = scaleText(d.units.linearPrecision, height / viewHeight);
    if (d.facts) d.note(F::kScale, factWord(scale.substr(scale.find(':') + 1)), height / viewHeight);
    d.detailsText += scale;
  }
  bool perspective = viewport->isPerspectiveOn() != 0, hidden = viewport->hiddenLinesRemoved() != 0;
  if (d.facts) {
    d.note(F::kPerspective, perspective ? factWord(slot(TextId::kPerspective)) : std::string(), perspective);
    d.note(F::kHiddenLines, hidden ? factWord(slot(TextId::kHiddenLinesRemoved)) : std::string(), hidden);
  }
  if (perspective) d.detailsText += slot(TextId::kPerspective);
  if (hidden) {
    ensureLineBreak(d.detailsText);
    d.detailsText += slot(TextId::kHiddenLinesRemoved);
  }
}

void describeDimension(AcDbEntity* entity, Description& d) {
  AcDbDimension* dimension = static_cast<AcDbDimension*>(entity);

  AcDbDimStyleTableRecord* style = nullptr;
  if (openObjectAs(dimension->dimensionStyle(), style)) {
    std::string name = recordNameOf(style);
    style->close();
    d.note(F::kStyle, name);
    d.detailsText += fillFormat(TextId::kStyle, name.c_str());
  }

  bool styleOverride = hasStyleOverride(dimension);
  std::string text = takeHostCopy(dimension->dimensionText());
  bool defaultText = text.empty() || text.find(kMeasuredPlaceHolder) != std::string::npos;

  if (d.facts) {
    d.note(F::kStyleOverride, factWord(slot(styleOverride ? TextId::kStyleOverride : TextId::kNoOverrides)),
           styleOverride);
    d.note(F::kTextOverride, factWord(slot(defaultText ? TextId::kDefaultText : TextId::kTextOverride)), !defaultText);
  }
  ensureLineBreak(d.detailsText);
  d.detailsText += slot(styleOverride ? TextId::kStyleOverride : TextId::kNoOverrides);
  d.detailsText += slot(TextId::kComma);
  d.detailsText += slot(defaultText ? TextId::kDefaultText : TextId::kTextOverride);
}
