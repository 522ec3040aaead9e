// Pictures as the editor's snapshots paint them: the scenes of
// support/picture_scenes.h painted with the snapshots' cairo painter and
// checked at their pixels, and the site plan's snapshot from the editor
// itself. No picture is compared byte for byte: only pixels at known
// places, so that font rendering does not matter.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "sim/core/draw/build.h"
#include "sim/core/editor/view.h"
#include "sim/core/world.h"
#include "sim/platform/font_metrics.h"
#include "support/editor_process.h"
#include "support/picture_scenes.h"
#include "tools/vistrel-editor/snapshot_paint.h"

namespace {

using sim::draw::Rgb;
namespace ps = picture_scenes;

// The pixels of an image surface (ours or read from a PNG file).
class Picture {
 public:
  explicit Picture(cairo_surface_t* s) : mSurface(s) { cairo_surface_flush(s); }
  ~Picture() { cairo_surface_destroy(mSurface); }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  bool ok() const { return cairo_surface_status(mSurface) == CAIRO_STATUS_SUCCESS && width() > 0; }
  int width() const { return cairo_image_surface_get_width(mSurface); }
  int height() const { return cairo_image_surface_get_height(mSurface); }
  Rgb at(int x, int y) const {
    const unsigned char* data = cairo_image_surface_get_data(mSurface);
    uint32_t v = *reinterpret_cast<const uint32_t*>(data + y * cairo_image_surface_get_stride(mSurface) + x * 4);
    return Rgb{uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
  }
  cairo_surface_t* surface() const { return mSurface; }

 private:
  cairo_surface_t* mSurface;
};

bool lit(Rgb c) { return std::max({c.r, c.g, c.b}) >= 40; }
bool dark(Rgb c) { return std::max({c.r, c.g, c.b}) < 24; }
bool yellowish(Rgb c) { return c.r >= 96 && c.g >= 96 && c.b < 48; }
bool near(Rgb a, Rgb b) { return std::abs(a.r - b.r) <= 8 && std::abs(a.g - b.g) <= 8 && std::abs(a.b - b.b) <= 8; }
std::string show(Rgb c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

TEST(SnapshotPictures, PaintsEachSceneWhereItsPixelsSay) {
  // Text finds its faces through fontconfig, whose configuration the editor
  // loads before it paints and gives back when it ends: so does this test.
  ASSERT_TRUE(sim::win::loadFontConfiguration());
  for (const ps::Scene& scene : ps::scenes()) {
    sim::reset();
    ps::prepareView();
    scene.make();
    Picture picture(cairo_image_surface_create(CAIRO_FORMAT_RGB24, ps::kWidth, ps::kHeight));
    cairo_t* cr = cairo_create(picture.surface());
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    vistrel::paintDisplayList(cr, sim::draw::buildDisplayList(sim::editor::currentView()));
    cairo_destroy(cr);
    cairo_surface_flush(picture.surface());
    for (const ps::Probe& probe : scene.probes) {
      std::string shown;
      EXPECT_TRUE(ps::holds(probe, picture.at(probe.at.column, probe.at.row), shown))
          << scene.name << ": " << probe.what << " shows " << shown;
    }
  }
  sim::reset();
  cairo_debug_reset_static_data();
}

// The site plan's picture from the editor at its extents: nothing touches
// the border, the drive is a band as wide as the drive (10 to 14 feet at
// about 3.5 pixels a foot), and its turning circle's arc, the lowest thing
// in the drawing, is drawn whole above the bottom edge.
TEST(SnapshotPictures, ShowsTheWholeSitePlanWithItsDriveAsABand) {
  TempDir dir;
  writeWholeFile(dir.file("empty.scr"), "");
  EditorRun run =
      runEditorIn(dir.path(), "'" VISTREL_SOURCE_DIR "/examples/site-plan.dxf' --script '" + dir.file("empty.scr") +
                                  "' --snapshot '" + dir.file("s.png") + "' --registry '" + dir.file("r.reg") + "'");
  ASSERT_EQ(run.status, 0) << run.out;
  Picture picture(cairo_image_surface_create_from_png(dir.file("s.png").c_str()));
  ASSERT_TRUE(picture.ok());
  int w = picture.width(), h = picture.height();
  ASSERT_EQ(w, 1024);
  ASSERT_EQ(h, 640);
  for (int x = 0; x < w; ++x)
    for (int y : {0, 1, 2, h - 3, h - 2, h - 1}) ASSERT_TRUE(dark(picture.at(x, y))) << x << ", " << y;
  for (int y = 0; y < h; ++y)
    for (int x : {0, 1, 2, w - 3, w - 2, w - 1}) ASSERT_TRUE(dark(picture.at(x, y))) << x << ", " << y;
  Rgb yellow = sim::draw::paletteColour(2);
  int widest = 0, lowest = -1;
  for (int y = 0; y < h; ++y) {
    int run = 0;
    for (int x = 0; x < w; ++x) {
      run = near(picture.at(x, y), yellow) ? run + 1 : 0;
      widest = std::max(widest, run);
      if (yellowish(picture.at(x, y))) lowest = y;
    }
  }
  EXPECT_GE(widest, 30) << "the drive filled across its width";
  EXPECT_LE(widest, 60);
  EXPECT_GT(lowest, h - 40) << "the arc at the bottom of the picture";
  EXPECT_LT(lowest, h - 4) << "and inside it";
  cairo_debug_reset_static_data();
}

// A drawing file's hatches, 2D solid and curve-fit polyline through the
// reader into the editor's picture: inside a frame of (0, 0)-(160, 100)
// that the editor zooms to in a window of 1040 x 650 (6.25 pixels a unit,
// 2 percent to spare at the top and bottom).
TEST(SnapshotPictures, FillsSolidHatchesAndSolidsOfADrawingFileAndDrawsItsFitCurves) {
  auto line = [](double x0, double y0, double x1, double y1) {
    return "0\nLINE\n8\n0\n10\n" + std::to_string(x0) + "\n20\n" + std::to_string(y0) + "\n11\n" + std::to_string(x1) +
           "\n21\n" + std::to_string(y1) + "\n";
  };
  auto edge = [](double x0, double y0, double x1, double y1) {
    return "72\n1\n10\n" + std::to_string(x0) + "\n20\n" + std::to_string(y0) + "\n11\n" + std::to_string(x1) +
           "\n21\n" + std::to_string(y1) + "\n";
  };
  // Boundaries: a polyline path (the square 20-80) and a path of edges
  // (the island 40-60); a second hatch with a pattern fills nothing.
  auto hatch = [&](const char* pattern, int solid, double x0, double x1) {
    std::string h = "0\nHATCH\n8\n0\n62\n1\n10\n0\n20\n0\n30\n0\n210\n0\n220\n0\n230\n1\n2\n" + std::string(pattern) +
                    "\n70\n" + std::to_string(solid) + "\n71\n0\n91\n2\n";
    h += "92\n2\n72\n0\n73\n1\n93\n4\n";
    for (auto [x, y] : {std::pair{x0, 20.0}, {x1, 20.0}, {x1, 80.0}, {x0, 80.0}})
      h += "10\n" + std::to_string(x) + "\n20\n" + std::to_string(y) + "\n";
    double m0 = x0 + (x1 - x0) / 3, m1 = x1 - (x1 - x0) / 3;
    h += "97\n0\n92\n0\n93\n4\n" + edge(m0, 40, m1, 40) + edge(m1, 40, m1, 60) + edge(m1, 60, m0, 60) +
         edge(m0, 60, m0, 40) + "97\n0\n75\n0\n76\n1\n98\n0\n";
    return h;
  };
  std::string entities = line(0, 0, 160, 0) + line(160, 0, 160, 100) + line(160, 100, 0, 100) + line(0, 100, 0, 0) +
                         hatch("SOLID", 1, 20, 80) + hatch("ANSI31", 0, 100, 130) +
                         "0\nSOLID\n8\n0\n62\n3\n10\n140\n20\n20\n11\n150\n21\n20\n12\n140\n22\n30\n13\n150\n"
                         "23\n30\n" +
                         "0\nPOLYLINE\n8\n0\n62\n4\n66\n1\n10\n0\n20\n0\n30\n0\n70\n2\n";
  for (auto [x, y] : {std::pair{10.0, 88.0}, {30.0, 96.0}, {50.0, 88.0}})
    entities += "0\nVERTEX\n8\n0\n10\n" + std::to_string(x) + "\n20\n" + std::to_string(y) + "\n";
  entities += "0\nSEQEND\n8\n0\n";
  TempDir dir;
  writeWholeFile(dir.file("fills.dxf"),
                 "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + entities +
                     "0\nENDSEC\n0\nEOF\n");
  writeWholeFile(dir.file("empty.scr"), "");
  EditorRun run =
      runEditorIn(dir.path(), "'" + dir.file("fills.dxf") + "' --window 1040x650 --script '" + dir.file("empty.scr") +
                                  "' --snapshot '" + dir.file("s.png") + "' --registry '" + dir.file("r.reg") + "'");
  ASSERT_EQ(run.status, 0) << run.out;
  Picture picture(cairo_image_surface_create_from_png(dir.file("s.png").c_str()));
  ASSERT_TRUE(picture.ok());
  auto at = [&](double x, double y) { return picture.at(int(520 + (x - 80) * 6.25), int(325 - (y - 50) * 6.25)); };
  struct Probe {
    double x, y;
    int colour;  // -1: dark
    const char* what;
  };
  const Probe probes[] = {
      {30, 30, 1, "the solid hatch"},
      {70, 50, 1, "the solid hatch beside its island"},
      {50, 50, -1, "the island"},
      {115, 30, -1, "inside the patterned hatch"},
      {145, 25, 3, "the 2D solid"},
      {20, 94.22, 4, "the curve-fit polyline on its circle"},
      {20, 92, -1, "the chord it does not follow"},
  };
  for (const Probe& p : probes) {
    Rgb c = at(p.x, p.y);
    if (p.colour < 0)
      EXPECT_TRUE(dark(c)) << p.what << " shows " << show(c);
    else
      EXPECT_TRUE(p.colour == 4 ? lit(c) : near(c, sim::draw::paletteColour(p.colour)))
          << p.what << " shows " << show(c);
  }
  // The patterned hatch's boundary, a line one pixel wide somewhere near x = 100.
  bool boundary = false;
  for (int dx = -2; dx <= 2; ++dx) boundary = boundary || lit(picture.at(int(520 + 20 * 6.25) + dx, 325));
  EXPECT_TRUE(boundary);
  cairo_debug_reset_static_data();
}

}  // namespace
