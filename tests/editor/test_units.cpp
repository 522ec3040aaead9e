// The editor's formatting of distances (ads_rtos) and angles (ads_angtos)
// in every display unit, checked against tables of the texts it writes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "host/ads.h"
#include "sim/core/editor/sysvars.h"
#include "sim/core/world.h"

namespace {

constexpr double kDeg = 3.14159265358979323846 / 180.0;

// Fresh variables for every test.
class UnitsTest : public ::testing::Test {
 protected:
  void SetUp() override { sim::reset(); }
  void TearDown() override { sim::reset(); }

  sim::CallRecording recording;  // these tests compare call sequences
};

struct Case {
  double value;
  int unit;
  int prec;
  const char* text;
};

std::string rtos(double v, int unit, int prec, int* status = nullptr) {
  char buf[256] = "unset";
  int rc = ads_rtos(v, unit, prec, buf);
  if (status) *status = rc;
  return rc == RTNORM ? std::string(buf) : "<" + std::to_string(rc) + ">";
}

std::string angtos(double v, int unit, int prec) {
  char buf[256] = "unset";
  int rc = ads_angtos(v, unit, prec, buf);
  return rc == RTNORM ? std::string(buf) : "<" + std::to_string(rc) + ">";
}

const std::vector<Case> kDistances = {
    // scientific
    {12.5, 1, 4, "1.2500E+01"},
    {0.000123, 1, 2, "1.23E-04"},
    {0, 1, 2, "0.00E+00"},
    {9.99996, 1, 4, "1.0000E+01"},
    {1000, 1, 0, "1E+03"},
    {-12.5, 1, 1, "-1.3E+01"},
    // decimal
    {12.5, 2, 4, "12.5000"},
    {12.5, 2, 0, "13"},
    {2.675, 2, 2, "2.68"},
    {-3.14159, 2, 3, "-3.142"},
    {-0.00001, 2, 4, "0.0000"},
    {0.123456789, 2, 8, "0.12345679"},
    // engineering: feet and decimal inches
    {17.5, 3, 4, "1'-5.5000\""},
    {5.25, 3, 2, "0'-5.25\""},
    {11.99999, 3, 2, "1'-0.00\""},
    {-17.5, 3, 1, "-1'-5.5\""},
    {30, 3, 0, "2'-6\""},
    // architectural: feet, inches and a reduced fraction of 1/2^prec
    {12.5, 4, 4, "1'-0 1/2\""},
    {17.5, 4, 4, "1'-5 1/2\""},
    {0.5, 4, 4, "0'-0 1/2\""},
    {12, 4, 4, "1'-0\""},
    {11.99, 4, 4, "1'-0\""},
    {100.3125, 4, 4, "8'-4 5/16\""},
    {100.3125, 4, 2, "8'-4 1/4\""},
    {7.6, 4, 0, "0'-8\""},
    {-30.75, 4, 3, "-2'-6 3/4\""},
    {0.00390625, 4, 8, "0'-0 1/256\""},
    {0, 4, 4, "0'-0\""},
    // fractional
    {17.5, 5, 4, "17 1/2"},
    {0.375, 5, 3, "3/8"},
    {0.375, 5, 2, "1/2"},
    {3, 5, 8, "3"},
    {-2.0625, 5, 4, "-2 1/16"},
    {-0.0001, 5, 4, "0"},
    {1.99999, 5, 4, "2"},
};

TEST_F(UnitsTest, DistancesInEveryUnitAndPrecision) {
  for (const Case& c : kDistances)
    EXPECT_EQ(rtos(c.value, c.unit, c.prec), c.text) << c.value << " unit " << c.unit << " prec " << c.prec;
}

// Values are in degrees here; the editor is given radians.
const std::vector<Case> kAngles = {
    // decimal degrees, brought into one turn
    {45, 0, 4, "45.0000"},
    {45, 0, 0, "45"},
    {-45, 0, 2, "315.00"},
    {405, 0, 1, "45.0"},
    {359.9999, 0, 2, "0.00"},
    // degrees, minutes, seconds
    {45 + 30 / 60.0 + 15 / 3600.0, 1, 4, "45d30'15\""},
    {45 + 30 / 60.0 + 15 / 3600.0, 1, 3, "45d30'15\""},
    {45.5, 1, 2, "45d30'"},
    {45.5, 1, 1, "45d30'"},
    {45.5, 1, 0, "46d"},
    {45 + 30 / 60.0 + 15.25 / 3600.0, 1, 6, "45d30'15.25\""},
    {10.999999, 1, 4, "11d0'0\""},
    {5 + 3 / 60.0 + 7 / 3600.0, 1, 4, "5d3'7\""},
    // grads and radians
    {45, 2, 2, "50.00g"},
    {180, 3, 4, "3.1416r"},
    {-90, 3, 3, "4.712r"},
    // surveyor's bearings
    {45, 4, 0, "N 45d E"},
    {44.5, 4, 2, "N 45d30' E"},
    {135, 4, 0, "N 45d W"},
    {225, 4, 0, "S 45d W"},
    {315, 4, 0, "S 45d E"},
    {30.25, 4, 4, "N 59d45'0\" E"},
    {90, 4, 4, "N"},
    {0, 4, 2, "E"},
    {180, 4, 0, "W"},
    {270, 4, 0, "S"},
    {89.9999, 4, 0, "N"},
};

TEST_F(UnitsTest, AnglesInEveryUnitAndPrecision) {
  for (const Case& c : kAngles)
    EXPECT_EQ(angtos(c.value * kDeg, c.unit, c.prec), c.text)
        << c.value << " deg unit " << c.unit << " prec " << c.prec;
}

// ANGBASE moves the zero direction; ANGDIR 1 measures clockwise.
TEST_F(UnitsTest, AnglesHonourBaseAndDirection) {
  struct Setting {
    double baseDeg;
    short dir;
    double angleDeg;
    int unit;
    const char* text;
  };
  const std::vector<Setting> settings = {
      {90, 0, 90, 0, "0"}, {90, 0, 0, 0, "270"}, {0, 1, 90, 0, "270"},
      {90, 1, 0, 0, "90"}, {90, 0, 180, 4, "N"}, {0, 1, 45, 4, "S 45d E"},
  };
  for (const Setting& s : settings) {
    sim::editor::setVarReal("ANGBASE", s.baseDeg * kDeg);
    sim::editor::setVarShort("ANGDIR", s.dir);
    EXPECT_EQ(angtos(s.angleDeg * kDeg, s.unit, 0), s.text)
        << "base " << s.baseDeg << " dir " << s.dir << " angle " << s.angleDeg;
  }
}

// -1 takes the unit and the precision from the drawing's variables.
TEST_F(UnitsTest, MinusOneTakesUnitAndPrecisionFromVariables) {
  EXPECT_EQ(rtos(12.5, -1, -1), "12.5000");  // a new drawing: decimal, 4 places
  EXPECT_EQ(angtos(45.5 * kDeg, -1, -1), "46");
  sim::editor::setVarShort("LUNITS", 4);
  sim::editor::setVarShort("LUPREC", 4);
  sim::editor::setVarShort("AUNITS", 1);
  sim::editor::setVarShort("AUPREC", 2);
  EXPECT_EQ(rtos(12.5, -1, -1), "1'-0 1/2\"");
  EXPECT_EQ(rtos(12.5, 2, -1), "12.5000");
  EXPECT_EQ(rtos(12.5, -1, 0), "1'-1\"");
  EXPECT_EQ(angtos(45.5 * kDeg, -1, -1), "45d30'");
  EXPECT_EQ(angtos(45.5 * kDeg, 0, -1), "45.50");
  EXPECT_EQ(angtos(45.5 * kDeg, -1, 0), "46d");
}

TEST_F(UnitsTest, BadUnitPrecisionOrValueIsAnError) {
  struct Bad {
    bool angle;
    double value;
    int unit;
    int prec;
  };
  const std::vector<Bad> bad = {
      {false, 1, 0, 2}, {false, 1, 6, 2}, {false, 1, 2, 9},   {false, 1, 2, -2},      {true, 1, 5, 2},
      {true, 1, -2, 2}, {true, 1, 0, 9},  {false, NAN, 2, 2}, {true, INFINITY, 0, 2},
  };
  for (const Bad& b : bad) {
    char buf[256] = "unset";
    int rc = b.angle ? ads_angtos(b.value, b.unit, b.prec, buf) : ads_rtos(b.value, b.unit, b.prec, buf);
    EXPECT_EQ(rc, RTERROR) << (b.angle ? "angtos " : "rtos ") << b.value << " " << b.unit << " " << b.prec;
    EXPECT_STREQ(buf, "unset");
  }
  EXPECT_EQ(ads_rtos(1, 2, 2, nullptr), RTERROR);
  EXPECT_EQ(ads_angtos(1, 0, 2, nullptr), RTERROR);
  // A precision variable outside the range is refused the same way.
  sim::editor::setVarShort("LUPREC", 9);
  EXPECT_EQ(rtos(1, 2, -1), "<" + std::to_string(RTERROR) + ">");
}

// A value too large for its unit's form comes in the scientific form, the
// one that always fits the 255 characters of the text: a huge length is
// shown, not failed (and then shown as 0).
TEST_F(UnitsTest, HugeDistancesAreWrittenInTheScientificForm) {
  const std::vector<Case> cases = {
      {1e308, 2, 4, "1.0000E+308"},        // 309 digits and the decimals
      {-1e300, 2, 8, "-1.00000000E+300"},  // with its sign
      {5e254, 2, 4, "5.0000E+254"},        // 260 characters
      {1e20, 3, 4, "1.0000E+20"},          // more steps than can be counted
      {1e20, 4, 2, "1.00E+20"},            // the same in architectural units
      {-3e18, 5, 0, "-3E+18"},             // and in fractions
  };
  for (const Case& c : cases) EXPECT_EQ(rtos(c.value, c.unit, c.prec), c.text) << c.value << " " << c.unit;
  // What fits is written as it was: 255 digits.
  std::string decimal = rtos(5e254, 2, 0);
  EXPECT_EQ(decimal.size(), 255u);
  EXPECT_EQ(decimal.find_first_not_of("0123456789"), std::string::npos) << decimal;
}

TEST_F(UnitsTest, InjectedFailureAnswersError) {
  sim::failAt("ads_rtos");
  sim::failAt("ads_angtos");
  EXPECT_EQ(rtos(1, 2, 2), "<" + std::to_string(RTERROR) + ">");
  EXPECT_EQ(angtos(1, 0, 2), "<" + std::to_string(RTERROR) + ">");
  EXPECT_EQ(rtos(1, 2, 2), "1.00");
  EXPECT_EQ((sim::callLogFiltered({"ads_rtos", "ads_angtos"})),
            (std::vector<std::string>{"ads_rtos 2 2", "ads_angtos 0 2", "ads_rtos 2 2"}));
}

}  // namespace
