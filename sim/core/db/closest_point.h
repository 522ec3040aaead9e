// The point of a curve nearest a given one, and the parameter of a point on
// a curve, worked out from the curve's parameters and points: what every
// substitute curve answers for getClosestPointTo and getParamAtPoint.
#pragma once

#include "host/acdb_entities.h"

namespace sim::db {

// The nearest point of the curve between its ends, and its parameter.
HOSTAPI Acad::ErrorStatus closestPointOfCurve(const AcDbCurve& curve, const AcGePoint3d& given, AcGePoint3d& nearest,
                                              double& param);
// The parameter of a point lying on the curve; eInvalidInput off it.
HOSTAPI Acad::ErrorStatus paramOfPointOnCurve(const AcDbCurve& curve, const AcGePoint3d& point, double& param);

}  // namespace sim::db
