// The line entity of the substitute drawing.
#include <cmath>
#include <memory>

#include "sim/core/db/curve_base.h"
#include "sim/core/db/entities.h"

namespace sim::db {
namespace {

class Line : public CurveBase<AcDbLine> {
 public:
  AcGePoint3d startPoint() const override { return mStart; }
  AcGePoint3d endPoint() const override { return mEnd; }
  AcGeVector3d normal() const override { return mExtrusion ? mExtrusion->normal : AcGeVector3d::kZAxis; }
  double thickness() const override { return mExtrusion ? mExtrusion->thickness : 0; }
  bool isClosed() const override { return false; }
  double length() const { return mStart.distanceTo(mEnd); }
  Acad::ErrorStatus getEndParam(double& p) const override {
    p = length();
    return Acad::eOk;
  }
  Acad::ErrorStatus getPointAtParam(double p, AcGePoint3d& out) const override {
    double len = length();
    if (!paramWithin(p, 0, len)) return Acad::eInvalidInput;
    out = len > 0 ? mStart + (mEnd - mStart) * (p / len) : mStart;
    return Acad::eOk;
  }
  Acad::ErrorStatus getDistAtParam(double p, double& d) const override {
    if (!paramWithin(p, 0, length())) return Acad::eInvalidInput;
    d = p;
    return finiteMeasure(Acad::eOk, d);
  }
  Acad::ErrorStatus getArea(double& a) const override {
    a = 0;
    return Acad::eOk;
  }
  Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override {
    planarity = geom::planeOfPoints({mStart, mEnd}, plane);
    return Acad::eOk;
  }
  bool extents(Extents& box, const AcGeMatrix3d* m) const override {
    box.add(geom::apply(m, mStart));
    box.add(geom::apply(m, mEnd));
    return true;
  }
  bool pick(const PickQuery& q, const AcGeMatrix3d* m, double& d) const override {
    return geom::segmentHit(q, geom::apply(m, mStart), geom::apply(m, mEnd), d);
  }
  // The normal and thickness of a line that has others than the Z axis and
  // none: nearly every line has those, and keeps no room for them.
  struct Extrusion {
    AcGeVector3d normal;
    double thickness;
  };
  AcGePoint3d mStart, mEnd;
  std::unique_ptr<const Extrusion> mExtrusion;
};

AcGePoint3d pointGroup(const resbuf* rb) {
  return AcGePoint3d(rb->resval.rpoint[0], rb->resval.rpoint[1], rb->resval.rpoint[2]);
}

AcDbObjectId makeLine(const resbuf* groups, const EntityProps& props) {
  const resbuf* s = findGroup(groups, 10);
  const resbuf* e = findGroup(groups, 11);
  if (!s || !e) return AcDbObjectId();
  return addLine(props, pointGroup(s), pointGroup(e));
}

[[maybe_unused]] const bool registered = (registerEntmake("LINE", makeLine), true);

}  // namespace

AcDbObjectId addLine(const EntityProps& props, const AcGePoint3d& start, const AcGePoint3d& end,
                     const AcGeVector3d& normal, double thickness) {
  // The Z axis, nearly every line's, is a unit vector already.
  bool zAxis = normal.x == 0 && normal.y == 0 && normal.z == 1;
  if (!zAxis && normal.length() < 1e-12) return AcDbObjectId();
  auto l = std::make_unique<Line>();
  l->mStart = start;
  l->mEnd = end;
  AcGeVector3d n = zAxis ? normal : normal.normal();
  if (!(n.x == 0 && n.y == 0 && n.z == 1) || thickness != 0)
    l->mExtrusion = std::make_unique<const Line::Extrusion>(Line::Extrusion{n, thickness});
  return addEntity(std::move(l), props);
}

}  // namespace sim::db
