// The pieces the portable functions are made of: numbers held as a pair of
// doubles (about 106 bits), their exact sums and products (Dekker's, as the
// builds have no fused multiply-add in common), and exact scaling by powers
// of two. Only IEEE additions, multiplications, divisions and square roots
// of doubles, which every build rounds alike while nothing overflows or
// underflows: the callers keep their operands well inside the range.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

namespace sim::math::detail {

// A number as an unevaluated sum hi + lo with |lo| at most half an ulp of hi.
struct Pair {
  double hi, lo;
};

// a + b exactly, for |a| >= |b| (or a == 0).
inline Pair quickTwoSum(double a, double b) {
  double s = a + b;
  return {s, b - (s - a)};
}

// a + b exactly.
inline Pair twoSum(double a, double b) {
  double s = a + b;
  double bb = s - a;
  return {s, (a - (s - bb)) + (b - bb)};
}

// a split into two halves of 26 bits whose product terms are exact
// (|a| below 2^995, or the multiplication overflows).
inline void split(double a, double& hi, double& lo) {
  double t = 134217729.0 * a;  // 2^27 + 1
  hi = t - (t - a);
  lo = a - hi;
}

// a * b exactly, when the low part of the product is not subnormal.
inline Pair twoProduct(double a, double b) {
  double p = a * b;
  double ah, al, bh, bl;
  split(a, ah, al);
  split(b, bh, bl);
  return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
}

// a * a exactly, when the low part of the square is not subnormal.
inline Pair twoSquare(double a) {
  double p = a * a;
  double ah, al;
  split(a, ah, al);
  return {p, ((ah * ah - p) + 2 * ah * al) + al * al};
}

// The sum of two pairs, to about 106 bits.
inline Pair add(Pair a, Pair b) {
  Pair s = twoSum(a.hi, b.hi);
  Pair t = twoSum(a.lo, b.lo);
  s.lo += t.hi;
  s = quickTwoSum(s.hi, s.lo);
  s.lo += t.lo;
  return quickTwoSum(s.hi, s.lo);
}

// The product of two pairs, to about 104 bits.
inline Pair multiply(Pair a, Pair b) {
  Pair p = twoProduct(a.hi, b.hi);
  p.lo += a.hi * b.lo + a.lo * b.hi;
  return quickTwoSum(p.hi, p.lo);
}

// a / b, to about 104 bits: the quotient of the high parts and the exact
// remainder's correction, for a divisor whose low part is within an ulp.
inline Pair divide(Pair a, Pair b) {
  double q = a.hi / b.hi;
  Pair p = twoProduct(q, b.hi);
  double r = (((a.hi - p.hi) - p.lo) + a.lo - q * b.lo) / b.hi;
  return quickTwoSum(q, r);
}

// a / b, to about 104 bits, by the reciprocal of b's high part: a leading
// quotient within an ulp or two and the exact remainder's correction (one
// division where divide has two), for a divisor whose low part is within
// an ulp.
inline Pair quotient(Pair a, Pair b) {
  double inverse = 1 / b.hi;
  double q = a.hi * inverse;
  Pair p = twoProduct(q, b.hi);
  double r = ((((a.hi - p.hi) - p.lo) + a.lo) - q * b.lo) * inverse;
  return quickTwoSum(q, r);
}

// The square root of a pair (hi > 0), to about 104 bits: the root r of the
// high part and Newton's correction from the exact residual, left as the
// pair {r, correction}, whose low part is within an ulp of r. The
// correction's division is by the argument, not by r, so that it runs
// beside the square root.
inline Pair squareRoot(Pair a) {
  double half = 0.5 / a.hi;
  double r = std::sqrt(a.hi);
  Pair p = twoSquare(r);
  return {r, ((((a.hi - p.hi) - p.lo) + a.lo) * r) * half};
}

// The bits of a double.
inline std::uint64_t bitsOf(double v) {
  std::uint64_t b = 0;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

// 2^e for -1022 <= e <= 1023, exactly.
inline double twoToThe(int e) {
  std::uint64_t b = std::uint64_t(e + 1023) << 52;
  double v = 0;
  std::memcpy(&v, &b, sizeof v);
  return v;
}

// The exponent e of a finite non-zero v = f * 2^e with 0.5 <= |f| < 1, as
// frexp gives it, subnormals included.
inline int exponentOf(double v) {
  int biased = int((bitsOf(v) >> 52) & 0x7ff);
  if (biased == 0) return int((bitsOf(v * 0x1p+54) >> 52) & 0x7ff) - 1022 - 54;
  return biased - 1022;
}

// The fraction f of a finite non-zero v = f * 2^e, 0.5 <= |f| < 1.
inline double fractionOf(double v) {
  std::uint64_t b = bitsOf(v);
  if (((b >> 52) & 0x7ff) == 0) b = bitsOf(v * 0x1p+54);
  b = (b & ~(std::uint64_t(0x7ff) << 52)) | (std::uint64_t(1022) << 52);
  double f = 0;
  std::memcpy(&f, &b, sizeof f);
  return f;
}

// v * 2^e for 0.25 <= |v| <= 4 and any e: exact while the result is
// normal, rounded once into the subnormals, infinite past the largest
// double. The rounding step goes through memory: an x87 unit keeps a wider
// exponent in its registers and rounds into the subnormals (or to
// infinity) only when it stores the value as a double.
inline double scaled(double v, int e) {
  if (e >= -1020 && e <= 1020) return v * twoToThe(e);
  if (e > 1100) e = 1100;    // beyond: infinite all the same
  if (e < -1100) e = -1100;  // beyond: zero all the same
  int last = e > 0 ? 1000 : -1000;
  volatile double r = v * twoToThe(e - last) * twoToThe(last);  // the first product is exact
  return r;
}

// (v.hi + v.lo) * 2^e for 0.25 <= |v.hi| <= 4 and any e, rounded once,
// into the subnormals too: there the sum is rounded on their grid, made the
// grid of doubles by adding a power of two, and the scaling is exact.
inline double scaledPair(Pair v, int e) {
  if (e >= -1020) return scaled(v.hi + v.lo, e);
  if (e < -1080) return v.hi < 0 ? -0.0 : 0.0;              // below half the least subnormal
  double c = twoToThe(-1022 - e);                           // its ulp is the least subnormal, scaled
  if (std::fabs(v.hi) >= c) return scaled(v.hi + v.lo, e);  // a normal result
  if (v.hi < 0) c = -c;
  Pair s = twoSum(c, v.hi);
  double onGrid = s.hi + (s.lo + v.lo);
  return (onGrid - c) * twoToThe(e + 1000) * twoToThe(-1000);  // both products exact
}

}  // namespace sim::math::detail
