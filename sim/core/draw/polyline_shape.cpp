// Fit curves, chords and width bands of polylines in their plane.
#include "sim/core/draw/polyline_shape.h"
#include "sim/core/math/roots.h"
#include "sim/core/math/trig.h"

#include <algorithm>
#include <cmath>

namespace sim::draw {
using sim::db::LwVertex;

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Vec {
  double x = 0;
  double y = 0;
};
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator*(Vec a, double k) { return {a.x * k, a.y * k}; }
double dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
double cross(Vec a, Vec b) { return a.x * b.y - a.y * b.x; }
double length(Vec a) { return sim::math::hypot(a.x, a.y); }
Vec unit(Vec a) {
  double l = length(a);
  return l > 0 ? a * (1 / l) : Vec{};
}
Vec at(const LwVertex& v) { return {v.x, v.y}; }

// The signed angle that turns `from` onto `to`, counter-clockwise positive.
double turn(Vec from, Vec to) { return sim::math::atan2(cross(from, to), dot(from, to)); }

// The bulge of the arc that leaves its start along `tangent` towards a
// chord: half the tangent-chord angle's tangent of a half.
double bulgeFrom(double tangentChordAngle) {
  double a = std::clamp(tangentChordAngle, -kPi + 1e-3, kPi - 1e-3);
  return sim::math::tan(a / 2);
}

// An arc's length from its chord and tangent-chord angle.
double arcLength(double chord, double tangentChordAngle) {
  double a = std::fabs(tangentChordAngle);
  return a < 1e-9 ? chord : chord * a / sim::math::sin(std::min(a, kPi - 1e-3));
}

// The tangent at each vertex: that of the circle through the vertex and its
// neighbours; an open curve's ends mirror the next one about their chord.
std::vector<Vec> fitTangents(const std::vector<Vec>& p, bool closed) {
  size_t n = p.size();
  std::vector<Vec> t(n);
  auto inner = [&](size_t i, size_t prev, size_t next) {
    Vec a = p[i] - p[prev], b = p[next] - p[i];
    double la = dot(a, a), lb = dot(b, b);
    Vec sum = a * (1 / la) + b * (1 / lb);
    t[i] = length(sum) > 1e-12 * (1 / std::sqrt(la) + 1 / std::sqrt(lb)) ? unit(sum) : unit(b);
  };
  for (size_t i = 0; i < n; ++i) {
    if (closed)
      inner(i, (i + n - 1) % n, (i + 1) % n);
    else if (i > 0 && i + 1 < n)
      inner(i, i - 1, i + 1);
  }
  if (!closed) {
    auto mirror = [](Vec tangent, Vec chord) {
      Vec d = unit(chord);
      return d * (2 * dot(tangent, d)) - tangent;
    };
    t[0] = mirror(t[1], p[1] - p[0]);
    t[n - 1] = mirror(t[n - 2], p[n - 1] - p[n - 2]);
  }
  return t;
}

// Evaluates a B-spline of degree `p` at `u` (de Boor).
Vec deBoor(const std::vector<Vec>& ctrl, const std::vector<double>& knots, int p, double u) {
  size_t s = size_t(p);
  while (s + 1 < ctrl.size() && u >= knots[s + 1]) ++s;
  std::vector<Vec> d(size_t(p) + 1);
  for (int j = 0; j <= p; ++j) d[size_t(j)] = ctrl[s - size_t(p) + size_t(j)];
  for (int r = 1; r <= p; ++r)
    for (int j = p; j >= r; --j) {
      double lo = knots[s - size_t(p) + size_t(j)], hi = knots[s + 1 + size_t(j) - size_t(r)];
      double a = hi > lo ? (u - lo) / (hi - lo) : 0;
      d[size_t(j)] = d[size_t(j) - 1] * (1 - a) + d[size_t(j)] * a;
    }
  return d[size_t(p)];
}

// The mitred offset direction at a joint of unit directions `in` and `out`,
// scaled so that both sides keep their half width (to four times at most).
Vec mitre(Vec in, Vec out) {
  Vec nIn{-in.y, in.x}, nOut{-out.y, out.x};
  Vec m = nIn + nOut;
  if (length(m) < 1e-9) return nOut;
  m = unit(m);
  double c = dot(m, nOut);
  return m * (1 / std::max(c, 0.25));
}

// The first and last directions of a segment's centre line.
Vec firstDirection(const std::vector<WidePoint>& s) { return unit(Vec{s[1].x - s[0].x, s[1].y - s[0].y}); }
Vec lastDirection(const std::vector<WidePoint>& s) {
  size_t n = s.size();
  return unit(Vec{s[n - 1].x - s[n - 2].x, s[n - 1].y - s[n - 2].y});
}

}  // namespace

PlanePolyline curveFit(const PlanePolyline& p) {
  // Repeated points carry no direction: the fit passes over them.
  std::vector<LwVertex> v;
  for (const LwVertex& x : p.vertices)
    if (v.empty() || x.x != v.back().x || x.y != v.back().y) v.push_back(x);
  if (p.closed && v.size() > 1 && v.front().x == v.back().x && v.front().y == v.back().y) v.pop_back();
  size_t n = v.size();
  if (n < 3) return PlanePolyline{v, p.closed};
  std::vector<Vec> pts;
  pts.reserve(n);
  for (const LwVertex& x : v) pts.push_back(at(x));
  std::vector<Vec> tangents = fitTangents(pts, p.closed);
  PlanePolyline out;
  out.closed = p.closed;
  size_t segments = p.closed ? n : n - 1;
  for (size_t i = 0; i < segments; ++i) {
    Vec p0 = pts[i], p1 = pts[(i + 1) % n], t0 = tangents[i], t1 = tangents[(i + 1) % n];
    // The biarc whose two tangent lengths are equal.
    Vec d = p1 - p0, t = t0 + t1;
    double vt = dot(d, t), denom = 2 * (1 - dot(t0, t1)), dd = dot(d, d);
    Vec joint = p0 + d * 0.5;
    if (denom > 1e-12) {
      double k = (-vt + std::sqrt(vt * vt + denom * dd)) / denom;
      joint = (p0 + t0 * k + p1 - t1 * k) * 0.5;
    } else if (std::fabs(dot(d, t1)) > 1e-12 * dd) {
      double k = dd / (4 * dot(d, t1));
      joint = (p0 + t0 * k + p1 - t1 * k) * 0.5;
    }
    double a0 = turn(t0, joint - p0), a1 = turn(p1 - joint, t1);
    double l0 = arcLength(length(joint - p0), a0), l1 = arcLength(length(p1 - joint), a1);
    double w0 = v[i].startWidth, w1 = v[i].endWidth;
    double wm = l0 + l1 > 0 ? w0 + (w1 - w0) * l0 / (l0 + l1) : w0;
    out.vertices.push_back(LwVertex{p0.x, p0.y, bulgeFrom(a0), w0, wm});
    out.vertices.push_back(LwVertex{joint.x, joint.y, bulgeFrom(a1), wm, w1});
  }
  if (!p.closed) out.vertices.push_back(LwVertex{pts[n - 1].x, pts[n - 1].y, 0, 0, 0});
  return out;
}

PlanePolyline splineFit(const PlanePolyline& frame, int order, int perSpan) {
  size_t n = frame.vertices.size();
  if (n < 3) return frame;
  std::vector<Vec> ctrl;
  for (const LwVertex& x : frame.vertices) ctrl.push_back(at(x));
  int degree = std::min(order, int(n)) - 1;
  double w0 = frame.vertices.front().startWidth;
  double w1 = frame.closed ? frame.vertices.back().endWidth : frame.vertices[n - 2].endWidth;
  std::vector<double> knots;
  double u0 = 0, u1 = 0;
  if (frame.closed) {  // periodic: the first points again, uniform knots
    for (int j = 0; j < degree; ++j) ctrl.push_back(ctrl[size_t(j)]);
    for (size_t j = 0; j < ctrl.size() + size_t(degree) + 1; ++j) knots.push_back(double(j));
    u0 = degree;
    u1 = double(ctrl.size());
  } else {  // clamped: through the first and the last point
    for (int j = 0; j <= degree; ++j) knots.push_back(0);
    for (size_t j = 1; j + size_t(degree) < n; ++j) knots.push_back(double(j));
    for (int j = 0; j <= degree; ++j) knots.push_back(double(n - size_t(degree)));
    u1 = double(n - size_t(degree));
  }
  size_t steps = size_t(std::max(1, perSpan)) * size_t(u1 - u0);
  PlanePolyline out;
  out.closed = frame.closed;
  size_t count = frame.closed ? steps : steps + 1;
  for (size_t i = 0; i < count; ++i) {
    double f = double(i) / double(steps), g = double(i + 1) / double(steps);
    Vec q = deBoor(ctrl, knots, degree, std::min(u0 + (u1 - u0) * f, u1 - 1e-12 * (u1 - u0)));
    if (!frame.closed && i == steps) q = ctrl[n - 1];
    out.vertices.push_back(LwVertex{q.x, q.y, 0, w0 + (w1 - w0) * f, w0 + (w1 - w0) * std::min(g, 1.0)});
  }
  return out;
}

std::vector<std::vector<WidePoint>> centreLines(const PlanePolyline& p, double tolerance, size_t maxPoints) {
  std::vector<std::vector<WidePoint>> out;
  size_t n = p.vertices.size();
  size_t segments = p.closed ? n : (n ? n - 1 : 0);
  if (n < 2) return out;
  // Chords to an arc: as many as the tolerance asks, shared out when the
  // whole would pass the limit.
  size_t perArcLimit = std::max<size_t>(4, maxPoints / std::max<size_t>(segments, 1));
  for (size_t i = 0; i < segments; ++i) {
    const LwVertex &a = p.vertices[i], &b = p.vertices[(i + 1) % n];
    double chord = sim::math::hypot(b.x - a.x, b.y - a.y);
    if (!(chord > 0) || !std::isfinite(chord)) continue;
    double included = 4 * sim::math::atan(a.bulge);
    size_t steps = 1;
    if (std::fabs(included) > 1e-9) {
      double radius = chord / (2 * sim::math::sin(std::fabs(included) / 2));
      double step = tolerance < radius ? 2 * sim::math::acos(1 - tolerance / radius) : kPi / 2;
      steps = size_t(std::min(double(perArcLimit), std::ceil(std::fabs(included) / std::max(step, 1e-6))));
      steps = std::max<size_t>(steps, 2);
    }
    // A bulge arc by its centre: the chord's midpoint pushed out by the
    // sagitta's complement.
    Vec pa = at(a), pb = at(b), mid = (pa + pb) * 0.5, along = unit(pb - pa), left{-along.y, along.x};
    double half = std::fabs(included) / 2;
    double radius = std::fabs(included) > 1e-9 ? chord / (2 * sim::math::sin(half)) : 0;
    double toCentre = std::fabs(included) > 1e-9 ? radius * sim::math::cos(half) : 0;
    Vec centre = mid + left * (a.bulge > 0 ? toCentre : -toCentre);
    double startAngle = sim::math::atan2(pa.y - centre.y, pa.x - centre.x);
    std::vector<WidePoint> seg;
    for (size_t k = 0; k <= steps; ++k) {
      double f = double(k) / double(steps);
      Vec q;
      if (steps == 1 || std::fabs(included) <= 1e-9) {
        q = pa + (pb - pa) * f;
      } else if (k == steps) {
        q = pb;
      } else {
        double t = startAngle + included * f;
        q = Vec{centre.x + radius * sim::math::cos(t), centre.y + radius * sim::math::sin(t)};
      }
      seg.push_back(WidePoint{q.x, q.y, a.startWidth + (a.endWidth - a.startWidth) * f});
    }
    out.push_back(std::move(seg));
  }
  return out;
}

std::vector<AcGePoint2d> bandOutline(const std::vector<WidePoint>& s, const std::vector<WidePoint>* before,
                                     const std::vector<WidePoint>* after) {
  size_t n = s.size();
  std::vector<AcGePoint2d> left, right;
  for (size_t i = 0; i < n; ++i) {
    Vec in = i > 0 ? unit(Vec{s[i].x - s[i - 1].x, s[i].y - s[i - 1].y}) : Vec{};
    Vec out = i + 1 < n ? unit(Vec{s[i + 1].x - s[i].x, s[i + 1].y - s[i].y}) : Vec{};
    if (i == 0) in = before ? lastDirection(*before) : out;
    if (i + 1 == n) out = after ? firstDirection(*after) : in;
    if (length(in) == 0) in = out;
    if (length(out) == 0) out = in;
    Vec m = mitre(in, out) * (s[i].width / 2);
    left.emplace_back(s[i].x + m.x, s[i].y + m.y);
    right.emplace_back(s[i].x - m.x, s[i].y - m.y);
  }
  left.insert(left.end(), right.rbegin(), right.rend());
  return left;
}

}  // namespace sim::draw
