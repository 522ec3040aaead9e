// What the drawing window shows, as a list of primitives in the window's
// pixels: built by the drawing model from the drawing database and the view
// (sim/core/draw), painted by a thin renderer on each backend (cairo for
// the editor's snapshots, GDI in the Windows editor). The list decides
// everything a picture shows: what is visible, tessellation, widths, fit
// curves, colours, clipping to viewports, the crosshair; a renderer only
// strokes, fills, writes text and clips.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "host/acdb.h"
#include "host/hostapi.h"

namespace sim::draw {

// A colour of the screen.
struct Rgb {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
  bool operator!=(const Rgb& o) const { return !(*this == o); }
};

// The drawing window's background.
constexpr Rgb kBackground{0, 0, 0};

// A point of the window's client area in pixels, x to the right, y down:
// pixel (i, j) covers [i, i + 1) x [j, j + 1), its centre at
// (i + 0.5, j + 0.5).
struct Pixel {
  double x = 0;
  double y = 0;
};

// A chain of straight segments, `width` pixels wide (mitred joints, butt
// ends). A single point is a dot.
struct Stroke {
  std::vector<Pixel> points;
  bool closed = false;
  double width = 1;
  Rgb colour;
  AcDbObjectId entity;  // the entity drawn; null for the crosshair
};

// Polygons filled together: under the even-odd rule (inner loops make
// holes), or as their union (the pieces of a band, no seams between them).
struct Fill {
  std::vector<std::vector<Pixel>> rings;
  Rgb colour;
  AcDbObjectId entity;
  bool evenOdd = true;
};

// How a text run lies along its baseline from `at`.
enum class TextAlign {
  kLeft,     // starts at `at`
  kCenter,   // is centred on `at`
  kRight,    // ends at `at`
  kAligned,  // starts at `at`, `span` long, its height scaled with its width
  kFit,      // starts at `at`, `span` long, only its width scaled
};

// A stretch of a run's characters, [from, to), that the editor draws with
// a line under it (%%u) or over it (%%o).
struct TextLine {
  size_t from = 0;
  size_t to = 0;
  bool over = false;
};

// Where those lines stand across the baseline, in heights of the run's
// capitals up from it, and how thick they are.
constexpr double kUnderlineAt = -0.2;
constexpr double kOverlineAt = 1.2;
constexpr double kTextLineThickness = 0.08;

// One line of text on a baseline through `at`.
struct TextRun {
  std::string text;             // code page 1252, as the editor draws it (control codes resolved)
  std::vector<TextLine> lines;  // underlined and overlined stretches of `text`
  Pixel at;
  TextAlign align = TextAlign::kLeft;
  double span = 0;         // aligned and fit: the baseline's length in pixels
  double height = 0;       // of capitals, pixels
  double angle = 0;        // of the baseline, radians counter-clockwise on the screen
  double widthFactor = 1;  // characters wider (> 1) or narrower than the font's
  double oblique = 0;      // slant of the characters from upright, radians, positive to the right
  std::string face;        // the font's family ("Arial")
  Rgb colour;
  AcDbObjectId entity;
};

// Where a painter puts a run's characters, given how wide the run is in its
// font at its height (`advance`, pixels): scaled along and across the
// baseline, and starting `start` pixels along it from `at`.
struct TextPlacement {
  double along = 1;
  double across = 1;
  double start = 0;
};
HOSTAPI TextPlacement placeText(const TextRun& run, double advance);

// Primitives up to the matching ClipEnd are drawn only inside the polygon
// (a viewport's frame). Clips do not nest.
struct ClipBegin {
  std::vector<Pixel> polygon;
};
struct ClipEnd {};

using Primitive = std::variant<Stroke, Fill, TextRun, ClipBegin, ClipEnd>;

// A rectangle of a window's pixels: [left, right) across, [top, bottom) down.
struct PixelRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// The primitives in painting order, later ones over earlier ones.
struct DisplayList {
  std::vector<Primitive> items;
  // Building stopped at its budget (a drawing with more to show than a
  // picture takes): what there is was drawn first.
  bool truncated = false;
};

// The part of a window `width` by `height` that a primitive may have painted
// (all of it for a text run or a clip), for putting back what lay under it.
HOSTAPI PixelRect paintedBounds(const Primitive& primitive, int width, int height);
// A segment cut to a rectangle (Liang-Barsky); false when none of it lies
// inside.
HOSTAPI bool clipSegment(double left, double top, double right, double bottom, Pixel& p, Pixel& q);

}  // namespace sim::draw
