// The editor's geometry library: points, vectors, matrices and planes. The
// point, vector and matrix classes are plain values of these members, with
// no virtual member.
#pragma once

#include "host/adesk.h"
#include "host/hostapi.h"

// Tolerances for geometric comparisons.
class HOSTAPI AcGeTol {
 public:
  AcGeTol();
  double equalPoint() const { return mEqualPoint; }
  double equalVector() const { return mEqualVector; }
  void setEqualPoint(double v) { mEqualPoint = v; }
  void setEqualVector(double v) { mEqualVector = v; }

 private:
  double mEqualPoint;
  double mEqualVector;
};

struct HOSTAPI AcGeContext {
  static AcGeTol gTol;
};

class AcGeMatrix3d;
class AcGeVector3d;

class HOSTAPI AcGePoint3d {
 public:
  AcGePoint3d() : x(0), y(0), z(0) {}
  AcGePoint3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}
  AcGePoint3d& transformBy(const AcGeMatrix3d& leftSide);
  AcGeVector3d operator-(const AcGePoint3d& p) const;
  AcGePoint3d operator+(const AcGeVector3d& v) const;
  Adesk::Boolean isEqualTo(const AcGePoint3d& p, const AcGeTol& tol = AcGeContext::gTol) const;
  double distanceTo(const AcGePoint3d& p) const;
  static const AcGePoint3d kOrigin;
  double x, y, z;
};

class HOSTAPI AcGeVector3d {
 public:
  AcGeVector3d() : x(0), y(0), z(0) {}
  AcGeVector3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}
  AcGeVector3d& transformBy(const AcGeMatrix3d& leftSide);
  Adesk::Boolean isEqualTo(const AcGeVector3d& v, const AcGeTol& tol = AcGeContext::gTol) const;
  Adesk::Boolean operator==(const AcGeVector3d& v) const { return isEqualTo(v); }
  Adesk::Boolean operator!=(const AcGeVector3d& v) const { return !isEqualTo(v); }
  AcGeVector3d operator*(double s) const { return AcGeVector3d(x * s, y * s, z * s); }
  AcGeVector3d operator+(const AcGeVector3d& v) const { return AcGeVector3d(x + v.x, y + v.y, z + v.z); }
  AcGeVector3d operator-(const AcGeVector3d& v) const { return AcGeVector3d(x - v.x, y - v.y, z - v.z); }
  double length() const;
  double dotProduct(const AcGeVector3d& v) const;
  AcGeVector3d crossProduct(const AcGeVector3d& v) const;
  AcGeVector3d normal(const AcGeTol& tol = AcGeContext::gTol) const;
  static const AcGeVector3d kIdentity;
  static const AcGeVector3d kXAxis;
  static const AcGeVector3d kYAxis;
  static const AcGeVector3d kZAxis;
  double x, y, z;
};

// A 4x4 affine transformation, applied to column vectors.
class HOSTAPI AcGeMatrix3d {
 public:
  AcGeMatrix3d();
  AcGeMatrix3d inverse() const;
  AcGeMatrix3d operator*(const AcGeMatrix3d& m) const;
  AcGeMatrix3d& setToIdentity();
  AcGeMatrix3d& setCoordSystem(const AcGePoint3d& origin, const AcGeVector3d& xAxis, const AcGeVector3d& yAxis,
                               const AcGeVector3d& zAxis);
  static AcGeMatrix3d rotation(double angle, const AcGeVector3d& axis,
                               const AcGePoint3d& center = AcGePoint3d::kOrigin);
  static AcGeMatrix3d scaling(double s, const AcGePoint3d& center = AcGePoint3d::kOrigin);
  static AcGeMatrix3d translation(const AcGeVector3d& v);
  double operator()(unsigned row, unsigned col) const { return entry[row][col]; }
  double& operator()(unsigned row, unsigned col) { return entry[row][col]; }
  static const AcGeMatrix3d kIdentity;
  double entry[4][4];
};

// An entity lying in a plane. The editor's geometry entities keep their
// data behind a pointer of their own, whose layout can't be known here; a
// module only makes an empty plane on its stack for getPlane to fill, and
// reads its normal and point.
class HOSTAPI AcGePlanarEnt {
 public:
  virtual ~AcGePlanarEnt();
  AcGeVector3d normal() const;
  AcGePoint3d pointOnPlane() const;

 protected:
  AcGePoint3d mPoint;
  AcGeVector3d mNormal;
};

// An unbounded plane through a point with a normal.
class HOSTAPI AcGePlane : public AcGePlanarEnt {
 public:
  AcGePlane();
  AcGePlane(const AcGePoint3d& origin, const AcGeVector3d& normal);
  void set(const AcGePoint3d& origin, const AcGeVector3d& normal);
};

// A point of the plane.
class HOSTAPI AcGePoint2d {
 public:
  AcGePoint2d() : x(0), y(0) {}
  AcGePoint2d(double xx, double yy) : x(xx), y(yy) {}
  double distanceTo(const AcGePoint2d& p) const;
  Adesk::Boolean isEqualTo(const AcGePoint2d& p, const AcGeTol& tol = AcGeContext::gTol) const;
  static const AcGePoint2d kOrigin;
  double x, y;
};

// A vector of the plane.
class HOSTAPI AcGeVector2d {
 public:
  AcGeVector2d() : x(0), y(0) {}
  AcGeVector2d(double xx, double yy) : x(xx), y(yy) {}
  double length() const;
  double angle() const;  // counter-clockwise from the X axis, 0 to 2 pi
  static const AcGeVector2d kXAxis;
  static const AcGeVector2d kYAxis;
  double x, y;
};

// Scale factors along the three axes.
class HOSTAPI AcGeScale3d {
 public:
  AcGeScale3d() : sx(1), sy(1), sz(1) {}
  explicit AcGeScale3d(double s) : sx(s), sy(s), sz(s) {}
  AcGeScale3d(double x, double y, double z) : sx(x), sy(y), sz(z) {}
  static const AcGeScale3d kIdentity;
  double sx, sy, sz;
};
