// The editor's formatting of distances and angles in its display units:
// ads_rtos (scientific, decimal, engineering, architectural, fractional)
// and ads_angtos (degrees, degrees/minutes/seconds, grads, radians,
// surveyor's bearings), with the unit and precision taken from LUNITS,
// LUPREC, AUNITS and AUPREC when the caller passes -1.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "host/ads.h"
#include "sim/core/editor/editor.h"
#include "sim/core/editor/internal.h"
#include "sim/core/editor/sysvars.h"
#include "sim/core/math/powers.h"
#include "sim/core/world.h"

namespace sim::editor {
namespace {

constexpr double kTwoPi = 6.283185307179586476925;
constexpr double kRadToDeg = 57.295779513082320876798;
// The longest text the editor hands back; callers size their buffers to it.
constexpr size_t kMaxText = 255;
// Largest scaled magnitude that is still rounded in integer arithmetic.
constexpr double kMaxExact = 9.0e15;

// Rounds a non-negative value to a whole number of 1/scale steps, halves
// going up. The tiny bias lets decimal ties such as 2.675 round the way the
// written number suggests instead of the way its binary image falls.
double roundSteps(double value, double scale) {
  double scaled = value * scale;
  return std::floor(scaled + 0.5 + scaled * 1e-12);
}

// A count of 10^-prec steps written with `prec` decimals.
std::string stepsText(long long steps, int prec) {
  long long unit = 1;
  for (int i = 0; i < prec; ++i) unit *= 10;
  std::string s = std::to_string(steps / unit);
  if (prec > 0) {
    std::string frac = std::to_string(steps % unit);
    s += "." + std::string(size_t(prec) - frac.size(), '0') + frac;
  }
  return s;
}

// A non-negative value with `prec` decimals; integer arithmetic where it is
// exact enough, printf beyond that.
std::string fixed(double value, int prec) {
  double scale = std::pow(10.0, prec);
  if (value * scale >= kMaxExact) {
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.*f", prec, value);
    return buf;
  }
  return stepsText((long long)roundSteps(value, scale), prec);
}

// True when a non-negative value shows as zero at `prec` decimals.
bool roundsToZero(double value, double scale) { return roundSteps(value, scale) == 0; }

std::string scientific(double a, int prec) {
  int exponent = 0;
  double mantissa = 0;
  double scale = std::pow(10.0, prec);
  if (a > 0) {
    exponent = int(std::floor(sim::math::log10(a)));
    mantissa = a / std::pow(10.0, exponent);
    // log10 can land one off near powers of ten; rounding can carry to 10.
    if (mantissa < 1.0) {
      mantissa *= 10;
      --exponent;
    }
    if (roundSteps(mantissa, scale) >= 10 * scale) {
      mantissa /= 10;
      ++exponent;
    }
  }
  char buf[32];
  std::snprintf(buf, sizeof buf, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  return fixed(mantissa, prec) + buf;
}

// Reduces num/den (den a power of two) and writes it as "n/d".
std::string fraction(long long num, long long den) {
  while (num % 2 == 0 && den > 1) {
    num /= 2;
    den /= 2;
  }
  return std::to_string(num) + "/" + std::to_string(den);
}

// Splits a non-negative value rounded to 1/2^prec into whole units and a
// numerator over den = 2^prec. False when it is too large to count in steps.
bool wholeAndFraction(double a, int prec, long long* whole, long long* num, long long* den) {
  *den = 1LL << prec;
  double steps = roundSteps(a, double(*den));
  if (steps >= kMaxExact) return false;
  long long total = (long long)steps;
  *whole = total / *den;
  *num = total % *den;
  return true;
}

// A distance in the given linear unit; false when it cannot be written.
bool formatDistance(double v, int unit, int prec, std::string* out) {
  if (!std::isfinite(v)) return false;
  double a = std::fabs(v);
  bool zero = false;
  std::string body;
  switch (unit) {
    case 1:
      body = scientific(a, prec);
      zero = a == 0;
      break;
    case 2:
      body = fixed(a, prec);
      zero = roundsToZero(a, std::pow(10.0, prec));
      break;
    case 3: {
      double scale = std::pow(10.0, prec);
      double steps = roundSteps(a, scale);
      if (steps >= kMaxExact) return false;
      long long total = (long long)steps;
      long long perFoot = 12 * (long long)scale;
      long long feet = total / perFoot;
      body = std::to_string(feet) + "'-" + stepsText(total % perFoot, prec) + "\"";
      zero = total == 0;
      break;
    }
    case 4: {
      long long den = 0, feetAndInches = 0, rest = 0;
      if (!wholeAndFraction(a, prec, &feetAndInches, &rest, &den)) return false;
      long long feet = feetAndInches / 12, inches = feetAndInches % 12;
      body = std::to_string(feet) + "'-" + std::to_string(inches);
      if (rest != 0) body += " " + fraction(rest, den);
      body += "\"";
      zero = feetAndInches == 0 && rest == 0;
      break;
    }
    case 5: {
      long long den = 0, whole = 0, rest = 0;
      if (!wholeAndFraction(a, prec, &whole, &rest, &den)) return false;
      if (rest == 0)
        body = std::to_string(whole);
      else if (whole == 0)
        body = fraction(rest, den);
      else
        body = std::to_string(whole) + " " + fraction(rest, den);
      zero = whole == 0 && rest == 0;
      break;
    }
    default: return false;
  }
  // A value that rounds to nothing carries no sign.
  *out = (v < 0 && !zero ? "-" : "") + body;
  return true;
}

// Degrees, minutes and seconds of a non-negative angle in degrees, rounded
// to the precision: 0 whole degrees, 1-2 minutes, 3-4 seconds, 5-8 seconds
// with up to four decimals. `wrap` folds a full circle back to zero.
std::string dms(double degrees, int prec, bool wrap) {
  int secDecimals = prec > 4 ? prec - 4 : 0;
  double perDegree = prec == 0 ? 1 : prec <= 2 ? 60 : 3600 * std::pow(10.0, secDecimals);
  long long total = (long long)roundSteps(degrees, perDegree);
  long long full = (long long)(360 * perDegree);
  if (wrap && total >= full) total -= full;
  if (prec == 0) return std::to_string(total) + "d";
  if (prec <= 2) return std::to_string(total / 60) + "d" + std::to_string(total % 60) + "'";
  long long secUnit = (long long)std::pow(10.0, secDecimals);
  long long perMinute = 60 * secUnit;
  long long deg = total / (60 * perMinute);
  long long min = (total / perMinute) % 60;
  return std::to_string(deg) + "d" + std::to_string(min) + "'" + stepsText(total % perMinute, secDecimals) + "\"";
}

// A value in [0, full) with `prec` decimals, a full circle folding to zero.
std::string circular(double value, double full, int prec) {
  double scale = std::pow(10.0, prec);
  if (roundSteps(value, scale) >= roundSteps(full, scale)) value = 0;
  return fixed(value, prec);
}

// A bearing from north or south towards east or west: "N 45d E", "S", "W".
std::string bearing(double degrees, int prec) {
  // Quadrant: the pole letter, the side letter, and the bearing in degrees.
  char pole = 'N', side = 'E';
  double b = 0;
  if (degrees <= 90) {
    b = 90 - degrees;
  } else if (degrees <= 180) {
    side = 'W';
    b = degrees - 90;
  } else if (degrees <= 270) {
    pole = 'S';
    side = 'W';
    b = 270 - degrees;
  } else {
    pole = 'S';
    b = degrees - 270;
  }
  if (b < 0) b = 0;
  std::string text = dms(b, prec, false);
  // A bearing that rounds onto an axis is written as that axis alone.
  std::string zero = dms(0, prec, false);
  std::string right = dms(90, prec, false);
  if (text == zero) return std::string(1, pole);
  if (text == right) return std::string(1, side);
  return std::string(1, pole) + " " + text + " " + side;
}

double varReal(const char* name, double fallback) {
  resbuf rb;
  if (!getVar(name, rb) || rb.restype != RTREAL) return fallback;
  return rb.resval.rreal;
}

// An angle in the given angular unit, measured from ANGBASE in the ANGDIR
// sense and brought into one turn; false when it cannot be written.
bool formatAngle(double v, int unit, int prec, std::string* out) {
  if (!std::isfinite(v)) return false;
  double a = v - varReal("ANGBASE", 0.0);
  if (varShort("ANGDIR", 0) == 1) a = -a;
  a = std::fmod(a, kTwoPi);
  if (a < 0) a += kTwoPi;
  if (a >= kTwoPi) a = 0;
  double degrees = a * kRadToDeg;
  switch (unit) {
    case 0: *out = circular(degrees, 360, prec); break;
    case 1: *out = dms(degrees, prec, true); break;
    case 2: *out = circular(degrees * (400.0 / 360.0), 400, prec) + "g"; break;
    case 3: *out = circular(a, kTwoPi, prec) + "r"; break;
    case 4: *out = bearing(degrees, prec); break;
    default: return false;
  }
  return true;
}

// Unit and precision after resolving -1 from the drawing's variables.
bool resolve(int* unit, int* prec, const char* unitVar, const char* precVar, short unitDefault, short precDefault) {
  if (*unit == -1) *unit = varShort(unitVar, unitDefault);
  if (*prec == -1) *prec = varShort(precVar, precDefault);
  return *prec >= 0 && *prec <= 8;
}

// What a test had ads_rtos and ads_angtos answer instead; empty: none.
std::string& unitTextOverride() {
  static std::string& t = *new std::string();  // outlives static destruction
  return t;
}

[[maybe_unused]] const bool registered = (onReset([] { unitTextOverride().clear(); }), true);

int deliver(const std::string& text, char* str) {
  if (!unitTextOverride().empty()) {
    std::memcpy(str, unitTextOverride().c_str(), unitTextOverride().size() + 1);
    return RTNORM;
  }
  if (text.size() > kMaxText) return RTERROR;
  std::memcpy(str, text.c_str(), text.size() + 1);
  return RTNORM;
}

}  // namespace

void setUnitTextOverride(const std::string& text) { unitTextOverride() = text; }

std::string distanceText(double value) {
  int unit = -1, prec = -1;
  std::string text;
  if (!resolve(&unit, &prec, "LUNITS", "LUPREC", 2, 4)) return "?";
  // Too large for its unit's form: the scientific one, as ads_rtos gives it.
  if (formatDistance(value, unit, prec, &text) || formatDistance(value, 1, prec, &text)) return text;
  return "?";
}

}  // namespace sim::editor

using namespace sim;
using namespace sim::editor;

extern "C" {

int ads_rtos(ads_real val, int unit, int prec, char* str) {
  if (recordingCalls()) logCall("ads_rtos " + std::to_string(unit) + " " + std::to_string(prec));
  if (!str || shouldFail("ads_rtos")) return RTERROR;
  if (!resolve(&unit, &prec, "LUNITS", "LUPREC", 2, 4)) return RTERROR;
  std::string text;
  // A value too large for its unit's form (more digits than the text holds,
  // or more steps than can be counted) is written in the scientific form,
  // which always fits: a huge length shows as what it is, not as a failure.
  bool written = formatDistance(val, unit, prec, &text) && text.size() <= kMaxText;
  bool known = unit >= 1 && unit <= 5;
  if (!written && !(known && formatDistance(val, 1, prec, &text))) return RTERROR;
  return deliver(text, str);
}

int ads_angtos(ads_real v, int unit, int prec, char* str) {
  if (recordingCalls()) logCall("ads_angtos " + std::to_string(unit) + " " + std::to_string(prec));
  if (!str || shouldFail("ads_angtos")) return RTERROR;
  if (!resolve(&unit, &prec, "AUNITS", "AUPREC", 0, 0)) return RTERROR;
  std::string text;
  if (!formatAngle(v, unit, prec, &text)) return RTERROR;
  return deliver(text, str);
}

}  // extern "C"
