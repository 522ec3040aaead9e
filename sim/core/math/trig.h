// The trigonometric functions computed the same way on every build: the C
// libraries of Linux and of Windows round some results differently in the
// last bit, and a point of an arc or an ellipse, an angle or a view must be
// the same on both.
#pragma once

#include "host/hostapi.h"

namespace sim::math {

// sin, cos and tan of x in radians, within one unit in the last place, from
// nothing but IEEE double arithmetic (no fused multiply-add, no library
// call that may differ), so that every build gives the same bits.
HOSTAPI double sin(double x);
HOSTAPI double cos(double x);
HOSTAPI double tan(double x);

// The inverse functions, correctly rounded but in cases too rare to meet,
// with the C library's answers for zeros of either sign, infinities and
// NaNs (atan2's four quadrants and its axes among them).
HOSTAPI double atan(double x);
HOSTAPI double atan2(double y, double x);
HOSTAPI double asin(double x);
HOSTAPI double acos(double x);

}  // namespace sim::math
