// Regions read from a drawing file, whose ACIS body the substitute drawing
// does not model: they lie in a box and are picked on its outline, and
// their area and perimeter queries fail.
#pragma once

#include <string>

#include "sim/core/db/database.h"

namespace sim::db {

// Null id when the box is inverted or the normal is zero. `reason` says
// why its area and perimeter are not known ("body not modelled" when it
// is empty).
HOSTAPI AcDbObjectId addUnmodelledRegion(const EntityProps& props, const AcGePoint3d& lo, const AcGePoint3d& hi,
                                         const AcGeVector3d& normal = AcGeVector3d::kZAxis,
                                         const std::string& reason = std::string());

}  // namespace sim::db
