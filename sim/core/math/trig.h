// Sine and cosine computed the same way on every build: the C libraries of
// Linux and of Windows round some results differently in the last bit, and
// a point of an arc or an ellipse must be the same point on both.
#pragma once

#include "host/hostapi.h"

namespace sim::math {

// sin and cos of x in radians, within one unit in the last place, from
// nothing but IEEE double arithmetic (no fused multiply-add, no library
// call that may differ), so that every build gives the same bits.
HOSTAPI double sin(double x);
HOSTAPI double cos(double x);

}  // namespace sim::math
