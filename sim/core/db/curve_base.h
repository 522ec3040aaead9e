// Shared answers of the curve kinds: what an AcDbCurve answers when a kind
// has nothing better, and the pick and extents of curves given as polygons.
#pragma once

#include <algorithm>
#include <cmath>
#include <memory>

#include "sim/core/db/closest_point.h"
#include "sim/core/db/database.h"
#include "sim/core/db/geometry.h"

namespace sim::db {

template <class Host>
class CurveBase : public DbEntity<Host> {
 public:
  bool isPeriodic() const override { return false; }
  Acad::ErrorStatus getStartParam(double& p) const override {
    p = 0;
    return Acad::eOk;
  }
  Acad::ErrorStatus getStartPoint(AcGePoint3d& p) const override {
    double t;
    Acad::ErrorStatus es = this->getStartParam(t);
    return es == Acad::eOk ? this->getPointAtParam(t, p) : es;
  }
  Acad::ErrorStatus getEndPoint(AcGePoint3d& p) const override {
    double t;
    Acad::ErrorStatus es = this->getEndParam(t);
    return es == Acad::eOk ? this->getPointAtParam(t, p) : es;
  }
  Acad::ErrorStatus getParamAtPoint(const AcGePoint3d& p, double& t) const override {
    return paramOfPointOnCurve(*this, p, t);
  }
  Acad::ErrorStatus getClosestPointTo(const AcGePoint3d& given, AcGePoint3d& nearest,
                                      Adesk::Boolean /*extend*/) const override {
    double t;
    return closestPointOfCurve(*this, given, nearest, t);
  }
};

// Curves drawn as one conic section in their plane (circles, arcs,
// ellipses): `Self` gives conic(), mCenter and mNormal; the plane, extents
// and pick follow from them.
template <class Host, class Self>
class ConicCurve : public CurveBase<Host> {
 public:
  Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override {
    plane.set(self().mCenter, self().mNormal);
    planarity = AcDb::kPlanar;
    return Acad::eOk;
  }
  bool extents(Extents& box, const AcGeMatrix3d* m) const override {
    geom::conicExtents(self().conic().transformed(m), box);
    return true;
  }
  // In world coordinates (a pick of model space) with the polygon of the
  // last pick square's size kept (an ellipse's; a circle needs none).
  bool pick(const PickQuery& q, const AcGeMatrix3d* m, double& d) const override {
    if (m) return geom::conicHit(q, self().conic().transformed(m), d);
    return geom::conicHit(q, self().conic(), d, &mPolygon);
  }

 private:
  const Self& self() const { return static_cast<const Self&>(*this); }
  mutable std::unique_ptr<geom::ConicPolygon> mPolygon;
};

// Whether a parameter lies in a range, allowing for rounding.
inline bool paramWithin(double p, double lo, double hi) {
  double tol = 1e-12 * (1 + std::max(std::fabs(lo), std::fabs(hi)));
  return p >= lo - tol && p <= hi + tol;
}

}  // namespace sim::db
