// The dispatch table from host classes to family operations.
#include "describe/families.h"

#include "host/acdb_bodies.h"
#include "host/acdb_dimensions.h"
#include "host/acdb_entities.h"
#include "host/acdb_images.h"
#include "host/acdb_symbols.h"
#include "host/acdb_text.h"
#include "host/acdb_viewport.h"

namespace {

// The kinds of curve with facts of their own come before the row of every
// other curve; none of them is a point, so the points' row may stay first.
const FamilyRow kRows[] = {
    {AcDbPoint::desc, describePoint},
    {AcDbLine::desc, describeLine},
    {AcDbCircle::desc, describeCircle},
    {AcDbArc::desc, describeArc},
    {AcDbPolyline::desc, describeLightweightPolyline},
    {AcDb2dPolyline::desc, describe2dPolyline},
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

void describeFamily(AcDbEntity* entity, Description& d) {
  for (const FamilyRow& row : kRows)
    if (entity->isKindOf(row.hostClass())) {
      row.describe(entity, d);
      return;
    }
}
