// Splines of the substitute drawing: NURBS curves evaluated by de Boor's
// algorithm, which gives the exact derivative with the point; lengths and
// areas integrated from it by adaptive Gauss-Kronrod quadrature; the points
// that picks and extents test made once and kept with the spline.
#include <algorithm>
#include <cmath>

#include "sim/core/db/curve_base.h"
#include "sim/core/db/entities.h"

namespace sim::db {
namespace {

// The 7-point Gauss-Legendre rule and its 15-point Kronrod extension on
// [-1, 1]: nodes from the centre out, the Gauss nodes at the even places.
constexpr double kKronrodNodes[8] = {0.0,
                                     0.207784955007898467600689403773245,
                                     0.405845151377397166906606412076961,
                                     0.586087235467691130294144845693013,
                                     0.741531185599394439863864773280788,
                                     0.864864423359769072789712788640926,
                                     0.949107912342758524526189684047851,
                                     0.991455371120812639206854697526329};
constexpr double kKronrodWeights[8] = {0.209482141084727828012999174891714, 0.204432940075298892414161999234649,
                                       0.190350578064785409913256402421014, 0.169004726639267902826583426598550,
                                       0.140653259715525918745189590510238, 0.104790010322250183839876322541518,
                                       0.063092092629978553290700663189204, 0.022935322010529224963732008058970};
constexpr double kGaussWeights[4] = {0.417959183673469387755102040816327, 0.381830050505118944950369775488975,
                                     0.279705391489276667901467771423780, 0.129484966168869693270611432679082};

// How far a piece's Gauss and Kronrod sums may differ, relative to the
// integral of the values' size: the difference is the error of the Gauss
// sum, the Kronrod sum's own is far smaller (QUADPACK's estimate of it,
// (200 d)^1.5 of the size, is 1e-13 here), far below what a tip shows.
constexpr double kTolerance = 1e-11;
// Pieces one knot span may be cut into; past this the estimates stand as
// they are (a curve with non-finite or enormous coordinates).
constexpr int kMaxPieces = 2000;

// The integral of a function with values in R^N over [a, b], cut into
// halves until the Gauss and Kronrod sums of each piece agree within
// kTolerance of the integral of the values' size (the L1 norm).
template <int N, class F>
void integrate(const F& f, double a, double b, double (&out)[N]) {
  struct Piece {
    double a, b;
  };
  auto rule = [&](double lo, double hi, double(&kronrod)[N], double& size) {
    double half = (hi - lo) / 2, mid = (lo + hi) / 2;
    double gauss[N] = {};
    for (int k = 0; k < N; ++k) kronrod[k] = 0;
    size = 0;
    for (int i = 0; i < 8; ++i) {
      for (int side = i == 0 ? 1 : -1; side <= 1; side += 2) {
        double v[N];
        f(mid + side * half * kKronrodNodes[i], v);
        double norm = 0;
        for (int k = 0; k < N; ++k) {
          kronrod[k] += kKronrodWeights[i] * v[k];
          if (i % 2 == 0 && i > 0) gauss[k] += kGaussWeights[i / 2] * v[k];
          norm += v[k] * v[k];
        }
        size += kKronrodWeights[i] * std::sqrt(norm);
        if (i == 0)
          for (int k = 0; k < N; ++k) gauss[k] += kGaussWeights[0] * v[k];
      }
    }
    double error = 0;
    for (int k = 0; k < N; ++k) {
      kronrod[k] *= half;
      double d = kronrod[k] - gauss[k] * half;
      error += d * d;
    }
    size *= std::fabs(half);
    return std::sqrt(error);
  };
  for (int k = 0; k < N; ++k) out[k] = 0;
  if (!(b > a)) return;
  // Depth first: a piece's halves go on the stack, the left on top. A
  // piece whose error is lost in the rounding of the whole (about a kink,
  // where the speed passes through 0) stands as it is.
  Piece stack[64];
  int top = 0, pieces = 1;
  stack[top++] = Piece{a, b};
  double whole = -1;
  while (top > 0) {
    Piece p = stack[--top];
    double sum[N], size;
    double error = rule(p.a, p.b, sum, size);
    if (whole < 0) whole = size;
    double m = (p.a + p.b) / 2;
    bool split = !(error <= kTolerance * size) && !(error <= 1e-16 * whole) && std::isfinite(error) && top + 2 <= 64 &&
                 pieces < kMaxPieces && m > p.a && m < p.b;
    if (split) {
      stack[top++] = Piece{m, p.b};
      stack[top++] = Piece{p.a, m};
      ++pieces;
      continue;
    }
    for (int k = 0; k < N; ++k) out[k] += sum[k];
  }
}

// A point of the curve and the curve's derivative there.
struct CurvePoint {
  AcGePoint3d at;
  AcGeVector3d tangent;
};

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
    out = evaluate(std::clamp(t, lo(), hi())).at;
    return Acad::eOk;
  }
  // The integral of |C'(t)| over each span up to t; a curve through its
  // fit points is straight between them.
  Acad::ErrorStatus getDistAtParam(double t, double& d) const override {
    if (!paramWithin(t, lo(), hi())) return Acad::eInvalidInput;
    t = std::clamp(t, lo(), hi());
    d = 0;
    if (fitOnly()) {
      for (size_t i = 0; i + 1 < mFit.size() && double(i) < t; ++i)
        d += mFit[i].distanceTo(mFit[i + 1]) * std::min(1.0, t - double(i));
      return finiteMeasure(Acad::eOk, d);
    }
    auto speed = [this](double u, double(&v)[1]) { v[0] = evaluate(u).tangent.length(); };
    forEachSpan([&](double a, double b) {
      if (a >= t) return false;
      double piece[1];
      integrate<1>(speed, a, std::min(b, t), piece);
      d += piece[0];
      return true;
    });
    return finiteMeasure(Acad::eOk, d);
  }
  // Green's theorem: half the size of the integral of (C - C(start)) x C'
  // over the curve, whose closing chord back to the start adds nothing.
  // Only in a plane.
  Acad::ErrorStatus getArea(double& a) const override {
    AcGePlane plane;
    AcDb::Planarity planarity = geom::planeOfPoints(definingPoints(), plane);
    if (planarity != AcDb::kPlanar) {
      a = 0;
      return planarity == AcDb::kLinear ? Acad::eOk : Acad::eNotApplicable;
    }
    if (fitOnly()) {
      a = geom::polygonArea(mFit);
      return finiteMeasure(Acad::eOk, a);
    }
    AcGePoint3d origin = evaluate(lo()).at;
    auto moment = [&](double u, double(&v)[3]) {
      CurvePoint c = evaluate(u);
      AcGeVector3d r = (c.at - origin).crossProduct(c.tangent);
      v[0] = r.x;
      v[1] = r.y;
      v[2] = r.z;
    };
    double sum[3] = {0, 0, 0};
    forEachSpan([&](double s, double e) {
      double piece[3];
      integrate<3>(moment, s, e, piece);
      for (int k = 0; k < 3; ++k) sum[k] += piece[k];
      return true;
    });
    a = std::sqrt(sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2]) / 2;
    return finiteMeasure(Acad::eOk, a);
  }
  Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override {
    planarity = geom::planeOfPoints(definingPoints(), plane);
    return Acad::eOk;
  }
  // Every other point of the kept ones: 32 a span.
  bool extents(Extents& box, const AcGeMatrix3d* m) const override {
    const std::vector<AcGePoint3d>& pts = drawnPoints();
    size_t step = fitOnly() ? 1 : 2;
    for (size_t i = 0; i < pts.size(); i += step) box.add(geom::apply(m, pts[i]));
    return box.valid();
  }
  // The chain of the kept points, 64 a span, a run of them passed over
  // where the pick square misses the run's box.
  bool pick(const PickQuery& q, const AcGeMatrix3d* m, double& d) const override {
    const std::vector<AcGePoint3d>& pts = drawnPoints();
    if (!m) {
      return mRuns.hit(q, pts, false, d);
    }
    std::vector<AcGePoint3d> placed;
    placed.reserve(pts.size());
    for (const AcGePoint3d& p : pts) placed.push_back(geom::apply(m, p));
    return geom::polylineHit(q, placed, false, d);
  }

  const std::vector<AcGePoint3d>& definingPoints() const { return fitOnly() ? mFit : mControl; }

  // Calls `visit(from, to)` for the parameter range of each non-empty knot
  // span in turn (fit-only: each segment) until it answers false.
  template <class Visit>
  void forEachSpan(const Visit& visit) const {
    if (fitOnly()) {
      for (size_t i = 0; i + 1 < mFit.size(); ++i)
        if (!visit(double(i), double(i + 1))) return;
      return;
    }
    for (size_t i = size_t(mDegree); i < mControl.size(); ++i)
      if (mKnots[i + 1] > mKnots[i] && !visit(mKnots[i], mKnots[i + 1])) return;
  }

  // The points picks and extents test: the start, then 64 evenly in each
  // span (fit-only: the fit points). Made on first use, as the spline does
  // not change once made.
  const std::vector<AcGePoint3d>& drawnPoints() const {
    if (mDrawn.empty()) {
      bool first = true;
      int n = fitOnly() ? 1 : 64;
      forEachSpan([&](double s, double e) {
        if (first) mDrawn.push_back(evaluate(s).at);
        first = false;
        for (int i = 1; i <= n; ++i) mDrawn.push_back(evaluate(s + (e - s) * i / n).at);
        return true;
      });
      if (first && !definingPoints().empty()) mDrawn.push_back(definingPoints().front());
      mRuns = geom::ChainRuns(mDrawn, false);
    }
    return mDrawn;
  }

  // de Boor's algorithm in homogeneous coordinates, on the stack for the
  // usual degrees; its last step's two points give the derivative.
  CurvePoint evaluate(double t) const {
    if (fitOnly()) {
      size_t i = std::min(size_t(std::max(0.0, std::floor(t))), mFit.size() - 2);
      double f = t - double(i);
      return CurvePoint{mFit[i] + (mFit[i + 1] - mFit[i]) * f, mFit[i + 1] - mFit[i]};
    }
    size_t p = size_t(mDegree), n = mControl.size();
    // The knot span holding t: the last of p..n-1 whose knot is not past it.
    size_t k = p + size_t(std::upper_bound(mKnots.begin() + long(p) + 1, mKnots.begin() + long(n), t) -
                          (mKnots.begin() + long(p) + 1));
    constexpr size_t kOnStack = 16;
    double stack[4 * kOnStack];
    std::vector<double> heap;
    double* x = stack;
    if (p + 1 > kOnStack) {
      heap.resize(4 * (p + 1));
      x = heap.data();
    }
    double* y = x + (p + 1);
    double* z = y + (p + 1);
    double* w = z + (p + 1);
    for (size_t j = 0; j <= p; ++j) {
      const AcGePoint3d& c = mControl[k - p + j];
      double wt = mWeights[k - p + j];
      x[j] = c.x * wt;
      y[j] = c.y * wt;
      z[j] = c.z * wt;
      w[j] = wt;
    }
    double dx = 0, dy = 0, dz = 0, dw = 0;
    for (size_t r = 1; r <= p; ++r) {
      if (r == p) {
        // The hodograph: degree times the last two points' difference over
        // the span's length.
        double den = mKnots[k + 1] - mKnots[k];
        double s = den > 0 ? double(p) / den : 0;
        dx = (x[p] - x[p - 1]) * s;
        dy = (y[p] - y[p - 1]) * s;
        dz = (z[p] - z[p - 1]) * s;
        dw = (w[p] - w[p - 1]) * s;
      }
      for (size_t j = p; j >= r; --j) {
        size_t i = k - p + j;
        double den = mKnots[i + p + 1 - r] - mKnots[i];
        double a = den > 0 ? (t - mKnots[i]) / den : 0;
        x[j] = (1 - a) * x[j - 1] + a * x[j];
        y[j] = (1 - a) * y[j - 1] + a * y[j];
        z[j] = (1 - a) * z[j - 1] + a * z[j];
        w[j] = (1 - a) * w[j - 1] + a * w[j];
      }
    }
    AcGePoint3d at(x[p] / w[p], y[p] / w[p], z[p] / w[p]);
    // (A / w)' = (A' - w' C) / w
    AcGeVector3d tangent((dx - dw * at.x) / w[p], (dy - dw * at.y) / w[p], (dz - dw * at.z) / w[p]);
    return CurvePoint{at, tangent};
  }

  int mDegree = 3;
  std::vector<AcGePoint3d> mControl;
  std::vector<double> mKnots;
  std::vector<double> mWeights;
  std::vector<AcGePoint3d> mFit;
  bool mClosed = false;
  bool mPeriodic = false;
  mutable std::vector<AcGePoint3d> mDrawn;
  mutable geom::ChainRuns mRuns;  // of mDrawn
};

}  // namespace

AcDbObjectId addSpline(const EntityProps& props, const SplineParams& params) {
  auto s = std::make_unique<Spline>();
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
  if (!ok) return AcDbObjectId();
  return addEntity(std::move(s), props);
}

}  // namespace sim::db
