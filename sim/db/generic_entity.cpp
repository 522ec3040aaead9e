// Generic entities of the substitute drawing.
#include "sim/db/generic_entity.h"

#include <map>

#include "sim/db/geometry.h"

namespace sim::db {
namespace {

class GenericEntity : public DbEntity<AcDbEntity> {
 public:
  AcRxClass* isA() const override { return mClass; }
  bool extents(Extents& box, const AcGeMatrix3d* m) const override {
    bool any = false;
    for (const auto& path : mShape.paths)
      for (const AcGePoint3d& p : path.points) {
        box.add(geom::apply(m, p));
        any = true;
      }
    for (const auto& area : mShape.areas)
      for (const AcGePoint3d& p : area) {
        box.add(geom::apply(m, p));
        any = true;
      }
    return any;
  }
  // Nothing to pick when there is no shape (a leader without vertices).
  bool pick(const PickQuery& q, const AcGeMatrix3d* m, double& distance) const override {
    bool hit = false;
    auto consider = [&](double d) {
      if (!hit || d < distance) distance = d;
      hit = true;
    };
    for (const auto& path : mShape.paths) {
      double d;
      if (geom::polylineHit(q, transformed(path.points, m), path.closed, d)) consider(d);
    }
    for (const auto& area : mShape.areas) {
      std::vector<AcGePoint3d> pts = transformed(area, m);
      double d;
      if (geom::polylineHit(q, pts, true, d))
        consider(d);
      else if (inside(pts, q.x, q.y))
        consider(0);
    }
    return hit;
  }

  static std::vector<AcGePoint3d> transformed(const std::vector<AcGePoint3d>& pts, const AcGeMatrix3d* m) {
    if (!m) return pts;
    std::vector<AcGePoint3d> out;
    out.reserve(pts.size());
    for (const AcGePoint3d& p : pts) out.push_back(geom::apply(m, p));
    return out;
  }
  // Even-odd rule in the XY plane.
  static bool inside(const std::vector<AcGePoint3d>& pts, double x, double y) {
    bool in = false;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
      const AcGePoint3d& a = pts[i];
      const AcGePoint3d& b = pts[j];
      if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
  }

  AcRxClass* mClass = nullptr;
  GenericShape mShape;
};

std::map<std::string, AcRxClass*>& classes() {
  static std::map<std::string, AcRxClass*>& c = *new std::map<std::string, AcRxClass*>();  // outlives static destruction
  return c;
}

}  // namespace

AcRxClass* genericClass(const std::string& dxfName) {
  auto it = classes().find(dxfName);
  if (it != classes().end()) return it->second;
  // The class keeps pointers to its names: they live as long as the class.
  const std::string* dxf = new std::string(dxfName);
  const std::string* name = new std::string("AcDb" + dxfName);
  AcRxClass* c = new AcRxClass(name->c_str(), dxf->c_str(), AcDbEntity::desc());
  classes()[dxfName] = c;
  return c;
}

AcDbObjectId addGenericEntity(const EntityProps& props, const std::string& dxfName, const GenericShape& shape) {
  if (dxfName.empty()) return AcDbObjectId();
  for (const auto& area : shape.areas)
    if (area.size() < 3) return AcDbObjectId();
  for (const auto& path : shape.paths)
    if (path.points.empty()) return AcDbObjectId();
  auto* e = new GenericEntity;
  e->mClass = genericClass(dxfName);
  e->mShape = shape;
  return addEntity(e, props);
}

const GenericShape* genericShapeOf(AcDbObjectId id) {
  auto* e = dynamic_cast<GenericEntity*>(find(id));
  return e ? &e->mShape : nullptr;
}

}  // namespace sim::db
