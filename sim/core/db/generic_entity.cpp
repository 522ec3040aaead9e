// Generic entities of the substitute drawing.
#include "sim/core/db/generic_entity.h"

#include <map>
#include <memory>

#include "sim/core/db/geometry.h"
#include "sim/core/world.h"

namespace sim::db {
namespace {

std::vector<AcGePoint3d> transformed(const std::vector<AcGePoint3d>& pts, const AcGeMatrix3d* m) {
  if (!m) return pts;
  std::vector<AcGePoint3d> out;
  out.reserve(pts.size());
  for (const AcGePoint3d& p : pts) out.push_back(geom::apply(m, p));
  return out;
}

// Even-odd rule in the XY plane.
bool inside(const std::vector<AcGePoint3d>& pts, double x, double y) {
  bool in = false;
  for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
    const AcGePoint3d& a = pts[i];
    const AcGePoint3d& b = pts[j];
    if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

class GenericEntity : public DbEntity<AcDbEntity> {
 public:
  AcRxClass* isA() const override { return mClass; }
  bool extents(Extents& box, const AcGeMatrix3d* m) const override { return shapeExtents(mShape, box, m); }
  // Nothing to pick when there is no shape (a leader without vertices).
  bool pick(const PickQuery& q, const AcGeMatrix3d* m, double& distance) const override {
    return shapeHit(mShape, q, m, distance);
  }

  AcRxClass* mClass = nullptr;
  GenericShape mShape;
};

// A runtime class with the names it points to.
struct GenericClass {
  std::string name;
  std::string dxfName;
  std::unique_ptr<AcRxClass> rx;
};

std::map<std::string, GenericClass>& classes() {
  static auto& c = *new std::map<std::string, GenericClass>();  // outlives static destruction
  return c;
}

// The classes go with the drawing whose entities are of them, so that odd
// names of one drawing do not pile up in the next.
[[maybe_unused]] const bool registered =
    (onReset([] { classes().clear(); }), onDrawingReset([] { classes().clear(); }), true);

}  // namespace

bool shapeExtents(const GenericShape& shape, Extents& box, const AcGeMatrix3d* m) {
  bool any = false;
  for (const auto& path : shape.paths)
    for (const AcGePoint3d& p : path.points) {
      box.add(geom::apply(m, p));
      any = true;
    }
  for (const auto* polygons : {&shape.areas, &shape.fills})
    for (const auto& polygon : *polygons)
      for (const AcGePoint3d& p : polygon) {
        box.add(geom::apply(m, p));
        any = true;
      }
  return any;
}

bool shapeHit(const GenericShape& shape, const PickQuery& q, const AcGeMatrix3d* m, double& distance) {
  bool hit = false;
  auto consider = [&](double d) {
    if (!hit || d < distance) distance = d;
    hit = true;
  };
  // The points as placed: the shape's own without a placement.
  std::vector<AcGePoint3d> moved;
  auto placed = [&](const std::vector<AcGePoint3d>& pts) -> const std::vector<AcGePoint3d>& {
    if (!m) return pts;
    moved = transformed(pts, m);
    return moved;
  };
  for (const auto& path : shape.paths) {
    double d;
    if (geom::polylineHit(q, placed(path.points), path.closed, d)) consider(d);
  }
  for (const auto& area : shape.areas) {
    const std::vector<AcGePoint3d>& pts = placed(area);
    double d;
    if (geom::polylineHit(q, pts, true, d))
      consider(d);
    else if (inside(pts, q.x, q.y))
      consider(0);
  }
  return hit;
}

AcRxClass* genericClass(const std::string& dxfName) {
  auto it = classes().find(dxfName);
  if (it != classes().end()) return it->second.rx.get();
  GenericClass& c = classes()[dxfName];  // map nodes stay where they are
  c.name = "AcDb" + dxfName;
  c.dxfName = dxfName;
  c.rx = std::make_unique<AcRxClass>(c.name.c_str(), c.dxfName.c_str(), AcDbEntity::desc());
  return c.rx.get();
}

AcDbObjectId addGenericEntity(const EntityProps& props, const std::string& dxfName, const GenericShape& shape) {
  if (dxfName.empty()) return AcDbObjectId();
  for (const auto* polygons : {&shape.areas, &shape.fills})
    for (const auto& polygon : *polygons)
      if (polygon.size() < 3) return AcDbObjectId();
  for (const auto& path : shape.paths)
    if (path.points.empty()) return AcDbObjectId();
  auto e = std::make_unique<GenericEntity>();
  e->mClass = genericClass(dxfName);
  e->mShape = shape;
  return addEntity(std::move(e), props);
}

const GenericShape* genericShapeOf(AcDbObjectId id) {
  auto* e = crossCast<GenericEntity>(find(id));
  return e ? &e->mShape : nullptr;
}

}  // namespace sim::db
