// 3D solids of the substitute drawing: boxes, spheres and cylinders whose
// mass properties and surface area are computed, and bodies read from a
// drawing that the substitute does not model.
#include <cmath>

#include "sim/core/db/body_facts.h"
#include "sim/core/db/geometry.h"
#include "sim/core/db/shapes.h"
#include "sim/core/db/solids.h"
#include "sim/core/math/trig.h"
#include "sim/core/world.h"

namespace sim::db {
namespace {

using geom::kPi;

enum class Kind { Box, Sphere, Cylinder, Unmodelled };

class Solid : public DbEntity<AcDb3dSolid>, public BodyFacts {
 public:
  std::string factsMissing() const override { return mKind == Kind::Unmodelled ? mReason : std::string(); }

  Acad::ErrorStatus getMassProp(double& volume, AcGePoint3d& centroid, double momInertia[3], double prodInertia[3],
                                double prinMoments[3], AcGeVector3d prinAxes[3], double radiiGyration[3],
                                AcDbExtents& extents) const override {
    logCall("AcDb3dSolid::getMassProp");
    if (shouldFail("AcDb3dSolid::getMassProp") || mKind == Kind::Unmodelled) return Acad::eGeneralModelingFailure;
    // Moments about the centroid's own axes, then moved to the world axes.
    double v = 0, ic[3] = {0, 0, 0};
    double a = mSize.x, b = mSize.y, c = mSize.z, r = mRadius, h = mSize.z;
    switch (mKind) {
      case Kind::Box:
        v = a * b * c;
        ic[0] = v * (b * b + c * c) / 12;
        ic[1] = v * (a * a + c * c) / 12;
        ic[2] = v * (a * a + b * b) / 12;
        break;
      case Kind::Sphere:
        v = 4.0 / 3.0 * kPi * r * r * r;
        ic[0] = ic[1] = ic[2] = 0.4 * v * r * r;
        break;
      case Kind::Cylinder:
        v = kPi * r * r * h;
        ic[0] = ic[1] = v * (3 * r * r + h * h) / 12;
        ic[2] = v * r * r / 2;
        break;
      case Kind::Unmodelled: break;
    }
    const AcGePoint3d& g = mCenter;
    volume = v;
    centroid = g;
    momInertia[0] = ic[0] + v * (g.y * g.y + g.z * g.z);
    momInertia[1] = ic[1] + v * (g.x * g.x + g.z * g.z);
    momInertia[2] = ic[2] + v * (g.x * g.x + g.y * g.y);
    prodInertia[0] = v * g.x * g.y;
    prodInertia[1] = v * g.y * g.z;
    prodInertia[2] = v * g.z * g.x;
    for (int i = 0; i < 3; ++i) {
      prinMoments[i] = ic[i];
      radiiGyration[i] = v > 0 ? std::sqrt(momInertia[i] / v) : 0;
    }
    prinAxes[0] = AcGeVector3d::kXAxis;
    prinAxes[1] = AcGeVector3d::kYAxis;
    prinAxes[2] = AcGeVector3d::kZAxis;
    Extents box;
    bounds(box);
    extents.set(box.lo, box.hi);
    return finiteMeasure(Acad::eOk, volume);
  }

  Acad::ErrorStatus getArea(double& area) const override {
    logCall("AcDb3dSolid::getArea");
    if (shouldFail("AcDb3dSolid::getArea") || mKind == Kind::Unmodelled) return Acad::eGeneralModelingFailure;
    double a = mSize.x, b = mSize.y, c = mSize.z, r = mRadius, h = mSize.z;
    switch (mKind) {
      case Kind::Box: area = 2 * (a * b + b * c + c * a); break;
      case Kind::Sphere: area = 4 * kPi * r * r; break;
      case Kind::Cylinder: area = 2 * kPi * r * r + 2 * kPi * r * h; break;
      case Kind::Unmodelled: break;
    }
    return finiteMeasure(Acad::eOk, area);
  }

  void bounds(Extents& box) const {
    AcGeVector3d half(mSize.x / 2, mSize.y / 2, mSize.z / 2);
    box.add(mCenter + half * -1.0);
    box.add(mCenter + half);
  }

  bool extents(Extents& box, const AcGeMatrix3d* m) const override {
    Extents own;
    bounds(own);
    for (int i = 0; i < 8; ++i)
      box.add(geom::apply(
          m, AcGePoint3d(i & 1 ? own.hi.x : own.lo.x, i & 2 ? own.hi.y : own.lo.y, i & 4 ? own.hi.z : own.lo.z)));
    return true;
  }

  // Seen from above: the box's footprint, or the circle of a round body.
  bool pick(const PickQuery& q, const AcGeMatrix3d* m, double& d) const override {
    std::vector<AcGePoint3d> outline;
    if (mKind == Kind::Sphere || mKind == Kind::Cylinder) {
      const int n = 48;
      for (int i = 0; i < n; ++i) {
        double t = 2 * kPi * i / n;
        outline.push_back(
            geom::apply(m, mCenter + AcGeVector3d(mRadius * sim::math::cos(t), mRadius * sim::math::sin(t), 0)));
      }
    } else {
      Extents own;
      bounds(own);
      outline =
          shapes::parallelogram(AcGePoint3d(own.lo.x, own.lo.y, own.lo.z), AcGeVector3d(own.hi.x - own.lo.x, 0, 0),
                                AcGeVector3d(0, own.hi.y - own.lo.y, 0), m);
    }
    return shapes::areaHit(q, outline, d);
  }

  Kind mKind = Kind::Box;
  AcGePoint3d mCenter;
  AcGeVector3d mSize;  // extents along the axes
  double mRadius = 0;
  std::string mReason;  // why an unmodelled body has no facts
};

AcDbObjectId add(const EntityProps& props, Kind kind, const AcGePoint3d& center, const AcGeVector3d& size,
                 double radius) {
  auto s = std::make_unique<Solid>();
  s->mKind = kind;
  s->mCenter = center;
  s->mSize = size;
  s->mRadius = radius;
  return addEntity(std::move(s), props);
}

}  // namespace

AcDbObjectId addBox(const EntityProps& props, const AcGePoint3d& center, double xLength, double yLength,
                    double zLength) {
  if (!(xLength > 0) || !(yLength > 0) || !(zLength > 0)) return AcDbObjectId();
  return add(props, Kind::Box, center, AcGeVector3d(xLength, yLength, zLength), 0);
}

AcDbObjectId addSphere(const EntityProps& props, const AcGePoint3d& center, double radius) {
  if (!(radius > 0)) return AcDbObjectId();
  return add(props, Kind::Sphere, center, AcGeVector3d(2 * radius, 2 * radius, 2 * radius), radius);
}

AcDbObjectId addCylinder(const EntityProps& props, const AcGePoint3d& center, double radius, double height) {
  if (!(radius > 0) || !(height > 0)) return AcDbObjectId();
  return add(props, Kind::Cylinder, center, AcGeVector3d(2 * radius, 2 * radius, height), radius);
}

AcDbObjectId addUnmodelledSolid(const EntityProps& props, const AcGePoint3d& lo, const AcGePoint3d& hi,
                                const std::string& reason) {
  if (!(hi.x >= lo.x) || !(hi.y >= lo.y) || !(hi.z >= lo.z)) return AcDbObjectId();
  AcGePoint3d center((lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2);
  AcDbObjectId id = add(props, Kind::Unmodelled, center, hi - lo, 0);
  if (auto* s = findAs<Solid>(id)) s->mReason = reason.empty() ? "body not modelled" : reason;
  return id;
}

}  // namespace sim::db
