// Facts of solids (volume and surface area) and of regions (area and
// perimeter).
#include "describe/families.h"
#include "host/acdb_bodies.h"
#include "host/acdb_entities.h"
#include "host/acdb_symbols.h"
#include "host/ads.h"
#include "resources/texts.h"

namespace {}  // namespace

void describeSolid(AcDbEntity* entity, Description& d) {
  AcDb3dSolid* solid = static_cast<AcDb3dSolid*>(entity);
  int p = d.units.linearPrecision;
  // The editor's solid modeller may write to the command line while it
  // computes; the line feed and the prompt leave the line tidy after it.
  ads_printf("%s", slot(TextId::kLineBreak).c_str());
  double volume = 0, moments[3], products[3], principal[3], gyration[3];
  AcGePoint3d centroid;
  AcGeVector3d axes[3];
  AcDbExtents extents;
  if (solid->getMassProp(volume, centroid, moments, products, principal, axes, gyration, extents) == Acad::eOk) {
    d.noteNumber(TemplateFieldId::kVolume, volume);
    d.detailsText += fillFormat(TextId::kVolume, p, volume);
  }
  acedPostCommandPrompt();
  double area = 0;
  if (solid->getArea(area) == Acad::eOk) {
    d.noteNumber(TemplateFieldId::kSurfaceArea, area);
    d.detailsText += fillFormat(TextId::kSurfaceArea, p, area);
  }
}

void describeRegion(AcDbEntity* entity, Description& d) {
  AcDbRegion* region = static_cast<AcDbRegion*>(entity);
  double area = 0;
  if (region->getArea(area) == Acad::eOk) appendAreaText(d, area);
  double perimeter = 0;
  if (region->getPerimeter(perimeter) == Acad::eOk) {
    std::string text = formatDistance(perimeter);
    d.note(TemplateFieldId::kPerimeter, text, perimeter);
    d.detailsText += fillFormat(TextId::kPerimeter, text.c_str());
  }
}
