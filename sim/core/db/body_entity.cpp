// Solids and regions whose body a drawing file holds: the solid modeller's
// body measured for the queries the editor answers (volume and mass
// properties, surface area; a region's area and perimeter), drawn and
// picked by its edges as the editor shows a body in wireframe.
#include <cmath>

#include "sim/core/db/acis/acis_body.h"
#include "sim/core/db/body_facts.h"
#include "sim/core/db/entities2.h"
#include "sim/core/db/generic_entity.h"
#include "sim/core/db/geometry.h"
#include "sim/core/world.h"

namespace sim::db {
namespace {

AcGePoint3d point(const acis::Vec3& v) { return AcGePoint3d(v.x, v.y, v.z); }

// What a body entity of any kind keeps: the body and its wireframe.
class BodyHolder : public BodyFacts {
 public:
  std::string factsMissing() const override { return mBody->reason(); }
  std::shared_ptr<const acis::Body> mBody;
  GenericShape mShape;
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
  std::string factsMissing() const override { return acis::solidFactsMissing(*mBody); }
  Acad::ErrorStatus getMassProp(double& volume, AcGePoint3d& centroid, double momInertia[3], double prodInertia[3],
                                double prinMoments[3], AcGeVector3d prinAxes[3], double radiiGyration[3],
                                AcDbExtents& extents) const override {
    logCall("AcDb3dSolid::getMassProp");
    acis::MassProperties mp;
    if (shouldFail("AcDb3dSolid::getMassProp") || !acis::massProperties(*mBody, mp))
      return Acad::eGeneralModelingFailure;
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
    if (shouldFail("AcDb3dSolid::getArea") || !acis::surfaceArea(*mBody, area)) return Acad::eGeneralModelingFailure;
    return finiteMeasure(Acad::eOk, area);
  }
};

class BodyRegion : public BodyEntity<AcDbRegion> {
 public:
  std::string factsMissing() const override { return acis::regionFactsMissing(*mBody); }
  Acad::ErrorStatus getArea(double& area) const override {
    logCall("AcDbRegion::getArea");
    if (shouldFail("AcDbRegion::getArea") || !acis::regionArea(*mBody, area)) return Acad::eGeneralModelingFailure;
    return finiteMeasure(Acad::eOk, area);
  }
  Acad::ErrorStatus getPerimeter(double& perimeter) const override {
    logCall("AcDbRegion::getPerimeter");
    if (shouldFail("AcDbRegion::getPerimeter") || !acis::regionPerimeter(*mBody, perimeter))
      return Acad::eGeneralModelingFailure;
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
AcDbObjectId add(T* e, const EntityProps& props, const std::shared_ptr<const acis::Body>& body) {
  if (!body) {
    delete e;
    return AcDbObjectId();
  }
  e->mShape = bodyShape(*body);
  e->mBody = body;
  return addEntity(e, props);
}

}  // namespace

AcDbObjectId addBodySolid(const EntityProps& props, const std::shared_ptr<const acis::Body>& body) {
  return add(new BodySolid, props, body);
}

AcDbObjectId addBodyRegion(const EntityProps& props, const std::shared_ptr<const acis::Body>& body) {
  return add(new BodyRegion, props, body);
}

AcDbObjectId addBodyEntity(const EntityProps& props, const std::string& dxfName,
                           const std::shared_ptr<const acis::Body>& body) {
  if (dxfName.empty()) return AcDbObjectId();
  auto* e = new BodySurface;
  e->mClass = genericClass(dxfName);
  return add(e, props, body);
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
  if (live) setErased(id, false);
  return true;
}

std::string factsMissingBecause(AcDbObjectId id) {
  auto* b = dynamic_cast<BodyFacts*>(find(id));
  return b ? b->factsMissing() : std::string();
}

const GenericShape* wireframeOf(AcDbObjectId id) {
  auto* b = dynamic_cast<BodyHolder*>(find(id));
  return b ? &b->mShape : nullptr;
}

}  // namespace sim::db
