// The substitute editor's geometry library: tolerances, points, vectors,
// affine matrices and planes, as the drawing database and the module use them.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "host/acge.h"
#include "sim/core/math/roots.h"
#include "sim/core/math/trig.h"

AcGeTol::AcGeTol() : mEqualPoint(1e-10), mEqualVector(1e-12) {}

AcGeTol AcGeContext::gTol;

const AcGePoint3d AcGePoint3d::kOrigin(0, 0, 0);
const AcGeVector3d AcGeVector3d::kIdentity(0, 0, 0);
const AcGeVector3d AcGeVector3d::kXAxis(1, 0, 0);
const AcGeVector3d AcGeVector3d::kYAxis(0, 1, 0);
const AcGeVector3d AcGeVector3d::kZAxis(0, 0, 1);
const AcGePoint2d AcGePoint2d::kOrigin(0, 0);
const AcGeVector2d AcGeVector2d::kXAxis(1, 0);
const AcGeVector2d AcGeVector2d::kYAxis(0, 1);
const AcGeScale3d AcGeScale3d::kIdentity(1, 1, 1);
const AcGeMatrix3d AcGeMatrix3d::kIdentity;

// ---- points and vectors ------------------------------------------------------

AcGePoint3d& AcGePoint3d::transformBy(const AcGeMatrix3d& m) {
  double nx = m.entry[0][0] * x + m.entry[0][1] * y + m.entry[0][2] * z + m.entry[0][3];
  double ny = m.entry[1][0] * x + m.entry[1][1] * y + m.entry[1][2] * z + m.entry[1][3];
  double nz = m.entry[2][0] * x + m.entry[2][1] * y + m.entry[2][2] * z + m.entry[2][3];
  x = nx;
  y = ny;
  z = nz;
  return *this;
}

AcGeVector3d AcGePoint3d::operator-(const AcGePoint3d& p) const { return AcGeVector3d(x - p.x, y - p.y, z - p.z); }
AcGePoint3d AcGePoint3d::operator+(const AcGeVector3d& v) const { return AcGePoint3d(x + v.x, y + v.y, z + v.z); }

Adesk::Boolean AcGePoint3d::isEqualTo(const AcGePoint3d& p, const AcGeTol& tol) const {
  return distanceTo(p) <= tol.equalPoint();
}

double AcGePoint3d::distanceTo(const AcGePoint3d& p) const { return (*this - p).length(); }

AcGeVector3d& AcGeVector3d::transformBy(const AcGeMatrix3d& m) {
  double nx = m.entry[0][0] * x + m.entry[0][1] * y + m.entry[0][2] * z;
  double ny = m.entry[1][0] * x + m.entry[1][1] * y + m.entry[1][2] * z;
  double nz = m.entry[2][0] * x + m.entry[2][1] * y + m.entry[2][2] * z;
  x = nx;
  y = ny;
  z = nz;
  return *this;
}

Adesk::Boolean AcGeVector3d::isEqualTo(const AcGeVector3d& v, const AcGeTol& tol) const {
  return (*this - v).length() <= tol.equalVector();
}

double AcGeVector3d::length() const {
  double squares = x * x + y * y + z * z;
  if (std::isfinite(squares) && squares >= DBL_MIN) return std::sqrt(squares);
  // The squares overflow or underflow: the same on components scaled by a
  // power of two (exact), the length scaled back.
  double m = std::max({std::fabs(x), std::fabs(y), std::fabs(z)});
  if (m == 0 || !std::isfinite(m)) return m;
  int e = 0;
  std::frexp(m, &e);  // m is 2^(e-1) times [1, 2)
  --e;
  double sx = std::ldexp(x, -e), sy = std::ldexp(y, -e), sz = std::ldexp(z, -e);
  return std::ldexp(std::sqrt(sx * sx + sy * sy + sz * sz), e);
}
double AcGeVector3d::dotProduct(const AcGeVector3d& v) const { return x * v.x + y * v.y + z * v.z; }
AcGeVector3d AcGeVector3d::crossProduct(const AcGeVector3d& v) const {
  return AcGeVector3d(y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x);
}

AcGeVector3d AcGeVector3d::normal(const AcGeTol& tol) const {
  double len = length();
  if (len <= tol.equalVector()) return *this;
  return AcGeVector3d(x / len, y / len, z / len);
}

double AcGePoint2d::distanceTo(const AcGePoint2d& p) const { return sim::math::hypot(x - p.x, y - p.y); }
Adesk::Boolean AcGePoint2d::isEqualTo(const AcGePoint2d& p, const AcGeTol& tol) const {
  return distanceTo(p) <= tol.equalPoint();
}

double AcGeVector2d::length() const { return sim::math::hypot(x, y); }
double AcGeVector2d::angle() const {
  double a = sim::math::atan2(y, x);
  return a < 0 ? a + 2 * sim::math::atan2(0.0, -1.0) : a;
}

// ---- matrices ----------------------------------------------------------------

AcGeMatrix3d::AcGeMatrix3d() { setToIdentity(); }

AcGeMatrix3d& AcGeMatrix3d::setToIdentity() {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) entry[r][c] = r == c ? 1.0 : 0.0;
  return *this;
}

AcGeMatrix3d AcGeMatrix3d::operator*(const AcGeMatrix3d& m) const {
  AcGeMatrix3d out;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      double s = 0;
      for (int k = 0; k < 4; ++k) s += entry[r][k] * m.entry[k][c];
      out.entry[r][c] = s;
    }
  return out;
}

// General 4x4 inverse by Gauss-Jordan elimination with partial pivoting; a
// singular matrix answers the identity.
AcGeMatrix3d AcGeMatrix3d::inverse() const {
  double a[4][8];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      a[r][c] = entry[r][c];
      a[r][c + 4] = r == c ? 1.0 : 0.0;
    }
  for (int col = 0; col < 4; ++col) {
    int pivot = col;
    for (int r = col + 1; r < 4; ++r)
      if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
    if (std::fabs(a[pivot][col]) < 1e-300) return AcGeMatrix3d();
    if (pivot != col)
      for (int c = 0; c < 8; ++c) std::swap(a[pivot][c], a[col][c]);
    double d = a[col][col];
    for (int c = 0; c < 8; ++c) a[col][c] /= d;
    for (int r = 0; r < 4; ++r) {
      if (r == col) continue;
      double f = a[r][col];
      if (f == 0) continue;
      for (int c = 0; c < 8; ++c) a[r][c] -= f * a[col][c];
    }
  }
  AcGeMatrix3d out;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out.entry[r][c] = a[r][c + 4];
  return out;
}

AcGeMatrix3d& AcGeMatrix3d::setCoordSystem(const AcGePoint3d& origin, const AcGeVector3d& xAxis,
                                           const AcGeVector3d& yAxis, const AcGeVector3d& zAxis) {
  setToIdentity();
  const AcGeVector3d* axes[3] = {&xAxis, &yAxis, &zAxis};
  for (int c = 0; c < 3; ++c) {
    entry[0][c] = axes[c]->x;
    entry[1][c] = axes[c]->y;
    entry[2][c] = axes[c]->z;
  }
  entry[0][3] = origin.x;
  entry[1][3] = origin.y;
  entry[2][3] = origin.z;
  return *this;
}

AcGeMatrix3d AcGeMatrix3d::rotation(double angle, const AcGeVector3d& axis, const AcGePoint3d& center) {
  AcGeVector3d u = axis.normal();
  double c = sim::math::cos(angle), s = sim::math::sin(angle), t = 1 - c;
  AcGeMatrix3d m;
  m.entry[0][0] = t * u.x * u.x + c;
  m.entry[0][1] = t * u.x * u.y - s * u.z;
  m.entry[0][2] = t * u.x * u.z + s * u.y;
  m.entry[1][0] = t * u.x * u.y + s * u.z;
  m.entry[1][1] = t * u.y * u.y + c;
  m.entry[1][2] = t * u.y * u.z - s * u.x;
  m.entry[2][0] = t * u.x * u.z - s * u.y;
  m.entry[2][1] = t * u.y * u.z + s * u.x;
  m.entry[2][2] = t * u.z * u.z + c;
  // Rotation about `center`: move it to the origin, rotate, move back.
  AcGePoint3d moved = center;
  moved.transformBy(m);
  m.entry[0][3] = center.x - moved.x;
  m.entry[1][3] = center.y - moved.y;
  m.entry[2][3] = center.z - moved.z;
  return m;
}

AcGeMatrix3d AcGeMatrix3d::scaling(double s, const AcGePoint3d& center) {
  AcGeMatrix3d m;
  for (int i = 0; i < 3; ++i) m.entry[i][i] = s;
  m.entry[0][3] = center.x * (1 - s);
  m.entry[1][3] = center.y * (1 - s);
  m.entry[2][3] = center.z * (1 - s);
  return m;
}

AcGeMatrix3d AcGeMatrix3d::translation(const AcGeVector3d& v) {
  AcGeMatrix3d m;
  m.entry[0][3] = v.x;
  m.entry[1][3] = v.y;
  m.entry[2][3] = v.z;
  return m;
}

// ---- planes ------------------------------------------------------------------

AcGePlanarEnt::~AcGePlanarEnt() = default;
AcGeVector3d AcGePlanarEnt::normal() const { return mNormal; }
AcGePoint3d AcGePlanarEnt::pointOnPlane() const { return mPoint; }

AcGePlane::AcGePlane() { set(AcGePoint3d::kOrigin, AcGeVector3d::kZAxis); }
AcGePlane::AcGePlane(const AcGePoint3d& origin, const AcGeVector3d& normal) { set(origin, normal); }
void AcGePlane::set(const AcGePoint3d& origin, const AcGeVector3d& normal) {
  mPoint = origin;
  mNormal = normal.normal();
}
