// The line entity of the substitute drawing.
#include <cmath>

#include "sim/core/db/curve_base.h"
#include "sim/core/db/entities.h"

namespace sim::db {
namespace {

class Line : public CurveBase<AcDbLine> {
 public:
  AcGePoint3d startPoint() const override { return mStart; }
  AcGePoint3d endPoint() const override { return mEnd; }
  AcGeVector3d normal() const override { return mNormal; }
  double thickness() const override { return mThickness; }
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
  AcGePoint3d mStart, mEnd;
  AcGeVector3d mNormal = AcGeVector3d::kZAxis;
  double mThickness = 0;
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
  if (normal.length() < 1e-12) return AcDbObjectId();
  auto* l = new Line;
  l->mStart = start;
  l->mEnd = end;
  l->mNormal = normal.normal();
  l->mThickness = thickness;
  return addEntity(l, props);
}

}  // namespace sim::db
