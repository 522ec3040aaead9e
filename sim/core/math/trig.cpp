// Sine, cosine and tangent from a reduction of the argument by pi/2 in three
// parts and the Taylor series about the nearest of a table of points,
// summed in double-double arithmetic (a pair of doubles holding about 106
// bits), then rounded once: the result is the correctly rounded one but in
// cases too rare to meet, and it is made of nothing but IEEE additions and
// multiplications, which every build rounds alike (no fused multiply-add:
// the products are split as Dekker did).
#include "sim/core/math/trig.h"

#include <cmath>
#include <limits>

#include "sim/core/math/double_double.h"

namespace sim::math {
namespace {

using detail::add;
using detail::divide;
using detail::multiply;
using detail::Pair;
using detail::quickTwoSum;
using detail::quotient;
using detail::twoProduct;
using detail::twoSum;

// pi/2 split so that n times each leading part is exact for the n met here.
constexpr double kInvPio2 = 6.36619772367581382433e-01;
constexpr double kPio2_1 = 1.57079632673412561417e+00;   // first 33 bits
constexpr double kPio2_1t = 6.07710050650619224932e-11;  // pi/2 - kPio2_1
constexpr double kPio2_2 = 6.07710050630396597660e-11;   // second 33 bits
constexpr double kPio2_2t = 2.02226624879595063154e-21;
constexpr double kPio2_3 = 2.02226624871116645580e-21;  // third 33 bits
constexpr double kPio2_3t = 8.47842766036889956997e-32;
constexpr double kPio4 = 7.85398163397448278999e-01;
constexpr double kTwoPi = 6.28318530717958647693e+00;

// (-1)^k / n! for n = 0, 1, 2..., as pairs: the series' coefficients.
constexpr int kTerms = 30;
// sin and cos of k/64 for k = 0..kTableSize-1, the points the argument is
// taken about (pi/4 is 50.3 sixty-fourths).
constexpr int kTableSize = 52;
constexpr double kTableStep = 64.0;
struct Tables {
  Pair c[kTerms + 1];
  Pair sinAt[kTableSize], cosAt[kTableSize];
  Tables();
};

// sin(r) for small r = hi + lo, by the series to the term of r^last.
Pair sinSeries(const Tables& t, Pair r, int last) {
  Pair r2 = multiply(r, r);
  Pair sum = t.c[last];
  for (int n = last - 2; n >= 1; n -= 2) sum = add(t.c[n], multiply(r2, sum));
  return multiply(r, sum);
}

// cos(r) for small r, by the series to the term of r^last.
Pair cosSeries(const Tables& t, Pair r, int last) {
  Pair r2 = multiply(r, r);
  Pair sum = t.c[last];
  for (int n = last - 2; n >= 0; n -= 2) sum = add(t.c[n], multiply(r2, sum));
  return sum;
}

Tables::Tables() {
  c[0] = {1, 0};
  for (int n = 1; n <= kTerms; ++n) c[n] = divide(c[n - 1], Pair{double(n), 0});
  for (int n = 2; n <= kTerms; n += 4) {
    c[n] = {-c[n].hi, -c[n].lo};
    if (n + 1 <= kTerms) c[n + 1] = {-c[n + 1].hi, -c[n + 1].lo};
  }
  // The long series, good to the pairs' precision up to pi/4.
  for (int k = 0; k < kTableSize; ++k) {
    Pair a{k / kTableStep, 0};
    sinAt[k] = sinSeries(*this, a, kTerms - 1);
    cosAt[k] = cosSeries(*this, a, kTerms);
  }
}

const Tables& tables() {
  static const Tables k;
  return k;
}

// sin and cos of r for |r| <= pi/4 + a little, about the nearest table
// point a: with b = r - a, |b| <= 1/128,
//   sin(a + b) = sin a + sin a (cos b - 1) + cos a sin b,
//   cos(a + b) = cos a + cos a (cos b - 1) - sin a sin b,
// where the leading products are exact and cos b - 1 and sin b - b are
// small enough for plain doubles: about 67 good bits in all, so that the
// one rounding at the end is the correct one but once in some 10,000.
// The answers are the results rounded and their rounding errors, either
// left out when not wanted.
void sinAndCos(Pair r, Pair* sine, Pair* cosine) {
  constexpr double S3 = -1.0 / 6, S5 = 1.0 / 120, S7 = -1.0 / 5040, S9 = 1.0 / 362880, S11 = -1.0 / 39916800;
  constexpr double C2 = -1.0 / 2, C4 = 1.0 / 24, C6 = -1.0 / 720, C8 = 1.0 / 40320, C10 = -1.0 / 3628800;
  const Tables& t = tables();
  bool negative = r.hi < 0;
  if (negative) r = {-r.hi, -r.lo};
  int k = static_cast<int>(std::floor(r.hi * kTableStep + 0.5));
  if (k >= kTableSize) k = kTableSize - 1;
  Pair b = twoSum(r.hi - k / kTableStep, r.lo);  // the difference is exact
  double z = b.hi * b.hi;
  double sinTail = b.hi * z * (S3 + z * (S5 + z * (S7 + z * (S9 + z * S11))));  // sin b - b
  double cosTail = z * (C2 + z * (C4 + z * (C6 + z * (C8 + z * C10))));         // cos b - 1
  const Pair& sa = t.sinAt[k];
  const Pair& ca = t.cosAt[k];
  if (sine) {
    Pair product = twoProduct(ca.hi, b.hi);
    Pair lead = twoSum(sa.hi, product.hi);
    double rest = sa.lo + sa.hi * cosTail + ca.hi * (b.lo + sinTail) + ca.lo * b.hi;
    Pair v = quickTwoSum(lead.hi, lead.lo + product.lo + rest);
    *sine = negative ? Pair{-v.hi, -v.lo} : v;
  }
  if (cosine) {
    Pair product = twoProduct(-sa.hi, b.hi);
    Pair lead = twoSum(ca.hi, product.hi);
    double rest = ca.lo + ca.hi * cosTail - sa.hi * (b.lo + sinTail) - sa.lo * b.hi;
    *cosine = quickTwoSum(lead.hi, lead.lo + product.lo + rest);
  }
}

// sin (which 0) or cos (which 1) of r for |r| <= pi/4 + a little, rounded
// once.
double sinOrCos(Pair r, int which) {
  Pair v{0, 0};
  sinAndCos(r, which == 0 ? &v : nullptr, which == 0 ? nullptr : &v);
  return v.hi;
}

using detail::exponentOf;

// x reduced to r within pi/4 of a multiple n of pi/2; answers n mod 4.
// Arguments beyond about a million radians (hostile ones only: a drawing's
// angles are reduced when read) are first brought below 2 pi by an exact
// remainder of the double nearest 2 pi: not the true remainder, but the
// same on every build.
int reduce(double x, Pair& reduced) {
  if (std::fabs(x) > 1.6e6) x = std::fmod(x, kTwoPi);
  double fn = std::floor(x * kInvPio2 + 0.5);  // the nearest multiple; ties either way serve
  double r = x - fn * kPio2_1;                 // exact: fn has few bits, kPio2_1 33
  double w = fn * kPio2_1t;
  double head = r - w;
  int ex = exponentOf(x);
  // Cancellation: more parts of pi/2, as many as the loss needs.
  if (head != 0 && ex - exponentOf(head) > 16) {
    double t = r;
    w = fn * kPio2_2;
    r = t - w;
    w = fn * kPio2_2t - ((t - r) - w);
    head = r - w;
    if (head != 0 && ex - exponentOf(head) > 49) {
      t = r;
      w = fn * kPio2_3;
      r = t - w;
      w = fn * kPio2_3t - ((t - r) - w);
      head = r - w;
    }
  }
  reduced = {head, (r - head) - w};
  return static_cast<int>(static_cast<long long>(fn) & 3);
}

// tan of r for |r| <= pi/4 + a little, or -1 / tan r (odd): the quotient
// of the unrounded sine and cosine, rounded once.
double tanOf(Pair r, bool odd) {
  Pair s{0, 0}, c{0, 0};
  sinAndCos(r, &s, &c);
  Pair q = odd ? quotient(c, s) : quotient(s, c);
  double v = q.hi + q.lo;
  return odd ? -v : v;
}

}  // namespace

double sin(double x) {
  if (!std::isfinite(x)) return std::numeric_limits<double>::quiet_NaN();
  if (std::fabs(x) < 0x1p-26) return x;
  if (std::fabs(x) <= kPio4) return sinOrCos({x, 0}, 0);
  Pair r{0, 0};
  switch (reduce(x, r)) {
    case 0: return sinOrCos(r, 0);
    case 1: return sinOrCos(r, 1);
    case 2: return -sinOrCos(r, 0);
    default: return -sinOrCos(r, 1);
  }
}

double cos(double x) {
  if (!std::isfinite(x)) return std::numeric_limits<double>::quiet_NaN();
  if (std::fabs(x) < 0x1p-27) return 1.0;
  if (std::fabs(x) <= kPio4) return sinOrCos({x, 0}, 1);
  Pair r{0, 0};
  switch (reduce(x, r)) {
    case 0: return sinOrCos(r, 1);
    case 1: return -sinOrCos(r, 0);
    case 2: return -sinOrCos(r, 1);
    default: return sinOrCos(r, 0);
  }
}

double tan(double x) {
  if (!std::isfinite(x)) return std::numeric_limits<double>::quiet_NaN();
  if (std::fabs(x) < 0x1p-27) return x;
  if (std::fabs(x) <= kPio4) return tanOf({x, 0}, false);
  Pair r{0, 0};
  int quadrant = reduce(x, r);
  return tanOf(r, (quadrant & 1) != 0);
}

}  // namespace sim::math
