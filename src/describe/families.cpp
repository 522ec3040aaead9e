// The dispatch table from host classes to family operations.
#include "describe/families.h"

namespace {

// Solids, regions, block references, raster images, text, viewports and
// dimensions join this table with their own family operations.
const FamilyRow kRows[] = {
    {AcDbPoint::desc, describePoint},
    {AcDbCurve::desc, describeCurve},
};

}  // namespace

const FamilyRow* familyRows(size_t& count) {
  count = sizeof kRows / sizeof kRows[0];
  return kRows;
}
