// Circles and circular arcs of the substitute drawing.
#include <cmath>

#include "sim/core/db/curve_base.h"
#include "sim/core/db/entities.h"
#include "sim/core/math/trig.h"

namespace sim::db {
namespace {

using geom::kTwoPi;

class Circle : public ConicCurve<AcDbCircle, Circle> {
 public:
  AcGePoint3d center() const override { return mCenter; }
  double radius() const override { return mRadius; }
  AcGeVector3d normal() const override { return mNormal; }
  double thickness() const override { return mThickness; }
  bool isClosed() const override { return true; }
  bool isPeriodic() const override { return true; }
  geom::Conic conic() const { return geom::circularArc(mCenter, mRadius, mNormal, 0, kTwoPi); }
  Acad::ErrorStatus getEndParam(double& p) const override {
    p = kTwoPi;
    return Acad::eOk;
  }
  Acad::ErrorStatus getPointAtParam(double p, AcGePoint3d& out) const override {
    out = conic().at(p);
    return Acad::eOk;
  }
  Acad::ErrorStatus getDistAtParam(double p, double& d) const override {
    if (!paramWithin(p, 0, kTwoPi)) return Acad::eInvalidInput;
    d = mRadius * p;
    return finiteMeasure(Acad::eOk, d);
  }
  Acad::ErrorStatus getArea(double& a) const override {
    a = geom::kPi * mRadius * mRadius;
    return finiteMeasure(Acad::eOk, a);
  }
  AcGePoint3d mCenter;
  double mRadius = 0;
  AcGeVector3d mNormal = AcGeVector3d::kZAxis;
  double mThickness = 0;
};

class Arc : public ConicCurve<AcDbArc, Arc> {
 public:
  AcGePoint3d center() const override { return mCenter; }
  double radius() const override { return mRadius; }
  double startAngle() const override { return mStart; }
  double endAngle() const override { return mEnd; }
  AcGeVector3d normal() const override { return mNormal; }
  double thickness() const override { return mThickness; }
  bool isClosed() const override { return false; }
  geom::Conic conic() const { return geom::circularArc(mCenter, mRadius, mNormal, mStart, mEnd); }
  Acad::ErrorStatus getStartParam(double& p) const override {
    p = mStart;
    return Acad::eOk;
  }
  Acad::ErrorStatus getEndParam(double& p) const override {
    p = geom::sweepEnd(mStart, mEnd);
    return Acad::eOk;
  }
  Acad::ErrorStatus getPointAtParam(double p, AcGePoint3d& out) const override {
    if (!paramWithin(p, mStart, geom::sweepEnd(mStart, mEnd))) return Acad::eInvalidInput;
    out = conic().at(p);
    return Acad::eOk;
  }
  Acad::ErrorStatus getDistAtParam(double p, double& d) const override {
    if (!paramWithin(p, mStart, geom::sweepEnd(mStart, mEnd))) return Acad::eInvalidInput;
    d = mRadius * (p - mStart);
    return finiteMeasure(Acad::eOk, d);
  }
  // The segment between the arc and its chord.
  Acad::ErrorStatus getArea(double& a) const override {
    double theta = geom::sweepEnd(mStart, mEnd) - mStart;
    a = mRadius * mRadius / 2 * (theta - sim::math::sin(theta));
    return finiteMeasure(Acad::eOk, a);
  }
  AcGePoint3d mCenter;
  double mRadius = 0;
  double mStart = 0;
  double mEnd = 0;
  AcGeVector3d mNormal = AcGeVector3d::kZAxis;
  double mThickness = 0;
};

AcGeVector3d normalGroup(const resbuf* groups) {
  const resbuf* n = findGroup(groups, 210);
  return n ? AcGeVector3d(n->resval.rpoint[0], n->resval.rpoint[1], n->resval.rpoint[2]) : AcGeVector3d::kZAxis;
}

// ads_entmake gives the center in the object coordinate system.
AcGePoint3d centerGroup(const resbuf* groups, const AcGeVector3d& normal) {
  const resbuf* c = findGroup(groups, 10);
  AcGePoint3d p(c->resval.rpoint[0], c->resval.rpoint[1], c->resval.rpoint[2]);
  return geom::ocsPointToWorld(normal, p);
}

AcDbObjectId makeCircle(const resbuf* groups, const EntityProps& props) {
  const resbuf* r = findGroup(groups, 40);
  if (!findGroup(groups, 10) || !r) return AcDbObjectId();
  AcGeVector3d n = normalGroup(groups);
  return addCircle(props, centerGroup(groups, n), r->resval.rreal, n);
}

AcDbObjectId makeArc(const resbuf* groups, const EntityProps& props) {
  const resbuf* r = findGroup(groups, 40);
  const resbuf* s = findGroup(groups, 50);
  const resbuf* e = findGroup(groups, 51);
  if (!findGroup(groups, 10) || !r || !s || !e) return AcDbObjectId();
  AcGeVector3d n = normalGroup(groups);
  return addArc(props, centerGroup(groups, n), r->resval.rreal, s->resval.rreal, e->resval.rreal, n);
}

[[maybe_unused]] const bool registered = (registerEntmake("CIRCLE", makeCircle), registerEntmake("ARC", makeArc), true);

}  // namespace

AcDbObjectId addCircle(const EntityProps& props, const AcGePoint3d& center, double radius, const AcGeVector3d& normal,
                       double thickness) {
  if (!(radius > 0) || normal.length() < 1e-12) return AcDbObjectId();
  auto c = std::make_unique<Circle>();
  c->mCenter = center;
  c->mRadius = radius;
  c->mNormal = normal.normal();
  c->mThickness = thickness;
  return addEntity(std::move(c), props);
}

AcDbObjectId addArc(const EntityProps& props, const AcGePoint3d& center, double radius, double startAngle,
                    double endAngle, const AcGeVector3d& normal, double thickness) {
  if (!(radius > 0) || normal.length() < 1e-12) return AcDbObjectId();
  auto a = std::make_unique<Arc>();
  a->mCenter = center;
  a->mRadius = radius;
  a->mStart = geom::reducedAngle(startAngle);
  a->mEnd = geom::reducedAngle(endAngle);
  a->mNormal = normal.normal();
  a->mThickness = thickness;
  return addEntity(std::move(a), props);
}

}  // namespace sim::db
