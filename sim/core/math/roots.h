// Square roots of sums of squares and cube roots computed the same way on
// every build: the C libraries of Linux and of Windows round some of them
// differently in the last bit, and a length or a scale must be the same on
// both.
#pragma once

#include "host/hostapi.h"

namespace sim::math {

// sqrt(x^2 + y^2) without overflow or underflow on the way, correctly
// rounded but in cases too rare to meet; infinite when either is infinite
// (a NaN beside it too), as the C library's.
HOSTAPI double hypot(double x, double y);

// The real cube root of x, correctly rounded but in cases too rare to meet.
HOSTAPI double cbrt(double x);

}  // namespace sim::math
