// Solids and regions whose body a drawing file holds: the solid modeller's
// body measured for the queries the editor answers (volume and mass
// properties, surface area; a region's area and perimeter), drawn and
// picked by its edges as the editor shows a body in wireframe.
#include <cmath>
#include <memory>
#include <string>

#include "sim/core/db/acis/acis_body.h"
#include "sim/core/db/body_facts.h"
#include "sim/core/db/generic_entity.h"
#include "sim/core/db/geometry.h"
#include "sim/core/db/solids.h"
#include "sim/core/world.h"

namespace sim::db {
namespace {

AcGePoint3d point(const acis::Vec3& v) { return AcGePoint3d(v.x, v.y, v.z); }

// A measure of a body, worked out at the first query and kept: a tip asks
// for it, and describe-all asks again why the facts are missing.
template <class T>
struct Measured {
  bool ok = false;
  T value{};
  std::string why;
};

// What a body entity of any kind keeps: the body, its wireframe, and the
// measures of the body made so far (dropped with the body).
class BodyHolder : public BodyFacts {
 public:
  std::string factsMissing() const override { return mBody->reason(); }
  void forgetMeasures() {
    mMass.reset();
    mArea.reset();
    mPerimeter.reset();
  }
  template <class T, class Measure>
  const Measured<T>& measured(std::unique_ptr<Measured<T>>& kept, Measure measure) const {
    if (!kept) {
      kept = std::make_unique<Measured<T>>();
      kept->ok = measure(*mBody, kept->value, &kept->why);
    }
    return *kept;
  }
  std::shared_ptr<const acis::Body> mBody;
  GenericShape mShape;
  mutable std::unique_ptr<Measured<acis::MassProperties>> mMass;
  mutable std::unique_ptr<Measured<double>> mArea;  // a solid's surface, a region's area
  mutable std::unique_ptr<Measured<double>> mPerimeter;
};

template <class Host>
class BodyEntity : public DbEntity<Host>, public BodyHolder {
 public:
  bool extents(Extents& box, const AcGeMatrix3d* m) const override { return shapeExtents(mShape, box, m); }
  bool pick(const PickQuery& q, const AcGeMatrix3d* m, double& distance) const override {
    return shapeHit(mShape, q, m, distance);
  }
  // Pictures draw the body's edges, as the editor shows a body in wireframe.
  bool wireframe(std::vector<std::vector<AcGePoint3d>>& edges, const AcGeMatrix3d* m) const override {
    for (const auto& path : mShape.paths) {
      std::vector<AcGePoint3d> chain;
      chain.reserve(path.points.size() + 1);
      for (const AcGePoint3d& p : path.points) chain.push_back(geom::apply(m, p));
      if (path.closed && !chain.empty()) chain.push_back(chain.front());
      edges.push_back(std::move(chain));
    }
    return !mShape.paths.empty();
  }
};

class BodySolid : public BodyEntity<AcDb3dSolid> {
 public:
  const Measured<acis::MassProperties>& mass() const {
    return measured(mMass, [](const acis::Body& b, acis::MassProperties& mp, std::string* why) {
      return acis::massProperties(b, mp, why);
    });
  }
  const Measured<double>& surface() const {
    return measured(
        mArea, [](const acis::Body& b, double& area, std::string* why) { return acis::surfaceArea(b, area, why); });
  }
  // As acis::solidFactsMissing says it.
  std::string factsMissing() const override {
    if (!mass().ok) return mass().why;
    return surface().ok ? std::string() : surface().why;
  }
  Acad::ErrorStatus getMassProp(double& volume, AcGePoint3d& centroid, double momInertia[3], double prodInertia[3],
                                double prinMoments[3], AcGeVector3d prinAxes[3], double radiiGyration[3],
                                AcDbExtents& extents) const override {
    logCall("AcDb3dSolid::getMassProp");
    if (shouldFail("AcDb3dSolid::getMassProp") || !mass().ok) return Acad::eGeneralModelingFailure;
    const acis::MassProperties& mp = mass().value;
    volume = mp.volume;
    centroid = point(mp.centroid);
    for (int i = 0; i < 3; ++i) {
      momInertia[i] = mp.momentsOfInertia[i];
      prodInertia[i] = mp.productsOfInertia[i];
      prinMoments[i] = mp.principalMoments[i];
      prinAxes[i] = AcGeVector3d(mp.principalAxes[i].x, mp.principalAxes[i].y, mp.principalAxes[i].z);
      radiiGyration[i] = mp.radiiOfGyration[i];
    }
    Extents box;
    this->extents(box, nullptr);
    extents.set(box.lo, box.hi);
    return finiteMeasure(Acad::eOk, volume);
  }
  Acad::ErrorStatus getArea(double& area) const override {
    logCall("AcDb3dSolid::getArea");
    if (shouldFail("AcDb3dSolid::getArea") || !surface().ok) return Acad::eGeneralModelingFailure;
    area = surface().value;
    return finiteMeasure(Acad::eOk, area);
  }
};

class BodyRegion : public BodyEntity<AcDbRegion> {
 public:
  const Measured<double>& area() const {
    return measured(mArea,
                    [](const acis::Body& b, double& a, std::string* why) { return acis::regionArea(b, a, why); });
  }
  const Measured<double>& perimeter() const {
    return measured(mPerimeter,
                    [](const acis::Body& b, double& p, std::string* why) { return acis::regionPerimeter(b, p, why); });
  }
  // As acis::regionFactsMissing says it.
  std::string factsMissing() const override {
    if (!area().ok) return area().why;
    return perimeter().ok ? std::string() : perimeter().why;
  }
  Acad::ErrorStatus getArea(double& area) const override {
    logCall("AcDbRegion::getArea");
    if (shouldFail("AcDbRegion::getArea") || !this->area().ok) return Acad::eGeneralModelingFailure;
    area = this->area().value;
    return finiteMeasure(Acad::eOk, area);
  }
  Acad::ErrorStatus getPerimeter(double& perimeter) const override {
    logCall("AcDbRegion::getPerimeter");
    if (shouldFail("AcDbRegion::getPerimeter") || !this->perimeter().ok) return Acad::eGeneralModelingFailure;
    perimeter = this->perimeter().value;
    return finiteMeasure(Acad::eOk, perimeter);
  }
  AcGeVector3d normal() const override {
    acis::Vec3 n;
    if (!acis::regionNormal(*mBody, n)) return AcGeVector3d::kZAxis;
    return AcGeVector3d(n.x, n.y, n.z);
  }
  Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override {
    if (mBody->points.empty()) return Acad::eNotApplicable;
    plane.set(point(mBody->points[0]), normal());
    planarity = AcDb::kPlanar;
    return Acad::eOk;
  }
};

// A body entity of a kind the database has no class of its own for.
class BodySurface : public BodyEntity<AcDbEntity> {
 public:
  AcRxClass* isA() const override { return mClass; }
  AcRxClass* mClass = nullptr;
};

GenericShape bodyShape(const acis::Body& body) {
  GenericShape shape;
  for (const auto& chain : acis::wireframe(body)) {
    GenericShape::Path path;
    for (const acis::Vec3& p : chain) {
      if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) continue;
      path.points.push_back(point(p));
    }
    if (!path.points.empty()) shape.paths.push_back(std::move(path));
  }
  return shape;
}

template <class T>
AcDbObjectId add(std::unique_ptr<T> e, const EntityProps& props, const std::shared_ptr<const acis::Body>& body) {
  if (!body) return AcDbObjectId();
  e->mShape = bodyShape(*body);
  e->mBody = body;
  return addEntity(std::move(e), props);
}

}  // namespace

AcDbObjectId addBodySolid(const EntityProps& props, const std::shared_ptr<const acis::Body>& body) {
  return add(std::make_unique<BodySolid>(), props, body);
}

AcDbObjectId addBodyRegion(const EntityProps& props, const std::shared_ptr<const acis::Body>& body) {
  return add(std::make_unique<BodyRegion>(), props, body);
}

AcDbObjectId addBodyEntity(const EntityProps& props, const std::string& dxfName,
                           const std::shared_ptr<const acis::Body>& body) {
  if (dxfName.empty()) return AcDbObjectId();
  auto e = std::make_unique<BodySurface>();
  e->mClass = genericClass(dxfName);
  return add(std::move(e), props, body);
}

bool setBody(AcDbObjectId id, std::shared_ptr<const acis::Body> body) {
  ObjectCore* o = find(id);
  auto* holder = dynamic_cast<BodyHolder*>(o);
  if (!holder || !body) return false;
  // Out of the spatial index and back, by its new edges.
  bool live = !o->mErased;
  if (live) setErased(id, true);
  holder->mShape = bodyShape(*body);
  holder->mBody = std::move(body);
  holder->forgetMeasures();
  if (live) setErased(id, false);
  return true;
}

std::string factsMissingBecause(AcDbObjectId id) {
  auto* b = crossCast<BodyFacts>(find(id));
  return b ? b->factsMissing() : std::string();
}

const GenericShape* wireframeOf(AcDbObjectId id) {
  auto* b = crossCast<BodyHolder>(find(id));
  return b ? &b->mShape : nullptr;
}

}  // namespace sim::db
