// Sine, cosine, arc tangent and hypot for the 32-bit Windows build, in place
// of MinGW's,
// so that the Windows editor computes what the Linux build computes: a pick
// point's coordinates are written to the last digit, and the view that finds
// it is made from the extents of curves.
//
// MinGW's sin and cos hand the argument to the x87 unit's fsin and fcos,
// which reduce it by a value of pi good to 66 bits: near a multiple of pi/2
// (a circle's or ellipse's quadrant points, where the result is close to
// zero) most of the answer's digits are wrong. Here the argument is reduced
// by pi/2 in four pieces in extended precision, so that fsin and fcos see an
// angle of at most pi/4, where they are exact to the last bits of extended
// precision, and the result is rounded once to a double.
//
// MinGW's atan2 is the unit's fpatan, whose result it returns unrounded:
// the caller goes on with 64 bits where the Linux build has 53, and rounds
// twice. Here atan2 and atan round fpatan's result to a double, as every
// function here does before it returns.
//
// MinGW's hypot is sqrt(x*x + y*y), rounded at each step (one result in
// seven differs from the Linux build's). Here it is the corrected algorithm
// of C. F. Borges, "An Improved Algorithm for hypot(a,b)" (2019), in plain
// double arithmetic, as the Linux C library computes it without fused
// multiply-add: the start-up code leaves the x87 unit at double precision,
// where each operation rounds as on Linux.
//
// The editor's and the module's objects take these in preference to the
// runtime library's.
#include <cmath>

namespace {

// ---- sine and cosine ------------------------------------------------------------------

// pi/2 as four doubles, each of the first three with 33 significant bits:
// a multiple of them by a whole number below 2^20 is exact.
constexpr double kHalfPi[4] = {1.5707963267341256, 6.077100506303966e-11, 2.0222662487111665e-21, 8.4784276603689e-32};
constexpr double kTwoOverPi = 0.63661977236758134308;
// Up to here the number of quarter turns stays below 2^20, as the exact
// products above need.
constexpr double kReducedLimit = 1.6e6;

// The quarter turns in `x` and what remains of it, in extended precision
// (raised for the reduction and restored).
long double reduce(double x, int& quarter) {
  double k = std::nearbyint(x * kTwoOverPi);
  quarter = int(static_cast<long long>(k) & 3);
  long double r;
  unsigned short saved = 0, extended = 0;
  __asm__ volatile(
      "fnstcw %[saved]\n\t"
      "movw %[saved], %%ax\n\t"
      "orw $0x0300, %%ax\n\t"
      "movw %%ax, %[extended]\n\t"
      "fldcw %[extended]\n\t"
      "fldl %[x]\n\t"
      "fldl %[k]\n\t"
      "fmull %[p0]\n\t"
      "fsubrp\n\t"
      "fldl %[k]\n\t"
      "fmull %[p1]\n\t"
      "fsubrp\n\t"
      "fldl %[k]\n\t"
      "fmull %[p2]\n\t"
      "fsubrp\n\t"
      "fldl %[k]\n\t"
      "fmull %[p3]\n\t"
      "fsubrp\n\t"
      "fstpt %[r]\n\t"
      "fldcw %[saved]"
      : [r] "=m"(r), [saved] "+m"(saved), [extended] "+m"(extended)
      : [x] "m"(x), [k] "m"(k), [p0] "m"(kHalfPi[0]), [p1] "m"(kHalfPi[1]), [p2] "m"(kHalfPi[2]), [p3] "m"(kHalfPi[3])
      : "ax", "cc", "memory");
  return r;
}

// A result of the unit rounded to a double, as it would be in memory.
double toDouble(long double v) {
  volatile double d = static_cast<double>(v);
  return d;
}

long double x87Sine(long double x) {
  long double r;
  __asm__("fsin" : "=t"(r) : "0"(x));
  return r;
}

long double x87Cosine(long double x) {
  long double r;
  __asm__("fcos" : "=t"(r) : "0"(x));
  return r;
}

// The sine of a reduced angle in quarter turn `quarter`.
double sineInQuarter(long double r, int quarter) {
  switch (quarter & 3) {
    case 0: return toDouble(x87Sine(r));
    case 1: return toDouble(x87Cosine(r));
    case 2: return toDouble(-x87Sine(r));
    default: return toDouble(-x87Cosine(r));
  }
}

// Beyond the reduction's range: the unit's own reduction, as the runtime
// does it (drawings keep their angles far below this).
double farSine(double x, bool cosine) {
  long double t = std::fmod(static_cast<long double>(x), 6.28318530717958647692528676655900577L);
  return toDouble(cosine ? x87Cosine(t) : x87Sine(t));
}

// The angle of (x, y) from the x axis, -pi to pi.
long double x87Atan2(long double y, long double x) {
  long double r;
  __asm__("fpatan" : "=t"(r) : "0"(x), "u"(y) : "st(1)");
  return r;
}

// ---- hypot ------------------------------------------------------------------------------

constexpr double kHypotScale = 0x1p-600;
constexpr double kHypotLarge = 0x1p+511;
constexpr double kHypotTiny = 0x1p-511;
constexpr double kHypotEps = 0x1p-54;

// sqrt(ax^2 + ay^2) for ax >= ay, corrected by the error of its first
// rounding.
double hypotKernel(double ax, double ay) {
  double h = std::sqrt(ax * ax + ay * ay);
  double t1, t2;
  if (h <= 2.0 * ay) {
    double delta = h - ay;
    t1 = ax * (2.0 * delta - ax);
    t2 = (delta - 2.0 * (ax - ay)) * delta;
  } else {
    double delta = h - ax;
    t1 = 2.0 * delta * (ax - 2.0 * ay);
    t2 = (4.0 * delta - ay) * ay + delta * delta;
  }
  return h - (t1 + t2) / (2.0 * h);
}

}  // namespace

extern "C" {

double sin(double x) {
  if (x == 0) return x;  // its sign kept
  if (!std::isfinite(x)) return x - x;
  if (std::fabs(x) > kReducedLimit) return farSine(x, false);
  int quarter = 0;
  long double r = reduce(x, quarter);
  return sineInQuarter(r, quarter);
}

double cos(double x) {
  if (!std::isfinite(x)) return x - x;
  if (std::fabs(x) > kReducedLimit) return farSine(x, true);
  int quarter = 0;
  long double r = reduce(x, quarter);
  return sineInQuarter(r, quarter + 1);
}

// Both at once (the compiler's choice when it needs both): one reduction,
// the same answers as each alone.
void sincos(double x, double* s, double* c) {
  if (!std::isfinite(x) || std::fabs(x) > kReducedLimit) {
    *s = std::isfinite(x) ? farSine(x, false) : x - x;
    *c = std::isfinite(x) ? farSine(x, true) : x - x;
    return;
  }
  int quarter = 0;
  long double r = reduce(x, quarter);
  *s = x == 0 ? x : sineInQuarter(r, quarter);
  *c = sineInQuarter(r, quarter + 1);
}

double atan2(double y, double x) { return toDouble(x87Atan2(y, x)); }

double atan(double x) { return toDouble(x87Atan2(x, 1.0L)); }

double hypot(double x, double y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return std::isinf(x) || std::isinf(y) ? HUGE_VAL : x + y;
  x = std::fabs(x);
  y = std::fabs(y);
  double ax = x < y ? y : x, ay = x < y ? x : y;
  // Scaled where the squares would overflow or underflow; a side too small
  // to move the result is added as it is.
  if (ax > kHypotLarge) {
    if (ay <= ax * kHypotEps) return ax + ay;
    return hypotKernel(ax * kHypotScale, ay * kHypotScale) / kHypotScale;
  }
  if (ay < kHypotTiny) {
    if (ax >= ay / kHypotEps) return ax + ay;
    return hypotKernel(ax / kHypotScale, ay / kHypotScale) * kHypotScale;
  }
  if (ay <= ax * kHypotEps) return ax + ay;
  return hypotKernel(ax, ay);
}

}  // extern "C"
