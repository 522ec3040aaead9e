// Facts of block references (block name or external-reference path, scale,
// rotation) and of raster images (file names, scale, rotation, display
// settings and clipping).
#include <vector>

#include "describe/families.h"
#include "describe/records.h"
#include "host/acdb_entities.h"
#include "host/acdb_images.h"
#include "host/acdb_symbols.h"
#include "host/win32.h"
#include "resources/texts.h"

namespace {

using F = TemplateFieldId;

// The scale facts: each factor, and the one the tip shows when all agree.
void noteScale(Description& d, double sx, double sy, double sz, bool uniform, bool hasZ) {
  if (!d.facts) return;
  d.noteNumber(F::kXScale, sx);
  d.noteNumber(F::kYScale, sy);
  if (hasZ) d.noteNumber(F::kZScale, sz);
  if (uniform) d.noteNumber(F::kScale, sx);
}

// An image is flat: the third field of a three-field scale shows this.
constexpr double kImageZScale = 1.0;

// The scale fact: one factor when all agree, else all of them.
std::string scaleText(int p, double sx, double sy, double sz, bool uniform) {
  if (uniform) return fillFormat(TextId::kScale, p, sx);
  return fillFormat(TextId::kScalePerAxis, p, sx, p, sy, p, sz);
}

// The rotation fact of a direction given in world coordinates, measured in
// the current user coordinate system; empty when the direction leaves its
// XY plane.
std::string rotationText(AcGeVector3d direction, Description& d) {
  AcGeMatrix3d ucs;
  acdbUcsMatrix(ucs);
  direction.transformBy(ucs.inverse());
  if (!isNearZero(direction.z)) return std::string();
  double angle = axisAngle(direction);
  std::string text = formatAngle(angle);
  d.note(F::kRotation, text, angle);
  return fillFormat(TextId::kRotation, text.c_str());
}

// The two file names compared as the file system compares them.
bool sameFileName(const char* a, const char* b) {
  std::vector<char> x(a, a + std::char_traits<char>::length(a) + 1);
  std::vector<char> y(b, b + std::char_traits<char>::length(b) + 1);
  CharUpperA(x.data());
  CharUpperA(y.data());
  return std::string(x.data()) == std::string(y.data());
}

// The image text of a definition: empty for an embedded image.
std::string imageText(const AcDbRasterImageDef* def, Description& d) {
  if (def->isEmbedded()) return std::string();
  const char* stored = def->sourceFileName() ? def->sourceFileName() : "";
  const char* active = def->activeFileName() ? def->activeFileName() : "";
  if (d.facts) {
    d.note(F::kImage, stored);
    d.note(F::kActiveFile, active);
  }
  if (sameFileName(stored, active)) return fillFormat(TextId::kImage, stored);
  return fillFormat(TextId::kImageAndPath, stored, active);
}

}  // namespace

void describeBlockReference(AcDbEntity* entity, Description& d) {
  AcDbBlockReference* reference = static_cast<AcDbBlockReference*>(entity);
  int p = d.units.linearPrecision;

  AcDbBlockTableRecord* block = nullptr;
  if (openObjectAs(reference->blockTableRecord(), block)) {
    std::string name = recordNameOf(block);
    char* pathCopy = nullptr;
    if (block->pathName(pathCopy) != Acad::eOk) pathCopy = nullptr;
    std::string path = pathCopy ? pathCopy : "";
    std::string text;
    if (d.facts) {
      d.note(F::kBlock, name);
      if (!path.empty()) d.note(F::kPath, path);
    }
    if (block->isFromExternalReference())
      text = fillFormat(TextId::kXref, name.c_str(), path.c_str());
    else if (block->isFromOverlayReference())
      text = fillFormat(TextId::kXrefOverlay, name.c_str(), path.c_str());
    else
      text = fillFormat(TextId::kBlock, name.c_str());
    block->close();
    takeHostCopy(pathCopy);
    d.detailsText += text;
  }

  AcGeScale3d s = reference->scaleFactors();
  bool uniform = isNearEqual(s.sy, s.sx) && isNearEqual(s.sz, s.sx);
  noteScale(d, s.sx, s.sy, s.sz, uniform, true);
  d.detailsText += scaleText(p, s.sx, s.sy, s.sz, uniform);

  AcGeVector3d xAxis = AcGeVector3d::kXAxis;
  xAxis.transformBy(reference->blockTransform());
  d.detailsText += rotationText(xAxis, d);
}

void describeRasterImage(AcDbEntity* entity, Description& d) {
  AcDbRasterImage* image = static_cast<AcDbRasterImage*>(entity);
  int p = d.units.linearPrecision;

  // Any object opens; only an image definition has file names to show.
  AcDbObject* def = nullptr;
  if (openObjectAs(image->imageDefId(), AcDbObject::desc(), def)) {
    std::string text;
    if (def->isKindOf(AcDbRasterImageDef::desc())) text = imageText(static_cast<AcDbRasterImageDef*>(def), d);
    def->close();
    d.detailsText += text;
  }
  d.detailsText += slot(TextId::kLineBreak);

  AcGeVector2d s = image->scale();
  noteScale(d, s.x, s.y, kImageZScale, isNearEqual(s.x, s.y), false);
  d.detailsText += scaleText(p, s.x, s.y, kImageZScale, isNearEqual(s.x, s.y));

  AcGePoint3d origin;
  AcGeVector3d u, v;
  image->getOrientation(origin, u, v);
  d.detailsText += rotationText(u, d);

  d.detailsText += slot(TextId::kLineBreak);
  if (d.facts) {
    d.note(F::kBrightness, decimalText(int(image->brightness())), image->brightness());
    d.note(F::kContrast, decimalText(int(image->contrast())), image->contrast());
    d.note(F::kFade, decimalText(int(image->fade())), image->fade());
  }
  d.detailsText +=
      fillFormat(TextId::kImageDisplay, int(image->brightness()), int(image->contrast()), int(image->fade()));

  if (image->isClipped()) {
    std::string kind;
    AcDbRasterImage::ClipBoundaryType type = image->clipBoundaryType();
    if (type == AcDbRasterImage::kRect) kind = slot(TextId::kRectangle);
    if (type == AcDbRasterImage::kPoly) kind = slot(TextId::kPolygon);
    d.detailsText += slot(TextId::kLineBreak);
    d.detailsText += kind.empty() ? slot(TextId::kClipped) : fillFormat(TextId::kClippedBy, kind.c_str());
    if (d.facts) d.note(F::kClipped, kind.empty() ? factWord(slot(TextId::kClipped)) : kind, 1);
  }
}
