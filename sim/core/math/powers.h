// Logarithms and powers computed the same way on every build: the C
// libraries of Linux and of Windows round some of them differently in the
// last bit, and a zoom or a number's exponent must be the same on both.
#pragma once

#include "host/hostapi.h"

namespace sim::math {

// The decimal logarithm of x, correctly rounded but in cases too rare to
// meet (exact at the powers of ten), with the C library's answers for
// zero, negative numbers, infinity and NaN.
HOSTAPI double log10(double x);

// x to the power y, correctly rounded but in cases too rare to meet, with
// the C library's answers for every special pair (zeros of either sign,
// infinities, NaNs, negative bases with integral or other exponents).
HOSTAPI double pow(double x, double y);

}  // namespace sim::math
