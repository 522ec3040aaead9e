// A body's wireframe: every edge as a chain of points, arcs in chords short
// enough to look round, and for faces that have no edges (a whole sphere
// or torus) the circles the editor draws on them.
#include <algorithm>
#include <cmath>

#include "sim/core/db/acis/acis_body.h"
#include "sim/core/math/trig.h"

namespace sim::db::acis {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;
constexpr int kStepsPerTurn = 64;

std::vector<Vec3> circle(const Vec3& c, const Vec3& u, const Vec3& v) {
  std::vector<Vec3> out;
  for (int i = 0; i <= kStepsPerTurn; ++i) {
    double t = kTwoPi * i / kStepsPerTurn;
    out.push_back(c + u * sim::math::cos(t) + v * sim::math::sin(t));
  }
  return out;
}

// Two unit vectors across an axis.
void across(const Vec3& axis, const Vec3& hint, Vec3& e1, Vec3& e2) {
  Vec3 a = axis.unit();
  Vec3 h = hint - a * hint.dot(a);
  if (h.length() < 1e-9) h = std::fabs(a.x) < 0.9 ? Vec3(1, 0, 0) - a * a.x : Vec3(0, 1, 0) - a * a.y;
  e1 = h.unit();
  e2 = a.cross(e1);
}

void edgeChain(const Body& body, const Edge& e, std::vector<std::vector<Vec3>>& out) {
  if (e.start < 0 || e.end < 0) return;
  const Vec3& p0 = body.points[size_t(e.start)];
  const Vec3& p1 = body.points[size_t(e.end)];
  if (e.curve < 0) return;  // a point: nothing to draw
  const Curve* c = &body.curves[size_t(e.curve)];
  if (c->kind == CurveKind::kStraight) {
    out.push_back({p0, p1});
    return;
  }
  if (c->kind != CurveKind::kEllipse) {
    // Where the curve runs is not known: its ends only.
    out.push_back({p0});
    if (e.end != e.start) out.push_back({p1});
    return;
  }
  Vec3 minor = c->direction.cross(c->major) * c->ratio;
  auto angle = [&](const Vec3& p) {
    Vec3 q = p - c->origin;
    return sim::math::atan2(q.dot(minor) / minor.dot(minor), q.dot(c->major) / c->major.dot(c->major));
  };
  double ts = angle(p0), te = angle(p1);
  double sweep = e.reversed ? -std::fmod(ts - te + 2 * kTwoPi, kTwoPi) : std::fmod(te - ts + 2 * kTwoPi, kTwoPi);
  if (!std::isfinite(ts) || !std::isfinite(sweep)) return;
  if (e.start == e.end || std::fabs(sweep) < 1e-12) sweep = e.reversed ? -kTwoPi : kTwoPi;
  int steps = std::max(4, int(std::ceil(std::fabs(sweep) / kTwoPi * kStepsPerTurn)));
  std::vector<Vec3> chain;
  for (int i = 0; i <= steps; ++i) {
    double t = ts + sweep * i / steps;
    chain.push_back(c->origin + c->major * sim::math::cos(t) + minor * sim::math::sin(t));
  }
  chain.front() = p0;
  chain.back() = p1;
  out.push_back(std::move(chain));
}

}  // namespace

std::vector<std::vector<Vec3>> wireframe(const Body& body) {
  std::vector<std::vector<Vec3>> out;
  for (const Edge& e : body.edges) edgeChain(body, e, out);
  for (const Face& f : body.faces) {
    if (!f.loops.empty() || f.surface < 0) continue;
    const Surface& s = body.surfaces[size_t(f.surface)];
    Vec3 e1, e2;
    across(s.axis, s.major, e1, e2);
    if (s.kind == SurfaceKind::kSphere) {
      double r = std::fabs(s.radius);
      out.push_back(circle(s.origin, e1 * r, e2 * r));
      out.push_back(circle(s.origin, e1 * r, s.axis * r));
      out.push_back(circle(s.origin, e2 * r, s.axis * r));
    } else if (s.kind == SurfaceKind::kTorus) {
      double r = std::fabs(s.minor);
      out.push_back(circle(s.origin, e1 * (s.radius + r), e2 * (s.radius + r)));
      out.push_back(circle(s.origin, e1 * (s.radius - r), e2 * (s.radius - r)));
      for (const Vec3& d : {e1, e2, -e1, -e2}) out.push_back(circle(s.origin + d * s.radius, d * r, s.axis * r));
    }
  }
  return out;
}

}  // namespace sim::db::acis
