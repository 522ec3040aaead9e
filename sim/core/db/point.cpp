// The point entity of the substitute drawing.
#include "sim/core/db/entities.h"
#include "sim/core/db/geometry.h"

namespace sim::db {
namespace {

class Point : public DbEntity<AcDbPoint> {
 public:
  AcGePoint3d position() const override { return mPosition; }
  AcGeVector3d normal() const override { return mNormal; }
  double thickness() const override { return mThickness; }
  Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override {
    plane.set(mPosition, mNormal);
    planarity = AcDb::kPlanar;
    return Acad::eOk;
  }
  bool extents(Extents& box, const AcGeMatrix3d* m) const override {
    box.add(geom::apply(m, mPosition));
    return true;
  }
  bool pick(const PickQuery& q, const AcGeMatrix3d* m, double& d) const override {
    return geom::pointHit(q, geom::apply(m, mPosition), d);
  }
  AcGePoint3d mPosition;
  AcGeVector3d mNormal = AcGeVector3d::kZAxis;
  double mThickness = 0;
};

AcGePoint3d pointGroup(const resbuf* groups, int code) {
  const resbuf* rb = findGroup(groups, code);
  return rb ? AcGePoint3d(rb->resval.rpoint[0], rb->resval.rpoint[1], rb->resval.rpoint[2]) : AcGePoint3d();
}

AcDbObjectId makePoint(const resbuf* groups, const EntityProps& props) {
  if (!findGroup(groups, 10)) return AcDbObjectId();
  const resbuf* n = findGroup(groups, 210);
  AcGeVector3d normal =
      n ? AcGeVector3d(n->resval.rpoint[0], n->resval.rpoint[1], n->resval.rpoint[2]) : AcGeVector3d::kZAxis;
  const resbuf* t = findGroup(groups, 39);
  return addPoint(props, pointGroup(groups, 10), normal, t ? t->resval.rreal : 0);
}

[[maybe_unused]] const bool registered = (registerEntmake("POINT", makePoint), true);

}  // namespace

AcDbObjectId addPoint(const EntityProps& props, const AcGePoint3d& position, const AcGeVector3d& normal,
                      double thickness) {
  if (normal.length() < 1e-12) return AcDbObjectId();
  auto p = std::make_unique<Point>();
  p->mPosition = position;
  p->mNormal = normal.normal();
  p->mThickness = thickness;
  return addEntity(std::move(p), props);
}

}  // namespace sim::db
