// The 3D polyline of the substitute drawing and its vertex objects.
#include <algorithm>
#include <cmath>

#include "sim/core/db/curve_base.h"
#include "sim/core/db/entities.h"
#include "sim/core/db/vertex_owner.h"

namespace sim::db {
namespace {

class Vertex3dObject : public DbEntity<AcDb3dPolylineVertex> {
 public:
  AcGePoint3d position() const override { return mPosition; }
  AcDb::Vertex3dType vertexType() const override { return mType; }
  bool extents(Extents&, const AcGeMatrix3d*) const override { return false; }
  bool pick(const PickQuery&, const AcGeMatrix3d*, double&) const override { return false; }
  AcGePoint3d mPosition;
  AcDb::Vertex3dType mType = AcDb::k3dSimpleVertex;
};

class Polyline3d : public CurveBase<AcDb3dPolyline>, public VertexOwner {
 public:
  AcDbObjectIterator* vertexIterator() const override { return newVertexIterator(mId); }
  AcDb::Poly3dType polyType() const override { return mType; }
  bool isClosed() const override { return mClosed; }
  void subObjects(std::vector<AcDbObjectId>& out) const override { out = mVertices; }

  // The drawn vertices: live ones, spline frame vertices left out. Worked
  // out on first use and kept until a vertex is erased, unerased or added.
  const std::vector<AcGePoint3d>& points() const {
    if (!mDrawnKnown) {
      mDrawn.clear();
      for (AcDbObjectId id : mVertices) {
        auto* v = findAs<Vertex3dObject>(id);
        if (v && !v->mErased && v->mType != AcDb::k3dControlVertex) mDrawn.push_back(v->mPosition);
      }
      mDrawn.shrink_to_fit();
      mDrawnKnown = true;
    }
    return mDrawn;
  }
  void forgetDerived() const override {
    mDrawnKnown = false;
    mDrawn = std::vector<AcGePoint3d>();
  }
  size_t segments(size_t n) const { return n < 2 ? 0 : (mClosed ? n : n - 1); }
  Acad::ErrorStatus getEndParam(double& p) const override {
    const auto& pts = points();
    if (pts.empty()) return Acad::eDegenerateGeometry;
    p = double(segments(pts.size()));
    return Acad::eOk;
  }
  Acad::ErrorStatus getPointAtParam(double p, AcGePoint3d& out) const override {
    const auto& pts = points();
    double end;
    if (getEndParam(end) != Acad::eOk || !paramWithin(p, 0, end)) return Acad::eInvalidInput;
    size_t segs = segments(pts.size());
    if (segs == 0) {
      out = pts[0];
      return Acad::eOk;
    }
    size_t i = std::min(size_t(std::max(0.0, std::floor(p))), segs - 1);
    double f = std::clamp(p - double(i), 0.0, 1.0);
    out = pts[i] + (pts[(i + 1) % pts.size()] - pts[i]) * f;
    return Acad::eOk;
  }
  Acad::ErrorStatus getDistAtParam(double p, double& d) const override {
    const auto& pts = points();
    double end;
    if (getEndParam(end) != Acad::eOk || !paramWithin(p, 0, end)) return Acad::eInvalidInput;
    d = 0;
    for (size_t i = 0; i < segments(pts.size()) && double(i) < p; ++i)
      d += pts[i].distanceTo(pts[(i + 1) % pts.size()]) * std::min(1.0, p - double(i));
    return finiteMeasure(Acad::eOk, d);
  }
  // Only in a plane; an open one is closed by its chord.
  Acad::ErrorStatus getArea(double& a) const override {
    const auto& pts = points();
    AcGePlane plane;
    AcDb::Planarity planarity = geom::planeOfPoints(pts, plane);
    if (planarity == AcDb::kNonPlanar) return pts.empty() ? Acad::eDegenerateGeometry : Acad::eNotApplicable;
    a = planarity == AcDb::kPlanar ? geom::polygonArea(pts) : 0;
    return finiteMeasure(Acad::eOk, a);
  }
  Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override {
    const auto& pts = points();
    if (pts.empty()) return Acad::eDegenerateGeometry;
    planarity = geom::planeOfPoints(pts, plane);
    return Acad::eOk;
  }
  bool extents(Extents& box, const AcGeMatrix3d* m) const override {
    for (const auto& p : points()) box.add(geom::apply(m, p));
    return box.valid();
  }
  bool pick(const PickQuery& q, const AcGeMatrix3d* m, double& d) const override {
    if (!m) return geom::polylineHit(q, points(), mClosed, d);
    std::vector<AcGePoint3d> pts = points();
    for (auto& p : pts) p = geom::apply(m, p);
    return geom::polylineHit(q, pts, mClosed, d);
  }

  AcDb::Poly3dType mType = AcDb::k3dSimplePoly;
  bool mClosed = false;

 private:
  mutable std::vector<AcGePoint3d> mDrawn;
  mutable bool mDrawnKnown = false;
};

}  // namespace

AcDbObjectId add3dPolyline(const EntityProps& props, const Polyline3dParams& params) {
  auto p = std::make_unique<Polyline3d>();
  p->mType = params.type;
  p->mClosed = params.closed;
  std::vector<AcDbObjectId> vertices;
  for (const Vertex3d& v : params.vertices) {
    auto o = std::make_unique<Vertex3dObject>();
    o->mPosition = v.position;
    o->mType = v.type;
    o->mColor = uint16_t(props.color);
    AcDbObjectId vid = addObject(std::move(o), AcDbObjectId(), v.handle);
    if (vid.isNull()) break;
    vertices.push_back(vid);
  }
  bool ok = vertices.size() == params.vertices.size();
  p->mVertices = vertices;
  Polyline3d* polyline = p.get();  // the drawing's once it is added
  AcDbObjectId id = ok ? addEntity(std::move(p), props) : AcDbObjectId();
  if (id.isNull()) {
    for (AcDbObjectId vid : vertices) find(vid)->mErased = true;
    return id;
  }
  for (AcDbObjectId vid : vertices)
    if (auto* v = findAs<Vertex3dObject>(vid)) {
      v->mOwner = id;
      v->mLayer = polyline->mLayer;
      v->mLinetype = polyline->mLinetype;
    }
  return id;
}

}  // namespace sim::db
