// Ellipses and elliptical arcs of the substitute drawing.
#include <cmath>

#include "sim/core/db/curve_base.h"
#include "sim/core/db/entities.h"
#include "sim/core/math/trig.h"

namespace sim::db {
namespace {

class Ellipse : public ConicCurve<AcDbEllipse, Ellipse> {
 public:
  AcGePoint3d center() const override { return mCenter; }
  AcGeVector3d normal() const override { return mNormal; }
  AcGeVector3d majorAxis() const override { return mMajor; }
  AcGeVector3d minorAxis() const override { return mNormal.crossProduct(mMajor) * mRatio; }
  double radiusRatio() const override { return mRatio; }
  double startAngle() const override { return mStart; }
  double endAngle() const override { return mEnd; }
  double sweep() const { return geom::sweepEnd(mStart, mEnd) - mStart; }
  bool isClosed() const override { return sweep() >= geom::kTwoPi - 1e-12; }
  bool isPeriodic() const override { return isClosed(); }
  geom::Conic conic() const {
    geom::Conic c;
    c.center = mCenter;
    c.u = mMajor;
    c.v = minorAxis();
    c.start = mStart;
    c.end = mStart + sweep();
    return c;
  }
  Acad::ErrorStatus getStartParam(double& p) const override {
    p = mStart;
    return Acad::eOk;
  }
  Acad::ErrorStatus getEndParam(double& p) const override {
    p = mStart + sweep();
    return Acad::eOk;
  }
  Acad::ErrorStatus getPointAtParam(double p, AcGePoint3d& out) const override {
    if (!paramWithin(p, mStart, mStart + sweep())) return Acad::eInvalidInput;
    out = conic().at(p);
    return Acad::eOk;
  }
  Acad::ErrorStatus getDistAtParam(double p, double& d) const override {
    if (!paramWithin(p, mStart, mStart + sweep())) return Acad::eInvalidInput;
    d = geom::conicLength(conic(), mStart, p);
    return finiteMeasure(Acad::eOk, d);
  }
  // Full: pi a b; an arc is closed by its chord: a b / 2 (theta - sin theta).
  Acad::ErrorStatus getArea(double& area) const override {
    double a = mMajor.length(), b = a * mRatio, theta = sweep();
    area = isClosed() ? geom::kPi * a * b : a * b / 2 * (theta - sim::math::sin(theta));
    return finiteMeasure(Acad::eOk, area);
  }
  AcGePoint3d mCenter;
  AcGeVector3d mNormal = AcGeVector3d::kZAxis;
  AcGeVector3d mMajor = AcGeVector3d::kXAxis;
  double mRatio = 1;
  double mStart = 0;
  double mEnd = geom::kTwoPi;
};

}  // namespace

AcDbObjectId addEllipse(const EntityProps& props, const AcGePoint3d& center, const AcGeVector3d& normal,
                        const AcGeVector3d& majorAxis, double radiusRatio, double startParam, double endParam) {
  if (normal.length() < 1e-12 || majorAxis.length() < 1e-12 || !(radiusRatio > 0) || radiusRatio > 1)
    return AcDbObjectId();
  AcGeVector3d n = normal.normal();
  if (std::fabs(n.dotProduct(majorAxis.normal())) > 1e-9) return AcDbObjectId();
  auto e = std::make_unique<Ellipse>();
  e->mCenter = center;
  e->mNormal = n;
  e->mMajor = majorAxis;
  e->mRatio = radiusRatio;
  e->mStart = geom::reducedAngle(startParam);
  e->mEnd = geom::reducedAngle(endParam);
  return addEntity(std::move(e), props);
}

}  // namespace sim::db
