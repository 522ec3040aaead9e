// Regions of a drawing file that the substitute does not model. The editor
// draws a region by its edges; not knowing them, the substitute takes its
// box's outline, and picks there.
#include "sim/core/db/unmodelled_region.h"

#include "host/acdb_bodies.h"
#include "host/acdb_entities.h"
#include "host/acdb_symbols.h"
#include "sim/core/db/body_facts.h"
#include "sim/core/db/geometry.h"
#include "sim/core/world.h"

namespace sim::db {
namespace {

class UnmodelledRegion : public DbEntity<AcDbRegion>, public BodyFacts {
 public:
  std::string factsMissing() const override { return mReason; }
  Acad::ErrorStatus getArea(double&) const override {
    logCall("AcDbRegion::getArea");
    return Acad::eGeneralModelingFailure;
  }
  Acad::ErrorStatus getPerimeter(double&) const override {
    logCall("AcDbRegion::getPerimeter");
    return Acad::eGeneralModelingFailure;
  }
  AcGeVector3d normal() const override { return mNormal; }
  Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override {
    plane.set(mLo, mNormal);
    planarity = AcDb::kPlanar;
    return Acad::eOk;
  }
  std::vector<AcGePoint3d> outline(const AcGeMatrix3d* m) const {
    std::vector<AcGePoint3d> pts = {mLo, AcGePoint3d(mHi.x, mLo.y, mLo.z), AcGePoint3d(mHi.x, mHi.y, mLo.z),
                                    AcGePoint3d(mLo.x, mHi.y, mLo.z)};
    if (m)
      for (auto& p : pts) p.transformBy(*m);
    return pts;
  }
  bool extents(Extents& box, const AcGeMatrix3d* m) const override {
    box.add(m ? AcGePoint3d(mLo).transformBy(*m) : mLo);
    box.add(m ? AcGePoint3d(mHi).transformBy(*m) : mHi);
    return true;
  }
  bool pick(const PickQuery& q, const AcGeMatrix3d* m, double& d) const override {
    return geom::polylineHit(q, outline(m), true, d);
  }
  AcGePoint3d mLo, mHi;
  AcGeVector3d mNormal = AcGeVector3d::kZAxis;
  std::string mReason;
};

}  // namespace

AcDbObjectId addUnmodelledRegion(const EntityProps& props, const AcGePoint3d& lo, const AcGePoint3d& hi,
                                 const AcGeVector3d& normal, const std::string& reason) {
  if (!(hi.x >= lo.x) || !(hi.y >= lo.y) || !(hi.z >= lo.z) || normal.length() < 1e-12) return AcDbObjectId();
  auto r = std::make_unique<UnmodelledRegion>();
  r->mLo = lo;
  r->mHi = hi;
  r->mNormal = normal.normal();
  r->mReason = reason.empty() ? "body not modelled" : reason;
  return addEntity(std::move(r), props);
}

}  // namespace sim::db
