// Dimensions and the dimension styles they use, as the module queries
// them. Their members are plain members, as in the editor, answered by it;
// the module only reads.
#pragma once

#include "host/acdb.h"
#include "host/acdb_symbols.h"

// A dimension style.
class HOSTAPI AcDbDimStyleTableRecord : public AcDbSymbolTableRecord {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
};

class HOSTAPI AcDbDimStyleTable : public AcDbSymbolTable {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
};

// Any dimension.
class HOSTAPI AcDbDimension : public AcDbEntity {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  AcDbObjectId dimensionStyle() const;
  // A new copy of the text override, released by the caller with
  // acutDelString; empty when the measured text is shown.
  char* dimensionText() const;
  AcGePoint3d textPosition() const;
  AcGeVector3d normal() const;
};

// The distance between two points, measured along the line through them.
class HOSTAPI AcDbAlignedDimension : public AcDbDimension {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  AcGePoint3d xLine1Point() const;
  AcGePoint3d xLine2Point() const;
  AcGePoint3d dimLinePoint() const;
};

// The distance between two points, measured along a given direction.
class HOSTAPI AcDbRotatedDimension : public AcDbDimension {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  AcGePoint3d xLine1Point() const;
  AcGePoint3d xLine2Point() const;
  AcGePoint3d dimLinePoint() const;
  double rotation() const;
};

// The radius of a circle or arc.
class HOSTAPI AcDbRadialDimension : public AcDbDimension {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  AcGePoint3d center() const;
  AcGePoint3d chordPoint() const;
  double leaderLength() const;
};

// The diameter of a circle or arc.
class HOSTAPI AcDbDiametricDimension : public AcDbDimension {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  AcGePoint3d chordPoint() const;
  AcGePoint3d farChordPoint() const;
  double leaderLength() const;
};

// The angle between two lines.
class HOSTAPI AcDb2LineAngularDimension : public AcDbDimension {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  AcGePoint3d xLine1Start() const;
  AcGePoint3d xLine1End() const;
  AcGePoint3d xLine2Start() const;
  AcGePoint3d xLine2End() const;
  AcGePoint3d arcPoint() const;
};

// The angle at a vertex between two points.
class HOSTAPI AcDb3PointAngularDimension : public AcDbDimension {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  AcGePoint3d centerPoint() const;
  AcGePoint3d xLine1Point() const;
  AcGePoint3d xLine2Point() const;
  AcGePoint3d arcPoint() const;
};

// The x or y distance of a point from an origin.
class HOSTAPI AcDbOrdinateDimension : public AcDbDimension {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  AcGePoint3d origin() const;
  AcGePoint3d definingPoint() const;
  AcGePoint3d leaderEndPoint() const;
  Adesk::Boolean isUsingXAxis() const;
};
