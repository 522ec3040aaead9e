// More entity kinds of the editor's drawing database as the module queries
// them: 3D solids and regions, multiple insertions, raster images and their
// definitions, text and attributes with their styles, paper-space viewports,
// and dimensions with their styles. All members are answered by the editor;
// the module only reads.
//
// The solid's, the region's and the raster classes' members are virtual, as
// in the editor (the raster classes come from its image module), in tables
// whose earlier slots can't be known here. The text, attribute, style,
// viewport and dimension members are plain members, as in the editor.
#pragma once

#include "host/acdb.h"
#include "host/acdb_entities.h"
#include "host/acdb_symbols.h"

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

// The definition of a raster image: the file it comes from.
class HOSTAPI AcDbRasterImageDef : public AcDbObject {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  // The file name as stored in the drawing, and the one where the file was
  // found; texts owned by the definition, valid while it is open.
  virtual const char* sourceFileName() const = 0;
  virtual const char* activeFileName() const = 0;
  // True when the image is held in the drawing rather than in a file.
  virtual bool isEmbedded() const = 0;
  virtual AcGeVector2d size() const = 0;  // pixels
  // The size of one pixel in drawing units at scale 1.
  virtual AcGeVector2d pixelSize() const = 0;
};

// A placed raster image.
class HOSTAPI AcDbRasterImage : public AcDbEntity {
 public:
  enum ClipBoundaryType : int { kInvalid = 0, kRect = 1, kPoly = 2 };
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  virtual AcDbObjectId imageDefId() const = 0;
  // The x and y scale factors against the definition's size.
  virtual AcGeVector2d scale() const = 0;
  // The lower-left corner, and the vectors along the image's width (u) and
  // height (v), world coordinates.
  virtual void getOrientation(AcGePoint3d& origin, AcGeVector3d& u, AcGeVector3d& v) const = 0;
  virtual Adesk::Int8 brightness() const = 0;
  virtual Adesk::Int8 contrast() const = 0;
  virtual Adesk::Int8 fade() const = 0;
  virtual bool isClipped() const = 0;
  virtual ClipBoundaryType clipBoundaryType() const = 0;
};

// A single line of text.
class HOSTAPI AcDbText : public AcDbEntity {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  AcGePoint3d position() const;        // world
  double rotation() const;             // radians
  double oblique() const;
  double height() const;
  double widthFactor() const;
  // A new copy of the text, released by the caller with acutDelString.
  char* textString() const;
  AcDbObjectId textStyle() const;
  AcGeVector3d normal() const;
  double thickness() const;
};

// The definition of an attribute inside a block definition.
class HOSTAPI AcDbAttributeDefinition : public AcDbText {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  // New copies, released by the caller with acutDelString.
  char* tag() const;
  char* prompt() const;
  Adesk::Boolean isInvisible() const;
  Adesk::Boolean isConstant() const;
  Adesk::Boolean isVerifiable() const;
  Adesk::Boolean isPreset() const;
};

// An attribute attached to a block reference.
class HOSTAPI AcDbAttribute : public AcDbText {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  // A new copy, released by the caller with acutDelString.
  char* tag() const;
  Adesk::Boolean isInvisible() const;
  Adesk::Boolean isConstant() const;
  Adesk::Boolean isVerifiable() const;
  Adesk::Boolean isPreset() const;
};

// A text style.
class HOSTAPI AcDbTextStyleTableRecord : public AcDbSymbolTableRecord {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  double textSize() const;  // 0: the height is asked for
  double xScale() const;
  double obliquingAngle() const;
  // A new copy of the font file name, released by the caller with acutDelString.
  Acad::ErrorStatus fileName(char*& name) const;
};

class HOSTAPI AcDbTextStyleTable : public AcDbSymbolTable {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
};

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

// A viewport of paper space onto model space.
class HOSTAPI AcDbViewport : public AcDbEntity {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  AcGePoint3d centerPoint() const;  // on the sheet
  double width() const;             // on the sheet
  double height() const;            // on the sheet
  AcGePoint2d viewCenter() const;   // of the model area shown
  double viewHeight() const;        // of the model area shown
  Adesk::Boolean isPerspectiveOn() const;
  Adesk::Boolean hiddenLinesRemoved() const;
  Adesk::Int16 number() const;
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
