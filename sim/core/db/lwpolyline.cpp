// The light-weight polyline of the substitute drawing: vertices, bulges and
// widths inside the entity.
#include <cmath>

#include "sim/core/db/bulge_path.h"
#include "sim/core/db/curve_base.h"
#include "sim/core/db/entities.h"

namespace sim::db {
namespace {

class LwPolyline : public BulgePathCurve<LwPolyline, CurveBase<AcDbPolyline>> {
 public:
  BulgePath path() const { return BulgePath(mPath, mClosed, mElevation, mNormal); }
  unsigned int numVerts() const override { return unsigned(mPath.size()); }
  Acad::ErrorStatus getPointAt(unsigned int i, AcGePoint3d& p) const override {
    if (i >= mPath.size()) return Acad::eInvalidIndex;
    p = geom::ocsPointToWorld(mNormal, AcGePoint3d(mPath[i].x, mPath[i].y, mElevation));
    return Acad::eOk;
  }
  Acad::ErrorStatus getPointAt(unsigned int i, AcGePoint2d& p) const override {
    if (i >= mPath.size()) return Acad::eInvalidIndex;
    p = AcGePoint2d(mPath[i].x, mPath[i].y);
    return Acad::eOk;
  }
  Acad::ErrorStatus getBulgeAt(unsigned int i, double& b) const override {
    if (i >= mPath.size()) return Acad::eInvalidIndex;
    b = mPath[i].bulge;
    return Acad::eOk;
  }
  Acad::ErrorStatus getWidthsAt(unsigned int i, double& s, double& e) const override {
    if (i >= mWidths.size()) return Acad::eInvalidIndex;
    s = mWidths[i].first;
    e = mWidths[i].second;
    return Acad::eOk;
  }
  // Only the vertices that start a segment count (all of them when closed).
  Acad::ErrorStatus getConstantWidth(double& width) const override {
    size_t n = mWidths.size();
    size_t used = mClosed ? n : (n > 1 ? n - 1 : n);
    double w = used ? mWidths[0].first : 0;
    for (size_t i = 0; i < used; ++i)
      if (mWidths[i].first != w || mWidths[i].second != w) return Acad::eNotApplicable;
    width = w;
    return Acad::eOk;
  }
  double elevation() const override { return mElevation; }
  AcGeVector3d normal() const override { return mNormal; }
  double thickness() const override { return mThickness; }
  bool isClosed() const override { return mClosed; }

  std::vector<PathVertex> mPath;
  std::vector<std::pair<double, double>> mWidths;
  bool mClosed = false;
  double mElevation = 0;
  AcGeVector3d mNormal = AcGeVector3d::kZAxis;
  double mThickness = 0;
};

}  // namespace

AcDbObjectId addLwPolyline(const EntityProps& props, const LwPolylineParams& params) {
  if (params.normal.length() < 1e-12) return AcDbObjectId();
  auto p = std::make_unique<LwPolyline>();
  for (const LwVertex& v : params.vertices) {
    p->mPath.push_back(PathVertex{v.x, v.y, v.bulge});
    if (params.constantWidth >= 0)
      p->mWidths.emplace_back(params.constantWidth, params.constantWidth);
    else
      p->mWidths.emplace_back(v.startWidth, v.endWidth);
  }
  p->mClosed = params.closed;
  p->mElevation = params.elevation;
  p->mNormal = params.normal.normal();
  p->mThickness = params.thickness;
  return addEntity(std::move(p), props);
}

}  // namespace sim::db
