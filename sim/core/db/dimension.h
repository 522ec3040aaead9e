// Construction of the substitute drawing's dimensions, for tests and for
// the DXF reader. Coordinates are world coordinates; angles are radians.
#pragma once

#include <string>

#include "host/acdb_dimensions.h"
#include "sim/core/db/database.h"

namespace sim::db {

// The kinds, numbered as a drawing file numbers them; the last two are
// entity kinds of their own in a file (ARC_DIMENSION and
// LARGE_RADIAL_DIMENSION), dimensions in the editor's class tree.
enum class DimensionKind {
  kRotated = 0,
  kAligned = 1,
  kAngular = 2,
  kDiametric = 3,
  kRadial = 4,
  kAngular3Point = 5,
  kOrdinate = 6,
  kArcLength = 7,
  kLargeRadial = 8
};

// A dimension by its defining points, named as a drawing file names them:
//   rotated, aligned: defPoint the dimension line, point13 and point14 the
//     extension lines' origins (rotated: `rotation` the measuring direction);
//   angular: point13 to point14 the first line, point15 to defPoint the
//     second, point16 a point of the arc;
//   diametric: point15 and defPoint the two chord points;
//   radial: defPoint the center, point15 the chord point;
//   three-point angular: point15 the vertex, point13 and point14 the legs'
//     ends, defPoint the arc;
//   ordinate: defPoint the origin, point13 the feature, point14 the
//     leader's end, `ordinateX` whether the x distance is measured;
//   arc length: point13 and point14 the arc's ends, point15 its center,
//     defPoint a point of the dimension arc;
//   large radial: defPoint the center, point15 the chord point, point13
//     the center shown instead, point14 the jog.
// An empty style name leaves the dimension without a style record; a style
// that does not exist yet is made. `acadXData` is the "ACAD" application's
// extended data (past its 1001 group), copied.
struct DimensionParams {
  DimensionKind kind = DimensionKind::kRotated;
  std::string style = "STANDARD";
  std::string text;  // override; empty: the measured text
  AcGePoint3d defPoint;
  AcGePoint3d textPosition;
  AcGePoint3d point13;
  AcGePoint3d point14;
  AcGePoint3d point15;
  AcGePoint3d point16;
  double rotation = 0;
  double leaderLength = 0;
  bool ordinateX = false;
  AcGeVector3d normal = AcGeVector3d::kZAxis;
  const resbuf* acadXData = nullptr;
};
HOSTAPI AcDbObjectId addDimension(const EntityProps& props, const DimensionParams& params);
// The block a dimension is drawn with (its anonymous "*D" block); null when
// it has none or `dimension` is no dimension.
HOSTAPI AcDbObjectId dimensionBlock(AcDbObjectId dimension);
HOSTAPI void setDimensionBlock(AcDbObjectId dimension, AcDbObjectId block);

}  // namespace sim::db
