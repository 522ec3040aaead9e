// The describer's pieces, white-box: colour and name texts, shortening,
// line breaks, the area rule, axis angles, unit settings, opening objects as
// a class (and its fatal path), and the polyline facts that no pick can
// reach (no vertices, vertices that do not open).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "describe/describer.h"
#include "describe/families.h"
#include "describe/formatting.h"
#include "describe/selection_guard.h"
#include "resources/texts.h"
#include "shell/lifecycle.h"
#include "sim/core/db/entities.h"
#include "sim/core/editor/editor.h"
#include "sim/core/editor/sysvars.h"
#include "sim/core/world.h"
#include "sim/platform/control.h"
#include "sim/substitute/inspect.h"

using sim::Res;
using namespace sim::db;

namespace {

const double kPiValue = 3.14159265358979323846;

class DescribeUnit : public ::testing::Test {
 protected:
  void SetUp() override {
    sim::reset();
    initModule();
    fillStringSlots();
  }
  void TearDown() override {
    clearStringSlots();
    sim::reset();
  }

  // The details the dispatch writes for an entity, the entity opened for
  // read and closed around it.
  std::string details(AcDbObjectId id) {
    AcDbEntity* e = nullptr;
    EXPECT_EQ(acdbOpenAcDbEntity(e, id, AcDb::kForRead, false), Acad::eOk);
    if (!e) return "?";
    Description d;
    d.units.read();
    describeFamily(e, d);
    e->close();
    return d.detailsText;
  }

  sim::CallRecording recording;  // these tests compare call sequences
};

}  // namespace

TEST_F(DescribeUnit, ColourTexts) {
  const std::vector<std::pair<int, std::string>> cases = {
      {0, "Color ByBlock"}, {1, "Red"},         {2, "Yellow"},          {3, "Green"},
      {4, "Cyan"},          {5, "Blue"},        {6, "Magenta"},         {7, "White"},
      {8, "Color 8"},       {255, "Color 255"}, {256, "Color ByLayer"}, {257, "Color 257"}};
  for (const auto& c : cases) EXPECT_EQ(colorText(c.first), c.second) << c.first;
}

TEST_F(DescribeUnit, NamesAreCapitalisedAndTextsShortened) {
  const std::vector<std::pair<std::string, std::string>> names = {
      {"WALLS", "Walls"}, {"0", "0"}, {"BYLAYER", "Bylayer"}, {"hidden2", "Hidden2"}, {"", ""}, {"a-B C", "A-b c"}};
  for (const auto& n : names) EXPECT_EQ(capitalizeName(n.first), n.second) << n.first;
  // A double-byte character is one character, its second byte no letter.
  sim::win::setCodePage(932);
  EXPECT_EQ(capitalizeName("\x83\x41WALL"), "\x83\x41wall");
  EXPECT_EQ(capitalizeName("w\x83\x41"), "W\x83\x41");
  sim::win::setCodePage(1252);

  const std::string s42(42, 'x');
  struct Shorten {
    std::string text;
    size_t limit, keep;
    std::string out;
  };
  for (const Shorten& c : {Shorten{s42, 42, 40, s42}, Shorten{s42 + "y", 42, 40, std::string(40, 'x') + "..."},
                           Shorten{"", 42, 40, ""}, Shorten{"abcd", 3, 2, "ab..."}})
    EXPECT_EQ(shortenText(c.text, c.limit, c.keep), c.out) << c.text;

  for (const auto& c : std::vector<std::pair<std::string, std::string>>{{"", "\n"}, {"a", "a\n"}, {"a\n", "a\n"}}) {
    std::string t = c.first;
    ensureLineBreak(t);
    EXPECT_EQ(t, c.second) << c.first;
  }
}

TEST_F(DescribeUnit, AreaRule) {
  struct Case {
    int units, precision;
    double area;
    std::string text;
  };
  const std::vector<Case> cases = {
      {2, 5, 0, ""},
      {2, 5, -0.0, ""},
      {2, 5, 15000, "  Area: 15000.00000"},
      {2, 5, 15001, "  Area: 15001.00000 (0.34438 Ac.)"},
      {2, 5, -20000, "  Area: -20000.00000"},
      {1, 5, 20000, "  Area: 20000.00000"},
      {5, 2, 20000, "  Area: 20000.00"},
      {3, 2, 144, "  Area: 1.00 Sq. ft. (144.00 Sq. in.)"},
      {4, 5, 5000000, "  Area: 34722.22222 Sq. ft. (5000000.00000 Sq. in.)"},
      {4, 5, 5000001, "  Area: 0.79711 Ac. (34722.22917 Sq. ft.)"},
      {4, 0, 5000001, "  Area: 1 Ac. (34722 Sq. ft.)"},
  };
  for (const auto& c : cases) {
    Description d;
    d.units.linearUnits = c.units;
    d.units.linearPrecision = c.precision;
    d.detailsText = "x";
    appendAreaText(d, c.area);
    EXPECT_EQ(d.detailsText, "x" + c.text) << c.units << " " << c.area;
  }
}

TEST_F(DescribeUnit, AxisAngles) {
  struct Case {
    AcGeVector3d v;
    double angle;
  };
  for (const Case& c :
       {Case{{0, -1, 0}, -kPiValue / 2}, Case{{-1, 0, 0}, kPiValue}, Case{{1, 5e-9, 0}, 0},
        Case{{-1, -5e-9, 0}, kPiValue}, Case{{1, 1, 0}, kPiValue / 4}, Case{{0, 1e-8, 0}, kPiValue / 2}})
    EXPECT_DOUBLE_EQ(axisAngle(c.v), c.angle) << c.v.x << "," << c.v.y;
}

TEST_F(DescribeUnit, UnitSettingsTakeShortsAndKeepDefaults) {
  struct Case {
    const char* name;
    void (*arrange)();
    UnitSettings expected;
  };
  const std::vector<Case> cases = {
      {"the editor's values",
       [] {
         sim::editor::setVarShort("LUPREC", 2);
         sim::editor::setVarShort("LUNITS", 4);
         sim::editor::setVarShort("AUNITS", 3);
       },
       {2, 4, 3}},
      {"unreadable",
       [] {
         for (const char* v : {"LUPREC", "LUNITS", "AUNITS"}) sim::editor::setVarUnreadable(v, true);
       },
       {5, 2, 0}},
      {"not 16-bit integers",
       [] {
         sim::editor::setVarReal("LUPREC", 3.0);
         sim::editor::setVarString("LUNITS", "4");
         sim::editor::setVarPoint("AUNITS", 1, 2, 3);
       },
       {5, 2, 0}},
  };
  for (const auto& c : cases) {
    sim::reset();
    c.arrange();
    UnitSettings u;
    u.read();
    EXPECT_EQ(u.linearPrecision, c.expected.linearPrecision) << c.name;
    EXPECT_EQ(u.linearUnits, c.expected.linearUnits) << c.name;
    EXPECT_EQ(u.angularUnits, c.expected.angularUnits) << c.name;
  }
}

TEST_F(DescribeUnit, FormattingFailuresShowZero) {
  EXPECT_EQ(formatDistance(12.5), "12.5000");
  sim::failAt("ads_rtos");
  EXPECT_EQ(formatDistance(12.5), "0");
  sim::editor::setVarShort("AUNITS", 1);
  EXPECT_EQ(formatAngle(kPiValue / 4), "45d");
  EXPECT_EQ(formatAngle(kPiValue / 4, 0), "45");
  sim::failAt("ads_angtos");
  EXPECT_EQ(formatAngle(kPiValue / 4), "0");
}

// The editor's unit texts are kept to 256 characters; under a double-byte
// code page that is more than 256 bytes, and no character is cut in two.
TEST_F(DescribeUnit, UnitTextsKeepTheirFirst256Characters) {
  sim::win::setCodePage(932);
  std::string wide;
  for (int i = 0; i < 200; ++i) wide += "\x93\xfa";  // one character of code page 932
  sim::editor::setUnitTextOverride(wide + std::string(80, '9'));
  const std::string kept = wide + std::string(56, '9');
  EXPECT_EQ(formatDistance(1), kept);
  EXPECT_EQ(formatAngle(1), kept);
  sim::win::setCodePage(1252);
  sim::editor::setUnitTextOverride(std::string(300, '9'));
  EXPECT_EQ(formatDistance(1), std::string(256, '9'));
}

TEST_F(DescribeUnit, ShortVariablesReadAndWrite) {
  sim::editor::setVarShort("GRIPS", -3);
  EXPECT_EQ(getShortVar("GRIPS"), -3);
  EXPECT_TRUE(setShortVar("GRIPS", 2));
  EXPECT_EQ(sim::editor::varShort("GRIPS"), 2);
  EXPECT_EQ(getShortVar("NOSUCHVAR"), -1);
  EXPECT_FALSE(setShortVar("NOSUCHVAR", 1));
  sim::editor::setVarUnreadable("GRIPS", true);
  EXPECT_EQ(getShortVar("GRIPS"), -1);
}

TEST_F(DescribeUnit, OpenObjectAsChecksTheClass) {
  AcDbObjectId line = addLine(EntityProps(), {0, 0, 0}, {1, 0, 0});
  AcDbLine* asLine = nullptr;
  ASSERT_TRUE(openObjectAs(line, asLine));
  EXPECT_EQ(sim::outstanding(Res::OpenObject), 1);
  asLine->close();
  AcDb2dVertex* asVertex = nullptr;
  EXPECT_FALSE(openObjectAs(line, asVertex));
  EXPECT_EQ(asVertex, nullptr);
  AcDbObject* any = nullptr;
  EXPECT_FALSE(openObjectAs(AcDbObjectId(), AcDbObject::desc(), any));
  setErased(line);
  EXPECT_FALSE(openObjectAs(line, asLine));
  EXPECT_TRUE(sim::balanced({Res::OpenObject})) << sim::accountReport();
}

TEST_F(DescribeUnit, FailedCloseAfterAWrongClassIsFatal) {
  AcDbObjectId line = addLine(EntityProps(), {0, 0, 0}, {1, 0, 0});
  EXPECT_EXIT(
      {
        sim::failAt("AcDbObject::close");
        AcDb2dVertex* v = nullptr;
        openObjectAs(line, v);
      },
      ::testing::ExitedWithCode(sim::editor::kAbortExitStatus), "acrx_abort: Failed AcDbObject::close\\(\\)");
}

TEST_F(DescribeUnit, PolylinesWithoutVertices) {
  LwPolylineParams open, closed;
  closed.closed = true;
  EXPECT_EQ(details(addLwPolyline(EntityProps(), open)), "  Length: 0.0000\n  Open, 0 Segments");
  EXPECT_EQ(details(addLwPolyline(EntityProps(), closed)), "  Length: 0.0000\n  Closed, 0 Segments");
  EXPECT_EQ(details(add2dPolyline(EntityProps(), Polyline2dParams())), "  Length: 0.0000\n  Open, 0 Segments");
  EXPECT_TRUE(sim::balanced()) << sim::accountReport();
}

TEST_F(DescribeUnit, TwoDimensionalPolylineVertexWalk) {
  auto make = [](std::vector<double> widths, bool closed) {
    Polyline2dParams s;
    s.closed = closed;
    for (size_t i = 0; i < widths.size(); ++i)
      s.vertices.push_back(Vertex2d{{double(i), 0, 0}, 0, widths[i], widths[i]});
    return add2dPolyline(EntityProps(), s);
  };
  const std::string head3 = "  Length: 3.0000\n  Open, 3 Segments";

  // Without an iterator: no segments, the width counts as constant 0.
  sim::failAt("vertexIterator");
  EXPECT_EQ(details(make({1, 1, 1, 1}, false)), "  Length: 3.0000\n  Open,");

  // A vertex that does not open is counted; the next one sets the width.
  AcDbObjectId id = make({5, 1, 1, 1}, false);
  sim::failAt("acdbOpenAcDbObject");
  EXPECT_EQ(details(id), head3 + "  Constant width (1.0000)");

  // An object of another class in the vertex list: counted, closed, skipped.
  id = make({2, 2, 2}, false);
  appendVertexObject(id, addLine(EntityProps(), {9, 9, 0}, {9, 8, 0}));
  EXPECT_EQ(details(id), "  Length: 2.0000\n  Open, 3 Segments  Constant width (2.0000)");

  // Erased vertices are passed over by the iterator.
  id = make({1, 1, 1, 1, 1}, true);
  setErased(verticesOf(id)[4]);
  EXPECT_EQ(details(id), "  Length: 6.0000\n  Closed, 4 Segments  Constant width (1.0000)");

  // Once the width varies the walk opens no more vertices.
  id = make({1, 2, 1, 1, 1, 1, 1, 1, 1, 1}, false);
  sim::clearCallLog();
  EXPECT_EQ(details(id), "  Length: 9.0000\n  Open, 9 Segments  Variable width");
  EXPECT_EQ(sim::callLogFiltered({"acdbOpenAcDbObject"}).size(), 2u);
  EXPECT_TRUE(sim::balanced()) << sim::accountReport();
}

// The first matching row runs, so a row whose class derives from an earlier
// row's class would never run: every kind of curve with facts of its own
// must come before the row of all curves.
TEST_F(DescribeUnit, NoDispatchRowIsShadowedByAnEarlierOne) {
  size_t count = 0;
  const FamilyRow* rows = familyRows(count);
  for (size_t later = 0; later < count; ++later)
    for (size_t earlier = 0; earlier < later; ++earlier)
      EXPECT_FALSE(rows[later].hostClass()->isDerivedFrom(rows[earlier].hostClass()))
          << "row " << later << " lies under row " << earlier;
}
