// Mass properties, areas and lengths of bodies, by the divergence theorem:
// each volume integral becomes a sum over the faces, and each face integral
// a line integral around the face's loops in its surface's parameters
// (Green's theorem), the inner integral across the parameter strip taken by
// Gauss-Legendre quadrature. Planar faces with straight edges come out exact
// to rounding; curved ones to rounding as well where the integrands are
// polynomial or trigonometric in the parameters, which they are for the
// surfaces and curves modelled here. A closed surface's parameters wrap
// around, so a face's loops fix its integrals only up to whole multiples of
// the surface's total; the area, which must lie between 0 and that total,
// says which multiple.
#include <algorithm>
#include <array>
#include <cmath>

#include "sim/core/db/acis/acis_body.h"
#include "sim/core/math/roots.h"
#include "sim/core/math/trig.h"

namespace sim::db::acis {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;

// Gauss-Legendre nodes and weights on [-1, 1].
struct Rule {
  std::vector<double> x, w;
};

Rule legendre(int n) {
  Rule r;
  r.x.resize(size_t(n));
  r.w.resize(size_t(n));
  for (int i = 0; i < n; ++i) {
    double x = sim::math::cos(kPi * (i + 0.75) / (n + 0.5));
    double dp = 1;
    for (int it = 0; it < 100; ++it) {
      double p0 = 1, p1 = x;
      for (int k = 2; k <= n; ++k) {
        double p2 = ((2 * k - 1) * x * p1 - (k - 1) * p0) / k;
        p0 = p1;
        p1 = p2;
      }
      dp = n * (x * p1 - p0) / (x * x - 1);
      double dx = p1 / dp;
      x -= dx;
      if (std::fabs(dx) < 1e-16) break;
    }
    r.x[size_t(i)] = x;
    r.w[size_t(i)] = 2 / ((1 - x * x) * dp * dp);
  }
  return r;
}

const Rule& edgeRule() {
  static const Rule r = legendre(12);
  return r;
}
const Rule& stripRule() {
  static const Rule r = legendre(16);
  return r;
}
// Along a length the integrands are polynomials of degree 4 at most.
const Rule& linearStripRule() {
  static const Rule r = legendre(6);
  return r;
}

// The integrands, for a point at y from the reference point with the
// parameters' normal n (its length the area element): the area, and the
// fields whose divergence is 1, y_i, y_i^2 and y_i y_j.
constexpr size_t kArea = 0, kVolume = 1, kFirst = 2, kSecond = 5, kMixed = 8, kTerms = 11;
using Terms = std::array<double, kTerms>;

Terms integrands(const Vec3& y, const Vec3& n) {
  Terms t;
  t[kArea] = n.length();
  t[kVolume] = y.dot(n) / 3;
  double c[3] = {y.x, y.y, y.z}, m[3] = {n.x, n.y, n.z};
  for (size_t i = 0; i < 3; ++i) {
    t[kFirst + i] = c[i] * c[i] * m[i] / 2;
    t[kSecond + i] = c[i] * c[i] * c[i] * m[i] / 3;
    size_t j = (i + 1) % 3;  // xy, yz, zx
    t[kMixed + i] = c[i] * c[i] * c[j] * m[i] / 2;
  }
  return t;
}

void accumulate(Terms& into, const Terms& t, double w) {
  for (size_t i = 0; i < kTerms; ++i) into[i] += t[i] * w;
}

// ---- surfaces' parameters -------------------------------------------------------------

// A frame around an axis: e1 and e2 across it, e3 along it.
struct Frame {
  Vec3 e1, e2, e3;
};

Frame frameAround(const Vec3& axis, const Vec3& hint) {
  Frame f;
  f.e3 = axis.unit();
  Vec3 h = hint - f.e3 * hint.dot(f.e3);
  if (h.length() < 1e-9) {
    Vec3 other = std::fabs(f.e3.x) < 0.9 ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
    h = other - f.e3 * other.dot(f.e3);
  }
  f.e1 = h.unit();
  f.e2 = f.e3.cross(f.e1);
  return f;
}

// One surface's parameters (u, v): the point, its partial derivatives, and
// the parameters of a point on it. u wraps around for all but planes; v
// for tori.
class Chart {
 public:
  Chart(const Surface& s, const Vec3& pole) : mKind(s.kind), mO(s.origin) {
    switch (s.kind) {
      case SurfaceKind::kPlane: mF = frameAround(s.axis, s.major); break;
      case SurfaceKind::kCone:
        mF = frameAround(s.axis, s.major);
        mA = s.major.length();
        mB = mA * s.ratio;
        mTau = s.sine / s.cosine;
        mSign = s.cosine > 0 ? 1 : -1;
        break;
      case SurfaceKind::kSphere:
        mF = frameAround(pole, s.major);
        mA = std::fabs(s.radius);
        mSign = s.radius > 0 ? 1 : -1;
        break;
      case SurfaceKind::kTorus:
        mF = frameAround(s.axis, s.major);
        mA = s.radius;
        mB = std::fabs(s.minor);
        mSign = s.minor > 0 ? 1 : -1;
        break;
      case SurfaceKind::kOther: break;
    }
  }

  bool wrapsU() const { return mKind != SurfaceKind::kPlane; }
  bool wrapsV() const { return mKind == SurfaceKind::kTorus; }
  // Whether v is an angle (else a length, along which the integrands are
  // polynomials that one quadrature rule integrates whole).
  bool angularV() const { return mKind == SurfaceKind::kSphere || mKind == SurfaceKind::kTorus; }
  // Whether the surface is closed, so that its total is finite.
  bool closed() const { return mKind == SurfaceKind::kSphere || mKind == SurfaceKind::kTorus; }
  // +1 when the surface's own normal runs along du x dv, -1 against it.
  int sign() const { return mSign; }
  // Where a closed surface's v runs, from where its strip integrals start:
  // a sphere's south pole, so that nothing comes from there.
  double vStart() const { return mKind == SurfaceKind::kSphere ? -kPi / 2 : 0; }
  double vEnd() const { return mKind == SurfaceKind::kSphere ? kPi / 2 : kTwoPi; }
  // A cone's apex, where its v ends.
  bool hasApex() const { return mKind == SurfaceKind::kCone && mTau != 0; }
  double apex() const { return -mA / mTau; }

  // An angle of a parameter with its cosine and sine, worked out once for
  // a run of points that share it (a strip along the other parameter).
  struct Angle {
    double value, c, s;
    explicit Angle(double a) : value(a), c(sim::math::cos(a)), s(sim::math::sin(a)) {}
  };
  // Whether the surface's point needs the cosine and sine of u, and of v.
  bool angularU() const { return mKind != SurfaceKind::kPlane && mKind != SurfaceKind::kOther; }
  bool needsVAngle() const { return angularV(); }

  void at(double u, double v, Vec3& p, Vec3& pu, Vec3& pv) const {
    if (!angularU()) {  // no angle: most faces are planes
      atAngles(u, 0, 0, v, 0, 0, p, pu, pv);
      return;
    }
    Angle a(u);
    if (angularV()) {
      Angle b(v);
      atAngles(u, a.c, a.s, v, b.c, b.s, p, pu, pv);
    } else {
      atAngles(u, a.c, a.s, v, 0, 0, p, pu, pv);
    }
  }
  // The same with the cosines and sines already known (zero where the
  // surface has no angle there).
  void atAngles(double u, double cu, double su, double v, double cv, double sv, Vec3& p, Vec3& pu, Vec3& pv) const {
    switch (mKind) {
      case SurfaceKind::kPlane:
        p = mO + mF.e1 * u + mF.e2 * v;
        pu = mF.e1;
        pv = mF.e2;
        return;
      case SurfaceKind::kCone: {
        double lambda = 1 + v * mTau / mA;
        Vec3 r = mF.e1 * (mA * cu) + mF.e2 * (mB * su);
        p = mO + mF.e3 * v + r * lambda;
        pu = (mF.e1 * (-mA * su) + mF.e2 * (mB * cu)) * lambda;
        pv = mF.e3 + r * (mTau / mA);
        return;
      }
      case SurfaceKind::kSphere: {
        Vec3 ring = mF.e1 * cu + mF.e2 * su;
        p = mO + (ring * cv + mF.e3 * sv) * mA;
        pu = (mF.e1 * -su + mF.e2 * cu) * (mA * cv);
        pv = (ring * -sv + mF.e3 * cv) * mA;
        return;
      }
      case SurfaceKind::kTorus: {
        Vec3 ring = mF.e1 * cu + mF.e2 * su;
        p = mO + ring * (mA + mB * cv) + mF.e3 * (mB * sv);
        pu = (mF.e1 * -su + mF.e2 * cu) * (mA + mB * cv);
        pv = ring * (-mB * sv) + mF.e3 * (mB * cv);
        return;
      }
      case SurfaceKind::kOther: return;
    }
  }

  // The parameters of a point of the surface; u in (-pi, pi].
  void parameters(const Vec3& p, double& u, double& v) const {
    Vec3 q = p - mO;
    double x = q.dot(mF.e1), y = q.dot(mF.e2), z = q.dot(mF.e3);
    switch (mKind) {
      case SurfaceKind::kPlane:
        u = x;
        v = y;
        return;
      case SurfaceKind::kCone: {
        v = z;
        double lambda = 1 + v * mTau / mA;
        u = std::fabs(lambda) < 1e-300 ? 0 : sim::math::atan2(y / (mB * lambda), x / (mA * lambda));
        return;
      }
      case SurfaceKind::kSphere:
        u = sim::math::atan2(y, x);
        v = sim::math::asin(std::max(-1.0, std::min(1.0, z / mA)));
        return;
      case SurfaceKind::kTorus:
        u = sim::math::atan2(y, x);
        v = sim::math::atan2(z, sim::math::hypot(x, y) - mA);
        return;
      case SurfaceKind::kOther: u = v = 0; return;
    }
  }

 private:
  SurfaceKind mKind;
  Vec3 mO;
  Frame mF;
  double mA = 1, mB = 1, mTau = 0;
  int mSign = 1;
};

// ---- edges ---------------------------------------------------------------------------------

// A stretch of an edge's curve in the direction a loop runs it.
struct Stretch {
  bool straight = true;
  Vec3 a, b;             // straight: from a to b
  Vec3 c, major, minor;  // ellipse: c + major cos t + minor sin t
  double t0 = 0, t1 = 0;
  void at(double s, Vec3& p, Vec3& d) const {  // s from 0 to 1; d = dp/ds
    if (straight) {
      p = a + (b - a) * s;
      d = b - a;
      return;
    }
    double t = t0 + (t1 - t0) * s;
    p = c + major * sim::math::cos(t) + minor * sim::math::sin(t);
    d = (major * -sim::math::sin(t) + minor * sim::math::cos(t)) * (t1 - t0);
  }
  // Pieces for quadrature: a short stretch of arc each.
  int pieces(bool curvedSurface) const {
    if (straight) return curvedSurface ? 8 : 1;
    return std::max(2, int(std::ceil(std::fabs(t1 - t0) / (kPi / 8))));
  }
};

double angleOn(const Curve& c, const Vec3& p) {
  Vec3 minor = c.direction.cross(c.major) * c.ratio;
  Vec3 q = p - c.origin;
  return sim::math::atan2(q.dot(minor) / minor.dot(minor), q.dot(c.major) / c.major.dot(c.major));
}

// An edge as a stretch along it (or, with `against`, the other way); false
// for a curve not modelled.
bool stretchOf(const Body& body, const Edge& e, bool against, Stretch& out) {
  if (e.start < 0 || e.end < 0 || (e.curve < 0 && e.start != e.end)) return false;
  const Vec3& p0 = body.points[size_t(e.start)];
  const Vec3& p1 = body.points[size_t(e.end)];
  if (e.curve < 0) {  // a point
    out.straight = true;
    out.a = out.b = p0;
    return true;
  }
  const Curve& c = body.curves[size_t(e.curve)];
  if (c.kind == CurveKind::kStraight) {
    out.straight = true;
    out.a = against ? p1 : p0;
    out.b = against ? p0 : p1;
    return true;
  }
  if (c.kind != CurveKind::kEllipse) return false;
  out.straight = false;
  out.c = c.origin;
  out.major = c.major;
  out.minor = c.direction.cross(c.major) * c.ratio;
  double ts = angleOn(c, p0), te = angleOn(c, p1);
  bool closed = e.start == e.end || (p1 - p0).length() <= 1e-12 * (1 + c.major.length());
  double sweep;
  if (!e.reversed) {
    sweep = std::fmod(te - ts + 2 * kTwoPi, kTwoPi);
    if (closed || sweep < 1e-12) sweep = kTwoPi;
  } else {
    sweep = -std::fmod(ts - te + 2 * kTwoPi, kTwoPi);
    if (closed || sweep > -1e-12) sweep = -kTwoPi;
  }
  if (!std::isfinite(ts) || !std::isfinite(sweep)) return false;
  out.t0 = against ? ts + sweep : ts;
  out.t1 = against ? ts : ts + sweep;
  return true;
}

double stretchLength(const Stretch& s) {
  if (s.straight) return (s.b - s.a).length();
  const Rule& r = edgeRule();
  int n = s.pieces(true);
  double total = 0;
  for (int k = 0; k < n; ++k)
    for (size_t i = 0; i < r.x.size(); ++i) {
      double f = (k + (r.x[i] + 1) / 2) / n;
      Vec3 p, d;
      s.at(f, p, d);
      total += d.length() * r.w[i] / (2 * n);
    }
  return total;
}

// ---- faces ----------------------------------------------------------------------------------

// A node of the line integral around a face: where it stands in the
// surface's parameters (unwrapped along its loop), the parameters' rates
// along the loop, and its weight.
struct Node {
  double u, v, du, dv, w;
};

double wrapped(double d) {
  d = std::fmod(d, kTwoPi);
  if (d > kPi) d -= kTwoPi;
  if (d <= -kPi) d += kTwoPi;
  return d;
}

// The nodes of every loop of a face; false when an edge is not modelled.
bool faceNodes(const Body& body, const Face& face, const Chart& chart, bool curved,
               std::vector<std::vector<Node>>& loops) {
  const Rule& r = edgeRule();
  for (const Loop& loop : face.loops) {
    std::vector<Node> nodes;
    for (const Coedge& ce : loop.coedges) {
      if (ce.edge < 0) return false;
      Stretch s;
      if (!stretchOf(body, body.edges[size_t(ce.edge)], ce.reversed, s)) return false;
      int n = s.pieces(curved);
      for (int k = 0; k < n; ++k)
        for (size_t i = 0; i < r.x.size(); ++i) {
          double f = (k + (r.x[i] + 1) / 2) / n;
          Vec3 p, d, pu, pv;
          s.at(f, p, d);
          Node nd;
          chart.parameters(p, nd.u, nd.v);
          chart.at(nd.u, nd.v, p, pu, pv);
          // The rates of u and v: d projected on the tangent plane's basis.
          double a = pu.dot(pu), b = pu.dot(pv), c = pv.dot(pv), det = a * c - b * b;
          double x = d.dot(pu), y = d.dot(pv);
          nd.du = det > 1e-300 ? (x * c - y * b) / det : 0;
          nd.dv = det > 1e-300 ? (y * a - x * b) / det : 0;
          nd.w = r.w[i] / (2 * n);
          if (!nodes.empty()) {
            const Node& prev = nodes.back();
            if (chart.wrapsU()) nd.u = prev.u + wrapped(nd.u - prev.u);
            if (chart.wrapsV()) nd.v = prev.v + wrapped(nd.v - prev.v);
          }
          nodes.push_back(nd);
        }
    }
    loops.push_back(std::move(nodes));
  }
  return true;
}

// How often a loop winds around the surface in u and in v.
void windings(const std::vector<Node>& loop, const Chart& chart, int& wu, int& wv) {
  wu = wv = 0;
  if (loop.empty()) return;
  const Node& first = loop.front();
  const Node& last = loop.back();
  // Unwrapped in steps of less than half a turn, a loop of n nodes winds
  // fewer than n times.
  auto turns = [&](double from, double to) {
    double t = (to + wrapped(from - to) - from) / kTwoPi;
    return std::isfinite(t) && std::fabs(t) < 1e9 ? int(std::lround(t)) : 1000000000;
  };
  if (chart.wrapsU()) wu = turns(first.u, last.u);
  if (chart.wrapsV()) wv = turns(first.v, last.v);
}

// The integrands over a segment of parameters from (u0, v) to (u1, v) when
// `alongU`, else from (u, v0) to (u, v1): pieces short enough for the rule.
Terms strip(const Chart& chart, const Vec3& ref, bool alongU, double fixed, double from, double to) {
  Terms sum{};
  double span = to - from;
  if (span == 0) return sum;
  bool angular = alongU || chart.angularV();
  int pieces = angular ? std::max(1, int(std::ceil(std::fabs(span) / (kPi / 4)))) : 1;
  const Rule& r = angular ? stripRule() : linearStripRule();
  // The fixed parameter's cosine and sine, the same at every point.
  bool fixedAngle = alongU ? chart.needsVAngle() : chart.angularU();
  double fc = 0, fs = 0;
  if (fixedAngle) {
    Chart::Angle f(fixed);
    fc = f.c;
    fs = f.s;
  }
  bool movingAngle = alongU ? chart.angularU() : chart.needsVAngle();
  for (int k = 0; k < pieces; ++k)
    for (size_t i = 0; i < r.x.size(); ++i) {
      double s = from + span * (k + (r.x[i] + 1) / 2) / pieces;
      double mc = 0, ms = 0;
      if (movingAngle) {
        Chart::Angle m(s);
        mc = m.c;
        ms = m.s;
      }
      Vec3 p, pu, pv;
      if (alongU)
        chart.atAngles(s, mc, ms, fixed, fc, fs, p, pu, pv);
      else
        chart.atAngles(fixed, fc, fs, s, mc, ms, p, pu, pv);
      accumulate(sum, integrands(p - ref, pu.cross(pv)), r.w[i] * span / (2 * pieces));
    }
  return sum;
}

// The integrands over a closed surface's whole parameter domain.
Terms whole(const Chart& chart, const Vec3& ref) {
  Terms sum{};
  const Rule& r = stripRule();
  const int pieces = 8;
  for (int k = 0; k < pieces; ++k)
    for (size_t i = 0; i < r.x.size(); ++i) {
      double u = kTwoPi * (k + (r.x[i] + 1) / 2) / pieces;
      accumulate(sum, strip(chart, ref, false, u, chart.vStart(), chart.vEnd()), r.w[i] * kTwoPi / (2 * pieces));
    }
  return sum;
}

// A pole for a sphere's parameters that keeps away from the face's edges,
// so that no loop passes near where its parameters fold.
Vec3 poleAwayFrom(const Body& body, const Face& face, const Surface& s) {
  std::vector<Vec3> dirs;
  for (const Loop& loop : face.loops)
    for (const Coedge& ce : loop.coedges) {
      if (ce.edge < 0) continue;
      Stretch st;
      if (!stretchOf(body, body.edges[size_t(ce.edge)], false, st)) continue;
      for (int i = 0; i <= 32; ++i) {
        Vec3 p, d;
        st.at(i / 32.0, p, d);
        dirs.push_back((p - s.origin).unit());
      }
    }
  const Vec3 candidates[] = {s.axis,        Vec3(0, 0, 1),  Vec3(1, 0, 0),  Vec3(0, 1, 0),
                             Vec3(1, 1, 1), Vec3(1, -1, 1), Vec3(-1, 1, 1), Vec3(1, 1, -1),
                             Vec3(1, 2, 3), Vec3(3, -1, 2), Vec3(-2, 3, 1), Vec3(0.3, 1, -2)};
  Vec3 best = s.axis;
  double bestGap = -1;
  for (const Vec3& cand : candidates) {
    Vec3 a = cand.unit();
    double gap = 2;
    for (const Vec3& d : dirs) gap = std::min(gap, d.cross(a).length());
    if (gap > bestGap) {
      bestGap = gap;
      best = a;
    }
  }
  return best;
}

// A face's integrals, each over the face with its outward normal (the
// area unsigned); false when the face cannot be measured.
bool faceTerms(const Body& body, const Face& face, const Vec3& ref, Terms& out) {
  if (face.surface < 0) return false;
  const Surface& s = body.surfaces[size_t(face.surface)];
  if (s.kind == SurfaceKind::kOther) return false;
  Vec3 pole = s.kind == SurfaceKind::kSphere ? poleAwayFrom(body, face, s) : s.axis;
  Chart chart(s, pole);
  if (face.loops.empty() && !chart.closed()) return false;
  std::vector<std::vector<Node>> loops;
  if (!faceNodes(body, face, chart, s.kind != SurfaceKind::kPlane, loops)) return false;
  // Across v unless a loop winds around v; then across u, unless a loop
  // winds around u as well.
  bool alongU = false;
  long long turnsU = 0;
  double vLow = 1e300, vHigh = -1e300;
  for (const auto& loop : loops) {
    int wu, wv;
    windings(loop, chart, wu, wv);
    if (wv != 0) alongU = true;
    turnsU += wu;
    for (const Node& n : loop) {
      vLow = std::min(vLow, n.v);
      vHigh = std::max(vHigh, n.v);
    }
  }
  if (alongU)
    for (const auto& loop : loops) {
      int wu, wv;
      windings(loop, chart, wu, wv);
      if (wu != 0) return false;
    }
  // Unwrapped along a loop that winds at most once, a closed surface's
  // parameters stay within a few turns; beyond, the loop is nonsense (and
  // its strips would be long).
  if (chart.closed())
    for (const auto& loop : loops)
      for (const Node& n : loop)
        if (std::fabs(alongU ? n.u : n.v) > 4 * kTwoPi) return false;
  // Where the strips across v start. Any fixed v serves when the loops
  // wind around the axis as often one way as the other; amid the loops
  // keeps the numbers small. A cone face whose loops wind around it once
  // reaches the apex, where its strips start; on a cylinder such a face
  // would have no end.
  double start = chart.vStart();
  if (!chart.closed()) {
    start = loops.empty() ? 0 : (vLow + vHigh) / 2;
    if (turnsU != 0) {
      if (!chart.hasApex()) return false;
      start = chart.apex();
    }
  }
  // Green's theorem: the integral over the face's parameters is minus the
  // loop integral of the strip integral across v times du (or plus the one
  // across u times dv), the loops running with the face on their left.
  Terms line{};
  for (const auto& loop : loops)
    for (const Node& n : loop) {
      if (alongU)
        accumulate(line, strip(chart, ref, true, n.v, 0, n.u), n.w * n.dv);
      else
        accumulate(line, strip(chart, ref, false, n.u, start, n.v), -n.w * n.du);
    }
  // The face's normal along du x dv (+1) or against it.
  int side = chart.sign() * (face.reversed ? -1 : 1);
  Terms total = chart.closed() ? whole(chart, ref) : Terms{};
  double area = side * line[kArea];
  long turns = 0;
  if (chart.closed()) {
    double full = total[kArea];
    if (!std::isfinite(area) || !(full > 0) || std::fabs(area) > 1e6 * full) return false;
    turns = face.loops.empty() ? 1 : long(std::ceil(-area / full - 1e-9));
    area += turns * full;
  }
  double scale = chart.closed() ? total[kArea] : std::max(std::fabs(area), 1e-300);
  if (area < -1e-9 * scale) return false;  // loops that run against the face
  if (chart.closed() && area > total[kArea] * (1 + 1e-9)) return false;
  out = line;
  for (size_t i = 0; i < kTerms; ++i) out[i] += side * turns * total[i];
  out[kArea] = std::max(0.0, area);
  for (double t : out)
    if (!std::isfinite(t)) return false;
  return true;
}

// The point integrals are taken about: amid the body, to keep rounding small.
Vec3 referenceOf(const Body& body) {
  if (!body.points.empty()) {
    Vec3 lo = body.points[0], hi = body.points[0];
    for (const Vec3& p : body.points) {
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    return (lo + hi) * 0.5;
  }
  return body.surfaces.empty() ? Vec3() : body.surfaces[0].origin;
}

// How many face coedges use each edge; points count as used twice, since
// nothing can pass through them.
std::vector<int> edgeUses(const Body& body) {
  std::vector<int> uses(body.edges.size(), 0);
  for (const Face& f : body.faces)
    for (const Loop& l : f.loops)
      for (const Coedge& c : l.coedges)
        if (c.edge >= 0) ++uses[size_t(c.edge)];
  for (size_t i = 0; i < body.edges.size(); ++i)
    if (body.edges[i].curve < 0) uses[i] = 2;
  return uses;
}

// Eigenvalues and eigenvectors (columns of v) of a symmetric matrix.
void jacobi(double a[3][3], double values[3], Vec3 vectors[3]) {
  double v[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int sweep = 0; sweep < 50; ++sweep) {
    double off = std::fabs(a[0][1]) + std::fabs(a[0][2]) + std::fabs(a[1][2]);
    if (off < 1e-300) break;
    for (int p = 0; p < 2; ++p)
      for (int q = p + 1; q < 3; ++q) {
        if (std::fabs(a[p][q]) < 1e-300) continue;
        double theta = (a[q][q] - a[p][p]) / (2 * a[p][q]);
        double t = (theta >= 0 ? 1 : -1) / (std::fabs(theta) + std::sqrt(theta * theta + 1));
        double c = 1 / std::sqrt(t * t + 1), s = t * c;
        for (int k = 0; k < 3; ++k) {
          double akp = a[k][p], akq = a[k][q];
          a[k][p] = c * akp - s * akq;
          a[k][q] = s * akp + c * akq;
        }
        for (int k = 0; k < 3; ++k) {
          double apk = a[p][k], aqk = a[q][k];
          a[p][k] = c * apk - s * aqk;
          a[q][k] = s * apk + c * aqk;
        }
        for (int k = 0; k < 3; ++k) {
          double vkp = v[k][p], vkq = v[k][q];
          v[k][p] = c * vkp - s * vkq;
          v[k][q] = s * vkp + c * vkq;
        }
      }
  }
  for (int i = 0; i < 3; ++i) {
    values[i] = a[i][i];
    vectors[i] = Vec3(v[0][i], v[1][i], v[2][i]);
  }
}

// Answers false, with `why` (when given) set to the reason.
bool fails(std::string* why, const std::string& reason) {
  if (why) *why = reason;
  return false;
}

// The reason a face cannot be measured.
std::string faceNotMeasured(const Face& f) {
  return "body not measured: the face of record " + std::to_string(f.record) + " cannot be measured";
}

}  // namespace

bool massProperties(const Body& body, MassProperties& out, std::string* why) {
  if (!body.modelled()) return fails(why, body.reason());
  if (body.faces.empty()) return fails(why, "body not measured: it has no faces");
  for (const Face& f : body.faces)
    if (f.doubleSided) return fails(why, "body not measured: a sheet encloses no volume");
  for (int uses : edgeUses(body))
    if (uses < 2 || uses % 2) return fails(why, "body not measured: its faces do not close a volume");
  Vec3 ref = referenceOf(body);
  Terms sum{};
  for (const Face& f : body.faces) {
    Terms t;
    if (!faceTerms(body, f, ref, t)) return fails(why, faceNotMeasured(f));
    accumulate(sum, t, 1);
  }
  double v = sum[kVolume];
  if (!(v > 0) || !std::isfinite(v)) return fails(why, "body not measured: its faces enclose no volume");
  double m[3] = {sum[kFirst], sum[kFirst + 1], sum[kFirst + 2]};
  // Second moments about the reference point, then about the world origin.
  double s[3][3];
  for (size_t i = 0; i < 3; ++i) {
    s[i][i] = sum[kSecond + i];
    size_t j = (i + 1) % 3;
    s[i][j] = s[j][i] = sum[kMixed + i];
  }
  double c[3] = {ref.x, ref.y, ref.z};
  double w[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) w[i][j] = s[i][j] + c[i] * m[j] + c[j] * m[i] + c[i] * c[j] * v;
  out.volume = v;
  out.centroid = ref + Vec3(m[0], m[1], m[2]) * (1 / v);
  out.momentsOfInertia[0] = w[1][1] + w[2][2];
  out.momentsOfInertia[1] = w[0][0] + w[2][2];
  out.momentsOfInertia[2] = w[0][0] + w[1][1];
  out.productsOfInertia[0] = w[0][1];
  out.productsOfInertia[1] = w[1][2];
  out.productsOfInertia[2] = w[2][0];
  // The inertia tensor about the centroid, and its principal axes.
  double g[3][3], inertia[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) g[i][j] = s[i][j] - m[i] * m[j] / v;
  double trace = g[0][0] + g[1][1] + g[2][2];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) inertia[i][j] = (i == j ? trace : 0) - g[i][j];
  jacobi(inertia, out.principalMoments, out.principalAxes);
  for (int i = 0; i < 3; ++i) out.radiiOfGyration[i] = std::sqrt(std::max(0.0, out.momentsOfInertia[i]) / v);
  return true;
}

namespace {

// The sum of the faces' areas; a sheet's face (`eitherWay`) counts
// whichever way its loops run.
bool facesArea(const Body& body, bool eitherWay, double& area, std::string* why) {
  if (!body.modelled()) return fails(why, body.reason());
  if (body.faces.empty()) return fails(why, "body not measured: it has no faces");
  Vec3 ref = referenceOf(body);
  double total = 0;
  for (const Face& f : body.faces) {
    Face face = f;
    Terms t;
    if (!faceTerms(body, face, ref, t)) {
      face.reversed = !face.reversed;
      if (!eitherWay || !faceTerms(body, face, ref, t)) return fails(why, faceNotMeasured(f));
    }
    total += t[kArea];
  }
  area = total;
  return true;
}

// A region's faces lie in planes; false, with the reason, when one does not.
bool planar(const Body& body, std::string* why) {
  for (const Face& f : body.faces) {
    const Surface* s = f.surface < 0 ? nullptr : &body.surfaces[size_t(f.surface)];
    if (!s || s->kind != SurfaceKind::kPlane)
      return fails(why, "body not modelled: a region face on a " + (s ? s->type : std::string("missing surface")));
  }
  return true;
}

}  // namespace

bool surfaceArea(const Body& body, double& area, std::string* why) { return facesArea(body, false, area, why); }

bool regionArea(const Body& body, double& area, std::string* why) {
  if (!body.modelled()) return fails(why, body.reason());
  return planar(body, why) && facesArea(body, true, area, why);
}

bool regionPerimeter(const Body& body, double& perimeter, std::string* why) {
  if (!body.modelled()) return fails(why, body.reason());
  if (body.faces.empty()) return fails(why, "body not measured: it has no faces");
  if (!planar(body, why)) return false;
  // The boundary: edges that one face alone uses.
  std::vector<int> uses = edgeUses(body);
  double total = 0;
  for (size_t i = 0; i < body.edges.size(); ++i) {
    if (uses[i] != 1) continue;
    Stretch s;
    if (!stretchOf(body, body.edges[i], false, s)) return fails(why, "body not measured: an edge of its boundary");
    total += stretchLength(s);
  }
  perimeter = total;
  return true;
}

std::string solidFactsMissing(const Body& body) {
  MassProperties mp;
  double area = 0;
  std::string why;
  if (!massProperties(body, mp, &why) || !surfaceArea(body, area, &why)) return why;
  return std::string();
}

std::string regionFactsMissing(const Body& body) {
  double area = 0, perimeter = 0;
  std::string why;
  if (!regionArea(body, area, &why) || !regionPerimeter(body, perimeter, &why)) return why;
  return std::string();
}

bool regionNormal(const Body& body, Vec3& normal) {
  for (const Face& f : body.faces) {
    if (f.surface < 0) continue;
    const Surface& s = body.surfaces[size_t(f.surface)];
    if (s.kind != SurfaceKind::kPlane) continue;
    normal = s.axis * (f.reversed ? -1.0 : 1.0);
    return true;
  }
  return false;
}

}  // namespace sim::db::acis
