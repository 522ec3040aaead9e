// A path of straight and arc segments in a plane (the shape of both
// polyline kinds): parameters at the vertices, lengths, area, plane,
// extents and picking.
#pragma once

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

#include "sim/core/db/geometry.h"

namespace sim::db {

struct PathVertex {
  double x = 0;
  double y = 0;
  double bulge = 0;
};

class BulgePath {
 public:
  BulgePath(const std::vector<PathVertex>& vertices, bool closed, double elevation, const AcGeVector3d& normal)
      : mVertices(vertices),
        mClosed(closed),
        mElevation(elevation),
        mNormal(normal),
        mToWorld(geom::ocsToWorld(normal)) {}

  size_t segmentCount() const;
  Acad::ErrorStatus endParam(double& p) const;
  Acad::ErrorStatus pointAt(double p, AcGePoint3d& out) const;
  Acad::ErrorStatus distAt(double p, double& d) const;
  // Closed, or closed by the chord from the last vertex to the first.
  Acad::ErrorStatus area(double& a) const;
  void plane(AcGePlane& plane) const;
  bool extents(Extents& box, const AcGeMatrix3d* m) const;
  bool pick(const PickQuery& q, const AcGeMatrix3d* m, double& d) const;

 private:
  AcGePoint2d at(size_t i) const { return AcGePoint2d(mVertices[i].x, mVertices[i].y); }
  AcGePoint3d world(const AcGePoint2d& p) const;
  double segmentLength(size_t i) const;
  friend class BulgePathPicks;
  const std::vector<PathVertex>& mVertices;
  bool mClosed;
  double mElevation;
  AcGeVector3d mNormal;
  AcGeMatrix3d mToWorld;  // of the plane's coordinate system, made once for every vertex
};

// A bulge path's segments in world coordinates as picks test them: its
// vertices placed and its arcs worked out once, each segment with its box
// in the XY plane, and the boxes of runs of segments, so that a pick square
// passes over most of a long path a run at a time. The same answers as
// BulgePath::pick without a placement.
class BulgePathPicks {
 public:
  explicit BulgePathPicks(const BulgePath& path);
  bool pick(const PickQuery& q, double& d) const;

 private:
  struct Box {
    double lx, ly, hx, hy;
    bool meets(const PickQuery& q) const;
  };
  std::vector<AcGePoint3d> mWorld;  // the vertices
  std::vector<Box> mBoxes;          // a segment's
  std::vector<Box> mRuns;           // of kRun segments each
  std::vector<long> mArcOf;         // a segment's arc in mArcs, or -1
  std::vector<geom::Conic> mArcs;
};

// The curve answers of an entity whose shape is a bulge path (the
// light-weight and the 2D polyline): each asks the path that the entity's
// own path() gives.
template <class Entity, class Base>
class BulgePathCurve : public Base {
 public:
  Acad::ErrorStatus getEndParam(double& p) const override { return self().path().endParam(p); }
  Acad::ErrorStatus getPointAtParam(double p, AcGePoint3d& out) const override { return self().path().pointAt(p, out); }
  Acad::ErrorStatus getDistAtParam(double p, double& d) const override {
    return finiteMeasure(self().path().distAt(p, d), d);
  }
  Acad::ErrorStatus getArea(double& a) const override { return finiteMeasure(self().path().area(a), a); }
  Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override {
    self().path().plane(plane);
    planarity = AcDb::kPlanar;
    return Acad::eOk;
  }
  // In world coordinates from the box kept: picks, the spatial index and
  // describe-all ask for it over and over, and a long path's arcs make it
  // slow to work out. The box is kept as bounds per coordinate from the
  // infinities, so that joining it gives what adding its points did.
  bool extents(Extents& box, const AcGeMatrix3d* m) const override {
    if (m) return self().path().extents(box, m);
    if (!mBox) {
      mBox = std::make_unique<Extents>();
      const double inf = std::numeric_limits<double>::infinity();
      mBox->lo = AcGePoint3d(inf, inf, inf);
      mBox->hi = AcGePoint3d(-inf, -inf, -inf);
      self().path().extents(*mBox, nullptr);
    }
    box.lo =
        AcGePoint3d(std::min(box.lo.x, mBox->lo.x), std::min(box.lo.y, mBox->lo.y), std::min(box.lo.z, mBox->lo.z));
    box.hi =
        AcGePoint3d(std::max(box.hi.x, mBox->hi.x), std::max(box.hi.y, mBox->hi.y), std::max(box.hi.z, mBox->hi.z));
    return box.valid();
  }
  // In world coordinates (a pick of model space) from the kept segments.
  bool pick(const PickQuery& q, const AcGeMatrix3d* m, double& d) const override {
    if (m) return self().path().pick(q, m, d);
    if (!mPicks) mPicks = std::make_unique<BulgePathPicks>(self().path());
    return mPicks->pick(q, d);
  }

 protected:
  // Called when the path changes.
  void forgetPicks() const {
    mPicks.reset();
    mBox.reset();
  }

 private:
  const Entity& self() const { return static_cast<const Entity&>(*this); }
  mutable std::unique_ptr<BulgePathPicks> mPicks;
  mutable std::unique_ptr<Extents> mBox;
};

}  // namespace sim::db
