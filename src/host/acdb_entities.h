// Entity kinds of the editor's drawing database as the module queries them:
// curves, points, polylines and their vertices, block references, and the
// iterator over an object's sub-objects. All members are answered by the
// editor; the module only reads.
//
// AcDbCurve's members are virtual, as in the editor, where more virtual
// members (derivatives, offsets, projections) share the table, in an order
// that can't be known here: the module calls only the length, area and end
// facts. The other kinds' members (points, radii, vertices, the iterator)
// are plain members, as in the editor; the closest point and the parameter
// at a point serve the facts a tip template takes at the cursor; AcDbSpline::isPlanar is the
// editor's override of an entity's virtual member, declared here in the
// class alone.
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
  void start(Adesk::Boolean atEnd = Adesk::kFalse);
  Adesk::Boolean done() const;
  // Moves on; erased sub-objects are passed over unless skipErased is false.
  void step(Adesk::Boolean backwards = Adesk::kFalse, Adesk::Boolean skipErased = Adesk::kTrue);
  AcDbObjectId objectId() const;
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
  // The parameter of a point on the curve.
  virtual Acad::ErrorStatus getParamAtPoint(const AcGePoint3d& point, double& param) const = 0;
  // The point of the curve nearest a given one (of the curve extended
  // beyond its ends with `extend`).
  virtual Acad::ErrorStatus getClosestPointTo(const AcGePoint3d& givenPoint, AcGePoint3d& pointOnCurve,
                                              Adesk::Boolean extend = Adesk::kFalse) const = 0;
  // Area enclosed by the curve; an open curve is closed by its chord.
  virtual Acad::ErrorStatus getArea(double& area) const = 0;
};

// A point entity.
class HOSTAPI AcDbPoint : public AcDbEntity {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  AcGePoint3d position() const;
  AcGeVector3d normal() const;
  double thickness() const;
};

// A straight line between two points.
class HOSTAPI AcDbLine : public AcDbCurve {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  AcGePoint3d startPoint() const;
  AcGePoint3d endPoint() const;
  AcGeVector3d normal() const;
  double thickness() const;
};

// A full circle.
class HOSTAPI AcDbCircle : public AcDbCurve {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  AcGePoint3d center() const;
  double radius() const;
  AcGeVector3d normal() const;
  double thickness() const;
};

// A circular arc, counter-clockwise about its normal from start to end.
class HOSTAPI AcDbArc : public AcDbCurve {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  AcGePoint3d center() const;
  double radius() const;
  double startAngle() const;  // radians
  double endAngle() const;    // radians
  AcGeVector3d normal() const;
  double thickness() const;
};

// An ellipse or elliptical arc.
class HOSTAPI AcDbEllipse : public AcDbCurve {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  AcGePoint3d center() const;
  AcGeVector3d normal() const;
  AcGeVector3d majorAxis() const;
  AcGeVector3d minorAxis() const;
  double radiusRatio() const;
  double startAngle() const;  // parameter angles, radians
  double endAngle() const;
};

// A NURBS curve given by control points, or by fit points alone.
class HOSTAPI AcDbSpline : public AcDbCurve {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  int degree() const;
  Adesk::Boolean isRational() const;
  virtual bool isPlanar() const = 0;
  int numControlPoints() const;
  Acad::ErrorStatus getControlPointAt(int index, AcGePoint3d& point) const;
  int numFitPoints() const;
  Acad::ErrorStatus getFitPointAt(int index, AcGePoint3d& point) const;
};

// The light-weight polyline: vertices, bulges and widths inside the entity,
// in its object coordinate system at one elevation.
class HOSTAPI AcDbPolyline : public AcDbCurve {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  unsigned int numVerts() const;
  Acad::ErrorStatus getPointAt(unsigned int index, AcGePoint3d& point) const;  // world
  Acad::ErrorStatus getPointAt(unsigned int index, AcGePoint2d& point) const;  // own plane
  Acad::ErrorStatus getBulgeAt(unsigned int index, double& bulge) const;
  Acad::ErrorStatus getWidthsAt(unsigned int index, double& startWidth, double& endWidth) const;
  // eOk with the width when every segment has that one width.
  Acad::ErrorStatus getConstantWidth(double& width) const;
  double elevation() const;
  AcGeVector3d normal() const;
  double thickness() const;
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
  AcGePoint3d position() const;
  double bulge() const;
  double startWidth() const;
  double endWidth() const;
  AcDb::Vertex2dType vertexType() const;
};

// A vertex of a 3D polyline, in world coordinates.
class HOSTAPI AcDb3dPolylineVertex : public AcDbVertex {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  AcGePoint3d position() const;
  AcDb::Vertex3dType vertexType() const;
};

// The old-style 2D polyline, whose vertices are objects of their own.
class HOSTAPI AcDb2dPolyline : public AcDbCurve {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  // A new iterator over the vertices, deleted by the caller; null when none
  // can be made.
  AcDbObjectIterator* vertexIterator() const;
  AcDb::Poly2dType polyType() const;
  double defaultStartWidth() const;
  double defaultEndWidth() const;
  double elevation() const;
  AcGeVector3d normal() const;
  double thickness() const;
};

// The 3D polyline, whose vertices are objects of their own.
class HOSTAPI AcDb3dPolyline : public AcDbCurve {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  AcDbObjectIterator* vertexIterator() const;
  AcDb::Poly3dType polyType() const;
};

// An insertion of a block definition.
class HOSTAPI AcDbBlockReference : public AcDbEntity {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  AcDbObjectId blockTableRecord() const;
  AcGePoint3d position() const;
  AcGeScale3d scaleFactors() const;
  double rotation() const;
  AcGeVector3d normal() const;
  // From the block definition's coordinates to world coordinates.
  AcGeMatrix3d blockTransform() const;
  // Walks the attributes attached to the reference; deleted by the caller.
  AcDbObjectIterator* attributeIterator() const;
};

// A block inserted as a grid of rows and columns.
class HOSTAPI AcDbMInsertBlock : public AcDbBlockReference {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  Adesk::UInt16 columns() const;
  Adesk::UInt16 rows() const;
  double columnSpacing() const;
  double rowSpacing() const;
};
