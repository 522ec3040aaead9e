// What the editor shows of the repository's drawings, on the real system
// under Wine and on the substitute alike: a pixel of the drawing window
// (1024 x 640, zoomed to the drawing's extents at start) over one entity of
// each drawing, and the tip that a rest there shows, as the Linux editor's
// describe-all gives it (tests/drawings/golden/, which the Linux tests
// compare with the editor; describe-all rests in the view the editor opens
// with, for these drawings).
#pragma once

namespace drawing_expectations {

struct RestTip {
  const char* drawing;  // relative to the repository
  const char* handle;
  int x, y;         // the pixel rested on
  const char* tip;  // its lines, each ending in a line feed
};

constexpr RestTip kRestTips[] = {
    {"examples/site-plan.dxf", "94", 507, 574,
     "LINE: Layer Property, ByLayer, Color ByLayer\n  Length: 120.93  Bearing: N 82d52' E\n"},
    {"tests/drawings/librecad_dim_sample.dxf", "EF", 618, 99,
     "LINE: Layer 0, ByLayer, Color 253\n  Length: 59.2174  Angle: 180.00\n"},
    {"tests/drawings/jscad_splines.dxf", "4D", 220, 628,
     "SPLINE: Layer 0, ByLayer, Color ByLayer\n  Length: 85.2105  Area: 270.0000\n"},
    {"tests/drawings/ezdxf_images.dxf", "94", 330, 56,
     "IMAGE: Layer Image, ByLayer, Color ByLayer\n  Image: .\\image1.jpg\n  Scale: 0.0305  Rotation: 0\n"
     "  Brightness: 50, Contrast: 50, Fade: 0\n"},
    {"tests/drawings/ezdxf_usa.dxf", "87", 669, 222,
     "LWPOLYLINE: Layer Borders, ByLayer, White\n  Length: 4.8692  Area: 1.1083\n  Closed, 52 Segments\n"},
    // Binary DXF, its region's body binary ASM in the ACDSDATA section.
    {"tests/drawings/libredwg_example_2018_binary.dxf", "176", 21, 207,
     "REGION: Layer Tavolo 3, ByLayer, Color ByLayer\n  Area: 12910556.4119 (296.3856 Ac.)  Perimeter: 14466.8748\n"},
};

// The site plan's eastern property line, (120, 15) to (135, 160), drawn in
// red (its layer's colour 1) with nothing over it; left of the lot, world
// (-100, 40) to (-20, 120) holds nothing.
constexpr double kLineFromX = 120, kLineFromY = 15, kLineToX = 135, kLineToY = 160;
constexpr int kLineColour = 1;
constexpr double kEmptyLoX = -100, kEmptyLoY = 40, kEmptyHiX = -20, kEmptyHiY = 120;
// Its label "LOT 12  PARCEL 0412-07", 4 high from (10, 135) in white: its
// capitals fill the box from there to (80, 139) in part.
constexpr double kLabelLoX = 10, kLabelLoY = 135, kLabelHiX = 80, kLabelHiY = 139;

}  // namespace drawing_expectations
