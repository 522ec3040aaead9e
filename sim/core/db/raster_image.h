// Construction of the substitute drawing's raster images and their
// definitions, for tests and for the DXF reader. Coordinates are world
// coordinates; angles are radians.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/acdb_images.h"
#include "sim/core/db/database.h"

namespace sim::db {

// The definition of an image: its file. Definitions are objects, not
// entities; they are owned by no block.
struct ImageDefParams {
  std::string sourceFileName;
  std::string activeFileName;  // empty: the same as the stored one
  bool embedded = false;
  double width = 1;  // pixels
  double height = 1;
  double pixelWidth = 1;  // drawing units per pixel at scale 1
  double pixelHeight = 1;
  uint64_t handle = 0;
};
HOSTAPI AcDbObjectId addImageDef(const ImageDefParams& params);

// A placed image: the vectors of one pixel along the image's bottom (u) and
// left side (v), and its size in pixels, as a drawing file gives them. Its
// scale is the pixel vectors' lengths against the definition's pixel size.
// The clip boundary is in pixel coordinates.
struct RasterImageParams {
  AcDbObjectId definition;
  AcGePoint3d origin;
  AcGeVector3d pixelU = AcGeVector3d::kXAxis;
  AcGeVector3d pixelV = AcGeVector3d::kYAxis;
  double width = 1;  // pixels
  double height = 1;
  int brightness = 50;
  int contrast = 50;
  int fade = 0;
  bool clipped = false;
  int clipBoundaryType = AcDbRasterImage::kRect;
  std::vector<AcGePoint2d> clipBoundary;
};
HOSTAPI AcDbObjectId addRasterImage(const EntityProps& props, const RasterImageParams& params);
// Gives an image its definition; false when `image` is no image.
HOSTAPI bool setImageDefinition(AcDbObjectId image, AcDbObjectId definition);

}  // namespace sim::db
