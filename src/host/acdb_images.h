// Raster images and their definitions as the module queries them. Their
// members are virtual, as in the editor (the classes come from its image
// module), in tables whose earlier slots can't be known here.
#pragma once

#include "host/acdb.h"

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
