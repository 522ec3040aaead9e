// Entity kinds of the editor's drawing database as the module queries them:
// curves, points, polylines and their vertices, block references, and the
// iterator over an object's sub-objects. All members are answered by the
// editor; the module only reads.
//
// AcDbCurve's members are virtual in the editor too, but not in a table
// whose earlier slots can be known here. The other kinds' members (points,
// radii, vertices, the iterator) are plain members in the editor and still
// pure virtual members here, which the substitute editor's classes
// override: a module built from this file calls them through the table,
// where the real editor's classes have something else.
#pragma once

#include "host/acdb.h"

namespace AcDb {
enum Poly2dType { k2dSimplePoly = 0, k2dFitCurvePoly = 1, k2dQuadSplinePoly = 2, k2dCubicSplinePoly = 3 };
enum Poly3dType { k3dSimplePoly = 0, k3dQuadSplinePoly = 1, k3dCubicSplinePoly = 2 };
enum Vertex2dType { k2dVertex = 0, k2dSplineCtlVertex = 1, k2dSplineFitVertex = 2, k2dCurveFitVertex = 3 };
enum Vertex3dType { k3dSimpleVertex = 0, k3dControlVertex = 1, k3dFitVertex = 2 };
}  // namespace AcDb

// Walks the sub-objects of an object (the vertices of a polyline). Made by
// the object, deleted by the caller.
class HOSTAPI AcDbObjectIterator : public AcRxObject {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  virtual void start(bool atEnd = false) = 0;
  virtual bool done() const = 0;
  // Moves on; erased sub-objects are passed over unless skipErased is false.
  virtual void step(bool backwards = false, bool skipErased = true) = 0;
  virtual AcDbObjectId objectId() const = 0;
};

// Any curve: parameters, lengths, end points, the enclosed area.
class HOSTAPI AcDbCurve : public AcDbEntity {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  virtual bool isClosed() const = 0;
  virtual bool isPeriodic() const = 0;
  virtual Acad::ErrorStatus getStartParam(double& param) const = 0;
  virtual Acad::ErrorStatus getEndParam(double& param) const = 0;
  virtual Acad::ErrorStatus getStartPoint(AcGePoint3d& point) const = 0;
  virtual Acad::ErrorStatus getEndPoint(AcGePoint3d& point) const = 0;
  virtual Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const = 0;
  // Length along the curve from its start to the parameter.
  virtual Acad::ErrorStatus getDistAtParam(double param, double& dist) const = 0;
  // Area enclosed by the curve; an open curve is closed by its chord.
  virtual Acad::ErrorStatus getArea(double& area) const = 0;
};

// A point entity.
class HOSTAPI AcDbPoint : public AcDbEntity {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  virtual AcGePoint3d position() const = 0;
  virtual AcGeVector3d normal() const = 0;
  virtual double thickness() const = 0;
};

// A straight line between two points.
class HOSTAPI AcDbLine : public AcDbCurve {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  virtual AcGePoint3d startPoint() const = 0;
  virtual AcGePoint3d endPoint() const = 0;
  virtual AcGeVector3d normal() const = 0;
  virtual double thickness() const = 0;
};

// A full circle.
class HOSTAPI AcDbCircle : public AcDbCurve {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  virtual AcGePoint3d center() const = 0;
  virtual double radius() const = 0;
  virtual AcGeVector3d normal() const = 0;
  virtual double thickness() const = 0;
};

// A circular arc, counter-clockwise about its normal from start to end.
class HOSTAPI AcDbArc : public AcDbCurve {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  virtual AcGePoint3d center() const = 0;
  virtual double radius() const = 0;
  virtual double startAngle() const = 0;  // radians
  virtual double endAngle() const = 0;    // radians
  virtual AcGeVector3d normal() const = 0;
  virtual double thickness() const = 0;
};

// An ellipse or elliptical arc.
class HOSTAPI AcDbEllipse : public AcDbCurve {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  virtual AcGePoint3d center() const = 0;
  virtual AcGeVector3d normal() const = 0;
  virtual AcGeVector3d majorAxis() const = 0;
  virtual AcGeVector3d minorAxis() const = 0;
  virtual double radiusRatio() const = 0;
  virtual double startAngle() const = 0;  // parameter angles, radians
  virtual double endAngle() const = 0;
};

// A NURBS curve given by control points, or by fit points alone.
class HOSTAPI AcDbSpline : public AcDbCurve {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  virtual int degree() const = 0;
  virtual bool isRational() const = 0;
  virtual bool isPlanar() const = 0;
  virtual int numControlPoints() const = 0;
  virtual Acad::ErrorStatus getControlPointAt(int index, AcGePoint3d& point) const = 0;
  virtual int numFitPoints() const = 0;
  virtual Acad::ErrorStatus getFitPointAt(int index, AcGePoint3d& point) const = 0;
};

// The light-weight polyline: vertices, bulges and widths inside the entity,
// in its object coordinate system at one elevation.
class HOSTAPI AcDbPolyline : public AcDbCurve {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  virtual unsigned int numVerts() const = 0;
  virtual Acad::ErrorStatus getPointAt(unsigned int index, AcGePoint3d& point) const = 0;  // world
  virtual Acad::ErrorStatus getPointAt(unsigned int index, AcGePoint2d& point) const = 0;  // own plane
  virtual Acad::ErrorStatus getBulgeAt(unsigned int index, double& bulge) const = 0;
  virtual Acad::ErrorStatus getWidthsAt(unsigned int index, double& startWidth, double& endWidth) const = 0;
  // eOk with the width when every segment has that one width.
  virtual Acad::ErrorStatus getConstantWidth(double& width) const = 0;
  virtual double elevation() const = 0;
  virtual AcGeVector3d normal() const = 0;
  virtual double thickness() const = 0;
};

// A vertex object of an old-style polyline.
class HOSTAPI AcDbVertex : public AcDbEntity {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
};

// A vertex of a 2D polyline, in the polyline's object coordinate system.
class HOSTAPI AcDb2dVertex : public AcDbVertex {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  virtual AcGePoint3d position() const = 0;
  virtual double bulge() const = 0;
  virtual double startWidth() const = 0;
  virtual double endWidth() const = 0;
  virtual AcDb::Vertex2dType vertexType() const = 0;
};

// A vertex of a 3D polyline, in world coordinates.
class HOSTAPI AcDb3dPolylineVertex : public AcDbVertex {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  virtual AcGePoint3d position() const = 0;
  virtual AcDb::Vertex3dType vertexType() const = 0;
};

// The old-style 2D polyline, whose vertices are objects of their own.
class HOSTAPI AcDb2dPolyline : public AcDbCurve {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  // A new iterator over the vertices, deleted by the caller; null when none
  // can be made.
  virtual AcDbObjectIterator* vertexIterator() const = 0;
  virtual AcDb::Poly2dType polyType() const = 0;
  virtual double defaultStartWidth() const = 0;
  virtual double defaultEndWidth() const = 0;
  virtual double elevation() const = 0;
  virtual AcGeVector3d normal() const = 0;
  virtual double thickness() const = 0;
};

// The 3D polyline, whose vertices are objects of their own.
class HOSTAPI AcDb3dPolyline : public AcDbCurve {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  virtual AcDbObjectIterator* vertexIterator() const = 0;
  virtual AcDb::Poly3dType polyType() const = 0;
};

// An insertion of a block definition.
class HOSTAPI AcDbBlockReference : public AcDbEntity {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  virtual AcDbObjectId blockTableRecord() const = 0;
  virtual AcGePoint3d position() const = 0;
  virtual AcGeScale3d scaleFactors() const = 0;
  virtual double rotation() const = 0;
  virtual AcGeVector3d normal() const = 0;
  // From the block definition's coordinates to world coordinates.
  virtual AcGeMatrix3d blockTransform() const = 0;
};
