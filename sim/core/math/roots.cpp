// hypot from the exact squares' sum, a double-double, and the square root
// of its high part corrected by Newton's step from the exact residual;
// cbrt by Halley's iteration from a cubic guess and a last Newton step in
// double-double arithmetic. Both are rounded once at the end, from nothing
// but IEEE operations every build rounds alike, the arguments first scaled
// by powers of two into a range where nothing overflows or underflows.
#include "sim/core/math/roots.h"

#include <cmath>
#include <limits>
#include <utility>

#include "sim/core/math/double_double.h"

namespace sim::math {
namespace {

using detail::exponentOf;
using detail::fractionOf;
using detail::multiply;
using detail::Pair;
using detail::scaledPair;
using detail::twoSquare;
using detail::twoSum;
using detail::twoToThe;

// sqrt(a^2 + b^2) for a >= b > 0 with the squares and their parts normal,
// as the root of the sum's high part and its correction.
Pair rootOfSquares(double a, double b) {
  Pair aa = twoSquare(a), bb = twoSquare(b);
  Pair sum = twoSum(aa.hi, bb.hi);
  sum.lo += aa.lo + bb.lo;
  double r = std::sqrt(sum.hi);
  Pair rr = twoSquare(r);
  // The residual's leading difference is exact: r^2 is within an ulp of sum.hi.
  return {r, (((sum.hi - rr.hi) - rr.lo) + sum.lo) / (2 * r)};
}

}  // namespace

double hypot(double x, double y) {
  double a = std::fabs(x), b = std::fabs(y);
  if (std::isinf(a) || std::isinf(b)) return std::numeric_limits<double>::infinity();
  if (std::isnan(a) || std::isnan(b)) return std::numeric_limits<double>::quiet_NaN();
  if (a < b) std::swap(a, b);
  if (b == 0) return a;
  if (a <= 0x1p+300 && b >= 0x1p-300) {
    Pair root = rootOfSquares(a, b);
    return root.hi + root.lo;
  }
  int ea = exponentOf(a), eb = exponentOf(b);
  // b below 2^-27 a: sqrt(a^2 + b^2) = a (1 + (b/a)^2 / 2 ...) rounds as a.
  if (ea - eb >= 28) return a;
  return scaledPair(rootOfSquares(fractionOf(a), fractionOf(b) * twoToThe(eb - ea)), ea);
}

double cbrt(double x) {
  if (std::isnan(x)) return std::numeric_limits<double>::quiet_NaN();
  if (std::isinf(x) || x == 0) return x;
  // |x| = m 2^(3q) with 0.5 <= m < 4.
  double a = std::fabs(x);
  int e = exponentOf(a);
  int q = (e + 3000) / 3 - 1000;  // e / 3 rounded down
  double m = fractionOf(a) * twoToThe(e - 3 * q);
  // A cubic's guess within 1.4%, Halley's steps (each cubing the error),
  // then Newton's from the residual m - y^3 in double-double arithmetic.
  double y = 0.5628 + m * (0.5397 + m * (-0.1190 + m * 0.01217));
  for (int i = 0; i < 2; ++i) {
    double y3 = y * y * y;
    y = y * (y3 + 2 * m) / (2 * y3 + m);
  }
  Pair y3 = multiply(twoSquare(y), {y, 0});
  double root = y + ((m - y3.hi) - y3.lo) / (3 * y * y);  // m - y3.hi exact: they are close
  root = root * twoToThe(q);
  return x < 0 ? -root : root;
}

}  // namespace sim::math
