// The 2D polyline of the substitute drawing and its vertex objects.
#include "sim/core/db/bulge_path.h"
#include "sim/core/db/curve_base.h"
#include "sim/core/db/entities.h"
#include "sim/core/db/vertex_owner.h"

namespace sim::db {
namespace {

class Vertex2dObject : public DbEntity<AcDb2dVertex> {
 public:
  AcGePoint3d position() const override { return mPosition; }
  double bulge() const override { return mBulge; }
  double startWidth() const override { return mStartWidth; }
  double endWidth() const override { return mEndWidth; }
  AcDb::Vertex2dType vertexType() const override { return mType; }
  // Drawn and picked as part of its polyline only.
  bool extents(Extents&, const AcGeMatrix3d*) const override { return false; }
  bool pick(const PickQuery&, const AcGeMatrix3d*, double&) const override { return false; }
  AcGePoint3d mPosition;
  double mBulge = 0;
  double mStartWidth = 0;
  double mEndWidth = 0;
  AcDb::Vertex2dType mType = AcDb::k2dVertex;
};

class Polyline2d : public BulgePathCurve<Polyline2d, CurveBase<AcDb2dPolyline>>, public VertexOwner {
 public:
  AcDbObjectIterator* vertexIterator() const override { return newVertexIterator(mId); }
  AcDb::Poly2dType polyType() const override { return mType; }
  double defaultStartWidth() const override { return mDefaultStart; }
  double defaultEndWidth() const override { return mDefaultEnd; }
  double elevation() const override { return mElevation; }
  AcGeVector3d normal() const override { return mNormal; }
  double thickness() const override { return mThickness; }
  bool isClosed() const override { return mClosed; }
  void subObjects(std::vector<AcDbObjectId>& out) const override { out = mVertices; }

  // The path through the drawn vertices: live ones, spline frame vertices
  // left out. They are worked out on first use and kept until a vertex is
  // erased, unerased or added.
  BulgePath path() const {
    if (!mDrawnKnown) {
      mDrawn.clear();
      for (AcDbObjectId id : mVertices) {
        auto* v = findAs<Vertex2dObject>(id);
        if (v && !v->mErased && v->mType != AcDb::k2dSplineCtlVertex)
          mDrawn.push_back(PathVertex{v->mPosition.x, v->mPosition.y, v->mBulge});
      }
      mDrawn.shrink_to_fit();
      mDrawnKnown = true;
    }
    return BulgePath(mDrawn, mClosed, mElevation, mNormal);
  }
  void forgetDerived() const override {
    mDrawnKnown = false;
    mDrawn = std::vector<PathVertex>();
    forgetPicks();
  }

  AcDb::Poly2dType mType = AcDb::k2dSimplePoly;
  double mDefaultStart = 0;
  double mDefaultEnd = 0;
  double mElevation = 0;
  AcGeVector3d mNormal = AcGeVector3d::kZAxis;
  double mThickness = 0;
  bool mClosed = false;

 private:
  mutable std::vector<PathVertex> mDrawn;
  mutable bool mDrawnKnown = false;
};

}  // namespace

AcDbObjectId add2dPolyline(const EntityProps& props, const Polyline2dParams& params) {
  if (params.normal.length() < 1e-12) return AcDbObjectId();
  auto p = std::make_unique<Polyline2d>();
  p->mType = params.type;
  p->mDefaultStart = params.defaultStartWidth;
  p->mDefaultEnd = params.defaultEndWidth;
  p->mElevation = params.elevation;
  p->mNormal = params.normal.normal();
  p->mThickness = params.thickness;
  p->mClosed = params.closed;
  // The vertices first, so that the polyline's extents see them; they join
  // the drawing's table under the polyline, not a block. Until the polyline
  // has its id they have no owner; when it cannot be made they stay behind
  // erased.
  std::vector<AcDbObjectId> vertices;
  for (const Vertex2d& v : params.vertices) {
    auto o = std::make_unique<Vertex2dObject>();
    o->mPosition = AcGePoint3d(v.position.x, v.position.y, params.elevation);
    o->mBulge = v.bulge;
    o->mStartWidth = v.startWidth;
    o->mEndWidth = v.endWidth;
    o->mType = v.type;
    o->mColor = uint16_t(props.color);
    AcDbObjectId vid = addObject(std::move(o), AcDbObjectId(), v.handle);
    if (vid.isNull()) break;
    vertices.push_back(vid);
  }
  bool ok = vertices.size() == params.vertices.size();
  p->mVertices = vertices;
  Polyline2d* polyline = p.get();  // the drawing's once it is added
  AcDbObjectId id = ok ? addEntity(std::move(p), props) : AcDbObjectId();
  if (id.isNull()) {
    for (AcDbObjectId vid : vertices) find(vid)->mErased = true;
    return id;
  }
  for (AcDbObjectId vid : polyline->mVertices)
    if (auto* v = findAs<Vertex2dObject>(vid)) {
      v->mOwner = id;
      v->mLayer = polyline->mLayer;
      v->mLinetype = polyline->mLinetype;
    }
  return id;
}

}  // namespace sim::db
