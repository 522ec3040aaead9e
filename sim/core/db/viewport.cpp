// Paper-space viewports of the substitute drawing: a frame on the sheet and
// the area of model space it shows.
#include "sim/core/db/viewport.h"
#include "sim/core/db/geometry.h"
#include "sim/core/db/shapes.h"

namespace sim::db {
namespace {

class Viewport : public DbEntity<AcDbViewport> {
 public:
  AcGePoint3d centerPoint() const override { return mParams.center; }
  double width() const override { return mParams.width; }
  double height() const override { return mParams.height; }
  AcGePoint2d viewCenter() const override { return mParams.viewCenter; }
  double viewHeight() const override { return mParams.viewHeight; }
  bool isPerspectiveOn() const override { return mParams.perspective; }
  bool hiddenLinesRemoved() const override { return mParams.hiddenLinesRemoved; }
  Adesk::Int16 number() const override { return mParams.number; }
  Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override {
    plane.set(mParams.center, AcGeVector3d::kZAxis);
    planarity = AcDb::kPlanar;
    return Acad::eOk;
  }
  std::vector<AcGePoint3d> frame(const AcGeMatrix3d* m) const {
    AcGePoint3d corner = mParams.center + AcGeVector3d(-mParams.width / 2, -mParams.height / 2, 0);
    return shapes::parallelogram(corner, AcGeVector3d(mParams.width, 0, 0), AcGeVector3d(0, mParams.height, 0), m);
  }
  bool extents(Extents& box, const AcGeMatrix3d* m) const override { return shapes::outlineExtents(frame(m), box); }
  // Viewports are picked by their frame; inside it lies the view.
  bool pick(const PickQuery& q, const AcGeMatrix3d* m, double& d) const override {
    return geom::polylineHit(q, frame(m), true, d);
  }
  ViewportParams mParams;
};

}  // namespace

AcDbObjectId addViewport(const EntityProps& props, const ViewportParams& params) {
  auto v = std::make_unique<Viewport>();
  v->mParams = params;
  EntityProps inPaper = props;
  if (inPaper.block.isNull()) inPaper.block = paperSpace();
  return addEntity(std::move(v), inPaper);
}

}  // namespace sim::db
