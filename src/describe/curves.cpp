// Facts of points and curves: length, enclosed area and elevation of every
// curve, then those of lines, circles and arcs.
#include <cmath>

#include "describe/families.h"
#include "host/acdb_entities.h"
#include "resources/texts.h"
#include "shell/state.h"

namespace {

using F = TemplateFieldId;

// Surveyor's units turn angles into bearings.
constexpr int kSurveyorUnits = 4;
// Degrees, minutes and seconds: included angles when bearings are current.
constexpr int kDegreesMinutesSeconds = 1;

void appendElevation(Description& d, double z) {
  std::string text = formatDistance(z);
  d.note(F::kElevation, text, z);
  d.detailsText += fillFormat(TextId::kElevation, text.c_str());
}

}  // namespace

void describePoint(AcDbEntity* entity, Description& d) {
  AcDbPoint* point = static_cast<AcDbPoint*>(entity);
  double z = point->position().z;
  if (point->normal() == AcGeVector3d::kZAxis && !isNearZero(z)) appendElevation(d, z);
}

void describeCurve(AcDbEntity* entity, Description& d) {
  AcDbCurve* curve = static_cast<AcDbCurve*>(entity);
  double length = 0;
  double endParam = 0;
  if (curve->getEndParam(endParam) == Acad::eOk) {
    double dist = 0;
    if (curve->getDistAtParam(endParam, dist) == Acad::eOk) length = dist;
  }
  std::string lengthText = formatDistance(length);
  d.note(F::kLength, lengthText, length);
  d.detailsText += fillFormat(TextId::kLength, lengthText.c_str());

  double area = 0;
  if (curve->getArea(area) == Acad::eOk) appendAreaText(d, area);

  AcGePlane plane;
  AcDb::Planarity planarity = AcDb::kNonPlanar;
  if (curve->getPlane(plane, planarity) == Acad::eOk) {
    if (planarity == AcDb::kPlanar) {
      double z = plane.pointOnPlane().z;
      if (plane.normal() == AcGeVector3d::kZAxis && !isNearZero(z)) appendElevation(d, z);
    } else if (planarity == AcDb::kLinear) {
      AcGePoint3d start, end;
      if (curve->getStartPoint(start) == Acad::eOk && curve->getEndPoint(end) == Acad::eOk) {
        // A line that climbs has no one elevation.
        if (!isNearZero(start.z) && start.z == end.z) appendElevation(d, start.z);
      }
    }
  }
}

void describeLine(AcDbEntity* entity, Description& d) {
  describeCurve(entity, d);
  AcDbLine* line = static_cast<AcDbLine*>(entity);
  AcGePoint3d s = line->startPoint();
  AcGePoint3d e = line->endPoint();
  double dx = e.x - s.x, dy = e.y - s.y, dz = e.z - s.z;
  d.noteDistance(F::kDx, dx);
  d.noteDistance(F::kDy, dy);
  d.noteDistance(F::kDz, dz);
  if (isNearZero(dz)) {
    double angle;
    if (dy == 0)
      angle = dx >= 0 ? 0.0 : kPi;
    else
      angle = std::atan2(dy, dx);
    TextId label = d.units.angularUnits == kSurveyorUnits ? TextId::kBearing : TextId::kAngle;
    std::string angleText = formatAngle(angle);
    d.note(F::kAngle, angleText, angle);
    d.noteAngle(F::kBearing, angle, kSurveyorUnits);
    d.detailsText += fillFormat(label, angleText.c_str());
    return;
  }
  d.detailsText += fillFormat(TextId::kDeltaX, formatDistance(dx).c_str());
  d.detailsText += fillFormat(TextId::kDeltaY, formatDistance(dy).c_str());
  d.detailsText += fillFormat(TextId::kDeltaZ, formatDistance(dz).c_str());
}

void describeCircle(AcDbEntity* entity, Description& d) {
  describeCurve(entity, d);
  AcDbCircle* circle = static_cast<AcDbCircle*>(entity);
  double radius = circle->radius();
  std::string diameter = formatDistance(2 * radius);
  d.note(F::kDiameter, diameter, 2 * radius);
  d.noteDistance(F::kRadius, radius);
  d.detailsText += fillFormat(TextId::kDiameter, diameter.c_str());
}

void describeArc(AcDbEntity* entity, Description& d) {
  describeCurve(entity, d);
  AcDbArc* arc = static_cast<AcDbArc*>(entity);
  std::string radiusText = formatDistance(arc->radius());
  d.note(F::kRadius, radiusText, arc->radius());
  std::string radius = fillFormat(TextId::kRadius, radiusText.c_str());
  if (!d.detailsText.empty()) d.detailsText += slot(TextId::kLineBreak);
  d.detailsText += radius;
  double e = arc->endAngle();
  double s = arc->startAngle();
  if (!(s < e)) e += 2 * kPi;
  int unit = d.units.angularUnits == kSurveyorUnits ? kDegreesMinutesSeconds : -1;
  std::string included = formatAngle(e - s, unit);
  d.note(F::kIncludedAngle, included, e - s);
  d.detailsText += fillFormat(TextId::kIncludedAngle, included.c_str());
}
