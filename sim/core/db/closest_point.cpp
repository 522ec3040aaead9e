// Nearest points of curves by a sampled search refined on the best bracket.
#include "sim/core/db/closest_point.h"

#include <algorithm>
#include <cmath>

namespace sim::db {
namespace {

// Samples along the parameter range: several per whole parameter (a
// polyline's segment), within bounds.
constexpr int kMinSamples = 32;
constexpr int kMaxSamples = 4096;
constexpr int kSamplesPerUnit = 8;
constexpr int kRefinements = 60;

// The last answer: a module asks for the parameter of the nearest point
// right after asking for the point, which is then not searched again.
struct LastAnswer {
  const AcDbCurve* curve = nullptr;
  AcGePoint3d nearest;
  double param = 0;
};
LastAnswer lastAnswer;

double squaredGap(const AcDbCurve& c, double t, const AcGePoint3d& p) {
  AcGePoint3d q;
  if (c.getPointAtParam(t, q) != Acad::eOk) return HUGE_VAL;
  double dx = q.x - p.x, dy = q.y - p.y, dz = q.z - p.z;
  return dx * dx + dy * dy + dz * dz;
}

}  // namespace

Acad::ErrorStatus closestPointOfCurve(const AcDbCurve& c, const AcGePoint3d& given, AcGePoint3d& nearest,
                                      double& param) {
  double lo = 0, hi = 0;
  if (c.getStartParam(lo) != Acad::eOk || c.getEndParam(hi) != Acad::eOk || !(hi >= lo) || !std::isfinite(hi - lo))
    return Acad::eInvalidInput;
  double span = hi - lo;
  // A line's points move evenly with its parameter: the foot of the
  // perpendicular, kept within its ends.
  if (c.isKindOf(AcDbLine::desc())) {
    const auto& line = static_cast<const AcDbLine&>(c);
    AcGePoint3d s = line.startPoint(), e = line.endPoint();
    double dx = e.x - s.x, dy = e.y - s.y, dz = e.z - s.z;
    double squared = dx * dx + dy * dy + dz * dz;
    double u = squared > 0 ? ((given.x - s.x) * dx + (given.y - s.y) * dy + (given.z - s.z) * dz) / squared : 0;
    param = lo + span * std::clamp(u, 0.0, 1.0);
    Acad::ErrorStatus es = c.getPointAtParam(param, nearest);
    lastAnswer = LastAnswer{&c, nearest, param};
    return es;
  }
  int n = int(std::clamp(std::ceil(span) * kSamplesPerUnit, double(kMinSamples), double(kMaxSamples)));
  int best = 0;
  double bestGap = HUGE_VAL;
  for (int i = 0; i <= n; ++i) {
    double gap = squaredGap(c, lo + span * i / n, given);
    if (gap < bestGap) {
      bestGap = gap;
      best = i;
    }
  }
  if (!std::isfinite(bestGap)) return Acad::eInvalidInput;
  // The distance has one least value between the neighbouring samples.
  double a = lo + span * std::max(best - 1, 0) / n, b = lo + span * std::min(best + 1, n) / n;
  for (int k = 0; k < kRefinements && b - a > 0; ++k) {
    double m1 = a + (b - a) / 3, m2 = b - (b - a) / 3;
    if (squaredGap(c, m1, given) <= squaredGap(c, m2, given))
      b = m2;
    else
      a = m1;
  }
  double t = (a + b) / 2;
  if (squaredGap(c, t, given) > bestGap) t = lo + span * best / n;
  param = t;
  Acad::ErrorStatus es = c.getPointAtParam(t, nearest);
  lastAnswer = LastAnswer{&c, nearest, t};
  return es;
}

Acad::ErrorStatus paramOfPointOnCurve(const AcDbCurve& c, const AcGePoint3d& point, double& param) {
  // The curve at that address may have changed since: its point at the
  // parameter kept tells.
  if (lastAnswer.curve == &c && lastAnswer.nearest.x == point.x && lastAnswer.nearest.y == point.y &&
      lastAnswer.nearest.z == point.z && squaredGap(c, lastAnswer.param, point) == 0) {
    param = lastAnswer.param;
    return Acad::eOk;
  }
  AcGePoint3d nearest;
  double t = 0;
  if (closestPointOfCurve(c, point, nearest, t) != Acad::eOk) return Acad::eInvalidInput;
  double dx = nearest.x - point.x, dy = nearest.y - point.y, dz = nearest.z - point.z;
  double scale = 1 + std::fabs(point.x) + std::fabs(point.y) + std::fabs(point.z);
  if (std::sqrt(dx * dx + dy * dy + dz * dz) > 1e-6 * scale) return Acad::eInvalidInput;
  param = t;
  return Acad::eOk;
}

}  // namespace sim::db
