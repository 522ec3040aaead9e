// The natural logarithm as e ln 2 + ln c + 2 atanh((m - c) / (m + c)) for
// x = m 2^e and the nearest c = k/128 of a table, and the exponential as
// 2^n 2^(j/64) e^r for w = (64 n + j) ln2 / 64 + r, both carried in
// double-double arithmetic; log10 and pow are made of them and rounded
// once, from nothing but IEEE operations every build rounds alike.
#include "sim/core/math/powers.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "sim/core/math/double_double.h"

namespace sim::math {
namespace {

using detail::exponentOf;
using detail::fractionOf;
using detail::Pair;
using detail::scaledPair;
using detail::twoProduct;
using detail::twoSquare;
using detail::twoSum;

constexpr Pair kLn2{0x1.62e42fefa39efp-1, 0x1.abc9e3b39803fp-56};
constexpr Pair kInvLn10{0x1.bcb7b1526e50ep-2, 0x1.95355baaafad3p-57};
constexpr double kSqrtHalf = 0x1.6a09e667f3bcdp-1;

// ln(k/128) for k = 90..181 (the c nearest an m in [sqrt(1/2), sqrt(2))),
// to 106 bits (from quad precision).
constexpr int kLogFirst = 90;
constexpr Pair kLogAt[] = {
    {-0x1.68ac83e9c6a14p-2, -0x1.a64eadd740178p-58},
    {-0x1.5d5bddf595f3p-2, 0x1.6541148cbb8a2p-56},
    {-0x1.522ae0738a3d8p-2, 0x1.8f7e9b38a6979p-57},
    {-0x1.4718dc271c41bp-2, -0x1.8fb4c14c56eefp-60},
    {-0x1.3c25277333184p-2, 0x1.2ad27e50a8ec6p-56},
    {-0x1.314f1e1d35ce4p-2, 0x1.3d69909e5c3dcp-56},
    {-0x1.269621134db92p-2, -0x1.e0efadd9db02bp-56},
    {-0x1.1bf99635a6b95p-2, 0x1.12aeb84249223p-57},
    {-0x1.1178e8227e47cp-2, 0x1.0e63a5f01c691p-57},
    {-0x1.07138604d5862p-2, -0x1.cdb16ed4e9138p-56},
    {-0x1.f991c6cb3b379p-3, -0x1.f665066f980a2p-57},
    {-0x1.e530effe71012p-3, -0x1.2276041f43042p-59},
    {-0x1.d1037f2655e7bp-3, -0x1.60629242471a2p-57},
    {-0x1.bd087383bd8adp-3, -0x1.dd355f6a516d7p-60},
    {-0x1.a93ed3c8ad9e3p-3, -0x1.bcafa9de97203p-57},
    {-0x1.95a5adcf7017fp-3, -0x1.142c507fb7a3dp-58},
    {-0x1.823c16551a3c2p-3, 0x1.1232ce70be781p-57},
    {-0x1.6f0128b756abcp-3, 0x1.8de59c21e166cp-57},
    {-0x1.5bf406b543db2p-3, 0x1.1f5b44c0df7e7p-61},
    {-0x1.4913d8333b561p-3, 0x1.0d5604930f135p-58},
    {-0x1.365fcb0159016p-3, -0x1.7d411a5b944adp-58},
    {-0x1.23d712a49c202p-3, 0x1.6e38161051d69p-57},
    {-0x1.1178e8227e47cp-3, 0x1.0e63a5f01c691p-58},
    {-0x1.fe89139dbd566p-4, 0x1.ac9f4215f9393p-58},
    {-0x1.da727638446a2p-4, -0x1.401fa71733019p-58},
    {-0x1.b6ac88dad5b1cp-4, 0x1.0057eed1ca59fp-59},
    {-0x1.9335e5d594989p-4, 0x1.478a85704ccb7p-58},
    {-0x1.700d30aeac0e1p-4, 0x1.72566212cdd05p-61},
    {-0x1.4d3115d207eacp-4, -0x1.769f42c7842ccp-58},
    {-0x1.2aa04a44717a5p-4, 0x1.d15d38d2fa3f7p-58},
    {-0x1.08598b59e3a07p-4, 0x1.dd7009902bf32p-58},
    {-0x1.ccb73cdddb2ccp-5, 0x1.e48fb0500efd4p-59},
    {-0x1.894aa149fb343p-5, -0x1.a8be97660a23dp-60},
    {-0x1.466aed42de3eap-5, 0x1.cdd6f7f4a137ep-59},
    {-0x1.0415d89e74444p-5, -0x1.c05cf1d753622p-59},
    {-0x1.8492528c8cabfp-6, 0x1.d192d0619fa67p-60},
    {-0x1.0205658935847p-6, -0x1.27c8e8416e71fp-60},
    {-0x1.010157588de71p-7, -0x1.46662d417cedp-62},
    {0x0p+0, 0x0p+0},
    {0x1.fe02a6b106789p-8, -0x1.e44b7e3711ebep-67},
    {0x1.fc0a8b0fc03e4p-7, -0x1.83092c59642a1p-62},
    {0x1.7b91b07d5b11bp-6, -0x1.5b602ace3a51p-60},
    {0x1.f829b0e7833p-6, 0x1.33e3f04f1ef23p-60},
    {0x1.39e87b9febd6p-5, -0x1.5bfa937f551bbp-59},
    {0x1.77458f632dcfcp-5, 0x1.18d3ca87b9296p-59},
    {0x1.b42dd711971bfp-5, -0x1.eb9759c130499p-60},
    {0x1.f0a30c01162a6p-5, 0x1.85f325c5bbacdp-59},
    {0x1.16536eea37ae1p-4, -0x1.79da3e8c22cdap-60},
    {0x1.341d7961bd1d1p-4, -0x1.b599f227becbbp-58},
    {0x1.51b073f06183fp-4, 0x1.a49e39a1a8be4p-58},
    {0x1.6f0d28ae56b4cp-4, -0x1.906d99184b992p-58},
    {0x1.8c345d6319b21p-4, -0x1.4a697ab3424aap-61},
    {0x1.a926d3a4ad563p-4, 0x1.942f48aa70ea9p-58},
    {0x1.c5e548f5bc743p-4, 0x1.5d617ef8161b1p-60},
    {0x1.e27076e2af2e6p-4, -0x1.61578001e0162p-60},
    {0x1.fec9131dbeabbp-4, -0x1.5746b9981b36cp-58},
    {0x1.0d77e7cd08e59p-3, 0x1.9a5dc5e9030acp-57},
    {0x1.1b72ad52f67ap-3, 0x1.483023472cd74p-58},
    {0x1.29552f81ff523p-3, 0x1.301771c407dbfp-57},
    {0x1.371fc201e8f74p-3, 0x1.de6cb62af18ap-58},
    {0x1.44d2b6ccb7d1ep-3, 0x1.9f4f6543e1f88p-57},
    {0x1.526e5e3a1b438p-3, -0x1.746ff8a470d3ap-57},
    {0x1.5ff3070a793d4p-3, -0x1.bc60efafc6f6ep-58},
    {0x1.6d60fe719d21dp-3, -0x1.caae268ecd179p-57},
    {0x1.7ab890210d909p-3, 0x1.be36b2d6a0608p-59},
    {0x1.87fa06520c911p-3, -0x1.bf7fdbfa08d9ap-57},
    {0x1.9525a9cf456b4p-3, 0x1.d904c1d4e2e26p-57},
    {0x1.a23bc1fe2b563p-3, 0x1.93711b07a998cp-59},
    {0x1.af3c94e80bff3p-3, -0x1.398cff3641985p-58},
    {0x1.bc286742d8cd6p-3, 0x1.4fce744870f55p-58},
    {0x1.c8ff7c79a9a22p-3, -0x1.4f689f8434012p-57},
    {0x1.d5c216b4fbb91p-3, 0x1.6e443597e4d4p-57},
    {0x1.e27076e2af2e6p-3, -0x1.61578001e0162p-59},
    {0x1.ef0adcbdc5936p-3, 0x1.48637950dc20dp-57},
    {0x1.fb9186d5e3e2bp-3, -0x1.caaae64f21acbp-57},
    {0x1.0402594b4d041p-2, -0x1.28ec217a5022dp-57},
    {0x1.0a324e27390e3p-2, 0x1.7dcfde8061c03p-56},
    {0x1.1058bf9ae4ad5p-2, 0x1.89fa0ab4cb31dp-58},
    {0x1.1675cababa60ep-2, 0x1.ce63eab883717p-61},
    {0x1.1c898c16999fbp-2, -0x1.0e5c62aff1c44p-60},
    {0x1.22941fbcf7966p-2, -0x1.76f5eb09628afp-56},
    {0x1.2895a13de86a3p-2, 0x1.7ad24c13f040ep-56},
    {0x1.2e8e2bae11d31p-2, -0x1.8f4cdb95ebdf9p-56},
    {0x1.347dd9a987d55p-2, -0x1.4dd4c580919f8p-57},
    {0x1.3a64c556945eap-2, -0x1.c68651945f97cp-57},
    {0x1.404308686a7e4p-2, -0x1.0bcfb6082ce6dp-56},
    {0x1.4618bc21c5ec2p-2, 0x1.f42decdeccf1dp-56},
    {0x1.4be5f957778a1p-2, -0x1.259b35b04813dp-57},
    {0x1.51aad872df82dp-2, 0x1.3927ac19f55e3p-59},
    {0x1.5767717455a6cp-2, 0x1.526adb283660cp-56},
    {0x1.5d1bdbf5809cap-2, 0x1.4236383dc7fe1p-56},
    {0x1.62c82f2b9c795p-2, 0x1.7b7af915300e5p-57},
};

// 2^(j/64) for j = 0..63, to 106 bits (from quad precision).
constexpr Pair kExp2At[64] = {
    {0x1p+0, 0x0p+0},
    {0x1.02c9a3e778061p+0, -0x1.19083535b085dp-56},
    {0x1.059b0d3158574p+0, 0x1.d73e2a475b465p-55},
    {0x1.0874518759bc8p+0, 0x1.186be4bb284ffp-57},
    {0x1.0b5586cf9890fp+0, 0x1.8a62e4adc610bp-54},
    {0x1.0e3ec32d3d1a2p+0, 0x1.03a1727c57b52p-59},
    {0x1.11301d0125b51p+0, -0x1.6c51039449b3ap-54},
    {0x1.1429aaea92dep+0, -0x1.32fbf9af1369ep-54},
    {0x1.172b83c7d517bp+0, -0x1.19041b9d78a76p-55},
    {0x1.1a35beb6fcb75p+0, 0x1.e5b4c7b4968e4p-55},
    {0x1.1d4873168b9aap+0, 0x1.e016e00a2643cp-54},
    {0x1.2063b88628cd6p+0, 0x1.dc775814a8495p-55},
    {0x1.2387a6e756238p+0, 0x1.9b07eb6c70573p-54},
    {0x1.26b4565e27cddp+0, 0x1.2bd339940e9d9p-55},
    {0x1.29e9df51fdee1p+0, 0x1.612e8afad1255p-55},
    {0x1.2d285a6e4030bp+0, 0x1.0024754db41d5p-54},
    {0x1.306fe0a31b715p+0, 0x1.6f46ad23182e4p-55},
    {0x1.33c08b26416ffp+0, 0x1.32721843659a6p-54},
    {0x1.371a7373aa9cbp+0, -0x1.63aeabf42eae2p-54},
    {0x1.3a7db34e59ff7p+0, -0x1.5e436d661f5e3p-56},
    {0x1.3dea64c123422p+0, 0x1.ada0911f09ebcp-55},
    {0x1.4160a21f72e2ap+0, -0x1.ef3691c309278p-58},
    {0x1.44e086061892dp+0, 0x1.89b7a04ef80dp-59},
    {0x1.486a2b5c13cdp+0, 0x1.3c1a3b69062fp-56},
    {0x1.4bfdad5362a27p+0, 0x1.d4397afec42e2p-56},
    {0x1.4f9b2769d2ca7p+0, -0x1.4b309d25957e3p-54},
    {0x1.5342b569d4f82p+0, -0x1.07abe1db13cadp-55},
    {0x1.56f4736b527dap+0, 0x1.9bb2c011d93adp-54},
    {0x1.5ab07dd485429p+0, 0x1.6324c054647adp-54},
    {0x1.5e76f15ad2148p+0, 0x1.ba6f93080e65ep-54},
    {0x1.6247eb03a5585p+0, -0x1.383c17e40b497p-54},
    {0x1.6623882552225p+0, -0x1.bb60987591c34p-54},
    {0x1.6a09e667f3bcdp+0, -0x1.bdd3413b26456p-54},
    {0x1.6dfb23c651a2fp+0, -0x1.bbe3a683c88abp-57},
    {0x1.71f75e8ec5f74p+0, -0x1.16e4786887a99p-55},
    {0x1.75feb564267c9p+0, -0x1.0245957316dd3p-54},
    {0x1.7a11473eb0187p+0, -0x1.41577ee04992fp-55},
    {0x1.7e2f336cf4e62p+0, 0x1.05d02ba15797ep-56},
    {0x1.82589994cce13p+0, -0x1.d4c1dd41532d8p-54},
    {0x1.868d99b4492edp+0, -0x1.fc6f89bd4f6bap-54},
    {0x1.8ace5422aa0dbp+0, 0x1.6e9f156864b27p-54},
    {0x1.8f1ae99157736p+0, 0x1.5cc13a2e3976cp-55},
    {0x1.93737b0cdc5e5p+0, -0x1.75fc781b57ebcp-57},
    {0x1.97d829fde4e5p+0, -0x1.d185b7c1b85d1p-54},
    {0x1.9c49182a3f09p+0, 0x1.c7c46b071f2bep-56},
    {0x1.a0c667b5de565p+0, -0x1.359495d1cd533p-54},
    {0x1.a5503b23e255dp+0, -0x1.d2f6edb8d41e1p-54},
    {0x1.a9e6b5579fdbfp+0, 0x1.0fac90ef7fd31p-54},
    {0x1.ae89f995ad3adp+0, 0x1.7a1cd345dcc81p-54},
    {0x1.b33a2b84f15fbp+0, -0x1.2805e3084d708p-57},
    {0x1.b7f76f2fb5e47p+0, -0x1.5584f7e54ac3bp-56},
    {0x1.bcc1e904bc1d2p+0, 0x1.23dd07a2d9e84p-55},
    {0x1.c199bdd85529cp+0, 0x1.11065895048ddp-55},
    {0x1.c67f12e57d14bp+0, 0x1.2884dff483cadp-54},
    {0x1.cb720dcef9069p+0, 0x1.503cbd1e949dbp-56},
    {0x1.d072d4a07897cp+0, -0x1.cbc3743797a9cp-54},
    {0x1.d5818dcfba487p+0, 0x1.2ed02d75b3707p-55},
    {0x1.da9e603db3285p+0, 0x1.c2300696db532p-54},
    {0x1.dfc97337b9b5fp+0, -0x1.1a5cd4f184b5cp-54},
    {0x1.e502ee78b3ff6p+0, 0x1.39e8980a9cc8fp-55},
    {0x1.ea4afa2a490dap+0, -0x1.e9c23179c2893p-54},
    {0x1.efa1bee615a27p+0, 0x1.dc7f486a4b6bp-54},
    {0x1.f50765b6e454p+0, 0x1.9d3e12dd8a18bp-54},
    {0x1.fa7c1819e90d8p+0, 0x1.74853f3a5931ep-55},
};

// ln2/64 in parts of 32, 32 and 53 bits: an integer below 2^21 times either
// of the first two is exact.
constexpr double kLn2By64Part1 = 0x1.62e42feep-7;
constexpr double kLn2By64Part2 = 0x1.a39ef356p-39;
constexpr double kLn2By64Part3 = 0x1.93c7673007e6p-71;
constexpr double k64ByLn2 = 0x1.71547652b82fep+6;

// The natural logarithm of a finite x > 0, as a pair good to about 2^-71
// of its size.
Pair logOf(double x) {
  int e = exponentOf(x);
  double m = fractionOf(x);
  if (m < kSqrtHalf) {
    m *= 2;
    --e;
  }
  int k = (static_cast<int>(m * 256) + 1) / 2;  // the nearest 128th
  double c = k * (1.0 / 128);
  // s = (m - c) / (m + c), |s| <= 2^-8.4; m - c is exact, m and c being close.
  Pair den = twoSum(m, c);
  double num = m - c;
  double inverse = 1 / den.hi;
  double s = num * inverse;
  Pair sd = twoProduct(s, den.hi);
  double sLo = (((num - sd.hi) - sd.lo) - s * den.lo) * inverse;
  // ln(m / c) = 2 atanh s = 2s + s^3 (2/3 + s^2 (2/5 + s^2 (2/7 + s^2 2/9))).
  double z = s * s;
  double tail =
      s * z *
      (0x1.5555555555555p-1 + z * (0x1.999999999999ap-2 + z * (0x1.2492492492492p-2 + z * 0x1.c71c71c71c71cp-3)));
  Pair eln2 = twoProduct(double(e), kLn2.hi);
  const Pair& lc = kLogAt[k - kLogFirst];
  Pair h1 = twoSum(eln2.hi, lc.hi);
  Pair h2 = twoSum(h1.hi, 2 * s);
  double rest = (eln2.lo + double(e) * kLn2.lo) + lc.lo + 2 * sLo + tail + h1.lo + h2.lo;
  return twoSum(h2.hi, rest);
}

// e^w for a pair w, rounded once.
double expOf(Pair w) {
  if (w.hi > 710) return std::numeric_limits<double>::infinity();
  if (w.hi < -746) return 0;
  if (std::fabs(w.hi) < 0x1p-60) return 1;  // 1 + w rounds to 1
  double steps = w.hi * k64ByLn2;
  int nj = static_cast<int>(steps < 0 ? steps - 0.5 : steps + 0.5);  // the nearest step
  int j = nj & 63;
  int n = (nj - j) / 64;
  // r = w - nj ln2/64, |r| <= ln2/128 and a little; the first difference is
  // exact (w.hi is near nj ln2/64), the second's error is kept.
  double r1 = w.hi - nj * kLn2By64Part1;
  Pair r = twoSum(r1, -(nj * kLn2By64Part2));
  r = twoSum(r.hi, r.lo + (w.lo - nj * kLn2By64Part3));
  // e^r - 1 = r + r^2/2 + r^3 (1/6 + r (1/24 + ...)), to the term of r^8.
  Pair sq = twoSquare(r.hi);
  double tail =
      r.hi * sq.hi *
      (0x1.5555555555555p-3 +
       r.hi * (0x1.5555555555555p-5 +
               r.hi * (0x1.1111111111111p-7 + r.hi * (0x1.6c16c16c16c17p-10 +
                                                      r.hi * (0x1.a01a01a01a01ap-13 + r.hi * 0x1.a01a01a01a01ap-16)))));
  Pair em1 = twoSum(r.hi, sq.hi * 0.5);
  em1.lo += r.lo + sq.lo * 0.5 + r.hi * r.lo + tail;
  // 2^(j/64) e^r = t + t (e^r - 1).
  const Pair& t = kExp2At[j];
  Pair p = twoProduct(t.hi, em1.hi);
  Pair s = twoSum(t.hi, p.hi);
  double rest = s.lo + p.lo + t.hi * em1.lo + t.lo + t.lo * em1.hi;
  return scaledPair({s.hi, rest}, n);
}

// a^n for a > 0 and 3 <= n <= 54 when the power of a's odd part fits in
// 54 bits: computed exactly, then rounded once, which the logarithm's way
// cannot promise when the power lies halfway between two doubles (1.25^23).
bool exactPower(double a, int n, double& v) {
  std::uint64_t odd = detail::bitsOf(a) & ((std::uint64_t(1) << 52) - 1);
  int e = int((detail::bitsOf(a) >> 52) & 0x7ff);
  if (e != 0) odd |= std::uint64_t(1) << 52;
  e = (e == 0 ? 1 : e) - 1075;  // a = odd 2^e
  while ((odd & 1) == 0) {
    odd >>= 1;
    ++e;
  }
  if (odd == 1) return false;  // a power of two: the logarithm's way is exact
  constexpr std::uint64_t kLimit = std::uint64_t(1) << 54;
  std::uint64_t p = 1;
  for (int i = 0; i < n; ++i) {
    if (p > kLimit / odd) return false;
    p *= odd;
  }
  // The power as a pair of doubles, each exact (the first held in memory:
  // an x87 unit loads a 64-bit integer whole and rounds it only there).
  volatile double rounded = double(p);
  double hi = rounded;
  double lo = double(std::int64_t(p) - std::int64_t(hi));
  int top = exponentOf(hi);
  v = scaledPair({hi * detail::twoToThe(-top), lo * detail::twoToThe(-top)}, top + e * n);
  return true;
}

// a^y for a finite a > 0 and a finite y.
double powerOf(double a, double y) {
  // Exponents whose powers are single operations, exactly rounded.
  if (y == 0 || a == 1) return 1;
  if (y == 1) return a;
  if (y == -1 && a >= 0x1p-1000 && a <= 0x1p+1000) return 1 / a;
  if (y == 2 && a >= 0x1p-500 && a <= 0x1p+500) return a * a;
  if (y == 0.5) return std::sqrt(a);
  double v = 0;
  if (y >= 3 && y <= 54 && double(int(y)) == y && exactPower(a, int(y), v)) return v;
  // |y ln a| > 2^13 even for the a next to 1: past either end.
  if (std::fabs(y) > 0x1p+66) return (a > 1) == (y > 0) ? std::numeric_limits<double>::infinity() : 0;
  Pair l = logOf(a);
  Pair w = twoProduct(y, l.hi);
  w.lo += y * l.lo;
  return expOf(w);
}

// Whether y (finite) is an odd integer.
bool isOddInteger(double y) { return std::fabs(y) < 0x1p+53 && std::floor(y) == y && std::fmod(y, 2) != 0; }

}  // namespace

double log10(double x) {
  if (std::isnan(x) || x < 0) return std::numeric_limits<double>::quiet_NaN();
  if (x == 0) return -std::numeric_limits<double>::infinity();
  if (std::isinf(x)) return x;
  Pair l = logOf(x);
  Pair p = twoProduct(l.hi, kInvLn10.hi);
  return p.hi + (p.lo + (l.hi * kInvLn10.lo + l.lo * kInvLn10.hi));
}

double pow(double x, double y) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  // The common case first: a finite positive base, a finite exponent.
  if (x > 0 && x < kInf && std::fabs(y) < kInf) return powerOf(x, y);
  if (y == 0 || x == 1) return 1;
  if (std::isnan(x) || std::isnan(y)) return std::numeric_limits<double>::quiet_NaN();
  double a = std::fabs(x);
  if (std::isinf(y)) {
    if (a == 1) return 1;
    return (a < 1) == (y > 0) ? 0 : kInf;
  }
  bool odd = isOddInteger(y);
  if (x == 0) {
    if (y < 0) return odd ? std::copysign(kInf, x) : kInf;
    return odd ? x : 0;
  }
  if (std::isinf(x)) {
    double v = y < 0 ? 0 : kInf;
    return x < 0 && odd ? -v : v;
  }
  // A negative base: only integral exponents have real powers.
  if (std::floor(y) != y) return std::numeric_limits<double>::quiet_NaN();
  double v = powerOf(a, y);
  return odd ? -v : v;
}

}  // namespace sim::math
