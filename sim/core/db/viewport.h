// Construction of the substitute drawing's paper-space viewports, for tests
// and for the DXF reader. Coordinates are world coordinates; angles are
// radians.
#pragma once

#include "host/acdb_viewport.h"
#include "sim/core/db/database.h"

namespace sim::db {

// A viewport on the sheet onto an area of model space. It belongs to paper
// space unless the properties name another block.
struct ViewportParams {
  AcGePoint3d center;
  double width = 1;
  double height = 1;
  AcGePoint2d viewCenter;
  double viewHeight = 1;
  bool perspective = false;
  bool hiddenLinesRemoved = false;
  short number = 2;
};
HOSTAPI AcDbObjectId addViewport(const EntityProps& props, const ViewportParams& params);

}  // namespace sim::db
