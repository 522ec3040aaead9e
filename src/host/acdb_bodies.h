// The editor's 3D solids and regions as the module queries them: their
// mass properties, areas and boxes. Their members are virtual, as in the
// editor, in tables whose earlier slots can't be known here.
#pragma once

#include "host/acdb.h"

// An axis-aligned box in world coordinates.
class HOSTAPI AcDbExtents {
 public:
  AcDbExtents() = default;
  AcDbExtents(const AcGePoint3d& lo, const AcGePoint3d& hi) : mMin(lo), mMax(hi) {}
  AcGePoint3d minPoint() const { return mMin; }
  AcGePoint3d maxPoint() const { return mMax; }
  void set(const AcGePoint3d& lo, const AcGePoint3d& hi) {
    mMin = lo;
    mMax = hi;
  }

 private:
  AcGePoint3d mMin;
  AcGePoint3d mMax;
};

// A solid body.
class HOSTAPI AcDb3dSolid : public AcDbEntity {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  // Mass properties at unit density: the volume, the centroid, moments and
  // products of inertia about the world axes, principal moments and axes
  // through the centroid, radii of gyration and the extents.
  virtual Acad::ErrorStatus getMassProp(double& volume, AcGePoint3d& centroid, double momInertia[3],
                                        double prodInertia[3], double prinMoments[3], AcGeVector3d prinAxes[3],
                                        double radiiGyration[3], AcDbExtents& extents) const = 0;
  // Total area of the body's faces.
  virtual Acad::ErrorStatus getArea(double& area) const = 0;
};

// A bounded planar area.
class HOSTAPI AcDbRegion : public AcDbEntity {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  virtual Acad::ErrorStatus getArea(double& area) const = 0;
  virtual Acad::ErrorStatus getPerimeter(double& perimeter) const = 0;
  virtual AcGeVector3d normal() const = 0;
};
