// The drawing model's display list: which primitives a drawing gives, and
// where, before any painter paints them. Built with the core alone, so that
// these checks hold for the cairo snapshots and the Windows painting alike.
#include <gtest/gtest.h>

#include <array>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "sim/core/draw/build.h"
#include "sim/core/editor/view.h"
#include "sim/core/world.h"
#include "support/picture_scenes.h"

namespace {

using namespace sim::draw;
namespace ps = picture_scenes;

template <class T>
std::vector<const T*> all(const DisplayList& list) {
  std::vector<const T*> out;
  for (const Primitive& p : list.items)
    if (auto* t = std::get_if<T>(&p)) out.push_back(t);
  return out;
}

// Crossings of a ring to the right of p (even-odd), and its winding number.
int crossings(const std::vector<Pixel>& ring, Pixel p, int* winding) {
  int count = 0;
  for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
    const Pixel &a = ring[j], &b = ring[i];
    if ((a.y > p.y) != (b.y > p.y)) {
      double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
      if (p.x < x) {
        ++count;
        *winding += b.y > a.y ? 1 : -1;
      }
    }
  }
  return count;
}

bool inside(const Fill& f, Pixel p) {
  int count = 0, winding = 0;
  for (const auto& ring : f.rings) count += crossings(ring, p, &winding);
  return f.evenOdd ? count % 2 == 1 : winding != 0;
}

double segmentDistance(Pixel p, Pixel a, Pixel b) {
  double dx = b.x - a.x, dy = b.y - a.y, l = dx * dx + dy * dy;
  double t = l > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l, 0.0, 1.0) : 0;
  return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

bool touches(const Stroke& s, Pixel p) {
  size_t n = s.points.size();
  for (size_t i = 0; i + 1 < n + (s.closed ? 1 : 0); ++i)
    if (segmentDistance(p, s.points[i], s.points[(i + 1) % n]) <= s.width / 2) return true;
  return false;
}

// The colour the list shows at the centre of a pixel, the last primitive
// over it winning; null when only the background is there.
const Rgb* shownAt(const DisplayList& list, ps::Spot spot) {
  Pixel p{spot.column + 0.5, spot.row + 0.5};
  const Rgb* shown = nullptr;
  const ClipBegin* clip = nullptr;
  for (const Primitive& item : list.items) {
    if (auto* c = std::get_if<ClipBegin>(&item)) clip = c;
    if (std::holds_alternative<ClipEnd>(item)) clip = nullptr;
    if (clip && !inside(Fill{{clip->polygon}, {}, {}, true}, p)) continue;
    if (auto* s = std::get_if<Stroke>(&item); s && touches(*s, p)) shown = &s->colour;
    if (auto* f = std::get_if<Fill>(&item); f && inside(*f, p)) shown = &f->colour;
  }
  return shown;
}

class DisplayListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sim::reset();
    ps::prepareView();
  }
  void TearDown() override {
    EXPECT_TRUE(sim::balanced()) << sim::accountReport();
    sim::reset();
  }
  DisplayList build() { return buildDisplayList(sim::editor::currentView()); }
  static Pixel at(double x, double y) { return Pixel{2 * x + 0.5, 200 - 2 * y + 0.5}; }
};

TEST_F(DisplayListTest, ShowsEachSceneWhereItsPixelsSay) {
  for (const ps::Scene& scene : ps::scenes()) {
    sim::reset();
    ps::prepareView();
    scene.make();
    DisplayList list = build();
    EXPECT_FALSE(list.truncated) << scene.name;
    if (scene.painted) continue;
    for (const ps::Probe& probe : scene.probes) {
      const Rgb* shown = shownAt(list, probe.at);
      EXPECT_EQ(shown != nullptr, probe.lit) << scene.name << ": " << probe.what;
      if (shown && probe.colour >= 0) {
        EXPECT_EQ(*shown, paletteColour(probe.colour)) << scene.name << ": " << probe.what;
      }
    }
  }
}

TEST_F(DisplayListTest, PlacesALineInThePixelsOfTheViewInTheColourOfItsLayer) {
  sim::db::addLayer("ROADS", 30);
  AcDbObjectId id = sim::db::addLine(ps::onLayer("ROADS"), AcGePoint3d(10, 10, 0), AcGePoint3d(90, 90, 0));
  DisplayList list = build();
  ASSERT_EQ(list.items.size(), 1u);
  auto strokes = all<Stroke>(list);
  ASSERT_EQ(strokes.size(), 1u);
  const Stroke& s = *strokes[0];
  ASSERT_EQ(s.points.size(), 2u);
  EXPECT_DOUBLE_EQ(s.points[0].x, 20.5);
  EXPECT_DOUBLE_EQ(s.points[0].y, 180.5);
  EXPECT_DOUBLE_EQ(s.points[1].x, 180.5);
  EXPECT_DOUBLE_EQ(s.points[1].y, 20.5);
  EXPECT_EQ(s.colour, (Rgb{255, 127, 0}));  // 30: orange
  EXPECT_EQ(s.entity, id);
  EXPECT_EQ(s.width, 1);
}

TEST_F(DisplayListTest, LeavesOutWhatTheEditorDoesNotShowAndResolvesColoursThroughBlocks) {
  sim::db::LayerParams off{"OFF", 1, "CONTINUOUS", true, false};
  sim::db::LayerParams frozen{"FROZEN", 1, "CONTINUOUS", false, true};
  sim::db::addLayer(off);
  sim::db::addLayer(frozen);
  sim::db::addLayer("WALLS", 5);
  sim::db::addLine(ps::onLayer("OFF"), AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0));
  sim::db::addLine(ps::onLayer("FROZEN"), AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0));
  sim::db::EntityProps hidden = ps::onLayer("0");
  hidden.invisible = true;
  sim::db::addLine(hidden, AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0));
  // A block of three lines: ByLayer on layer 0, ByBlock, and red.
  AcDbObjectId block = sim::db::addBlock("MARK");
  AcDbObjectId byLayer, byBlock, red;
  for (short c : {256, 0, 1}) {
    sim::db::EntityProps p = ps::onLayer("0", c);
    p.block = block;
    AcDbObjectId id = sim::db::addLine(p, AcGePoint3d(0, c, 0), AcGePoint3d(10, c, 0));
    (c == 256 ? byLayer : c == 0 ? byBlock : red) = id;
  }
  sim::db::addBlockReference(ps::onLayer("WALLS", 3), block, AcGePoint3d(50, 50, 0));
  sim::db::addBlockReference(ps::onLayer("FROZEN"), block, AcGePoint3d(50, 20, 0));
  DisplayList list = build();
  auto strokes = all<Stroke>(list);
  ASSERT_EQ(strokes.size(), 3u) << "only the visible reference's lines";
  for (const Stroke* s : strokes) {
    Rgb want = s->entity == byLayer   ? paletteColour(5)  // layer 0 takes the reference's layer
               : s->entity == byBlock ? paletteColour(3)  // ByBlock takes the reference's colour
               : s->entity == red     ? paletteColour(1)
                                      : Rgb{1, 2, 3};
    EXPECT_EQ(s->colour, want);
    EXPECT_DOUBLE_EQ(s->points[0].x, 100.5) << "placed at the reference";
  }
}

TEST_F(DisplayListTest, FillsAWidePolylineAcrossItsWidthAndTapersAVaryingOne) {
  ps::wideBand();
  DisplayList list = build();
  auto fills = all<Fill>(list);
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_TRUE(all<Stroke>(list).empty()) << "a band, not a line";
  double top = 1e9, bottom = -1e9, left = 1e9, right = -1e9;
  for (const auto& ring : fills[0]->rings)
    for (const Pixel& p : ring) {
      top = std::min(top, p.y), bottom = std::max(bottom, p.y);
      left = std::min(left, p.x), right = std::max(right, p.x);
    }
  EXPECT_NEAR(top, 90.5, 1e-9);  // 10 wide: 5 either side, 2 pixels a unit
  EXPECT_NEAR(bottom, 110.5, 1e-9);
  EXPECT_NEAR(left, 20.5, 1e-9);
  EXPECT_NEAR(right, 180.5, 1e-9);

  sim::reset();
  ps::prepareView();
  ps::taper();
  list = build();
  fills = all<Fill>(list);
  ASSERT_EQ(fills.size(), 1u);
  // Across the band at its start, at its middle and near its end.
  auto across = [&](double x) {
    double lo = 1e9, hi = -1e9;
    for (double y = 0; y <= 200; y += 0.05)
      if (inside(*fills[0], Pixel{2 * x + 0.5, y})) lo = std::min(lo, y), hi = std::max(hi, y);
    return hi > lo ? hi - lo : 0.0;
  };
  EXPECT_NEAR(across(10.001), 40, 0.15);
  EXPECT_NEAR(across(50), 20, 0.1);
  EXPECT_NEAR(across(89), 0.5, 0.1);
}

TEST_F(DisplayListTest, DrawsThinPolylineSegmentsAsOneLine) {
  sim::db::LwPolylineParams p;
  p.vertices = {{10, 10, 0, 0, 0}, {90, 10, 1, 0, 0}, {90, 90, 0, 0, 0}, {10, 90, 0, 0, 0}};
  p.closed = true;
  sim::db::addLwPolyline(ps::onLayer("0"), p);
  DisplayList list = build();
  auto strokes = all<Stroke>(list);
  ASSERT_EQ(strokes.size(), 1u);
  EXPECT_TRUE(strokes[0]->closed);
  // The bulge of 1 is a half circle on the right of (90, 10)-(90, 90):
  // its outermost point is (130, 50).
  double rightmost = 0;
  for (const Pixel& q : strokes[0]->points) rightmost = std::max(rightmost, q.x);
  EXPECT_NEAR(rightmost, 260.5, 0.5);
}

TEST_F(DisplayListTest, FollowsTheFitVerticesADrawingAlreadyHas) {
  // A spline-fit polyline as the editor stores it: its frame, and the fit
  // vertices it computed, which the picture follows as they are.
  sim::db::Polyline2dParams p;
  p.type = AcDb::k2dCubicSplinePoly;
  auto vertex = [](double x, double y, AcDb::Vertex2dType type) {
    sim::db::Vertex2d v;
    v.position = AcGePoint3d(x, y, 0);
    v.type = type;
    return v;
  };
  p.vertices = {vertex(10, 10, AcDb::k2dSplineCtlVertex), vertex(50, 90, AcDb::k2dSplineCtlVertex),
                vertex(90, 10, AcDb::k2dSplineCtlVertex), vertex(10, 10, AcDb::k2dSplineFitVertex),
                vertex(50, 30, AcDb::k2dSplineFitVertex), vertex(90, 10, AcDb::k2dSplineFitVertex)};
  sim::db::add2dPolyline(ps::onLayer("0"), p);
  DisplayList list = build();
  auto strokes = all<Stroke>(list);
  ASSERT_EQ(strokes.size(), 1u);
  EXPECT_TRUE(touches(*strokes[0], at(50, 30)));
  EXPECT_FALSE(touches(*strokes[0], at(50, 50))) << "not a spline made afresh from the frame";
}

// The editor's control codes of text: the characters they stand for, the
// stretches under and over a line, and "%%" of no code kept as typed.
TEST_F(DisplayListTest, TextControlCodesAreDrawnAsTheEditorDrawsThem) {
  struct Case {
    const char* typed;
    const char* drawn;
    std::vector<std::array<size_t, 3>> lines;  // from, to, over
  };
  const std::vector<Case> cases = {
      {"45%%d", "45\xB0", {}},
      {"%%p0.5 %%C12 %%D",
       "\xB1"
       "0.5 \xD8"
       "12 \xB0",
       {}},
      {"100%%%", "100%", {}},
      {"%%065%%66%%1234", "AB{4", {}},  // at most three digits
      {"%%007%%300", "??", {}},         // a control code, one past 255
      {"%%uUnder%%u and %%oover", "Under and over", {{0, 5, 0}, {10, 14, 1}}},
      {"%%o%%uboth%%O%%U", "both", {{0, 4, 0}, {0, 4, 1}}},
      {"%%u%%u empty", " empty", {}},
      {"%%x %% 5%%", "%%x %% 5%%", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    std::vector<TextLine> lines;
    EXPECT_EQ(drawnText(c.typed, &lines), c.drawn);
    ASSERT_EQ(lines.size(), c.lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].from, c.lines[i][0]);
      EXPECT_EQ(lines[i].to, c.lines[i][1]);
      EXPECT_EQ(lines[i].over, c.lines[i][2] != 0);
    }
  }
  // A text's run carries what is drawn; its tip shows what is typed.
  sim::db::TextParams t;
  t.text = "%%uN%%u 45%%d";
  t.position = AcGePoint3d(10, 10, 0);
  t.height = 5;
  AcDbObjectId id = sim::db::addText(ps::onLayer("0", 2), t);
  DisplayList list = build();
  auto runs = all<TextRun>(list);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0]->text, "N 45\xB0");
  ASSERT_EQ(runs[0]->lines.size(), 1u);
  EXPECT_EQ(runs[0]->lines[0].to, 1u);
  auto* text = dynamic_cast<AcDbText*>(sim::db::find(id)->host());
  char* typed = text->textString();
  EXPECT_STREQ(typed, "%%uN%%u 45%%d");
  acutDelString(typed);
}

TEST_F(DisplayListTest, GivesTextRunsAtTheirAlignmentWithTheirFace) {
  sim::db::TextStyleParams style;
  style.name = "LABELS";
  style.fileName = "times.ttf";
  sim::db::addTextStyle(style);
  sim::db::TextParams t;
  t.text = "North";
  t.position = AcGePoint3d(0, 0, 0);
  t.alignment = AcGePoint3d(30, 40, 0);
  t.height = 5;
  t.rotation = std::acos(-1.0) / 2;
  t.horizontalMode = 1;  // centred on the baseline
  t.style = "LABELS";
  t.widthFactor = 0.8;
  AcDbObjectId id = sim::db::addText(ps::onLayer("0", 2), t);
  t.text = "tiny";
  t.height = 0.5;  // a pixel high: a stroke
  t.horizontalMode = 0;
  t.rotation = 0;
  t.position = AcGePoint3d(60, 60, 0);
  sim::db::addText(ps::onLayer("0", 2), t);
  DisplayList list = build();
  auto runs = all<TextRun>(list);
  ASSERT_EQ(runs.size(), 1u);
  const TextRun& r = *runs[0];
  EXPECT_EQ(r.text, "North");
  EXPECT_EQ(r.entity, id);
  EXPECT_NEAR(r.at.x, 60.5, 1e-9);
  EXPECT_NEAR(r.at.y, 120.5, 1e-9);
  EXPECT_EQ(r.align, TextAlign::kCenter);
  EXPECT_NEAR(r.height, 10, 1e-9);
  EXPECT_NEAR(r.angle, std::acos(-1.0) / 2, 1e-9);
  EXPECT_NEAR(r.widthFactor, 0.8, 1e-9);
  EXPECT_EQ(r.face, "Times New Roman");
  EXPECT_EQ(r.colour, paletteColour(2));
  auto strokes = all<Stroke>(list);
  ASSERT_EQ(strokes.size(), 1u);
  EXPECT_NEAR(strokes[0]->points[0].x, 120.5, 1e-9);
  EXPECT_NEAR(strokes[0]->points[0].y, 80.5, 1e-9);
}

TEST_F(DisplayListTest, ShowsModelSpaceInsideEachViewportAtItsScaleClippedToIt) {
  ps::viewportScene();
  sim::db::ViewportParams whole;  // the layout's own view: not a viewport on it
  whole.center = AcGePoint3d(50, 50, 0);
  whole.width = whole.height = 90;
  whole.viewCenter = AcGePoint2d(500, 500);
  whole.viewHeight = 90;
  whole.number = 1;
  sim::db::addViewport(ps::onLayer("0"), whole);
  DisplayList list = build();
  ASSERT_GE(list.items.size(), 5u);
  auto* clip = std::get_if<ClipBegin>(&list.items[0]);
  ASSERT_NE(clip, nullptr);
  ASSERT_EQ(clip->polygon.size(), 4u);
  EXPECT_NEAR(clip->polygon[0].x, 60.5, 1e-9);  // (30, 30) of the sheet
  EXPECT_NEAR(clip->polygon[0].y, 140.5, 1e-9);
  EXPECT_NEAR(clip->polygon[2].x, 140.5, 1e-9);
  EXPECT_NEAR(clip->polygon[2].y, 60.5, 1e-9);
  // The model square (400, 400)-(600, 600) at a tenth: (40, 40)-(60, 60).
  auto* square = std::get_if<Fill>(&list.items[1]);
  ASSERT_NE(square, nullptr);
  EXPECT_NEAR(square->rings[0][0].x, 80.5, 1e-9);
  EXPECT_NEAR(square->rings[0][0].y, 120.5, 1e-9);
  EXPECT_NEAR(square->rings[0][2].x, 120.5, 1e-9);
  size_t end = 0;
  for (size_t i = 0; i < list.items.size(); ++i)
    if (std::holds_alternative<ClipEnd>(list.items[i])) end = i;
  ASSERT_GT(end, 1u);
  auto frames = all<Stroke>(list);
  ASSERT_FALSE(frames.empty());
  EXPECT_NEAR(frames.back()->points[0].x, 60.5, 1e-9) << "the viewport's frame comes last";
  EXPECT_EQ(all<ClipBegin>(list).size(), 1u) << "viewport 1 shows nothing";
  for (const Stroke* s : frames) EXPECT_GT(s->points[0].x, 59) << "no frame for viewport 1";
}

TEST_F(DisplayListTest, FillsAnImageInsideItsClipBoundaryAndFramesIt) {
  ps::clippedImage();
  DisplayList list = build();
  auto fills = all<Fill>(list);
  auto strokes = all<Stroke>(list);
  ASSERT_EQ(fills.size(), 1u);
  ASSERT_EQ(strokes.size(), 1u);
  ASSERT_EQ(fills[0]->rings.size(), 1u);
  const auto& ring = fills[0]->rings[0];
  ASSERT_GE(ring.size(), 3u);
  EXPECT_NEAR(ring[1].x, 160.5, 1e-9);  // (80, 20)
  EXPECT_NEAR(ring[1].y, 160.5, 1e-9);
  EXPECT_NEAR(ring[2].x, 40.5, 1e-9);  // (20, 80)
  EXPECT_NEAR(ring[2].y, 40.5, 1e-9);
  EXPECT_NE(fills[0]->colour, strokes[0]->colour);
  EXPECT_EQ(strokes[0]->colour, paletteColour(2));
}

TEST_F(DisplayListTest, PutsTheCrosshairOverTheCursorAndNowhereWhenItIsOutside) {
  ps::crosshair();
  DisplayList list = build();
  auto strokes = all<Stroke>(list);
  ASSERT_EQ(strokes.size(), 3u);  // two lines and the pick box
  for (const Stroke* s : strokes) EXPECT_TRUE(s->entity.isNull());
  EXPECT_NEAR(strokes[0]->points[0].y, 60.5, 1e-9);
  EXPECT_NEAR(strokes[0]->points[1].x - strokes[0]->points[0].x, 50, 1e-9);
  EXPECT_NEAR(strokes[1]->points[0].x, 120.5, 1e-9);
  EXPECT_TRUE(touches(*strokes[2], Pixel{123.5, 60.5}));  // PICKBOX 3
  POINT outside{-5, 10};
  ClientToScreen(sim::editor::drawingWindow(), &outside);
  sim::win::setCursor(outside);
  EXPECT_TRUE(build().items.empty());
}

// The builder asks the editor nothing: the crosshair's and the pick box's
// sizes are the view's (clamped as the editor clamps its variables), and the
// editor's view carries its variables in.
TEST_F(DisplayListTest, TakesTheCrosshairsSizesFromTheViewItIsHanded) {
  struct Case {
    int cursorSize, pickBox;
    double halfLength;  // of the crosshair's lines, pixels
    size_t strokes;     // two lines, and the pick box unless it is 0
  };
  for (const Case& c : {Case{10, 0, 10, 2}, Case{0, 60, 1, 3}, Case{500, 2, 100, 3}}) {
    View view;
    view.width = 200;
    view.height = 100;
    view.cursorInside = true;
    view.cursorX = 40;
    view.cursorY = 30;
    view.cursorSize = c.cursorSize;
    view.pickBox = c.pickBox;
    DisplayList list = buildCrosshair(view);
    auto strokes = all<Stroke>(list);
    ASSERT_EQ(strokes.size(), c.strokes) << c.cursorSize << " " << c.pickBox;
    EXPECT_NEAR(strokes[0]->points[1].x - strokes[0]->points[0].x, 2 * c.halfLength, 1e-9) << c.cursorSize;
    if (c.strokes == 3) {
      double half = std::min(c.pickBox, 50);
      EXPECT_NEAR(strokes[2]->points[1].x - strokes[2]->points[0].x, 2 * half, 1e-9) << c.pickBox;
    }
  }
  sim::editor::setVarShort("CURSORSIZE", 40);
  sim::editor::setVarShort("PICKBOX", 7);
  sim::editor::setVarShort("SPLINESEGS", -12);
  View view = sim::editor::currentView();
  EXPECT_EQ(view.cursorSize, 40);
  EXPECT_EQ(view.pickBox, 7);
  EXPECT_EQ(view.splineSegments, -12);
}

// An entity kind that gives its own edges (as solids do).
class Edged : public sim::db::DbEntity<AcDbEntity> {
 public:
  bool extents(sim::db::Extents& box, const AcGeMatrix3d*) const override {
    box.add(AcGePoint3d(0, 0, 0));
    box.add(AcGePoint3d(100, 100, 0));
    return true;
  }
  bool wireframe(std::vector<std::vector<AcGePoint3d>>& edges, const AcGeMatrix3d* m) const override {
    std::vector<AcGePoint3d> edge = {AcGePoint3d(10, 10, 0), AcGePoint3d(20, 40, 0), AcGePoint3d(30, 10, 0)};
    if (m)
      for (auto& p : edge) p.transformBy(*m);
    edges.push_back(edge);
    return true;
  }
};

TEST_F(DisplayListTest, DrawsTheWireframeAnEntityGivesAndItsBoxOtherwise) {
  AcDbObjectId block = sim::db::addBlock("EDGES");
  sim::db::EntityProps inBlock = ps::onLayer("0", 4);
  inBlock.block = block;
  AcDbObjectId edged = sim::db::addEntity(std::make_unique<Edged>(), inBlock);
  ASSERT_FALSE(edged.isNull());
  sim::db::addBlockReference(ps::onLayer("0"), block, AcGePoint3d(50, 0, 0));
  AcDbObjectId boxed = sim::db::addUnmodelledSolid(ps::onLayer("0", 1), AcGePoint3d(0, 60, 0), AcGePoint3d(10, 70, 0));
  DisplayList list = build();
  auto strokes = all<Stroke>(list);
  ASSERT_EQ(strokes.size(), 2u);
  EXPECT_EQ(strokes[0]->entity, edged);
  ASSERT_EQ(strokes[0]->points.size(), 3u);
  EXPECT_NEAR(strokes[0]->points[1].x, 140.5, 1e-9);  // (20, 40) moved by (50, 0)
  EXPECT_NEAR(strokes[0]->points[1].y, 120.5, 1e-9);
  EXPECT_EQ(strokes[1]->entity, boxed);
  EXPECT_TRUE(strokes[1]->closed);
  EXPECT_EQ(strokes[1]->points.size(), 4u);
}

TEST_F(DisplayListTest, StopsAtItsBudgetForADrawingThatMultipliesWithoutEnd) {
  AcDbObjectId block = sim::db::addBlock("DOT");
  sim::db::EntityProps inBlock = ps::onLayer("0");
  inBlock.block = block;
  sim::db::addCircle(inBlock, AcGePoint3d(0, 0, 0), 0.2);
  sim::db::BlockReferenceParams many;
  many.block = block;
  many.columns = many.rows = 30000;
  many.columnSpacing = many.rowSpacing = 0.01;
  sim::db::addInsert(ps::onLayer("0"), many);
  DisplayList list = build();  // not 900 million circles
  EXPECT_TRUE(list.truncated);
  EXPECT_LT(list.items.size(), 2000001u);
  // Nor 900 million copies of nothing.
  sim::reset();
  ps::prepareView();
  many.block = sim::db::addBlock("NOTHING");
  sim::db::addInsert(ps::onLayer("0"), many);
  list = build();
  EXPECT_TRUE(list.truncated);
  EXPECT_TRUE(list.items.empty());
}

}  // namespace
