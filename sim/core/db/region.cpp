// Regions of the substitute drawing: one loop of lines and arcs in a plane,
// whose area and perimeter are computed from the loop.
#include <cmath>

#include "sim/core/db/geometry.h"
#include "sim/core/db/shapes.h"
#include "sim/core/db/solids.h"
#include "sim/core/world.h"

namespace sim::db {
namespace {

class Region : public DbEntity<AcDbRegion> {
 public:
  Acad::ErrorStatus getArea(double& area) const override {
    logCall("AcDbRegion::getArea");
    if (shouldFail("AcDbRegion::getArea")) return Acad::eGeneralModelingFailure;
    area = std::fabs(geom::bulgePathArea(mPoints, mBulges));
    return finiteMeasure(Acad::eOk, area);
  }
  Acad::ErrorStatus getPerimeter(double& perimeter) const override {
    logCall("AcDbRegion::getPerimeter");
    if (shouldFail("AcDbRegion::getPerimeter")) return Acad::eGeneralModelingFailure;
    perimeter = 0;
    for (size_t i = 0; i < mPoints.size(); ++i)
      perimeter += geom::bulgeLength(mPoints[i], mPoints[(i + 1) % mPoints.size()], mBulges[i]);
    return finiteMeasure(Acad::eOk, perimeter);
  }
  AcGeVector3d normal() const override { return mNormal; }
  Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override {
    plane.set(geom::ocsPointToWorld(mNormal, AcGePoint3d(0, 0, mElevation)), mNormal);
    planarity = AcDb::kPlanar;
    return Acad::eOk;
  }
  AcGeMatrix3d toWorld() const {
    return geom::ocsToWorld(mNormal) * AcGeMatrix3d::translation(AcGeVector3d(0, 0, mElevation));
  }
  std::vector<AcGePoint3d> outline(const AcGeMatrix3d* m) const {
    AcGeMatrix3d w = m ? *m * toWorld() : toWorld();
    return shapes::loopOutline(mPoints, mBulges, w);
  }
  bool extents(Extents& box, const AcGeMatrix3d* m) const override { return shapes::outlineExtents(outline(m), box); }
  bool pick(const PickQuery& q, const AcGeMatrix3d* m, double& d) const override {
    return shapes::areaHit(q, outline(m), d);
  }
  std::vector<AcGePoint2d> mPoints;
  std::vector<double> mBulges;
  double mElevation = 0;
  AcGeVector3d mNormal = AcGeVector3d::kZAxis;
};

}  // namespace

AcDbObjectId addRegion(const EntityProps& props, const RegionParams& params) {
  if (params.loop.size() < 2 || params.normal.length() < 1e-12) return AcDbObjectId();
  auto r = std::make_unique<Region>();
  for (const RegionVertex& v : params.loop) {
    r->mPoints.emplace_back(v.x, v.y);
    r->mBulges.push_back(v.bulge);
  }
  r->mElevation = params.elevation;
  r->mNormal = params.normal.normal();
  return addEntity(std::move(r), props);
}

}  // namespace sim::db
