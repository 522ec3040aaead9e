// The dispatch table from host classes to family operations.
#include "describe/families.h"
#include "describe/families2.h"

namespace {

const FamilyRow kRows[] = {
    {AcDbPoint::desc, describePoint},
    {AcDbCurve::desc, describeCurve},
    {AcDb3dSolid::desc, describeSolid},
    {AcDbRegion::desc, describeRegion},
    {AcDbBlockReference::desc, describeBlockReference},
    {AcDbRasterImage::desc, describeRasterImage},
    {AcDbText::desc, describeText},
    {AcDbViewport::desc, describeViewport},
    {AcDbDimension::desc, describeDimension},
};

}  // namespace

const FamilyRow* familyRows(size_t& count) {
  count = sizeof kRows / sizeof kRows[0];
  return kRows;
}
