// The drawing's portable arithmetic: results correctly rounded (from quad
// precision) on arguments where the C library of the Linux build is one
// unit off, the C library's answers for zeros, infinities and NaNs, exact
// cases, symmetries, and arguments at the ends of the range.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "sim/core/math/powers.h"
#include "sim/core/math/roots.h"
#include "sim/core/math/trig.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kMax = std::numeric_limits<double>::max();
constexpr double kPi = 0x1.921fb54442d18p+1;
constexpr double kHalfPi = 0x1.921fb54442d18p+0;

// The bits of a double.
std::uint64_t bitsOf(double v) {
  std::uint64_t b = 0;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

// Equal to the bit, the sign of zero included; any NaN matches any NaN.
::testing::AssertionResult same(double got, double want) {
  if (std::isnan(want) ? std::isnan(got) : bitsOf(got) == bitsOf(want)) return ::testing::AssertionSuccess();
  char text[128];
  std::snprintf(text, sizeof text, "got %a, want %a", got, want);
  return ::testing::AssertionFailure() << text;
}

struct Unary {
  const char* name;
  double (*f)(double);
  double x, want;
};

struct Binary {
  const char* name;
  double (*f)(double, double);
  double x, y, want;
};

}  // namespace

// Arguments on which glibc's result is one unit off the correctly rounded
// one (so that a return to the library fails), and plain ones.
TEST(PortableMath, IsCorrectlyRoundedWhereTheLibraryIsNot) {
  const Unary unary[] = {
      {"atan", sim::math::atan, 0x1.947564589340fp+2, 0x1.69f2d006706afp+0},
      {"atan", sim::math::atan, -0x1.c1d2900d3b4e3p+2, -0x1.6df184fdf623bp+0},
      {"atan", sim::math::atan, 0x1.3f4181fca0ec7p-1, 0x1.1d77a8239f241p-1},
      {"atan", sim::math::atan, 0x1.b9c91f2c6c286p+2, 0x1.6d4b519402626p+0},
      {"atan", sim::math::atan, 0x1.4c43bbf8f5273p-2, 0x1.414a04426ccddp-2},
      {"atan", sim::math::atan, -0x1.49350048e8cb9p-2, -0x1.3e853963eb468p-2},
      {"asin", sim::math::asin, 0x1.e71eb2afe7bf4p-4, 0x1.e846896b51bbbp-4},
      {"asin", sim::math::asin, -0x1.b3952e1df1c1fp-4, -0x1.b4686e8e16ecdp-4},
      {"asin", sim::math::asin, 0x1.85f77bca46dd2p-1, 0x1.bb52324f7326bp-1},
      {"asin", sim::math::asin, -0x1.ba48edabd5932p-1, -0x1.0af77682a7107p+0},
      {"asin", sim::math::asin, 0x1.26c87cf6ea011p-2, 0x1.2b03b3531f93fp-2},
      {"asin", sim::math::asin, 0x1.b465a76250efep-2, 0x1.c2d1e0c7594bfp-2},
      {"acos", sim::math::acos, -0x1.62e088258acaap-3, 0x1.beb562c19ac7dp+0},
      {"acos", sim::math::acos, 0x1.e8c1a1ff74484p-1, 0x1.35bbdfe91b5a5p-2},
      {"acos", sim::math::acos, 0x1.bf99964124397p-1, 0x1.0391d9496790dp-1},
      {"acos", sim::math::acos, 0x1.4a6b594974ec3p-1, 0x1.bd16ce194618ap-1},
      {"acos", sim::math::acos, 0x1.5b0c8ac0f0517p-2, 0x1.399bc1618ddf5p+0},
      {"acos", sim::math::acos, 0x1.bd3ff27eb0a38p-1, 0x1.085ea14392f1dp-1},
      {"tan", sim::math::tan, -0x1.0ac61998f54f2p+1, 0x1.c6106935e0609p+0},
      {"tan", sim::math::tan, 0x1.eb94025a0d6f2p+0, -0x1.5f4731bc87457p+1},
      {"tan", sim::math::tan, 0x1.0095cefaf62cap+0, 0x1.90b547659718cp+0},
      {"tan", sim::math::tan, -0x1.7db1bc7ce4c06p+0, -0x1.9022ba44f3ae1p+3},
      {"tan", sim::math::tan, 0x1.e56098d120b47p+0, -0x1.7b9e68c8d8289p+1},
      {"tan", sim::math::tan, 0x1.a7e20265d32f4p+0, -0x1.7794bd2b522a9p+3},
      {"cbrt", sim::math::cbrt, 0x1.6aab4d90b3eeep+9, 0x1.1f8459937df6p+3},
      {"cbrt", sim::math::cbrt, 0x1.406f22e624728p+7, 0x1.5b9a3db277f85p+2},
      {"cbrt", sim::math::cbrt, 0x1.59ccad572c932p+9, 0x1.1afcf13abab1dp+3},
      {"cbrt", sim::math::cbrt, 0x1.70c324bc10a5ep+9, 0x1.211e443428cc2p+3},
      {"cbrt", sim::math::cbrt, 0x1.26d029988ccc1p+9, 0x1.0c557c3c7f8f3p+3},
      {"cbrt", sim::math::cbrt, 0x1.bf6d0d62296c2p+9, 0x1.345dcc1c285e2p+3},
      {"log10", sim::math::log10, 0x1.2d234a5b2462fp-1, -0x1.d812cd26e04c3p-3},
      {"log10", sim::math::log10, 0x1.b0c8a0c9c5d32p+0, 0x1.d301e1d3a2e4fp-3},
      {"log10", sim::math::log10, 0x1.96017d7e1253bp+0, 0x1.9a32d8c5bda4cp-3},
      {"log10", sim::math::log10, 0x1.f246494cb9e0fp+0, 0x1.282b948bb8b43p-2},
      {"log10", sim::math::log10, 0x1.491bd65f8ae4ap-4, -0x1.185343ff02a29p+0},
      {"log10", sim::math::log10, 0x1.bb3c02c1018a9p-2, -0x1.7464fc6643c77p-2},
      {"atan", sim::math::atan, 1, 0x1.921fb54442d18p-1},
      {"asin", sim::math::asin, 0.5, 0x1.0c152382d7366p-1},
      {"acos", sim::math::acos, 0.5, 0x1.0c152382d7366p+0},
      {"tan", sim::math::tan, 1e6, -0x1.7e9768ab734cp-2},
  };
  for (const Unary& c : unary) EXPECT_TRUE(same(c.f(c.x), c.want)) << c.name << "(" << c.x << ")";
  const Binary binary[] = {
      {"atan2", sim::math::atan2, -0x1.9f53e525aa381p+10, 0x1.ab9400b4e80f8p+11, -0x1.cef9035cb3107p-2},
      {"atan2", sim::math::atan2, -0x1.2bdca86104e3cp+9, 0x1.b8ffb31cf3e9p+10, -0x1.4f9615d36cf64p-2},
      {"atan2", sim::math::atan2, -0x1.7c0d27e610587p+8, 0x1.26e73b6e6c9a1p+11, -0x1.471af5c962d34p-3},
      {"atan2", sim::math::atan2, 0x1.6e46d17dd007dp+9, 0x1.7fb0344189cc9p+11, 0x1.dfca7a5493102p-3},
      {"atan2", sim::math::atan2, -0x1.8891e1f2de7bcp+9, 0x1.d6eb768f8a027p+11, -0x1.a4cacdd8e2d49p-3},
      {"atan2", sim::math::atan2, 0x1.fa06530feba1dp+10, -0x1.ecac305d1f134p+11, 0x1.55659bf0f5985p+1},
      {"hypot", sim::math::hypot, -0x1.27de4ecee588fp+11, 0x1.bf4d0923d32dbp+11, 0x1.0c26396d3b7cfp+12},
      {"hypot", sim::math::hypot, -0x1.64d491f9e6fa3p+11, 0x1.7a4f639140962p+11, 0x1.0405b737e0e95p+12},
      {"hypot", sim::math::hypot, -0x1.e554854a22f6fp+11, 0x1.dd55c0bc44abdp+11, 0x1.545d81a0c1c55p+12},
      {"hypot", sim::math::hypot, -0x1.af62e3ba24f0fp+11, 0x1.04a4d9575e23bp+11, 0x1.f80366c041e21p+11},
      {"hypot", sim::math::hypot, 0x1.dfa3039b543b9p+10, -0x1.f38a5bc34b7bp+10, 0x1.5a43505ef20ap+11},
      {"hypot", sim::math::hypot, -0x1.ded9dbaf6f81ap+9, -0x1.0390cbd1832e8p+10, 0x1.6120959d8895bp+10},
      {"pow", sim::math::pow, 0x1.e6ae5b4036cep+1, 0x1.f6431d3c4c8b7p+0, 0x1.b7b2ea84dba19p+3},
      {"pow", sim::math::pow, 0x1.d845975a26307p+0, 0x1.e4bc753de505ap+2, 0x1.9d69276402242p+6},
      {"pow", sim::math::pow, 0x1.91fe44b79c1e7p+0, 0x1.f76c850d2bfc4p+1, 0x1.798a8d3b8f04ap+2},
      {"pow", sim::math::pow, 0x1.52715382c7439p+2, 0x1.77f2c9009979p+0, 0x1.7148493d30c28p+3},
      {"pow", sim::math::pow, 0x1.2ed023b1c0aa7p+2, 0x1.206787503e6bfp-1, 0x1.33345ac103ba2p+1},
      {"pow", sim::math::pow, 0x1.91b8b1f678733p+2, 0x1.92189a7d9cf29p-1, 0x1.0ed27ae0b9dbep+2},
      {"pow", sim::math::pow, 1.25, 23, 0x1.52d02c7e14af6p+7},  // halfway: the even neighbour
      {"pow", sim::math::pow, 1.25, -1, 0.8},
  };
  for (const Binary& c : binary) EXPECT_TRUE(same(c.f(c.x, c.y), c.want)) << c.name << "(" << c.x << ", " << c.y << ")";
}

// Zeros of either sign, infinities and NaNs, as C99's annex F has them.
TEST(PortableMath, AnswersSpecialValuesAsTheCLibrary) {
  const Unary unary[] = {
      {"atan", sim::math::atan, 0.0, 0.0},
      {"atan", sim::math::atan, -0.0, -0.0},
      {"atan", sim::math::atan, kInf, kHalfPi},
      {"atan", sim::math::atan, -kInf, -kHalfPi},
      {"atan", sim::math::atan, kNan, kNan},
      {"asin", sim::math::asin, -0.0, -0.0},
      {"asin", sim::math::asin, 1, kHalfPi},
      {"asin", sim::math::asin, -1, -kHalfPi},
      {"asin", sim::math::asin, 1.0000000000000002, kNan},
      {"asin", sim::math::asin, -kInf, kNan},
      {"acos", sim::math::acos, 1, 0.0},
      {"acos", sim::math::acos, -1, kPi},
      {"acos", sim::math::acos, -0.0, kHalfPi},
      {"acos", sim::math::acos, 2, kNan},
      {"acos", sim::math::acos, kNan, kNan},
      {"tan", sim::math::tan, -0.0, -0.0},
      {"tan", sim::math::tan, kInf, kNan},
      {"tan", sim::math::tan, kNan, kNan},
      {"cbrt", sim::math::cbrt, -0.0, -0.0},
      {"cbrt", sim::math::cbrt, -kInf, -kInf},
      {"cbrt", sim::math::cbrt, kNan, kNan},
      {"cbrt", sim::math::cbrt, -27, -3},
      {"log10", sim::math::log10, 0.0, -kInf},
      {"log10", sim::math::log10, -0.0, -kInf},
      {"log10", sim::math::log10, -1, kNan},
      {"log10", sim::math::log10, kInf, kInf},
      {"log10", sim::math::log10, 1, 0.0},
      {"log10", sim::math::log10, kNan, kNan},
  };
  for (const Unary& c : unary) EXPECT_TRUE(same(c.f(c.x), c.want)) << c.name << "(" << c.x << ")";
  const Binary binary[] = {
      // atan2's axes and quadrants, zeros of either sign among them.
      {"atan2", sim::math::atan2, 0.0, 0.0, 0.0},
      {"atan2", sim::math::atan2, -0.0, 0.0, -0.0},
      {"atan2", sim::math::atan2, 0.0, -0.0, kPi},
      {"atan2", sim::math::atan2, -0.0, -0.0, -kPi},
      {"atan2", sim::math::atan2, 0.0, -1, kPi},
      {"atan2", sim::math::atan2, -0.0, -1, -kPi},
      {"atan2", sim::math::atan2, -0.0, 1, -0.0},
      {"atan2", sim::math::atan2, 1, 0.0, kHalfPi},
      {"atan2", sim::math::atan2, -1, -0.0, -kHalfPi},
      {"atan2", sim::math::atan2, 1, 1, 0x1.921fb54442d18p-1},
      {"atan2", sim::math::atan2, 1, -1, 0x1.2d97c7f3321d2p+1},
      {"atan2", sim::math::atan2, -1, -1, -0x1.2d97c7f3321d2p+1},
      {"atan2", sim::math::atan2, kInf, kInf, 0x1.921fb54442d18p-1},
      {"atan2", sim::math::atan2, -kInf, -kInf, -0x1.2d97c7f3321d2p+1},
      {"atan2", sim::math::atan2, kInf, -5, kHalfPi},
      {"atan2", sim::math::atan2, 5, kInf, 0.0},
      {"atan2", sim::math::atan2, -5, -kInf, -kPi},
      {"atan2", sim::math::atan2, kNan, 1, kNan},
      {"atan2", sim::math::atan2, 1, kNan, kNan},
      // hypot: infinite beside a NaN too.
      {"hypot", sim::math::hypot, kInf, kNan, kInf},
      {"hypot", sim::math::hypot, kNan, -kInf, kInf},
      {"hypot", sim::math::hypot, kNan, 1, kNan},
      {"hypot", sim::math::hypot, -0.0, -0.0, 0.0},
      {"hypot", sim::math::hypot, -3, 0.0, 3},
      // pow's special pairs.
      {"pow", sim::math::pow, kNan, 0.0, 1},
      {"pow", sim::math::pow, 1, kNan, 1},
      {"pow", sim::math::pow, -1, kInf, 1},
      {"pow", sim::math::pow, kNan, 2, kNan},
      {"pow", sim::math::pow, -0.0, -3, -kInf},
      {"pow", sim::math::pow, -0.0, -2, kInf},
      {"pow", sim::math::pow, -0.0, 3, -0.0},
      {"pow", sim::math::pow, -0.0, 0.5, 0.0},
      {"pow", sim::math::pow, 0.0, -kInf, kInf},
      {"pow", sim::math::pow, 0.5, -kInf, kInf},
      {"pow", sim::math::pow, 0.5, kInf, 0.0},
      {"pow", sim::math::pow, 2, -kInf, 0.0},
      {"pow", sim::math::pow, -kInf, -3, -0.0},
      {"pow", sim::math::pow, -kInf, -2, 0.0},
      {"pow", sim::math::pow, -kInf, 3, -kInf},
      {"pow", sim::math::pow, -kInf, 0.5, kInf},
      {"pow", sim::math::pow, kInf, -0.5, 0.0},
      {"pow", sim::math::pow, -2, 0.5, kNan},
      {"pow", sim::math::pow, -2, 3, -8},
      {"pow", sim::math::pow, -2, -2, 0.25},
  };
  for (const Binary& c : binary) EXPECT_TRUE(same(c.f(c.x, c.y), c.want)) << c.name << "(" << c.x << ", " << c.y << ")";
}

// Results that are exact numbers come out exact.
TEST(PortableMath, GivesExactResultsExactly) {
  for (int n = -307; n <= 308; ++n) {
    double power = std::strtod(("1e" + std::to_string(n)).c_str(), nullptr);
    EXPECT_TRUE(same(sim::math::log10(power), n)) << n;
  }
  for (int k = 1; k < 100000; k += 7) {
    double cube = double(k) * k * k;
    EXPECT_TRUE(same(sim::math::cbrt(cube), k)) << k;
    EXPECT_TRUE(same(sim::math::hypot(3.0 * k, 4.0 * k), 5.0 * k)) << k;
  }
  for (int n = -1074; n <= 1023; n += 13) EXPECT_TRUE(same(sim::math::pow(2, n), std::ldexp(1.0, n))) << n;
  for (int n = 0; n <= 22; ++n)
    EXPECT_TRUE(same(sim::math::pow(10, n), std::strtod(("1e" + std::to_string(n)).c_str(), nullptr))) << n;
}

// Odd functions are odd to the bit, hypot is symmetric, and the pairs the
// identities tie agree within what one rounding each allows.
TEST(PortableMath, KeepsItsSymmetries) {
  std::mt19937_64 g(5);
  std::uniform_real_distribution<double> u(0, 1);
  for (int i = 0; i < 20000; ++i) {
    double x = u(g), big = std::ldexp(u(g), int(g() % 60) - 30), y = std::ldexp(u(g), int(g() % 60) - 30);
    EXPECT_TRUE(same(sim::math::atan(-big), -sim::math::atan(big)));
    EXPECT_TRUE(same(sim::math::asin(-x), -sim::math::asin(x)));
    EXPECT_TRUE(same(sim::math::tan(-big), -sim::math::tan(big)));
    EXPECT_TRUE(same(sim::math::cbrt(-big), -sim::math::cbrt(big)));
    EXPECT_TRUE(same(sim::math::atan2(-y, big), -sim::math::atan2(y, big)));
    EXPECT_TRUE(same(sim::math::atan2(-y, -big), -sim::math::atan2(y, -big)));
    double h = sim::math::hypot(big, y);
    EXPECT_TRUE(same(sim::math::hypot(y, big), h));
    EXPECT_TRUE(same(sim::math::hypot(-big, -y), h));
    EXPECT_NEAR(sim::math::asin(x) + sim::math::acos(x), kHalfPi, 0x1p-52);
    EXPECT_NEAR(sim::math::atan2(y, -big), kPi - sim::math::atan2(y, big), 0x1p-51);
    EXPECT_NEAR(sim::math::atan(big) + sim::math::atan(1 / big), kHalfPi, 0x1p-51);
  }
}

// No overflow or underflow on the way: the scaled arguments and the
// results at the ends of the range.
TEST(PortableMath, ReachesTheEndsOfTheRange) {
  const double tiny = std::ldexp(1.0, -1074);
  EXPECT_TRUE(same(sim::math::hypot(1e308, 1e308), 0x1.92c80954c51f5p+1023));
  EXPECT_TRUE(same(sim::math::hypot(kMax, kMax), kInf));
  EXPECT_TRUE(same(sim::math::hypot(3 * tiny, 4 * tiny), 5 * tiny));
  EXPECT_TRUE(same(sim::math::hypot(3e-200, 4e-200), 0x1.e9e369aa2b597p-663));
  EXPECT_TRUE(same(sim::math::hypot(1e300, 1e-300), 1e300));
  EXPECT_TRUE(same(sim::math::atan2(0x1p-1000, 0x1p+60), 0x1p-1060));
  // Results among the subnormals rounded once, on their grid.
  EXPECT_TRUE(same(sim::math::hypot(0x1.8p-1060, 0x1.4p-1062), 0x0.000000000621p-1022));
  EXPECT_TRUE(same(sim::math::atan2(0x1.5555555555555p-1000, 0x1.3p+60), 0x0.00000000047dcp-1022));
  EXPECT_TRUE(same(sim::math::pow(0x1.6p-1, 1960.5), 0x0.0000000004a52p-1022));
  EXPECT_TRUE(same(sim::math::atan2(tiny, kMax), 0.0));
  EXPECT_TRUE(same(sim::math::atan2(kMax, tiny), kHalfPi));
  EXPECT_TRUE(same(sim::math::atan2(-kMax, -kMax), -0x1.2d97c7f3321d2p+1));
  EXPECT_TRUE(same(sim::math::atan(1e300), kHalfPi));
  EXPECT_TRUE(same(sim::math::atan(tiny), tiny));
  EXPECT_TRUE(same(sim::math::cbrt(tiny), 0x1p-358));
  EXPECT_TRUE(same(sim::math::cbrt(kMax), 0x1.428a2f98d728bp+341));
  EXPECT_TRUE(same(sim::math::log10(tiny), -0x1.434e6420f4374p+8));
  EXPECT_TRUE(same(sim::math::log10(kMax), 0x1.34413509f79ffp+8));
  EXPECT_TRUE(same(sim::math::pow(10, 308), 1e308));
  EXPECT_TRUE(same(sim::math::pow(10, 309), kInf));
  EXPECT_TRUE(same(sim::math::pow(10, -400), 0.0));
  EXPECT_TRUE(same(sim::math::pow(-10, 309), -kInf));
  EXPECT_TRUE(same(sim::math::pow(1 + 0x1p-52, 0x1p+80), kInf));
  EXPECT_TRUE(same(sim::math::pow(1 - 0x1p-53, 0x1p+80), 0.0));
  EXPECT_TRUE(same(sim::math::pow(kMax, 1e-300), 1));
  // Beyond a million radians the argument is reduced by the double nearest
  // 2 pi (not the true remainder): tan keeps to sin / cos all the same.
  for (double x : {1e7, 1e100, kMax}) {
    double ratio = sim::math::sin(x) / sim::math::cos(x);
    EXPECT_NEAR(sim::math::tan(x), ratio, 0x1p-50 * std::fabs(ratio)) << x;
  }
}
