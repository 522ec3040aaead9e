// Small drawings with known pictures, for the drawing model and for any
// painter of it (the cairo snapshots; the Windows editor's GDI painting):
// each scene fills the drawing database with the core's calls only and
// names pixels that must be lit or dark once its display list is painted.
// No test framework and no drawing library here, so that a painter on
// either backend checks the same pixels.
//
// Every scene draws in a window of 200 x 200 pixels onto world (50, 50),
// 100 units high: world (x, y) lies in pixel column 2x, row 200 - 2y.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/acdb_bodies.h"
#include "host/acdb_dimensions.h"
#include "host/acdb_entities.h"
#include "host/acdb_images.h"
#include "host/acdb_symbols.h"
#include "host/acdb_text.h"
#include "host/acdb_viewport.h"
#include "sim/core/db/block_reference.h"
#include "sim/core/db/dimension.h"
#include "sim/core/db/entities.h"
#include "sim/core/db/generic_entity.h"
#include "sim/core/db/raster_image.h"
#include "sim/core/db/solids.h"
#include "sim/core/db/styles.h"
#include "sim/core/db/text.h"
#include "sim/core/db/viewport.h"
#include "sim/core/draw/build.h"
#include "sim/core/editor/editor.h"
#include "sim/core/editor/sysvars.h"
#include "sim/core/editor/view.h"
#include "sim/platform/control.h"

namespace picture_scenes {

constexpr int kWidth = 200;
constexpr int kHeight = 200;

// The pixel showing a world point.
struct Spot {
  int column;
  int row;
};
constexpr Spot spot(double x, double y) { return Spot{int(2 * x), int(200 - 2 * y)}; }

// A pixel the picture must show lit (any channel at 40 or more; with a
// palette colour, that colour within 8 a channel) or dark (every channel
// below 24, the background).
struct Probe {
  Spot at;
  bool lit;
  int colour;  // palette index, or -1 for any colour
  const char* what;
};

// Whether a pixel of a painted picture is as the probe says; `shown` names
// its colour for a message.
inline bool holds(const Probe& probe, sim::draw::Rgb c, std::string& shown) {
  shown = "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
  int brightest = std::max({c.r, c.g, c.b});
  if (!probe.lit) return brightest < 24;
  if (probe.colour < 0) return brightest >= 40;
  sim::draw::Rgb want = sim::draw::paletteColour(probe.colour);
  return std::abs(c.r - want.r) <= 8 && std::abs(c.g - want.g) <= 8 && std::abs(c.b - want.b) <= 8;
}

struct Scene {
  const char* name;
  void (*make)();
  std::vector<Probe> probes;
  // Its probes hold once a painter paints the list (text, which a painter
  // measures in its font), not in the list's strokes and fills.
  bool painted = false;
};

// The window and view every scene draws in.
inline void prepareView() {
  sim::editor::setDrawingWindowSize(kWidth, kHeight);
  sim::editor::setView(50, 50, 100);
  sim::editor::setVarShort("TILEMODE", 1);
}

inline sim::db::EntityProps onLayer(const char* layer, short colour = 256) {
  sim::db::EntityProps p;
  p.layer = layer;
  p.color = colour;
  return p;
}

// A light-weight polyline from (10, 50) to (90, 50), 10 wide.
inline void wideBand() {
  sim::db::addLayer("DRIVE", 2);
  sim::db::LwPolylineParams p;
  p.vertices = {{10, 50, 0, 0, 0}, {90, 50, 0, 0, 0}};
  p.constantWidth = 10;
  sim::db::addLwPolyline(onLayer("DRIVE"), p);
}

// The same line tapering from 20 wide to nothing.
inline void taper() {
  sim::db::LwPolylineParams p;
  p.vertices = {{10, 50, 0, 20, 0}, {90, 50, 0, 0, 0}};
  sim::db::addLwPolyline(onLayer("0", 3), p);
}

// A curve-fit 2D polyline through (10, 50), (50, 80) and (90, 50), 2 wide,
// without fit vertices: its curve is the circle through the three, centre
// (50, 38.33), radius 41.67, which passes (30, 74.9) above the chord's
// middle (30, 65).
inline void curveFit() {
  sim::db::Polyline2dParams p;
  p.type = AcDb::k2dFitCurvePoly;
  for (double x : {10.0, 50.0, 90.0}) {
    sim::db::Vertex2d v;
    v.position = AcGePoint3d(x, x == 50 ? 80 : 50, 0);
    v.startWidth = v.endWidth = 2;
    p.vertices.push_back(v);
  }
  sim::db::addLayer("FIT", 4);
  sim::db::add2dPolyline(onLayer("FIT"), p);
}

// A cubic spline-fit 2D polyline with only its frame (10, 20), (30, 80),
// (70, 80), (90, 20), 2 wide: the Bezier curve of the frame, through
// (50, 65), not through the frame's inner corners.
inline void splineFit() {
  sim::db::Polyline2dParams p;
  p.type = AcDb::k2dCubicSplinePoly;
  for (auto xy : {AcGePoint3d(10, 20, 0), AcGePoint3d(30, 80, 0), AcGePoint3d(70, 80, 0), AcGePoint3d(90, 20, 0)}) {
    sim::db::Vertex2d v;
    v.position = xy;
    v.type = AcDb::k2dSplineCtlVertex;
    v.startWidth = v.endWidth = 2;
    p.vertices.push_back(v);
  }
  sim::db::add2dPolyline(onLayer("0", 5), p);
}

// A solid hatch of the square (20, 20)-(80, 80) with the island
// (40, 40)-(60, 60), as the drawing reader makes it.
inline void solidHatch() {
  auto square = [](double lo, double hi) {
    return std::vector<AcGePoint3d>{AcGePoint3d(lo, lo, 0), AcGePoint3d(hi, lo, 0), AcGePoint3d(hi, hi, 0),
                                    AcGePoint3d(lo, hi, 0)};
  };
  sim::db::GenericShape shape;
  shape.paths = {{square(20, 80), true}, {square(40, 60), true}};
  shape.fills = {square(20, 80), square(40, 60)};
  sim::db::addGenericEntity(onLayer("0", 1), "HATCH", shape);
}

// Paper space: a viewport of 40 x 40 centred on (50, 50) of the sheet onto
// model space around (500, 500), 400 high (scale 1/10). Model space holds
// a solid square (400, 400)-(600, 600), shown as (40, 40)-(60, 60) on the
// sheet, and one around (800, 500), which would lie at (80, 50), outside
// the viewport.
inline void viewportScene() {
  auto square = [](double cx, double cy, double half) {
    return std::vector<AcGePoint3d>{AcGePoint3d(cx - half, cy - half, 0), AcGePoint3d(cx + half, cy - half, 0),
                                    AcGePoint3d(cx + half, cy + half, 0), AcGePoint3d(cx - half, cy + half, 0)};
  };
  for (double cx : {500.0, 800.0}) {
    sim::db::GenericShape shape;
    shape.paths = {{square(cx, 500, cx == 500 ? 100 : 50), true}};
    shape.fills = {shape.paths[0].points};
    sim::db::addGenericEntity(onLayer("0", 3), "SOLID", shape);
  }
  sim::db::ViewportParams vp;
  vp.center = AcGePoint3d(50, 50, 0);
  vp.width = vp.height = 40;
  vp.viewCenter = AcGePoint2d(500, 500);
  vp.viewHeight = 400;
  sim::db::addViewport(onLayer("0", 7), vp);
  sim::editor::setVarShort("TILEMODE", 0);
}

// An image covering (20, 20)-(80, 80), clipped to the triangle of its
// pixels (0, 0), (60, 0), (0, 60): world (20, 20), (80, 20), (20, 80).
inline void clippedImage() {
  sim::db::ImageDefParams def;
  def.sourceFileName = "site.png";
  def.width = def.height = 60;
  sim::db::RasterImageParams p;
  p.definition = sim::db::addImageDef(def);
  p.origin = AcGePoint3d(20, 20, 0);
  p.width = p.height = 60;
  p.clipped = true;
  p.clipBoundaryType = AcDbRasterImage::kPoly;
  p.clipBoundary = {AcGePoint2d(0, 0), AcGePoint2d(60, 0), AcGePoint2d(0, 60)};
  sim::db::addRasterImage(onLayer("0", 2), p);
}

// A text 10 high on the baseline y = 40 from x = 10: three capitals W
// underlined (%%u), then three overlined (%%o), some 40 wide each. The line
// under stands 2 below the baseline, the line over 12 above it.
inline void underlinedText() {
  sim::db::TextParams t;
  t.text = "%%uWWW%%u%%oWWW";
  t.position = AcGePoint3d(10, 40, 0);
  t.height = 10;
  sim::db::addText(onLayer("0", 3), t);
}

// Nothing drawn; the cursor over client pixel (120, 60), the crosshair's
// lines a quarter of the window long.
constexpr Spot kCursor{120, 60};
inline void crosshair() {
  sim::editor::setVarShort("CURSORSIZE", 25);  // lines of 50 pixels in this window
  POINT p{kCursor.column, kCursor.row};
  ClientToScreen(sim::editor::drawingWindow(), &p);
  sim::win::setCursor(p);
}

// The scenes and their pixels.
inline const std::vector<Scene>& scenes() {
  static const std::vector<Scene> all = {
      {"wide band",
       wideBand,
       {{spot(50, 53.5), true, 2, "the band, 3.5 above its centre line"},
        {spot(50, 46.5), true, 2, "the band, 3.5 below it"},
        {spot(15, 50), true, 2, "the band near its start"},
        {spot(50, 57), false, -1, "beyond the band's edge"},
        {spot(50, 43), false, -1, "beyond its other edge"},
        {spot(5, 50), false, -1, "before its start"}}},
      {"tapering band",
       taper,
       {{spot(15, 57.5), true, 3, "wide near the start"},
        {spot(15, 42.5), true, 3, "both sides of it"},
        {spot(80, 50), true, 3, "the narrow end's middle"},
        {spot(80, 53), false, -1, "beside the narrow end"},
        {spot(50, 57), false, -1, "outside the taper halfway"}}},
      {"curve-fit polyline",
       curveFit,
       {{spot(50, 80), true, 4, "its middle fit point"},
        {spot(30, 74.9), true, 4, "the fit curve above the chord"},
        {spot(70, 74.9), true, 4, "the fit curve on the other side"},
        {spot(30, 65), false, -1, "the middle of the chord it does not follow"}}},
      {"spline-fit polyline",
       splineFit,
       {{spot(50, 65), true, 5, "the spline's middle"},
        {spot(10.5, 21), true, 5, "near the frame's first point"},
        {spot(30, 79), false, -1, "a corner of the frame"},
        {spot(50, 79), false, -1, "the frame's top"}}},
      {"solid hatch",
       solidHatch,
       {{spot(30, 30), true, 1, "inside the boundary"},
        {spot(70, 50), true, 1, "inside, beside the island"},
        {spot(50, 50), false, -1, "the island"},
        {spot(10, 10), false, -1, "outside"}}},
      {"viewport",
       viewportScene,
       {{spot(50, 50), true, 3, "model space's square at a tenth of its size"},
        {spot(42, 58), true, 3, "its corner, at (42, 58) of the sheet"},
        {spot(35, 50), false, -1, "model space around the square"},
        {spot(80, 50), false, -1, "the other square, outside the viewport"},
        {spot(30, 50), true, 7, "the viewport's frame"}}},
      {"clipped image",
       clippedImage,
       {{spot(30, 30), true, -1, "the image inside its clip boundary"},
        {spot(70, 70), false, -1, "the image clipped away"},
        {spot(20, 50), true, 2, "the clip boundary as its frame"}}},
      {"underlined and overlined text",
       underlinedText,
       {{spot(30, 38), true, 3, "the line under the first capitals"},
        {spot(75, 38), false, -1, "no line under the last ones"},
        {spot(75, 52), true, 3, "the line over the last capitals"},
        {spot(25, 52), false, -1, "no line over the first ones"}},
       true},
      {"crosshair",
       crosshair,
       {{{kCursor.column, kCursor.row}, true, 7, "the cursor's pixel"},
        {{kCursor.column + 8, kCursor.row}, true, 7, "the horizontal line"},
        {{kCursor.column, kCursor.row - 8}, true, 7, "the vertical line"},
        {{kCursor.column + 3, kCursor.row + 3}, true, 7, "a corner of the pick box"},
        {{kCursor.column + 6, kCursor.row + 6}, false, -1, "between the lines"}}},
  };
  return all;
}

}  // namespace picture_scenes
