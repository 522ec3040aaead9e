// Splines of the substitute drawing: NURBS curves evaluated by de Boor's
// algorithm; lengths and areas from a fine evaluation of the curve.
#include <algorithm>
#include <cmath>

#include "sim/core/db/curve_base.h"
#include "sim/core/db/entities.h"

namespace sim::db {
namespace {

class Spline : public CurveBase<AcDbSpline> {
 public:
  int degree() const override { return mDegree; }
  bool isRational() const override {
    for (double w : mWeights)
      if (w != mWeights.front()) return true;
    return false;
  }
  bool isPlanar() const override {
    AcGePlane plane;
    return geom::planeOfPoints(definingPoints(), plane) != AcDb::kNonPlanar;
  }
  int numControlPoints() const override { return int(mControl.size()); }
  Acad::ErrorStatus getControlPointAt(int i, AcGePoint3d& p) const override {
    if (i < 0 || size_t(i) >= mControl.size()) return Acad::eInvalidIndex;
    p = mControl[size_t(i)];
    return Acad::eOk;
  }
  int numFitPoints() const override { return int(mFit.size()); }
  Acad::ErrorStatus getFitPointAt(int i, AcGePoint3d& p) const override {
    if (i < 0 || size_t(i) >= mFit.size()) return Acad::eInvalidIndex;
    p = mFit[size_t(i)];
    return Acad::eOk;
  }
  bool isClosed() const override {
    if (mClosed) return true;
    AcGePoint3d s, e;
    return getStartPoint(s) == Acad::eOk && getEndPoint(e) == Acad::eOk && s.isEqualTo(e);
  }
  bool isPeriodic() const override { return mPeriodic; }
  bool fitOnly() const { return mControl.empty(); }
  double lo() const { return fitOnly() ? 0 : mKnots[size_t(mDegree)]; }
  double hi() const { return fitOnly() ? double(mFit.size() - 1) : mKnots[mControl.size()]; }
  Acad::ErrorStatus getStartParam(double& p) const override {
    p = lo();
    return Acad::eOk;
  }
  Acad::ErrorStatus getEndParam(double& p) const override {
    p = hi();
    return Acad::eOk;
  }
  Acad::ErrorStatus getPointAtParam(double t, AcGePoint3d& out) const override {
    if (!paramWithin(t, lo(), hi())) return Acad::eInvalidInput;
    out = evaluate(std::clamp(t, lo(), hi()));
    return Acad::eOk;
  }
  Acad::ErrorStatus getDistAtParam(double t, double& d) const override {
    if (!paramWithin(t, lo(), hi())) return Acad::eInvalidInput;
    t = std::clamp(t, lo(), hi());
    d = 0;
    for (const auto& span : spans()) {
      if (span.first >= t) break;
      d += arcLength(span.first, std::min(span.second, t), 0);
    }
    return finiteMeasure(Acad::eOk, d);
  }
  // The polygon of a fine evaluation, closed by its chord; only in a plane.
  Acad::ErrorStatus getArea(double& a) const override {
    AcGePlane plane;
    if (geom::planeOfPoints(definingPoints(), plane) != AcDb::kPlanar) {
      a = 0;
      return geom::planeOfPoints(definingPoints(), plane) == AcDb::kLinear ? Acad::eOk : Acad::eNotApplicable;
    }
    a = geom::polygonArea(samples(2048));
    return finiteMeasure(Acad::eOk, a);
  }
  Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override {
    planarity = geom::planeOfPoints(definingPoints(), plane);
    return Acad::eOk;
  }
  bool extents(Extents& box, const AcGeMatrix3d* m) const override {
    for (const auto& p : samples(32)) box.add(geom::apply(m, p));
    return box.valid();
  }
  bool pick(const PickQuery& q, const AcGeMatrix3d* m, double& d) const override {
    std::vector<AcGePoint3d> pts = samples(64);
    for (auto& p : pts) p = geom::apply(m, p);
    return geom::polylineHit(q, pts, false, d);
  }

  const std::vector<AcGePoint3d>& definingPoints() const { return fitOnly() ? mFit : mControl; }

  // Parameter ranges of the non-empty knot spans (fit-only: one per segment).
  std::vector<std::pair<double, double>> spans() const {
    std::vector<std::pair<double, double>> out;
    if (fitOnly()) {
      for (size_t i = 0; i + 1 < mFit.size(); ++i) out.emplace_back(double(i), double(i + 1));
      return out;
    }
    for (size_t i = size_t(mDegree); i < mControl.size(); ++i)
      if (mKnots[i + 1] > mKnots[i]) out.emplace_back(mKnots[i], mKnots[i + 1]);
    return out;
  }

  std::vector<AcGePoint3d> samples(int perSpan) const {
    std::vector<AcGePoint3d> pts;
    auto sp = spans();
    if (sp.empty()) {
      if (!definingPoints().empty()) pts.push_back(definingPoints().front());
      return pts;
    }
    pts.push_back(evaluate(sp.front().first));
    int n = fitOnly() ? 1 : perSpan;
    for (const auto& s : sp)
      for (int i = 1; i <= n; ++i) pts.push_back(evaluate(s.first + (s.second - s.first) * i / n));
    return pts;
  }

  AcGePoint3d evaluate(double t) const {
    if (fitOnly()) {
      size_t i = std::min(size_t(std::max(0.0, std::floor(t))), mFit.size() - 2);
      double f = t - double(i);
      return mFit[i] + (mFit[i + 1] - mFit[i]) * f;
    }
    size_t p = size_t(mDegree), n = mControl.size();
    size_t k = p;  // knot span holding t
    while (k + 1 < n && mKnots[k + 1] <= t) ++k;
    std::vector<double> x(p + 1), y(p + 1), z(p + 1), w(p + 1);
    for (size_t j = 0; j <= p; ++j) {
      const AcGePoint3d& c = mControl[k - p + j];
      double wt = mWeights[k - p + j];
      x[j] = c.x * wt;
      y[j] = c.y * wt;
      z[j] = c.z * wt;
      w[j] = wt;
    }
    for (size_t r = 1; r <= p; ++r)
      for (size_t j = p; j >= r; --j) {
        size_t i = k - p + j;
        double den = mKnots[i + p + 1 - r] - mKnots[i];
        double a = den > 0 ? (t - mKnots[i]) / den : 0;
        x[j] = (1 - a) * x[j - 1] + a * x[j];
        y[j] = (1 - a) * y[j - 1] + a * y[j];
        z[j] = (1 - a) * z[j - 1] + a * z[j];
        w[j] = (1 - a) * w[j - 1] + a * w[j];
      }
    return AcGePoint3d(x[p] / w[p], y[p] / w[p], z[p] / w[p]);
  }

  // Chord lengths refined until halving changes nothing that shows.
  double arcLength(double a, double b, int depth) const {
    double m = (a + b) / 2;
    AcGePoint3d pa = evaluate(a), pm = evaluate(m), pb = evaluate(b);
    double whole = pa.distanceTo(pb), halves = pa.distanceTo(pm) + pm.distanceTo(pb);
    if (depth >= 4 && (depth >= 18 || halves - whole <= 1e-13 * (1 + halves))) return halves;
    return arcLength(a, m, depth + 1) + arcLength(m, b, depth + 1);
  }

  int mDegree = 3;
  std::vector<AcGePoint3d> mControl;
  std::vector<double> mKnots;
  std::vector<double> mWeights;
  std::vector<AcGePoint3d> mFit;
  bool mClosed = false;
  bool mPeriodic = false;
};

}  // namespace

AcDbObjectId addSpline(const EntityProps& props, const SplineParams& params) {
  auto* s = new Spline;
  s->mDegree = params.degree;
  s->mControl = params.controlPoints;
  s->mFit = params.fitPoints;
  s->mClosed = params.closed;
  s->mPeriodic = params.periodic;
  size_t n = params.controlPoints.size();
  bool ok = params.degree >= 1;
  if (n > 0) {
    ok = ok && n > size_t(params.degree);
    size_t p = size_t(std::max(params.degree, 1));
    if (params.knots.empty()) {
      // Clamped and uniform.
      for (size_t i = 0; i < n + p + 1; ++i) s->mKnots.push_back(i <= p ? 0.0 : i >= n ? double(n - p) : double(i - p));
    } else {
      s->mKnots = params.knots;
      ok = ok && s->mKnots.size() == n + p + 1 && std::is_sorted(s->mKnots.begin(), s->mKnots.end()) &&
           s->mKnots[n] > s->mKnots[p];
    }
    s->mWeights = params.weights.empty() ? std::vector<double>(n, 1.0) : params.weights;
    ok = ok && s->mWeights.size() == n;
    for (double w : s->mWeights) ok = ok && w > 0;
  } else {
    ok = ok && params.fitPoints.size() >= 2;
  }
  if (!ok) {
    delete s;
    return AcDbObjectId();
  }
  return addEntity(s, props);
}

}  // namespace sim::db
