// Geometry of the substitute drawing database: coordinate systems, pick
// tests, conic arcs, bulges and planes.
#include "sim/core/db/geometry.h"
#include "sim/core/math/roots.h"
#include "sim/core/math/trig.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>

namespace sim::db::geom {

AcGePoint3d apply(const AcGeMatrix3d* m, const AcGePoint3d& p) {
  AcGePoint3d r = p;
  if (m) r.transformBy(*m);
  return r;
}

AcGeVector3d applyVector(const AcGeMatrix3d* m, const AcGeVector3d& v) {
  AcGeVector3d r = v;
  if (m) r.transformBy(*m);
  return r;
}

AcGeVector3d ocsXAxis(const AcGeVector3d& normal) {
  AcGeVector3d n = normal.normal();
  const double limit = 1.0 / 64.0;
  AcGeVector3d ax = (std::fabs(n.x) < limit && std::fabs(n.y) < limit) ? AcGeVector3d::kYAxis.crossProduct(n)
                                                                       : AcGeVector3d::kZAxis.crossProduct(n);
  return ax.normal();
}

AcGeMatrix3d ocsToWorld(const AcGeVector3d& normal) {
  // The entities of a drawing share a few normals, and picks and curve
  // points ask for the system of each over and over: it is worked out once
  // per normal (its exact bits) and kept.
  struct Kept {
    uint64_t bits[3];
    AcGeMatrix3d m;
    bool used = false;
  };
  thread_local std::array<Kept, 16> kept;
  const double key[3] = {normal.x, normal.y, normal.z};
  uint64_t bits[3];
  std::memcpy(bits, key, sizeof bits);
  uint64_t mixed = bits[0] * 0x9E3779B97F4A7C15ull ^ bits[1] * 0xC2B2AE3D27D4EB4Full ^ bits[2] * 0x165667B19E3779F9ull;
  Kept& k = kept[mixed >> 60];
  if (k.used && k.bits[0] == bits[0] && k.bits[1] == bits[1] && k.bits[2] == bits[2]) return k.m;
  AcGeVector3d n = normal.normal();
  AcGeVector3d ax = ocsXAxis(n);
  AcGeVector3d ay = n.crossProduct(ax).normal();
  AcGeMatrix3d m;
  m.setCoordSystem(AcGePoint3d::kOrigin, ax, ay, n);
  std::memcpy(k.bits, bits, sizeof bits);
  k.m = m;
  k.used = true;
  return m;
}

AcGePoint3d ocsPointToWorld(const AcGeVector3d& normal, const AcGePoint3d& p) {
  AcGeMatrix3d m = ocsToWorld(normal);
  return apply(&m, p);
}

AcGePoint3d worldPointToOcs(const AcGeVector3d& normal, const AcGePoint3d& p) {
  AcGeMatrix3d m = ocsToWorld(normal);
  // The rotation's inverse is its transpose.
  return AcGePoint3d(m(0, 0) * p.x + m(1, 0) * p.y + m(2, 0) * p.z, m(0, 1) * p.x + m(1, 1) * p.y + m(2, 1) * p.z,
                     m(0, 2) * p.x + m(1, 2) * p.y + m(2, 2) * p.z);
}

// ---- pick tests ------------------------------------------------------------------

namespace {

// Above this size a coordinate's square, or the product of two, may overflow.
constexpr double kHuge = 1e150;

// A power of two that brings the largest of the values near 1 when it is
// huge (1 otherwise). Scaling by it is exact, so a pick computed on scaled
// values and scaled back is the pick computed without overflow.
double pickScale(std::initializer_list<double> values) {
  double m = 0;
  for (double v : values) m = std::max(m, std::fabs(v));
  if (!(m >= kHuge) || !std::isfinite(m)) return 1;
  return std::ldexp(1.0, -std::ilogb(m));
}

PickQuery scaledQuery(const PickQuery& q, double s) { return PickQuery{q.x * s, q.y * s, q.half * s}; }
AcGePoint3d scaledPoint(const AcGePoint3d& p, double s) { return AcGePoint3d(p.x * s, p.y * s, p.z * s); }

bool insideSquare(const PickQuery& q, double x, double y) {
  return std::fabs(x - q.x) <= q.half && std::fabs(y - q.y) <= q.half;
}

// Liang-Barsky: whether the segment meets the square.
bool segmentMeetsSquare(const PickQuery& q, double x0, double y0, double x1, double y1) {
  double t0 = 0, t1 = 1;
  double dx = x1 - x0, dy = y1 - y0;
  double p[4] = {-dx, dx, -dy, dy};
  double r[4] = {x0 - (q.x - q.half), (q.x + q.half) - x0, y0 - (q.y - q.half), (q.y + q.half) - y0};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (r[i] < 0) return false;
      continue;
    }
    double t = r[i] / p[i];
    if (p[i] < 0) {
      if (t > t1) return false;
      t0 = std::max(t0, t);
    } else {
      if (t < t0) return false;
      t1 = std::min(t1, t);
    }
  }
  return t0 <= t1;
}

double segmentDistance(double px, double py, double x0, double y0, double x1, double y1) {
  double dx = x1 - x0, dy = y1 - y0;
  double len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((px - x0) * dx + (py - y0) * dy) / len2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return sim::math::hypot(px - (x0 + t * dx), py - (y0 + t * dy));
}

// Whether the segment's box misses the square by far more than rounding
// can bridge, so that the test below surely answers no: most segments of a
// path with many sides are told apart this way. Values beyond the doubles'
// reach (or not numbers) are never apart here.
bool clearlyApart(const PickQuery& q, const AcGePoint3d& a, const AcGePoint3d& b) {
  auto apart = [&q](double c, double lo, double hi) {
    double margin = 1e-6 * (std::fabs(c) + q.half + std::fabs(lo) + std::fabs(hi));
    return hi < c - q.half - margin || lo > c + q.half + margin;
  };
  return apart(q.x, std::min(a.x, b.x), std::max(a.x, b.x)) || apart(q.y, std::min(a.y, b.y), std::max(a.y, b.y));
}

}  // namespace

uint64_t& pickTests() {
  static uint64_t tests = 0;
  return tests;
}

bool pointHit(const PickQuery& q, const AcGePoint3d& p, double& distance) {
  ++pickTests();
  if (!insideSquare(q, p.x, p.y)) return false;
  distance = sim::math::hypot(p.x - q.x, p.y - q.y);
  return true;
}

bool segmentHit(const PickQuery& q, const AcGePoint3d& a, const AcGePoint3d& b, double& distance) {
  if (clearlyApart(q, a, b)) {
    ++pickTests();  // a test all the same, as references budget them
    return false;
  }
  double s = pickScale({q.x, q.y, q.half, a.x, a.y, b.x, b.y});
  if (s != 1) {
    if (!segmentHit(scaledQuery(q, s), scaledPoint(a, s), scaledPoint(b, s), distance)) return false;
    distance /= s;
    return true;
  }
  ++pickTests();
  if (!segmentMeetsSquare(q, a.x, a.y, b.x, b.y)) return false;
  distance = segmentDistance(q.x, q.y, a.x, a.y, b.x, b.y);
  return true;
}

bool polylineHit(const PickQuery& q, const std::vector<AcGePoint3d>& pts, bool closed, double& distance) {
  if (pts.empty()) return false;
  if (pts.size() == 1) return pointHit(q, pts[0], distance);
  bool hit = false;
  size_t n = pts.size();
  size_t segments = closed ? n : n - 1;
  for (size_t i = 0; i < segments; ++i) {
    double d;
    if (segmentHit(q, pts[i], pts[(i + 1) % n], d) && (!hit || d < distance)) {
      distance = d;
      hit = true;
    }
  }
  return hit;
}

ChainRuns::ChainRuns(const std::vector<AcGePoint3d>& pts, bool closed) {
  size_t n = pts.size();
  size_t segments = n < 2 ? 0 : (closed ? n : n - 1);
  for (size_t r = 0; r < segments; r += kRun) {
    Extents box;
    for (size_t i = r; i <= std::min(segments, r + kRun); ++i) box.add(pts[i % n]);
    // A little larger, so that a square it misses surely misses its
    // segments, rounding included.
    double size = std::max({std::fabs(box.lo.x), std::fabs(box.lo.y), std::fabs(box.hi.x), std::fabs(box.hi.y)});
    box.pad(1e-9 * size + 1e-300);
    mRuns.push_back(box);
  }
}

bool ChainRuns::hit(const PickQuery& q, const std::vector<AcGePoint3d>& pts, bool closed, double& distance) const {
  size_t n = pts.size();
  if (n < 2 || mRuns.empty()) return polylineHit(q, pts, closed, distance);
  size_t segments = closed ? n : n - 1;
  bool hit = false;
  for (size_t r = 0; r < mRuns.size(); ++r) {
    const Extents& b = mRuns[r];
    // A box with a NaN in it meets every square.
    if (b.hi.x < q.x - q.half || b.lo.x > q.x + q.half || b.hi.y < q.y - q.half || b.lo.y > q.y + q.half) continue;
    for (size_t i = r * kRun; i < std::min(segments, (r + 1) * kRun); ++i) {
      double d;
      if (segmentHit(q, pts[i], pts[(i + 1) % n], d) && (!hit || d < distance)) {
        distance = d;
        hit = true;
      }
    }
  }
  return hit;
}

bool boxHit(const PickQuery& q, const Extents& box, double& distance) {
  ++pickTests();
  if (!box.valid()) return false;
  if (box.hi.x < q.x - q.half || box.lo.x > q.x + q.half || box.hi.y < q.y - q.half || box.lo.y > q.y + q.half)
    return false;
  double dx = std::max({box.lo.x - q.x, 0.0, q.x - box.hi.x});
  double dy = std::max({box.lo.y - q.y, 0.0, q.y - box.hi.y});
  distance = sim::math::hypot(dx, dy);
  return true;
}

// ---- conics ------------------------------------------------------------------------

double sweepEnd(double start, double end) {
  if (!std::isfinite(start) || !std::isfinite(end)) return start + kTwoPi;
  // Many turns apart: whole turns taken off at once, so that the steps
  // below run a few times at most.
  if (std::fabs(end - start) > 4 * kTwoPi) end = start + std::fmod(end - start, kTwoPi);
  for (int i = 0; i < 6 && end <= start; ++i) end += kTwoPi;
  for (int i = 0; i < 6 && end - start > kTwoPi; ++i) end -= kTwoPi;
  // Where adding a turn no longer changes an angle, the sweep is a full turn.
  return end > start ? end : start + kTwoPi;
}

double reducedAngle(double a) { return std::fabs(a) > 1000 * kTwoPi ? std::fmod(a, kTwoPi) : a; }

bool angleWithin(double a, double s, double e) {
  double d = std::fmod(a - s, kTwoPi);
  if (d < 0) d += kTwoPi;
  return d <= (e - s) + 1e-12;
}

AcGePoint3d Conic::at(double t) const { return center + u * sim::math::cos(t) + v * sim::math::sin(t); }

Conic Conic::transformed(const AcGeMatrix3d* m) const {
  Conic c = *this;
  c.center = apply(m, center);
  c.u = applyVector(m, u);
  c.v = applyVector(m, v);
  return c;
}

Conic circularArc(const AcGePoint3d& center, double radius, const AcGeVector3d& normal, double a0, double a1) {
  Conic c;
  AcGeMatrix3d ocs = ocsToWorld(normal);  // its columns are the axes
  c.center = center;
  c.u = AcGeVector3d(ocs(0, 0), ocs(1, 0), ocs(2, 0)) * radius;
  c.v = AcGeVector3d(ocs(0, 1), ocs(1, 1), ocs(2, 1)) * radius;
  c.start = a0;
  c.end = sweepEnd(a0, a1);
  return c;
}

namespace {

// Points where the circle meets a line x = k (vertical) or y = k.
void circleLineAngles(double cx, double cy, double r, double k, bool vertical, std::vector<double>& out) {
  double d = vertical ? k - cx : k - cy;
  if (std::fabs(d) > r) return;
  double h = std::sqrt(std::max(0.0, r * r - d * d));
  if (vertical) {
    out.push_back(sim::math::atan2(h, d));
    out.push_back(sim::math::atan2(-h, d));
  } else {
    out.push_back(sim::math::atan2(d, h));
    out.push_back(sim::math::atan2(d, -h));
  }
}

// Exact test of a circular arc of the XY plane: center, radius, and the
// counter-clockwise angle range s..e.
bool circleArcHit(const PickQuery& q, double cx, double cy, double r, double s, double e, double& distance) {
  bool full = e - s >= kTwoPi - 1e-12;
  double a = sim::math::atan2(q.y - cy, q.x - cx);
  double best;
  if (full || angleWithin(a, s, e)) {
    best = std::fabs(sim::math::hypot(q.x - cx, q.y - cy) - r);
  } else {
    double d0 = sim::math::hypot(q.x - (cx + r * sim::math::cos(s)), q.y - (cy + r * sim::math::sin(s)));
    double d1 = sim::math::hypot(q.x - (cx + r * sim::math::cos(e)), q.y - (cy + r * sim::math::sin(e)));
    best = std::min(d0, d1);
  }
  bool hit = false;
  if (best <= q.half) {
    hit = true;  // the nearest point lies in the disc inside the square
  } else if (best <= q.half * std::sqrt(2.0) + 1e-12) {
    if (!full && (insideSquare(q, cx + r * sim::math::cos(s), cy + r * sim::math::sin(s)) ||
                  insideSquare(q, cx + r * sim::math::cos(e), cy + r * sim::math::sin(e))))
      hit = true;
    std::vector<double> angles;
    circleLineAngles(cx, cy, r, q.x - q.half, true, angles);
    circleLineAngles(cx, cy, r, q.x + q.half, true, angles);
    circleLineAngles(cx, cy, r, q.y - q.half, false, angles);
    circleLineAngles(cx, cy, r, q.y + q.half, false, angles);
    for (double t : angles) {
      if (hit) break;
      double x = cx + r * sim::math::cos(t), y = cy + r * sim::math::sin(t);
      if (insideSquare(q, x, y) && (full || angleWithin(t, s, e))) hit = true;
    }
  }
  if (hit) distance = best;
  return hit;
}

double len2d(const AcGeVector3d& v) { return sim::math::hypot(v.x, v.y); }

// The most segments of the polygon that stands for a conic in a pick.
constexpr double kMaxConicSegments = 20000;

}  // namespace

bool conicHit(const PickQuery& q, const Conic& c, double& distance) { return conicHit(q, c, distance, nullptr); }

bool conicHit(const PickQuery& q, const Conic& c, double& distance, std::unique_ptr<ConicPolygon>* keep) {
  double s = pickScale({q.x, q.y, q.half, c.center.x, c.center.y, c.u.x, c.u.y, c.v.x, c.v.y});
  if (s != 1) {
    Conic scaled = c;
    scaled.center = scaledPoint(c.center, s);
    scaled.u = c.u * s;
    scaled.v = c.v * s;
    if (!conicHit(scaledQuery(q, s), scaled, distance)) return false;
    distance /= s;
    return true;
  }
  if (!std::isfinite(c.end - c.start)) return false;
  double lu = len2d(c.u), lv = len2d(c.v);
  double scale = std::max(lu, lv);
  if (scale < 1e-300) return pointHit(q, c.center, distance);
  double dot = c.u.x * c.v.x + c.u.y * c.v.y;
  double cross = c.u.x * c.v.y - c.u.y * c.v.x;
  bool circular = std::fabs(lu - lv) <= 1e-9 * scale && std::fabs(dot) <= 1e-9 * scale * scale &&
                  std::fabs(cross) > 1e-9 * scale * scale;
  if (circular) {
    double phi0 = sim::math::atan2(c.u.y, c.u.x);
    double s, e;
    if (cross > 0) {
      s = phi0 + c.start;
      e = phi0 + c.end;
    } else {
      s = phi0 - c.end;
      e = phi0 - c.start;
    }
    ++pickTests();
    return circleArcHit(q, c.center.x, c.center.y, lu, s, e, distance);
  }
  // Seen edge-on or as an ellipse: a polygon close enough for the pick box.
  double tol = std::max(q.half / 4, 1e-12);
  double step = tol >= scale ? kPi / 2 : 2 * sim::math::acos(1 - tol / scale);
  // A step too small to count takes the most segments; NaN takes the fewest.
  double steps = step > 0 ? std::ceil((c.end - c.start) / step) : kMaxConicSegments;
  int n = steps >= 4 ? int(std::min(steps, kMaxConicSegments)) : 4;
  pickTests() += uint64_t(n);  // the polygon's points, then its segments
  if (keep && *keep && (*keep)->half == q.half) return (*keep)->runs.hit(q, (*keep)->points, false, distance);
  std::vector<AcGePoint3d> pts;
  pts.reserve(size_t(n) + 1);
  for (int i = 0; i <= n; ++i) pts.push_back(c.at(c.start + (c.end - c.start) * i / n));
  if (!keep) return polylineHit(q, pts, false, distance);
  if (!*keep) *keep = std::make_unique<ConicPolygon>();
  ConicPolygon* kept = keep->get();
  kept->half = q.half;
  kept->points = std::move(pts);
  kept->runs = ChainRuns(kept->points, false);
  return kept->runs.hit(q, kept->points, false, distance);
}

void conicExtents(const Conic& c, Extents& box) {
  box.add(c.at(c.start));
  box.add(c.at(c.end));
  const double uk[3] = {c.u.x, c.u.y, c.u.z};
  const double vk[3] = {c.v.x, c.v.y, c.v.z};
  for (int k = 0; k < 3; ++k) {
    if (uk[k] == 0 && vk[k] == 0) continue;
    double t0 = sim::math::atan2(vk[k], uk[k]);
    for (int m = -3; m <= 3; ++m) {
      double t = t0 + m * kPi;
      if (t >= c.start && t <= c.end) box.add(c.at(t));
    }
  }
}

double conicLength(const Conic& c, double from, double to) {
  if (to <= from) return 0;
  double lu = c.u.length(), lv = c.v.length();
  if (std::fabs(lu - lv) <= 1e-12 * std::max(lu, lv) && std::fabs(c.u.dotProduct(c.v)) <= 1e-12 * lu * lv)
    return lu * (to - from);
  // Gauss-Legendre, 8 points on each of 256 pieces: far below display precision.
  static const double x[8] = {-0.9602898564975363, -0.7966664774136267, -0.5255324099163290, -0.1834346424956498,
                              0.1834346424956498,  0.5255324099163290,  0.7966664774136267,  0.9602898564975363};
  static const double w[8] = {0.1012285362903763, 0.2223810344533745, 0.3137066458778873, 0.3626837833783620,
                              0.3626837833783620, 0.3137066458778873, 0.2223810344533745, 0.1012285362903763};
  const int pieces = 256;
  double h = (to - from) / pieces, sum = 0;
  for (int p = 0; p < pieces; ++p) {
    double mid = from + (p + 0.5) * h;
    for (int i = 0; i < 8; ++i) {
      double t = mid + x[i] * h / 2;
      sum += w[i] * (c.v * sim::math::cos(t) - c.u * sim::math::sin(t)).length() * h / 2;
    }
  }
  return sum;
}

// ---- bulges -------------------------------------------------------------------------

bool bulgeToArc(const AcGePoint2d& p0, const AcGePoint2d& p1, double b, BulgeArc& arc) {
  if (std::fabs(b) < 1e-12 || !std::isfinite(b)) return false;  // straight: most segments
  double dx = p1.x - p0.x, dy = p1.y - p0.y;
  double c = sim::math::hypot(dx, dy);
  if (c == 0) return false;
  // Signed offset of the center, left of the chord, and the radius; for a
  // bulge whose square overflows, the same without the square.
  bool huge = std::fabs(b) > kHuge;
  double k = huge ? c * (1 / b - b) / 4 : c * (1 - b * b) / (4 * b);
  double radius = huge ? std::fabs(c * (1 / b + b) / 4) : std::fabs(c * (1 + b * b) / (4 * b));
  double mx = (p0.x + p1.x) / 2, my = (p0.y + p1.y) / 2;
  arc.cx = mx - dy / c * k;
  arc.cy = my + dx / c * k;
  arc.radius = radius;
  if (!std::isfinite(arc.cx) || !std::isfinite(arc.cy) || !std::isfinite(radius)) return false;
  double a0 = sim::math::atan2(p0.y - arc.cy, p0.x - arc.cx);
  double a1 = sim::math::atan2(p1.y - arc.cy, p1.x - arc.cx);
  if (b > 0) {
    arc.start = a0;
    arc.end = sweepEnd(a0, a1);
  } else {
    arc.start = a1;
    arc.end = sweepEnd(a1, a0);
  }
  return true;
}

double bulgeLength(const AcGePoint2d& p0, const AcGePoint2d& p1, double b) {
  BulgeArc arc;
  if (!bulgeToArc(p0, p1, b, arc)) return p0.distanceTo(p1);
  return arc.radius * 4 * std::fabs(sim::math::atan(b));
}

AcGePoint2d bulgePoint(const AcGePoint2d& p0, const AcGePoint2d& p1, double b, double f) {
  BulgeArc arc;
  if (!bulgeToArc(p0, p1, b, arc)) return AcGePoint2d(p0.x + (p1.x - p0.x) * f, p0.y + (p1.y - p0.y) * f);
  double a0 = sim::math::atan2(p0.y - arc.cy, p0.x - arc.cx);
  double a = a0 + 4 * sim::math::atan(b) * f;
  return AcGePoint2d(arc.cx + arc.radius * sim::math::cos(a), arc.cy + arc.radius * sim::math::sin(a));
}

double bulgeArea(const AcGePoint2d& p0, const AcGePoint2d& p1, double b) {
  BulgeArc arc;
  if (!bulgeToArc(p0, p1, b, arc)) return 0;
  double theta = 4 * std::fabs(sim::math::atan(b));
  double a = arc.radius * arc.radius / 2 * (theta - sim::math::sin(theta));
  return b > 0 ? a : -a;
}

double bulgePathArea(const std::vector<AcGePoint2d>& pts, const std::vector<double>& bulges) {
  size_t n = pts.size();
  double area = 0;
  for (size_t i = 0; i < n; ++i) {
    const AcGePoint2d& a = pts[i];
    const AcGePoint2d& b = pts[(i + 1) % n];
    area += (a.x * b.y - b.x * a.y) / 2;
    if (i < bulges.size()) area += bulgeArea(a, b, bulges[i]);
  }
  return area;
}

// ---- planes -------------------------------------------------------------------------

AcDb::Planarity planeOfPoints(const std::vector<AcGePoint3d>& pts, AcGePlane& plane) {
  if (pts.empty()) return AcDb::kNonPlanar;
  const AcGePoint3d& p0 = pts[0];
  double size = 0;
  size_t farthest = 0;
  for (size_t i = 1; i < pts.size(); ++i) {
    double d = p0.distanceTo(pts[i]);
    if (d > size) {
      size = d;
      farthest = i;
    }
  }
  double tol = 1e-10 * (1 + size);
  if (size <= tol) {
    plane.set(p0, AcGeVector3d::kZAxis);
    return AcDb::kLinear;
  }
  AcGeVector3d dir = (pts[farthest] - p0).normal();
  double offLine = 0;
  size_t off = 0;
  for (size_t i = 1; i < pts.size(); ++i) {
    double d = (pts[i] - p0).crossProduct(dir).length();
    if (d > offLine) {
      offLine = d;
      off = i;
    }
  }
  if (offLine <= tol) {
    // Any plane holding the line; the one whose normal is nearest Z.
    AcGeVector3d n = dir.crossProduct(AcGeVector3d::kZAxis).crossProduct(dir);
    if (n.length() < 1e-12) n = AcGeVector3d::kXAxis;
    if (n.z < 0) n = n * -1.0;
    plane.set(p0, n);
    return AcDb::kLinear;
  }
  AcGeVector3d n = dir.crossProduct(pts[off] - p0).normal();
  if (n.z < 0 || (n.z == 0 && (n.y < 0 || (n.y == 0 && n.x < 0)))) n = n * -1.0;
  for (const auto& p : pts)
    if (std::fabs((p - p0).dotProduct(n)) > tol) return AcDb::kNonPlanar;
  plane.set(p0, n);
  return AcDb::kPlanar;
}

double polygonArea(const std::vector<AcGePoint3d>& pts) {
  AcGeVector3d sum;
  size_t n = pts.size();
  for (size_t i = 0; i < n; ++i) {
    const AcGePoint3d& a = pts[i];
    const AcGePoint3d& b = pts[(i + 1) % n];
    sum = sum + AcGeVector3d(a.x, a.y, a.z).crossProduct(AcGeVector3d(b.x, b.y, b.z));
  }
  return sum.length() / 2;
}

}  // namespace sim::db::geom
