// Tips of 3D solids (volume and surface area, with the command line tidied
// after the solid modeller) and of regions (area and perimeter), end to end.
#include <string>
#include <vector>

#include "sim/core/editor/editor.h"
#include "support/family_tips.h"

using namespace sim::db;
using family_tips::TipCase;

namespace {

const std::string kSolidHeader = "3DSOLID: Layer 0, ByLayer, Color ByLayer";
const std::string kRegionHeader = "REGION: Layer 0, ByLayer, Color ByLayer";

class DescribeSolids : public family_tips::FamilyTest {};

TEST_F(DescribeSolids, SolidTips) {
  const std::vector<TipCase> cases = {
      {"unit cube, LUPREC 2",
       [&] { addBox(props, AcGePoint3d(0.5, 0.5, 0.5), 1, 1, 1); },
       {{"LUPREC", 2}},
       0.5,
       0.5,
       kSolidHeader + "\n  Volume: 1.00  Surface area: 6.00"},
      {"box, LUPREC 4",
       [&] { addBox(props, AcGePoint3d(0, 0, 0), 2, 3, 4); },
       {},
       0,
       0,
       kSolidHeader + "\n  Volume: 24.0000  Surface area: 52.0000"},
      {"sphere, LUPREC 3",
       [&] { addSphere(props, AcGePoint3d(1, 1, 0), 1); },
       {{"LUPREC", 3}},
       1,
       1,
       kSolidHeader + "\n  Volume: 4.189  Surface area: 12.566"},
      {"mass properties fail",
       [&] {
         addBox(props, AcGePoint3d(0.5, 0.5, 0.5), 1, 1, 1);
         sim::failAt("AcDb3dSolid::getMassProp");
       },
       {{"LUPREC", 2}},
       0.5,
       0.5,
       kSolidHeader + "\n  Surface area: 6.00"},
      {"surface area fails",
       [&] {
         addBox(props, AcGePoint3d(0.5, 0.5, 0.5), 1, 1, 1);
         sim::failAt("AcDb3dSolid::getArea");
       },
       {{"LUPREC", 2}},
       0.5,
       0.5,
       kSolidHeader + "\n  Volume: 1.00"},
      {"body the editor cannot measure",
       [&] { addUnmodelledSolid(props, AcGePoint3d(0, 0, 0), AcGePoint3d(2, 2, 2)); },
       {},
       1,
       1,
       kSolidHeader},
  };
  runCases(cases);
}

// The command line gets one line feed and the prompt once per description,
// in step with the queries, whatever the mass properties give.
TEST_F(DescribeSolids, EveryDescriptionPrintsALineFeedAndPostsThePrompt) {
  const std::vector<std::string> expected = {"ads_printf", "AcDb3dSolid::getMassProp", "acedPostCommandPrompt",
                                             "AcDb3dSolid::getArea"};
  const std::vector<std::string> prefixes = {"ads_printf", "AcDb3dSolid::", "acedPostCommandPrompt"};
  for (bool fails : {false, true}) {
    SCOPED_TRACE(fails ? "mass properties fail" : "mass properties answer");
    fresh();
    addBox(props, AcGePoint3d(0.5, 0.5, 0.5), 1, 1, 1);
    for (int round = 1; round <= 2; ++round) {
      if (fails) sim::failAt("AcDb3dSolid::getMassProp");
      sim::editor::clearTranscript();
      sim::clearCallLog();
      int prompts = sim::editor::promptCount();
      EXPECT_NE(peek(0.5, 0.5), "");
      EXPECT_EQ(sim::callLogFiltered(prefixes), expected);
      EXPECT_EQ(sim::editor::promptCount(), prompts + 1);
      EXPECT_EQ(sim::editor::transcript(), "\n\nCommand: ");
    }
  }
}

TEST_F(DescribeSolids, RegionTips) {
  // A 200 by 100 rectangle: area 20000, perimeter 600.
  auto rectangle = [&] {
    sim::editor::setView(100, 50, 300);
    addRegion(props, RegionParams{{{0, 0, 0}, {200, 0, 0}, {200, 100, 0}, {0, 100, 0}}});
  };
  const std::vector<TipCase> cases = {
      {"decimal units: acres too",
       rectangle,
       {{"LUNITS", 2}},
       100,
       50,
       kRegionHeader + "\n  Area: 20000.0000 (0.4591 Ac.)  Perimeter: 600.0000"},
      {"architectural units: square feet and inches",
       rectangle,
       {{"LUNITS", 4}},
       100,
       50,
       kRegionHeader + "\n  Area: 138.8889 Sq. ft. (20000.0000 Sq. in.)  Perimeter: 50'-0\""},
      {"area fails: perimeter only",
       [&] {
         rectangle();
         sim::failAt("AcDbRegion::getArea");
       },
       {},
       100,
       50,
       kRegionHeader + "\n  Perimeter: 600.0000"},
      {"perimeter fails: area only",
       [&] {
         rectangle();
         sim::failAt("AcDbRegion::getPerimeter");
       },
       {},
       100,
       50,
       kRegionHeader + "\n  Area: 20000.0000 (0.4591 Ac.)"},
      {"small circle: no acres",
       [&] {
         addRegion(props, RegionParams{{{1, 0, 1}, {-1, 0, 1}}});
       },
       {{"LUPREC", 2}},
       0,
       0,
       kRegionHeader + "\n  Area: 3.14  Perimeter: 6.28"},
  };
  runCases(cases);
}

}  // namespace
