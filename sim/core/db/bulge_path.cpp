// Paths of straight and arc segments for the polyline kinds.
#include "sim/core/db/bulge_path.h"

#include <algorithm>
#include <cmath>

#include "sim/core/db/curve_base.h"
#include "sim/core/math/roots.h"

namespace sim::db {

size_t BulgePath::segmentCount() const {
  size_t n = mVertices.size();
  if (n < 2) return 0;
  return mClosed ? n : n - 1;
}

AcGePoint3d BulgePath::world(const AcGePoint2d& p) const {
  return geom::apply(&mToWorld, AcGePoint3d(p.x, p.y, mElevation));
}

double BulgePath::segmentLength(size_t i) const {
  size_t n = mVertices.size();
  return geom::bulgeLength(at(i), at((i + 1) % n), mVertices[i].bulge);
}

Acad::ErrorStatus BulgePath::endParam(double& p) const {
  if (mVertices.empty()) return Acad::eDegenerateGeometry;
  p = double(segmentCount());
  return Acad::eOk;
}

Acad::ErrorStatus BulgePath::pointAt(double p, AcGePoint3d& out) const {
  double end;
  if (endParam(end) != Acad::eOk || !paramWithin(p, 0, end)) return Acad::eInvalidInput;
  size_t segs = segmentCount();
  if (segs == 0) {
    out = world(at(0));
    return Acad::eOk;
  }
  size_t i = std::min(size_t(std::max(0.0, std::floor(p))), segs - 1);
  double f = std::clamp(p - double(i), 0.0, 1.0);
  out = world(geom::bulgePoint(at(i), at((i + 1) % mVertices.size()), mVertices[i].bulge, f));
  return Acad::eOk;
}

Acad::ErrorStatus BulgePath::distAt(double p, double& d) const {
  double end;
  if (endParam(end) != Acad::eOk || !paramWithin(p, 0, end)) return Acad::eInvalidInput;
  d = 0;
  size_t segs = segmentCount();
  for (size_t i = 0; i < segs && double(i) < p; ++i) d += segmentLength(i) * std::min(1.0, p - double(i));
  return Acad::eOk;
}

Acad::ErrorStatus BulgePath::area(double& a) const {
  if (mVertices.empty()) return Acad::eDegenerateGeometry;
  std::vector<AcGePoint2d> pts;
  std::vector<double> bulges;
  for (size_t i = 0; i < mVertices.size(); ++i) {
    pts.push_back(at(i));
    bool closing = i + 1 == mVertices.size();
    bulges.push_back(closing && !mClosed ? 0.0 : mVertices[i].bulge);
  }
  a = std::fabs(geom::bulgePathArea(pts, bulges));
  return Acad::eOk;
}

void BulgePath::plane(AcGePlane& plane) const { plane.set(world(AcGePoint2d(0, 0)), mNormal); }

bool BulgePath::extents(Extents& box, const AcGeMatrix3d* m) const {
  size_t n = mVertices.size();
  if (n == 0) return box.valid();
  for (size_t i = 0; i < n; ++i) box.add(geom::apply(m, world(at(i))));
  for (size_t i = 0; i < segmentCount(); ++i) {
    geom::BulgeArc arc;
    if (!geom::bulgeToArc(at(i), at((i + 1) % n), mVertices[i].bulge, arc)) continue;
    geom::Conic c = geom::circularArc(world(AcGePoint2d(arc.cx, arc.cy)), arc.radius, mNormal, arc.start, arc.end);
    geom::conicExtents(c.transformed(m), box);
  }
  return box.valid();
}

bool BulgePath::pick(const PickQuery& q, const AcGeMatrix3d* m, double& d) const {
  size_t n = mVertices.size();
  if (n == 1) return geom::pointHit(q, geom::apply(m, world(at(0))), d);
  bool hit = false;
  for (size_t i = 0; i < segmentCount(); ++i) {
    AcGePoint2d a = at(i), b = at((i + 1) % n);
    geom::BulgeArc arc;
    double sd;
    bool segHit;
    if (geom::bulgeToArc(a, b, mVertices[i].bulge, arc)) {
      geom::Conic c = geom::circularArc(world(AcGePoint2d(arc.cx, arc.cy)), arc.radius, mNormal, arc.start, arc.end);
      segHit = geom::conicHit(q, c.transformed(m), sd);
    } else {
      segHit = geom::segmentHit(q, geom::apply(m, world(a)), geom::apply(m, world(b)), sd);
    }
    if (segHit && (!hit || sd < d)) {
      d = sd;
      hit = true;
    }
  }
  return hit;
}

// ---- kept for picks ---------------------------------------------------------------

namespace {

// Segments a run's box covers.
constexpr size_t kRun = 16;

}  // namespace

// Boxes are a little larger than their contents, so that a square one does
// not meet surely misses them, rounding included; one with a NaN in it
// meets every square.
bool BulgePathPicks::Box::meets(const PickQuery& q) const {
  return !(hx < q.x - q.half || lx > q.x + q.half || hy < q.y - q.half || ly > q.y + q.half);
}

BulgePathPicks::BulgePathPicks(const BulgePath& path) {
  size_t n = path.mVertices.size();
  mWorld.reserve(n);
  for (size_t i = 0; i < n; ++i) mWorld.push_back(path.world(path.at(i)));
  if (n < 2) return;  // a point, picked as one
  size_t segs = path.segmentCount();
  mBoxes.reserve(segs);
  mArcOf.assign(segs, -1);
  auto padded = [](Extents e) {
    double size = std::max({std::fabs(e.lo.x), std::fabs(e.lo.y), std::fabs(e.hi.x), std::fabs(e.hi.y)});
    double pad = 1e-9 * size + 1e-300;
    return Box{e.lo.x - pad, e.lo.y - pad, e.hi.x + pad, e.hi.y + pad};
  };
  for (size_t i = 0; i < segs; ++i) {
    AcGePoint2d a = path.at(i), b = path.at((i + 1) % n);
    geom::BulgeArc arc;
    Extents e;
    if (geom::bulgeToArc(a, b, path.mVertices[i].bulge, arc)) {
      geom::Conic c =
          geom::circularArc(path.world(AcGePoint2d(arc.cx, arc.cy)), arc.radius, path.mNormal, arc.start, arc.end);
      mArcOf[i] = long(mArcs.size());
      mArcs.push_back(c);
      // The circle's whole box: the arc lies in it whatever its ends.
      double rx = sim::math::hypot(c.u.x, c.v.x), ry = sim::math::hypot(c.u.y, c.v.y);
      e.add(AcGePoint3d(c.center.x - rx, c.center.y - ry, 0));
      e.add(AcGePoint3d(c.center.x + rx, c.center.y + ry, 0));
    } else {
      e.add(mWorld[i]);
      e.add(mWorld[(i + 1) % n]);
    }
    mBoxes.push_back(padded(e));
  }
  for (size_t r = 0; r < segs; r += kRun) {
    Box run = mBoxes[r];
    for (size_t i = r + 1; i < std::min(segs, r + kRun); ++i) {
      const Box& b = mBoxes[i];
      run = Box{std::min(run.lx, b.lx), std::min(run.ly, b.ly), std::max(run.hx, b.hx), std::max(run.hy, b.hy)};
    }
    mRuns.push_back(run);
  }
}

bool BulgePathPicks::pick(const PickQuery& q, double& d) const {
  size_t n = mWorld.size();
  if (n == 1) return geom::pointHit(q, mWorld[0], d);
  bool hit = false;
  size_t segs = mBoxes.size();
  for (size_t r = 0; r < mRuns.size(); ++r) {
    if (!mRuns[r].meets(q)) continue;
    for (size_t i = r * kRun; i < std::min(segs, (r + 1) * kRun); ++i) {
      if (!mBoxes[i].meets(q)) continue;
      double sd;
      bool segHit = mArcOf[i] >= 0 ? geom::conicHit(q, mArcs[size_t(mArcOf[i])], sd)
                                   : geom::segmentHit(q, mWorld[i], mWorld[(i + 1) % n], sd);
      if (segHit && (!hit || sd < d)) {
        d = sd;
        hit = true;
      }
    }
  }
  return hit;
}

}  // namespace sim::db
