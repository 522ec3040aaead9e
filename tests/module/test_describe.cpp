// The tip texts of the describer, end to end: a drawing is built in the
// substitute editor, the cursor is put over an entity, the Peek command (or
// the hover timer) runs, and the tip window's text is compared whole.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "sim/core/db/entities.h"
#include "sim/core/editor/selection.h"
#include "sim/core/editor/sysvars.h"
#include "sim/core/editor/view.h"
#include "sim/platform/control.h"
#include "sim/substitute/inspect.h"
#include "support/drawing_helpers.h"
#include "support/module_fixture.h"

using sim::Res;
using namespace sim::db;
using testing_drawing::peekAt;
using testing_drawing::tipText;

namespace {

const double kPi = 3.14159265358979323846;
const double kDegree = kPi / 180;

EntityProps props(const std::string& layer = "0", const std::string& linetype = "BYLAYER", short color = 256) {
  EntityProps p;
  p.layer = layer;
  p.linetype = linetype;
  p.color = color;
  return p;
}

// The kinds of acquisition a description must give back.
const std::vector<Res> kDescribeKinds = {Res::OpenObject, Res::ResbufChain, Res::SelectionSet, Res::HostText,
                                         Res::ObjectIterator};

// A drawing, where the cursor rests, unit variables, and the tip expected.
struct TipCase {
  const char* name;
  std::function<void()> build;
  double x, y;
  std::vector<std::pair<const char*, short>> vars;
  std::string tip;
};

class Describe : public ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    startWithDrawing();
    // 20 drawing units over the 640 pixels of the window's height.
    sim::editor::setView(0, 0, 20);
  }

  void runCase(const TipCase& c) {
    SCOPED_TRACE(c.name);
    stop();
    sim::reset();
    startWithDrawing();
    sim::editor::setView(0, 0, 20);
    c.build();
    for (const auto& v : c.vars) sim::editor::setVarShort(v.first, v.second);
    EXPECT_EQ(peekAt(c.x, c.y), c.tip);
    EXPECT_TRUE(sim::balanced(kDescribeKinds)) << sim::accountReport();
    EXPECT_EQ(sim::editor::openSelectionSets(), 0u);
  }

  // The hover path: the mouse comes to rest there and the timer fires.
  std::string hoverAt(double x, double y) {
    sim::win::mouseMove(POINT{1, 1});
    sim::win::mouseMove(sim::editor::screenOfWorld(x, y));
    sim::win::advance(2000);
    return tipText();
  }

  sim::CallRecording recording;  // these tests compare call sequences
};

}  // namespace

// The whole tip of each kind the issue names.
TEST_F(Describe, WholeTipsOfTheCurveKinds) {
  const std::vector<TipCase> cases = {
      {"level line",
       [] {
         addLine(props("WALLS", "DASHED", 1), {-5, 1, 0}, {5, 1, 0});
       },
       0,
       1,
       {},
       "LINE: Layer Walls, Dashed, Red\n  Length: 10.0000  Angle: 0"},
      {"sloped line",
       [] {
         addLine(props(), {0, 0, 0}, {3, 4, 12});
       },
       1.5,
       2,
       {},
       "LINE: Layer 0, ByLayer, Color ByLayer\n  Length: 13.0000  dX: 3.0000  dY: 4.0000  dZ: 12.0000"},
      {"arc",
       [] {
         addArc(props(), {0, 0, 0}, 2, 0, kPi / 2);
       },
       std::sqrt(2.0),
       std::sqrt(2.0),
       {},
       "ARC: Layer 0, ByLayer, Color ByLayer\n  Length: 3.1416  Area: 1.1416\n  Radius: 2.0000  Inc. Angle: 90"},
      {"circle at z = -2",
       [] {
         addCircle(props("0", "BYLAYER", 3), {0, 0, -2}, 2.5);
       },
       2.5,
       0,
       {},
       "CIRCLE: Layer 0, ByLayer, Green\n  Length: 15.7080  Area: 19.6350  Elev: -2.0000  Diameter: 5.0000"},
      {"closed light-weight polyline of width 0.5",
       [] {
         LwPolylineParams s;
         s.vertices = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
         s.closed = true;
         s.constantWidth = 0.5;
         addLwPolyline(props(), s);
       },
       2,
       0,
       {},
       "LWPOLYLINE: Layer 0, ByLayer, Color ByLayer\n  Length: 16.0000  Area: 16.0000\n"
       "  Closed, 4 Segments  Constant width (0.5000)"},
      {"curve-fit 2D polyline with varying widths",
       [] {
         Polyline2dParams s;
         s.type = AcDb::k2dFitCurvePoly;
         s.vertices = {{{0, 0, 0}, 0, 0.0, 0.2, AcDb::k2dVertex},
                       {{2, -0.5, 0}, 0, 0.2, 0.4, AcDb::k2dCurveFitVertex},
                       {{4, 0, 0}, 0, 0.4, 0.6, AcDb::k2dVertex},
                       {{4.5, 2, 0}, 0, 0.6, 0.8, AcDb::k2dCurveFitVertex},
                       {{4, 4, 0}, 0, 0.8, 1.0, AcDb::k2dVertex}};
         add2dPolyline(props("SITE", "HIDDEN2", 5), s);
       },
       1,
       -0.25,
       {},
       "POLYLINE: Layer Site, Hidden2, Blue\n  Length: 8.2462  Area: 10.0000\n"
       "  Open, 4 Segments  Variable width (Curve Fit)"},
  };
  for (const auto& c : cases) runCase(c);
}

// The edge cases of the header, the units and the curve facts.
TEST_F(Describe, EdgeCasesOfHeaderAndCurves) {
  auto line = [](const std::string& layer, const std::string& linetype, short color) {
    return [=] { addLine(props(layer, linetype, color), {0, 0, 0}, {4, 0, 0}); };
  };
  const std::string plainLine = "\n  Length: 4.0000  Angle: 0";
  const std::vector<TipCase> cases = {
      {"colour ByBlock, linetype ByBlock",
       line("0", "BYBLOCK", 0),
       2,
       0,
       {},
       "LINE: Layer 0, ByBlock, Color ByBlock" + plainLine},
      {"colour 7, linetype Continuous",
       line("0", "CONTINUOUS", 7),
       2,
       0,
       {},
       "LINE: Layer 0, Continuous, White" + plainLine},
      {"colour 8, layer in mixed case",
       line("Walls", "hidden2", 8),
       2,
       0,
       {},
       "LINE: Layer Walls, Hidden2, Color 8" + plainLine},
      {"layer and linetype in the code page's capitals",
       line("M\xd6"
            "BEL",
            "\x8c"
            "UVRE",
            8),
       2,
       0,
       {},
       "LINE: Layer M\xf6"
       "bel, \x8c"
       "uvre, Color 8" +
           plainLine},
      {"level line pointing back: pi",
       [] {
         addLine(props(), {0, 0, 0}, {-5, 0, 0});
       },
       -2.5,
       0,
       {},
       "LINE: Layer 0, ByLayer, Color ByLayer\n  Length: 5.0000  Angle: 180"},
      {"level line pointing down: -pi/2 as the editor shows it",
       [] {
         addLine(props(), {0, 0, 0}, {0, -5, 0});
       },
       0,
       -2.5,
       {},
       "LINE: Layer 0, ByLayer, Color ByLayer\n  Length: 5.0000  Angle: 270"},
      {"level line at an elevation",
       [] {
         addLine(props(), {0, 0, 5}, {10, 0, 5});
       },
       5,
       0,
       {},
       "LINE: Layer 0, ByLayer, Color ByLayer\n  Length: 10.0000  Elev: 5.0000  Angle: 0"},
      {"line climbing to z = 3",
       [] {
         addLine(props(), {0, 0, 0}, {10, 0, 3});
       },
       5,
       0,
       {},
       "LINE: Layer 0, ByLayer, Color ByLayer\n  Length: 10.4403  dX: 10.0000  dY: 0.0000  dZ: 3.0000"},
      {"line falling from z = 3",
       [] {
         addLine(props(), {0, 0, 3}, {10, 0, 0});
       },
       5,
       0,
       {},
       "LINE: Layer 0, ByLayer, Color ByLayer\n  Length: 10.4403  dX: 10.0000  dY: 0.0000  dZ: -3.0000"},
      {"ends 5e-9 apart in z count as level",
       [] {
         addLine(props(), {0, 0, 0}, {4, 0, 5e-9});
       },
       2,
       0,
       {},
       "LINE: Layer 0, ByLayer, Color ByLayer" + plainLine},
      {"surveyor's units: a bearing",
       [] {
         addLine(props(), {0, 0, 0}, {3, 3, 0});
       },
       1.5,
       1.5,
       {{"AUNITS", 4}},
       "LINE: Layer 0, ByLayer, Color ByLayer\n  Length: 4.2426  Bearing: N 45d E"},
      {"surveyor's units: an arc's included angle in degrees, minutes and seconds",
       [] {
         addArc(props(), {0, 0, 0}, 2, 350 * kDegree, 10 * kDegree);
       },
       2,
       0,
       {{"AUNITS", 4}},
       "ARC: Layer 0, ByLayer, Color ByLayer\n  Length: 0.6981  Area: 0.0141\n  Radius: 2.0000  Inc. Angle: 20d"},
      {"arc across 0: 20 degrees, not -340",
       [] {
         addArc(props(), {0, 0, 0}, 2, 350 * kDegree, 10 * kDegree);
       },
       2,
       0,
       {},
       "ARC: Layer 0, ByLayer, Color ByLayer\n  Length: 0.6981  Area: 0.0141\n  Radius: 2.0000  Inc. Angle: 20"},
      {"arc whose ends meet: a full turn, which the editor shows as 0",
       [] {
         addArc(props(), {0, 0, 0}, 1, kPi / 2, kPi / 2);
       },
       1,
       0,
       {},
       "ARC: Layer 0, ByLayer, Color ByLayer\n  Length: 6.2832  Area: 3.1416\n  Radius: 1.0000  Inc. Angle: 0"},
      {"circle at z = 0: no elevation",
       [] {
         addCircle(props(), {0, 0, 0}, 2.5);
       },
       0,
       2.5,
       {},
       "CIRCLE: Layer 0, ByLayer, Color ByLayer\n  Length: 15.7080  Area: 19.6350  Diameter: 5.0000"},
      {"circle tilted out of the XY plane: no elevation",
       [] {
         addCircle(props(), {0, 0, 4}, 2, AcGeVector3d(1, 0, 0));
       },
       0,
       1,
       {},
       "CIRCLE: Layer 0, ByLayer, Color ByLayer\n  Length: 12.5664  Area: 12.5664  Diameter: 4.0000"},
      {"ellipse: only the shared curve facts",
       [] {
         addEllipse(props(), {0, 0, 1}, AcGeVector3d::kZAxis, AcGeVector3d(3, 0, 0), 0.5);
       },
       3,
       0,
       {},
       "ELLIPSE: Layer 0, ByLayer, Color ByLayer\n  Length: 14.5327  Area: 14.1372  Elev: 1.0000"},
      {"point at z = 3",
       [] {
         addPoint(props(), {1, 1, 3});
       },
       1,
       1,
       {},
       "POINT: Layer 0, ByLayer, Color ByLayer\n  Elev: 3.0000"},
      {"point whose normal is not Z: no details",
       [] {
         addPoint(props(), {1, 1, 3}, AcGeVector3d(0, 1, 1));
       },
       1,
       1,
       {},
       "POINT: Layer 0, ByLayer, Color ByLayer"},
      {"point at z = 0: no details",
       [] {
         addPoint(props("0", "BYLAYER", 2), {1, 1, 0});
       },
       1,
       1,
       {},
       "POINT: Layer 0, ByLayer, Yellow"},
  };
  for (const auto& c : cases) runCase(c);
}

// The polyline facts: segments, widths and fit types.
TEST_F(Describe, EdgeCasesOfPolylines) {
  auto lw = [](std::vector<LwVertex> v, bool closed, double width) {
    return [=] {
      LwPolylineParams s;
      s.vertices = v;
      s.closed = closed;
      s.constantWidth = width;
      addLwPolyline(props(), s);
    };
  };
  auto poly2d = [](std::vector<Vertex2d> v, AcDb::Poly2dType type) {
    return [=] {
      Polyline2dParams s;
      s.vertices = v;
      s.type = type;
      add2dPolyline(props(), s);
    };
  };
  auto widths = [](double s0, double e0, double s1, double e1) {
    return std::vector<Vertex2d>{{{0, 0, 0}, 0, s0, e0}, {{4, 0, 0}, 0, s1, e1}};
  };
  const std::string lwHead = "LWPOLYLINE: Layer 0, ByLayer, Color ByLayer\n  Length: 4.0000\n";
  const std::string pHead = "POLYLINE: Layer 0, ByLayer, Color ByLayer\n  Length: 4.0000\n";
  const std::vector<TipCase> cases = {
      {"open of two vertices: 1 segment", lw({{0, 0}, {4, 0}}, false, -1), 2, 0, {}, lwHead + "  Open, 1 Segments"},
      {"closed of three vertices: 3 segments",
       lw({{0, 0}, {4, 0}, {4, 3}}, true, -1),
       2,
       0,
       {},
       "LWPOLYLINE: Layer 0, ByLayer, Color ByLayer\n  Length: 12.0000  Area: 6.0000\n  Closed, 3 Segments"},
      {"width 1e-9 shows no width", lw({{0, 0}, {4, 0}}, false, 1e-9), 2, 0, {}, lwHead + "  Open, 1 Segments"},
      {"varying widths",
       lw({{0, 0, 0, 0.5, 1}, {4, 0}}, false, -1),
       2,
       0,
       {},
       lwHead + "  Open, 1 Segments  Variable width"},
      {"bulged segment: a half circle",
       lw({{0, 0, 1}, {4, 0}}, false, -1),
       2,
       -2,
       {},
       "LWPOLYLINE: Layer 0, ByLayer, Color ByLayer\n  Length: 6.2832  Area: 6.2832\n  Open, 1 Segments"},
      {"2D: end width 1 + 1e-9 is still width 1",
       poly2d(widths(1, 1 + 1e-9, 1, 1), AcDb::k2dSimplePoly),
       2,
       0,
       {},
       pHead + "  Open, 1 Segments  Constant width (1.0000)"},
      {"2D: end width 1.1 varies",
       poly2d(widths(1, 1.1, 1, 1), AcDb::k2dSimplePoly),
       2,
       0,
       {},
       pHead + "  Open, 1 Segments  Variable width"},
      {"2D: second vertex differs",
       poly2d(widths(1, 1, 1, 2), AcDb::k2dSimplePoly),
       2,
       0,
       {},
       pHead + "  Open, 1 Segments  Variable width"},
      {"2D: all widths 0", poly2d(widths(0, 0, 0, 0), AcDb::k2dSimplePoly), 2, 0, {}, pHead + "  Open, 1 Segments"},
      {"2D: quadratic spline counts its frame vertices",
       poly2d({{{0, 0, 0}, 0, 0, 0, AcDb::k2dSplineFitVertex},
               {{2, 3, 0}, 0, 0, 0, AcDb::k2dSplineCtlVertex},
               {{4, 0, 0}, 0, 0, 0, AcDb::k2dSplineFitVertex}},
              AcDb::k2dQuadSplinePoly),
       2,
       0,
       {},
       pHead + "  Open, 2 Segments (Quad Spline)"},
      {"2D: cubic spline",
       poly2d(widths(0, 0, 0, 0), AcDb::k2dCubicSplinePoly),
       2,
       0,
       {},
       pHead + "  Open, 1 Segments (Cubic Spline)"},
  };
  for (const auto& c : cases) runCase(c);
}

// The area rule as the tip shows it, with decimal units at precision 5.
TEST_F(Describe, AreasInAcresAboveTheThreshold) {
  auto rect = [](double w, double h) {
    return [=] {
      LwPolylineParams s;
      s.vertices = {{0, 0}, {w, 0}, {w, h}, {0, h}};
      s.closed = true;
      addLwPolyline(props(), s);
    };
  };
  const std::vector<TipCase> cases = {
      {"15000: no acres",
       rect(150, 100),
       0,
       5,
       {{"LUPREC", 5}},
       "LWPOLYLINE: Layer 0, ByLayer, Color ByLayer\n  Length: 500.00000  Area: 15000.00000\n  Closed, 4 Segments"},
      {"15001: acres too",
       rect(150.01, 100),
       0,
       5,
       {{"LUPREC", 5}},
       "LWPOLYLINE: Layer 0, ByLayer, Color ByLayer\n  Length: 500.02000  Area: 15001.00000 (0.34438 Ac.)\n"
       "  Closed, 4 Segments"},
  };
  for (const auto& c : cases) runCase(c);
}

// Unreadable unit variables take their defaults: five decimals in "%.*f".
TEST_F(Describe, UnreadableLinearPrecisionGivesFiveDecimals) {
  LwPolylineParams s;
  s.vertices = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
  s.closed = true;
  addLwPolyline(props(), s);
  sim::editor::setVarUnreadable("LUPREC", true);
  EXPECT_EQ(peekAt(2, 0),
            "LWPOLYLINE: Layer 0, ByLayer, Color ByLayer\n  Length: 16.0000  Area: 16.00000\n  Closed, 4 Segments");
}

// The hyperlink line, the marker of nested picks and classes without facts.
TEST_F(Describe, HyperlinksMarkersAndClassesWithoutFacts) {
  auto withUrl = [](const std::string& url) {
    return [=] {
      AcDbObjectId id = addLine(props(), {0, 0, 0}, {4, 0, 0});
      resbuf text{};
      text.restype = AcDbXdAsciiString;
      text.resval.rstring = const_cast<char*>(url.c_str());
      setXData(id, "PE_URL", &text);
    };
  };
  const std::string url42 = "http://example.com/drawings/site/plan.html";  // 42 characters
  const std::string url43 = url42 + "x";
  ASSERT_EQ(url42.size(), 42u);
  auto block = [] {
    AcDbObjectId b = addBlock("DOOR");
    EntityProps inner = props("DOORS", "BYLAYER", 4);
    inner.block = b;
    addLine(inner, {0, 0, 0}, {1, 0, 0});
    addBlockReference(props(), b, {2, 2, 0}, AcGeScale3d(2), 0);
  };
  const std::vector<TipCase> cases = {
      {"hyperlink of 42 characters, whole",
       withUrl(url42),
       2,
       0,
       {},
       "LINE: Layer 0, ByLayer, Color ByLayer\nAttached URL: " + url42 + "\n  Length: 4.0000  Angle: 0"},
      {"hyperlink of 43 characters, cut to 40",
       withUrl(url43),
       2,
       0,
       {},
       "LINE: Layer 0, ByLayer, Color ByLayer\nAttached URL: " + url42.substr(0, 40) +
           "...\n  Length: 4.0000  Angle: 0"},
      {"block reference: its own family's facts",
       block,
       3,
       2,
       {},
       "INSERT: Layer 0, ByLayer, Color ByLayer\n  Block: DOOR  Scale: 2.0000  Rotation: 0"},
  };
  for (const auto& c : cases) runCase(c);
}

TEST_F(Describe, CtrlReachesIntoBlockReferences) {
  AcDbObjectId b = addBlock("DOOR");
  EntityProps inner = props("DOORS", "DASHED", 4);
  inner.block = b;
  addLine(inner, {0, 0, 0}, {1, 0, 0});
  addBlockReference(props(), b, {2, 2, 0}, AcGeScale3d(2), kPi / 2);  // the line runs from (2,2) to (2,4)
  addLine(props("WALLS"), {-5, -3, 0}, {5, -3, 0});
  sim::win::keyDown(VK_CONTROL);
  EXPECT_EQ(peekAt(2, 3), "* LINE: Layer Doors, Dashed, Cyan\n  Length: 1.0000  Angle: 0");
  EXPECT_EQ(peekAt(0, -3), "LINE: Layer Walls, ByLayer, Color ByLayer\n  Length: 10.0000  Angle: 0");
  sim::win::keyUp(VK_CONTROL);
  EXPECT_EQ(peekAt(2, 3), "INSERT: Layer 0, ByLayer, Color ByLayer\n  Block: DOOR  Scale: 2.0000  Rotation: 90");
  EXPECT_TRUE(sim::balanced(kDescribeKinds)) << sim::accountReport();
}

TEST_F(Describe, NearestEntityWinsAndTheNewestOnTies) {
  addLine(props("FAR"), {-5, 0.05, 0}, {5, 0.05, 0});
  addLine(props("NEAR"), {-5, 0.01, 0}, {5, 0.01, 0});
  EXPECT_EQ(peekAt(0, 0).substr(0, 22), "LINE: Layer Near, ByLa");
  addLine(props("OLDER"), {-5, -2, 0}, {5, 2, 0});
  addLine(props("NEWER"), {-5, 2, 0}, {5, -2, 0});
  sim::editor::setView(0, 0, 19.5);  // the crossing at a pixel centre
  EXPECT_EQ(peekAt(0, 0).substr(0, 23), "LINE: Layer Newer, ByLa");
}

// When no description is made, the selection is not touched: the calls up
// to the failure, and nothing set or made.
TEST_F(Describe, NothingIsDescribedOffTheDrawingOrOverAnEmptySpot) {
  addLine(props(), {-5, 0, 0}, {5, 0, 0});
  struct Case {
    const char* name;
    std::function<void()> arrange;
    std::vector<std::string> calls;
  };
  const std::vector<Case> cases = {
      {"empty spot",
       [] { testing_drawing::aimAt(0, 5); },
       {"acedGetWinNum", "acedCoordFromPixelToWorld", "ads_trans", "ads_ssgetfirst", "ads_ssget _P",
        "ads_ssget - point"}},
      {"cursor over the command line",
       [] {
         RECT r;
         GetWindowRect(sim::editor::commandLineWindow(), &r);
         sim::win::setCursor(POINT{r.left + 10, r.top + 10});
       },
       {}},
      {"cursor position unknown", [] { sim::win::setCursorFails(true); }, {}},
      {"pixel without a world point",
       [] {
         testing_drawing::aimAt(0, 0);
         sim::failAt("acedCoordFromPixelToWorld");
       },
       {"acedGetWinNum", "acedCoordFromPixelToWorld"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sim::win::setCursorFails(false);
    sim::editor::setPreviousSelection({});
    c.arrange();
    sim::clearCallLog();
    sim::editor::runCommand("Peek");
    EXPECT_EQ(tipText(), "");
    EXPECT_EQ(sim::callLogFiltered({"acedGetWinNum", "acedCoordFromPixelToWorld", "ads_trans", "ads_ss", "ads_set",
                                    "ads_ent", "acdbOpen"}),
              c.calls);
    EXPECT_TRUE(sim::editor::previousSelection().empty());
    EXPECT_TRUE(sim::balanced(kDescribeKinds)) << sim::accountReport();
  }
}

// A command of the editor's own is running: the hover gives up before it
// reads the cursor; a peek, itself a command, still describes.
TEST_F(Describe, BusyEditorGetsNoHoverDescription) {
  addLine(props(), {-5, 0, 0}, {5, 0, 0});
  sim::editor::setBusy(true);
  sim::clearCallLog();
  EXPECT_EQ(hoverAt(0, 0), "");
  EXPECT_TRUE(sim::callLogFiltered({"acedGetWinNum", "ads_"}).empty());
  EXPECT_EQ(peekAt(0, 0), "LINE: Layer 0, ByLayer, Color ByLayer\n  Length: 10.0000  Angle: 0");
  sim::editor::setBusy(false);
  EXPECT_EQ(hoverAt(1, 0), "LINE: Layer 0, ByLayer, Color ByLayer\n  Length: 10.0000  Angle: 0");
}

using DescribeDeathTest = Describe;

// A vertex list holding an object of another class whose close then fails:
// the editor's fatal-error routine ends the run.
TEST_F(DescribeDeathTest, FailedCloseOfAWrongClassVertexAborts) {
  Polyline2dParams s;
  s.vertices = {{{-4, 0, 0}, 0, 1, 1}, {{4, 0, 0}, 0, 1, 1}};
  AcDbObjectId poly = add2dPolyline(props(), s);
  appendVertexObject(poly, addLine(props(), {9, 9, 0}, {9, 8, 0}));
  testing_drawing::aimAt(0, 0);
  // Without the fault the wrong object is closed and passed over.
  EXPECT_EQ(peekAt(0, 0),
            "POLYLINE: Layer 0, ByLayer, Color ByLayer\n  Length: 8.0000\n  Open, 2 Segments  Constant width (1.0000)");
  // The two vertices close first; the third close is the line's.
  EXPECT_EXIT(
      {
        sim::failAt("AcDbObject::close", 3);
        sim::editor::runCommand("Peek");
      },
      ::testing::ExitedWithCode(sim::editor::kAbortExitStatus), "acrx_abort: Failed AcDbObject::close\\(\\)");
}
