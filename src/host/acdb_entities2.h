// More entity kinds of the editor's drawing database as the module queries
// them: 3D solids and regions, multiple insertions, raster images and their
// definitions, text and attributes with their styles, paper-space viewports,
// and dimensions with their styles. All members are answered by the editor;
// the module only reads.
//
// The solid's, the region's and the raster classes' members are virtual in
// the editor too (the raster classes come from its image module), in tables
// whose earlier slots can't be known here. The text, attribute, style,
// viewport and dimension members are plain members in the editor and still
// pure virtual members here (see acdb_entities.h).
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
  virtual Adesk::UInt16 columns() const = 0;
  virtual Adesk::UInt16 rows() const = 0;
  virtual double columnSpacing() const = 0;
  virtual double rowSpacing() const = 0;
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
  virtual AcGePoint3d position() const = 0;        // world
  virtual AcGePoint3d alignmentPoint() const = 0;  // world
  virtual double rotation() const = 0;             // radians
  virtual double oblique() const = 0;
  virtual double height() const = 0;
  virtual double widthFactor() const = 0;
  // A new copy of the text, released by the caller with acutDelString.
  virtual char* textString() const = 0;
  virtual AcDbObjectId textStyle() const = 0;
  virtual AcGeVector3d normal() const = 0;
  virtual double thickness() const = 0;
};

// The definition of an attribute inside a block definition.
class HOSTAPI AcDbAttributeDefinition : public AcDbText {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  // New copies, released by the caller with acutDelString.
  virtual char* tag() const = 0;
  virtual char* prompt() const = 0;
  virtual bool isInvisible() const = 0;
  virtual bool isConstant() const = 0;
  virtual bool isVerifiable() const = 0;
  virtual bool isPreset() const = 0;
};

// An attribute attached to a block reference.
class HOSTAPI AcDbAttribute : public AcDbText {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  // A new copy, released by the caller with acutDelString.
  virtual char* tag() const = 0;
  virtual bool isInvisible() const = 0;
  virtual bool isConstant() const = 0;
  virtual bool isVerifiable() const = 0;
  virtual bool isPreset() const = 0;
};

// A text style.
class HOSTAPI AcDbTextStyleTableRecord : public AcDbSymbolTableRecord {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  virtual double textSize() const = 0;  // 0: the height is asked for
  virtual double xScale() const = 0;
  virtual double obliquingAngle() const = 0;
  // A new copy of the font file name, released by the caller with acutDelString.
  virtual Acad::ErrorStatus fileName(char*& name) const = 0;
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
  virtual AcGePoint3d centerPoint() const = 0;  // on the sheet
  virtual double width() const = 0;             // on the sheet
  virtual double height() const = 0;            // on the sheet
  virtual AcGePoint2d viewCenter() const = 0;   // of the model area shown
  virtual double viewHeight() const = 0;        // of the model area shown
  virtual bool isPerspectiveOn() const = 0;
  virtual bool hiddenLinesRemoved() const = 0;
  virtual Adesk::Int16 number() const = 0;
};

// Any dimension.
class HOSTAPI AcDbDimension : public AcDbEntity {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  virtual AcDbObjectId dimensionStyle() const = 0;
  // A new copy of the text override, released by the caller with
  // acutDelString; empty when the measured text is shown.
  virtual char* dimensionText() const = 0;
  virtual AcGePoint3d textPosition() const = 0;
  virtual AcGeVector3d normal() const = 0;
};

// The distance between two points, measured along the line through them.
class HOSTAPI AcDbAlignedDimension : public AcDbDimension {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  virtual AcGePoint3d xLine1Point() const = 0;
  virtual AcGePoint3d xLine2Point() const = 0;
  virtual AcGePoint3d dimLinePoint() const = 0;
};

// The distance between two points, measured along a given direction.
class HOSTAPI AcDbRotatedDimension : public AcDbDimension {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  virtual AcGePoint3d xLine1Point() const = 0;
  virtual AcGePoint3d xLine2Point() const = 0;
  virtual AcGePoint3d dimLinePoint() const = 0;
  virtual double rotation() const = 0;
};

// The radius of a circle or arc.
class HOSTAPI AcDbRadialDimension : public AcDbDimension {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  virtual AcGePoint3d center() const = 0;
  virtual AcGePoint3d chordPoint() const = 0;
  virtual double leaderLength() const = 0;
};

// The diameter of a circle or arc.
class HOSTAPI AcDbDiametricDimension : public AcDbDimension {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  virtual AcGePoint3d chordPoint() const = 0;
  virtual AcGePoint3d farChordPoint() const = 0;
  virtual double leaderLength() const = 0;
};

// The angle between two lines.
class HOSTAPI AcDb2LineAngularDimension : public AcDbDimension {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  virtual AcGePoint3d xLine1Start() const = 0;
  virtual AcGePoint3d xLine1End() const = 0;
  virtual AcGePoint3d xLine2Start() const = 0;
  virtual AcGePoint3d xLine2End() const = 0;
  virtual AcGePoint3d arcPoint() const = 0;
};

// The angle at a vertex between two points.
class HOSTAPI AcDb3PointAngularDimension : public AcDbDimension {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  virtual AcGePoint3d centerPoint() const = 0;
  virtual AcGePoint3d xLine1Point() const = 0;
  virtual AcGePoint3d xLine2Point() const = 0;
  virtual AcGePoint3d arcPoint() const = 0;
};

// The x or y distance of a point from an origin.
class HOSTAPI AcDbOrdinateDimension : public AcDbDimension {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  virtual AcGePoint3d origin() const = 0;
  virtual AcGePoint3d definingPoint() const = 0;
  virtual AcGePoint3d leaderEndPoint() const = 0;
  virtual bool isUsingXAxis() const = 0;
};
