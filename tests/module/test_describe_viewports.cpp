// Tips of paper-space viewports (plot scale as a fraction, perspective,
// hidden-line plotting) and of dimensions (style, style override in the
// "ACAD" extended data, text override), end to end.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "support/family_tips.h"

using namespace sim::db;
using family_tips::TipCase;

namespace {

const std::string kViewportHeader = "VIEWPORT: Layer 0, ByLayer, Color ByLayer";
const std::string kDimensionHeader = "DIMENSION: Layer 0, ByLayer, Color ByLayer";

class DescribeViewports : public family_tips::FamilyTest {
 protected:
  // A viewport 8 wide centred on the origin of the sheet, the sheet shown;
  // its left edge passes through (-4, 0).
  void viewport(double height, double viewHeight, bool perspective = false, bool hidden = false) {
    sim::editor::setVarShort("TILEMODE", 0);
    ViewportParams params;
    params.width = 8;
    params.height = height;
    params.viewHeight = viewHeight;
    params.perspective = perspective;
    params.hiddenLinesRemoved = hidden;
    addViewport(props, params);
  }
  TipCase scaleCase(const char* name, double height, double viewHeight, const std::string& details) {
    return {name, [=] { viewport(height, viewHeight); }, {}, -4, 0, kViewportHeader + details};
  }
};

TEST_F(DescribeViewports, ScaleTips) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<TipCase> cases = {
      scaleCase("1/48", 1, 48, "\n  Scale: 1/48"),
      scaleCase("3/4", 3, 4, "\n  Scale: 3/4"),
      scaleCase("2/15", 1, 7.5, "\n  Scale: 2/15"),
      scaleCase("1/24", 10, 240, "\n  Scale: 1/24"),
      scaleCase("full size", 1, 1, "\n  Scale: 1.0000"),
      scaleCase("twice", 2, 1, "\n  Scale: 2.0000"),
      // 3 + 1e-7 times every n up to 1000 lands just above a whole number.
      scaleCase("no small fraction fits", 1, 3 + 1e-7, "\n  Scale: 1/3.0000"),
      // 1/(1/3 + 1e-12) lies a hair below 3: accepted as 1/3.
      scaleCase("just below a whole number", 1.0 / 3 + 1e-12, 1, "\n  Scale: 1/3"),
      // Heights that give no meaningful scale: no scale fact at all.
      scaleCase("zero height", 0, 48, ""),
      scaleCase("zero view height", 1, 0, ""),
      scaleCase("negative height", -1, 48, ""),
      scaleCase("view height not a number", 1, nan, ""),
      scaleCase("infinite view height", 1, inf, ""),
  };
  runCases(cases);
}

TEST_F(DescribeViewports, PerspectiveAndHiddenLineTips) {
  const std::vector<TipCase> cases = {
      {"perspective: same line",
       [&] { viewport(1, 48, true); },
       {},
       -4,
       0,
       kViewportHeader + "\n  Scale: 1/48  (Perspective)"},
      {"perspective and hidden lines",
       [&] { viewport(1, 48, true, true); },
       {},
       -4,
       0,
       kViewportHeader + "\n  Scale: 1/48  (Perspective)\n  Plots w/ hidden lines removed"},
      {"hidden lines, no scale: an empty first line",
       [&] { viewport(0, 48, false, true); },
       {},
       -4,
       0,
       kViewportHeader + "\n\n  Plots w/ hidden lines removed"},
  };
  runCases(cases);
}

// In model space (TILEMODE 1) the sheet's viewports are not picked.
TEST_F(DescribeViewports, ViewportsArePickedOnlyOnTheSheet) {
  viewport(1, 48);
  sim::editor::setVarShort("TILEMODE", 1);
  EXPECT_EQ(peek(-4, 0), "");
}

class DescribeDimensions : public family_tips::FamilyTest {
 protected:
  // Extended data of "ACAD" from its groups, each a code and a text; the
  // buffers live as long as the fixture.
  const resbuf* chain(const std::vector<std::pair<short, std::string>>& groups) {
    texts.emplace_back();
    std::vector<resbuf>& buffers = buffersOf.emplace_back(groups.size());
    std::vector<std::string>& held = texts.back();
    held.reserve(groups.size());
    for (size_t i = 0; i < groups.size(); ++i) {
      buffers[i].restype = groups[i].first;
      if (groups[i].first == 1070) {
        buffers[i].resval.rint = short(std::stoi(groups[i].second));
      } else if (groups[i].first == 1040) {
        buffers[i].resval.rreal = std::stod(groups[i].second);
      } else {
        held.push_back(groups[i].second);
        buffers[i].resval.rstring = const_cast<char*>(held.back().c_str());
      }
      buffers[i].rbnext = i + 1 < groups.size() ? &buffers[i + 1] : nullptr;
    }
    return buffers.empty() ? nullptr : &buffers[0];
  }
  // A rotated dimension along the x axis through the origin.
  void dimension(const std::string& style, const std::string& text, const resbuf* xdata) {
    DimensionParams params;
    params.style = style;
    params.text = text;
    params.point13 = AcGePoint3d(-3, -1, 0);
    params.point14 = AcGePoint3d(3, -1, 0);
    params.defPoint = AcGePoint3d(3, 0, 0);
    params.textPosition = AcGePoint3d(0, 0.5, 0);
    params.acadXData = xdata;
    addDimension(props, params);
  }
  std::vector<std::vector<resbuf>> buffersOf;
  std::vector<std::vector<std::string>> texts;
};

TEST_F(DescribeDimensions, OverrideTips) {
  const std::string plain = kDimensionHeader + "\n  Style: STANDARD\n  No Overrides, Default Text";
  const std::string styled = kDimensionHeader + "\n  Style: STANDARD\n  *Style Override, Default Text";
  const std::vector<TipCase> cases = {
      {"no extended data", [&] { dimension("STANDARD", "", nullptr); }, {}, 3, -0.5, plain},
      {"DSTYLE with an empty brace",
       [&] {
         dimension("STANDARD", "", chain({{1000, "DSTYLE"}, {1002, "{"}, {1002, "}"}}));
       },
       {},
       3,
       -0.5,
       plain},
      {"DSTYLE with a setting in the brace",
       [&] {
         dimension("STANDARD", "", chain({{1000, "DSTYLE"}, {1002, "{"}, {1070, "40"}, {1040, "2.5"}, {1002, "}"}}));
       },
       {},
       3,
       -0.5,
       styled},
      {"a text before DSTYLE is passed over",
       [&] {
         dimension("STANDARD", "", chain({{1000, "NOTE"}, {1000, "DSTYLE"}, {1002, "{"}, {1070, "3"}, {1002, "}"}}));
       },
       {},
       3,
       -0.5,
       styled},
      {"DSTYLE without a brace",
       [&] {
         dimension("STANDARD", "", chain({{1000, "DSTYLE"}, {1070, "40"}}));
       },
       {},
       3,
       -0.5,
       plain},
      {"brace that ends the chain",
       [&] {
         dimension("STANDARD", "", chain({{1000, "DSTYLE"}, {1002, "{"}}));
       },
       {},
       3,
       -0.5,
       plain},
      {"place-holder with a unit word", [&] { dimension("STANDARD", "<> mm", nullptr); }, {}, 3, -0.5, plain},
      {"digits and a unit word",
       [&] { dimension("STANDARD", "12 mm", nullptr); },
       {},
       3,
       -0.5,
       kDimensionHeader + "\n  Style: STANDARD\n  No Overrides, *Text Override"},
      {"own style",
       [&] { dimension("Arch", "", nullptr); },
       {},
       3,
       -0.5,
       kDimensionHeader + "\n  Style: Arch\n  No Overrides, Default Text"},
      {"no style record: an empty first line",
       [&] { dimension("", "", nullptr); },
       {},
       3,
       -0.5,
       kDimensionHeader + "\n\n  No Overrides, Default Text"},
  };
  runCases(cases);
}

// Arc length and large radial dimensions are dimensions of their own
// kinds: the dimension row describes them under their own names.
TEST_F(DescribeDimensions, ArcLengthAndLargeRadialDimensionsAreDescribedAsDimensions) {
  auto kind = [&](DimensionKind k, const std::string& text, const resbuf* xdata) {
    DimensionParams params;
    params.kind = k;
    params.text = text;
    params.point13 = AcGePoint3d(-3, 0, 0);
    params.point14 = AcGePoint3d(3, 0, 0);
    params.point15 = AcGePoint3d(0, -3, 0);
    params.defPoint = AcGePoint3d(0, 1, 0);
    params.textPosition = AcGePoint3d(0, 1.5, 0);
    params.acadXData = xdata;
    addDimension(props, params);
  };
  const std::string arc = "ARC_DIMENSION: Layer 0, ByLayer, Color ByLayer\n  Style: STANDARD\n  ";
  const std::string large = "LARGE_RADIAL_DIMENSION: Layer 0, ByLayer, Color ByLayer\n  Style: STANDARD\n  ";
  const std::vector<TipCase> cases = {
      {"arc length",
       [&] { kind(DimensionKind::kArcLength, "", nullptr); },
       {},
       0,
       1.5,
       arc + "No Overrides, Default Text"},
      {"arc length with a style override",
       [&] {
         kind(DimensionKind::kArcLength, "", chain({{1000, "DSTYLE"}, {1002, "{"}, {1070, "40"}, {1002, "}"}}));
       },
       {},
       0,
       1.5,
       arc + "*Style Override, Default Text"},
      {"large radial with its own text",
       [&] { kind(DimensionKind::kLargeRadial, "R 12", nullptr); },
       {},
       0,
       1.5,
       large + "No Overrides, *Text Override"},
  };
  runCases(cases);
}

// The extended data chain and the text copy are given back, and the style
// record is closed before the dimension.
TEST_F(DescribeDimensions, StyleRecordAndCopiesAreGivenBack) {
  dimension("STANDARD", "<>", chain({{1000, "DSTYLE"}, {1002, "{"}, {1070, "40"}, {1002, "}"}}));
  sim::clearCallLog();
  EXPECT_NE(peek(3, -0.5), "");
  EXPECT_EQ(sim::callLogFiltered({"acdbOpen", "AcDbObject::close", "AcDbObject::xData"}),
            (std::vector<std::string>{"acdbOpenAcDbEntity DIMENSION", "acdbOpenAcDbObject DIMSTYLE",
                                      "AcDbObject::close DIMSTYLE", "AcDbObject::xData ACAD",
                                      "AcDbObject::xData PE_URL", "AcDbObject::close DIMENSION"}));
}

}  // namespace
