// The drawing model: walks model space or the current layout and turns each
// drawn entity into primitives of the drawing window, as the editor draws
// it (colours resolved through layers and block references, wide polylines
// as bands, fit curves, filled hatches, viewports onto model space, text
// runs, images clipped), then the crosshair at the cursor.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

#include "host/acdb_dimensions.h"
#include "host/acdb_entities.h"
#include "host/acdb_images.h"
#include "host/acdb_symbols.h"
#include "host/acdb_text.h"
#include "host/acdb_viewport.h"
#include "sim/core/codec/case_fold.h"
#include "sim/core/codec/codepage.h"
#include "sim/core/db/block_reference.h"
#include "sim/core/db/database.h"
#include "sim/core/db/dimension.h"
#include "sim/core/db/entities.h"
#include "sim/core/db/generic_entity.h"
#include "sim/core/db/geometry.h"
#include "sim/core/db/symbols.h"
#include "sim/core/db/text.h"
#include "sim/core/draw/build.h"
#include "sim/core/draw/polyline_shape.h"
#include "sim/core/math/roots.h"
#include "sim/core/math/trig.h"

namespace sim::draw {
namespace {

namespace geom = sim::db::geom;

// A picture takes this much at most: points of primitives, and entities
// visited (block references can multiply both without end).
constexpr size_t kPointBudget = 4000000;
constexpr size_t kVisitBudget = 2000000;
// Block references nest this deep at most (a drawing may make a loop).
constexpr int kMaxDepth = 8;
// How far a chord may stray from its arc, in pixels.
constexpr double kTolerance = 0.25;
// Below this height in pixels text is a stroke where it stands.
constexpr double kSmallestText = 1.5;
// The grey an image shows where its picture would be.
constexpr int kImageColour = 251;

// What an entity inside a block reference takes from the reference: its
// colour for ByBlock, and for ByLayer on layer 0 the reference's layer.
struct Inherited {
  int byBlock = 7;
  AcDbObjectId layer;
};

std::string taken(char* copy) {
  std::string s = copy ? copy : "";
  if (copy) acutDelString(copy);
  return s;
}

std::string lower(const std::string& s) { return codec::foldLower(codec::kAnsiCodePage, s); }

// The family of a text style's font file. The editor's own stroke fonts
// (.shx) are shown in a plain sans-serif face.
std::string faceOf(AcDbObjectId style) {
  sim::db::ObjectCore* o = sim::db::find(style);
  auto* record = o ? dynamic_cast<AcDbTextStyleTableRecord*>(o->host()) : nullptr;
  std::string file;
  if (record) {
    char* name = nullptr;
    if (record->fileName(name) == Acad::eOk) file = taken(name);
  }
  file = lower(file);
  size_t slash = file.find_last_of("/\\");
  if (slash != std::string::npos) file = file.substr(slash + 1);
  static const std::map<std::string, std::string> kKnown = {
      {"arial.ttf", "Arial"},      {"arialbd.ttf", "Arial"},       {"times.ttf", "Times New Roman"},
      {"cour.ttf", "Courier New"}, {"verdana.ttf", "Verdana"},     {"tahoma.ttf", "Tahoma"},
      {"georgia.ttf", "Georgia"},  {"comic.ttf", "Comic Sans MS"},
  };
  auto it = kKnown.find(file);
  if (it != kKnown.end()) return it->second;
  size_t dot = file.rfind('.');
  if (dot != std::string::npos && file.substr(dot) == ".ttf" && dot > 0) {
    std::string family = file.substr(0, dot);
    family[0] = codec::foldUpper(codec::kAnsiCodePage, family[0]);
    return family;
  }
  return "Arial";
}

class Builder {
 public:
  Builder(const View& view, DisplayList& out) : mView(view), mOut(out) {}

  // The entities of a block, model space or a layout.
  void space(AcDbObjectId block, const AcGeMatrix3d* m, const Inherited& in, int depth) {
    if (depth > kMaxDepth) return;
    for (AcDbObjectId id : sim::db::blockEntities(block)) {
      if (mOut.truncated) return;
      entity(id, m, in, depth);
    }
  }

  void crosshair() {
    if (!mView.cursorInside) return;
    double x = mView.cursorX + 0.5, y = mView.cursorY + 0.5;
    int percent = std::clamp(mView.cursorSize, 1, 100);
    double half = std::max(mView.width, mView.height) * percent / 200.0;
    double box = std::clamp(mView.pickBox, 0, 50);
    Rgb white = paletteColour(7);
    add(Stroke{{{x - half, y}, {x + half, y}}, false, 1, white, {}});
    add(Stroke{{{x, y - half}, {x, y + half}}, false, 1, white, {}});
    if (box > 0)
      add(Stroke{{{x - box, y - box}, {x + box, y - box}, {x + box, y + box}, {x - box, y + box}}, true, 1, white, {}});
  }

 private:
  // ---- placing -------------------------------------------------------------------------

  Pixel pixel(const AcGePoint3d& world) const {
    return Pixel{mView.width / 2.0 + (world.x - mView.centerX) / mView.worldPerPixel + 0.5,
                 mView.height / 2.0 - (world.y - mView.centerY) / mView.worldPerPixel + 0.5};
  }
  Pixel pixel(const AcGeMatrix3d* m, const AcGePoint3d& p) const { return pixel(geom::apply(m, p)); }

  // Units of an entity's own coordinates to a pixel, through `m`.
  double unitsPerPixel(const AcGeMatrix3d* m) const {
    if (!m) return mView.worldPerPixel;
    double scale = std::max(geom::applyVector(m, AcGeVector3d::kXAxis).length(),
                            geom::applyVector(m, AcGeVector3d::kYAxis).length());
    return scale > 0 ? mView.worldPerPixel / scale : mView.worldPerPixel;
  }

  bool room(size_t points) {
    if (mPoints + points > kPointBudget) mOut.truncated = true;
    if (mOut.truncated) return false;
    mPoints += points;
    return true;
  }
  void add(Primitive p) { mOut.items.push_back(std::move(p)); }

  // ---- primitives -----------------------------------------------------------------------

  void stroke(const std::vector<AcGePoint3d>& pts, bool closed, const AcGeMatrix3d* m) {
    if (pts.empty() || !room(pts.size())) return;
    if (pts.size() == 1) {
      dot(pixel(m, pts[0]));
      return;
    }
    Stroke s;
    for (const AcGePoint3d& p : pts) s.points.push_back(pixel(m, p));
    s.closed = closed && pts.size() > 2;
    s.colour = mColour;
    s.entity = mEntity;
    add(std::move(s));
  }

  // The one pixel a point lights.
  void dot(Pixel p) {
    double x = std::floor(p.x), y = std::floor(p.y);
    add(Fill{{{{x, y}, {x + 1, y}, {x + 1, y + 1}, {x, y + 1}}}, mColour, mEntity});
  }

  void fill(const std::vector<std::vector<AcGePoint3d>>& rings, const AcGeMatrix3d* m, Rgb colour,
            bool evenOdd = true) {
    Fill f;
    f.evenOdd = evenOdd;
    for (const auto& ring : rings) {
      if (ring.size() < 3 || !room(ring.size())) continue;
      std::vector<Pixel> px;
      px.reserve(ring.size());
      for (const AcGePoint3d& p : ring) px.push_back(pixel(m, p));
      f.rings.push_back(std::move(px));
    }
    if (f.rings.empty()) return;
    f.colour = colour;
    f.entity = mEntity;
    add(std::move(f));
  }

  void wireframe(const std::vector<std::vector<AcGePoint3d>>& edges) {
    for (const auto& chain : edges) stroke(chain, false, nullptr);
  }

  // ---- entities ------------------------------------------------------------------------

  int colourIndex(const sim::db::EntityCore& e, const Inherited& in) const {
    int c = e.mColor;
    if (c == 256) {
      AcDbObjectId layer = e.mLayer;
      if (!in.layer.isNull() && sim::db::recordName(layer) == "0") layer = in.layer;
      auto* record = sim::db::findAs<sim::db::LayerRecord>(layer);
      c = record ? std::abs(record->mColor) : 7;
    } else if (c == 0) {
      c = in.byBlock;
    }
    return c;
  }

  // What a reference (or a dimension) of this colour passes on to its
  // block's entities: on layer 0 itself, what it inherited.
  static Inherited passedOn(const sim::db::EntityCore& e, const Inherited& in, int colour) {
    Inherited out{colour, e.mLayer};
    if (!in.layer.isNull() && sim::db::recordName(e.mLayer) == "0") out.layer = in.layer;
    return out;
  }

  // Counts one more entity or block copy drawn; false past the budget.
  bool visit() {
    if (++mVisits > kVisitBudget) mOut.truncated = true;
    return !mOut.truncated;
  }

  void entity(AcDbObjectId id, const AcGeMatrix3d* m, const Inherited& in, int depth) {
    if (!visit()) return;
    sim::db::EntityCore* e = sim::db::findEntity(id);
    if (!e || !sim::db::entityIsDrawn(*e)) return;
    int colour = colourIndex(*e, in);
    mColour = paletteColour(colour);
    mEntity = id;
    AcDbObject* host = e->host();
    if (const sim::db::GenericShape* g = sim::db::genericShapeOf(id)) {
      generic(*g, m);
    } else if (auto* p = dynamic_cast<AcDbPoint*>(host)) {
      if (room(1)) dot(pixel(m, p->position()));
    } else if (auto* lw = dynamic_cast<AcDbPolyline*>(host)) {
      lightweightPolyline(*lw, m);
    } else if (auto* p2 = dynamic_cast<AcDb2dPolyline*>(host)) {
      polyline2d(id, *p2, m);
    } else if (auto* curve = dynamic_cast<AcDbCurve*>(host)) {
      curveShape(*curve, *e, m);
    } else if (dynamic_cast<AcDbText*>(host)) {
      text(id, host, m, depth);
    } else if (auto* dim = dynamic_cast<AcDbDimension*>(host)) {
      dimension(id, *dim, m, passedOn(*e, in, colour), depth);
    } else if (auto* ref = dynamic_cast<AcDbBlockReference*>(host)) {
      reference(id, *ref, *e, m, in, colour, depth);
    } else if (auto* vp = dynamic_cast<AcDbViewport*>(host)) {
      viewport(*vp, m, depth);
    } else if (dynamic_cast<AcDbRasterImage*>(host)) {
      image(*e, m);
    } else {
      std::vector<std::vector<AcGePoint3d>> edges;
      sim::db::Extents box;
      if (e->wireframe(edges, m)) {
        wireframe(edges);
      } else if (e->extents(box, m) && box.valid()) {
        stroke({box.lo, AcGePoint3d(box.hi.x, box.lo.y, 0), box.hi, AcGePoint3d(box.lo.x, box.hi.y, 0)}, true, nullptr);
      }
    }
  }

  void generic(const sim::db::GenericShape& g, const AcGeMatrix3d* m) {
    if (!g.fills.empty()) fill(g.fills, m, mColour);
    for (const auto& path : g.paths) stroke(path.points, path.closed, m);
    if (!g.label.empty()) {
      AcGeVector3d along = g.labelDirection.length() > 1e-12 ? g.labelDirection.normal() : AcGeVector3d::kXAxis;
      AcGeVector3d across = AcGeVector3d::kZAxis.crossProduct(along);
      if (across.length() < 1e-12) across = AcGeVector3d::kYAxis;
      AcGeVector3d dir = geom::applyVector(m, along * g.labelHeight);
      AcGeVector3d up = geom::applyVector(m, across.normal() * g.labelHeight);
      textRun(g.label, geom::apply(m, g.labelAt), dir, up, 1, 0, TextAlign::kLeft, 0, "Arial");
    } else {
      for (const auto& area : g.areas) stroke(area, true, m);
    }
  }

  // Curves other than polylines, in chords by their parameters.
  void curveShape(AcDbCurve& c, const sim::db::EntityCore& e, const AcGeMatrix3d* m) {
    double t0 = 0, t1 = 0;
    if (c.getStartParam(t0) != Acad::eOk || c.getEndParam(t1) != Acad::eOk) return;
    int steps = 1;
    if (!dynamic_cast<AcDbLine*>(&c)) {
      sim::db::Extents box;
      double size = e.extents(box, m) && box.valid()
                        ? sim::math::hypot(box.hi.x - box.lo.x, box.hi.y - box.lo.y) / mView.worldPerPixel
                        : 8;
      // Polylines of 3D have one parameter unit per segment: each gets its share.
      double want = std::max(16.0, size / 2 + std::fabs(t1 - t0) * 8);
      steps = int(std::min(4000.0, std::isfinite(want) ? want : 16.0));
    }
    std::vector<AcGePoint3d> pts;
    for (int i = 0; i <= steps; ++i) {
      AcGePoint3d p;
      if (c.getPointAtParam(t0 + (t1 - t0) * i / steps, p) == Acad::eOk) pts.push_back(p);
    }
    stroke(pts, false, m);
  }

  void lightweightPolyline(AcDbPolyline& lw, const AcGeMatrix3d* m) {
    PlanePolyline p;
    p.closed = lw.isClosed();
    for (unsigned i = 0; i < lw.numVerts(); ++i) {
      AcGePoint2d q;
      sim::db::LwVertex v;
      if (lw.getPointAt(i, q) != Acad::eOk) continue;
      v.x = q.x;
      v.y = q.y;
      lw.getBulgeAt(i, v.bulge);
      lw.getWidthsAt(i, v.startWidth, v.endWidth);
      p.vertices.push_back(v);
    }
    planePolyline(p, lw.normal(), lw.elevation(), m);
  }

  // A 2D polyline along the curve the editor draws: its fit vertices when
  // it has them, else the fit made from its vertices as the editor makes it.
  void polyline2d(AcDbObjectId id, AcDb2dPolyline& pl, const AcGeMatrix3d* m) {
    PlanePolyline all, frame;
    all.closed = frame.closed = pl.isClosed();
    bool fitVertices = false, bulges = false;
    for (AcDbObjectId vid : sim::db::verticesOf(id)) {
      sim::db::ObjectCore* o = sim::db::find(vid);
      auto* v = o && !o->mErased ? dynamic_cast<AcDb2dVertex*>(o->host()) : nullptr;
      if (!v) continue;
      AcGePoint3d q = v->position();
      sim::db::LwVertex pv{q.x, q.y, v->bulge(), v->startWidth(), v->endWidth()};
      AcDb::Vertex2dType type = v->vertexType();
      if (type == AcDb::k2dSplineCtlVertex) {
        frame.vertices.push_back(pv);
        continue;
      }
      if (type == AcDb::k2dSplineFitVertex || type == AcDb::k2dCurveFitVertex) fitVertices = true;
      if (pv.bulge != 0) bulges = true;
      all.vertices.push_back(pv);
    }
    AcDb::Poly2dType type = pl.polyType();
    if (type == AcDb::k2dFitCurvePoly && !fitVertices && !bulges) {
      all = curveFit(all);
    } else if ((type == AcDb::k2dQuadSplinePoly || type == AcDb::k2dCubicSplinePoly) && !fitVertices) {
      // Without the editor's fit vertices the frame is every vertex there is.
      if (frame.vertices.empty()) frame = all;
      int segments = std::clamp(std::abs(mView.splineSegments), 1, 64);
      all = splineFit(frame, type == AcDb::k2dQuadSplinePoly ? 3 : 4, segments);
    }
    planePolyline(all, pl.normal(), pl.elevation(), m);
  }

  // A polyline in its plane: thin segments as strokes, wide ones (a pixel
  // or more) as filled bands.
  void planePolyline(const PlanePolyline& p, const AcGeVector3d& normal, double elevation, const AcGeMatrix3d* m) {
    AcGeMatrix3d toWorld = geom::ocsToWorld(normal);
    if (m) toWorld = *m * toWorld;
    double units = unitsPerPixel(&toWorld);
    auto world = [&](double x, double y) { return AcGePoint3d(x, y, elevation).transformBy(toWorld); };
    size_t budget = kPointBudget > mPoints ? kPointBudget - mPoints : 0;
    auto segments = centreLines(p, kTolerance * units, std::min<size_t>(budget, 200000));
    if (segments.empty()) {
      if (!p.vertices.empty() && room(1)) dot(pixel(world(p.vertices[0].x, p.vertices[0].y)));
      return;
    }
    auto wide = [&](const std::vector<WidePoint>& s) {
      for (const WidePoint& w : s)
        if (w.width / units >= 1) return true;
      return false;
    };
    std::vector<AcGePoint3d> thin;
    std::vector<std::vector<AcGePoint3d>> bands;
    bool allThin = true;
    auto flush = [&] {
      if (!thin.empty()) stroke(thin, false, nullptr);
      thin.clear();
      if (!bands.empty()) fill(bands, nullptr, mColour, false);
      bands.clear();
    };
    size_t n = segments.size();
    // Segments join when one ends where the next starts (those of no length
    // are left out).
    auto joined = [&](size_t a, size_t b) {
      const WidePoint &e = segments[a].back(), &s = segments[b].front();
      return sim::math::hypot(e.x - s.x, e.y - s.y) <= 1e-9 * (1 + std::fabs(e.x) + std::fabs(e.y));
    };
    for (size_t i = 0; i < n; ++i) {
      const auto& s = segments[i];
      if (!wide(s)) {
        if (!bands.empty() || (!thin.empty() && !joined(i - 1, i))) flush();
        for (size_t k = thin.empty() ? 0 : 1; k < s.size(); ++k) thin.push_back(world(s[k].x, s[k].y));
        continue;
      }
      allThin = false;
      if (!thin.empty()) flush();
      size_t prev = i > 0 ? i - 1 : n - 1, next = i + 1 < n ? i + 1 : 0;
      bool hasPrev = (i > 0 || p.closed) && n > 1 && joined(prev, i);
      bool hasNext = (i + 1 < n || p.closed) && n > 1 && joined(i, next);
      std::vector<AcGePoint2d> outline =
          bandOutline(s, hasPrev ? &segments[prev] : nullptr, hasNext ? &segments[next] : nullptr);
      std::vector<AcGePoint3d> ring;
      ring.reserve(outline.size());
      for (const AcGePoint2d& q : outline) ring.push_back(world(q.x, q.y));
      bands.push_back(std::move(ring));
    }
    if (allThin && p.closed && thin.size() > 2) {
      // A closed thin polyline: one closed chain, its last point being its first.
      thin.pop_back();
      stroke(thin, true, nullptr);
      thin.clear();
    }
    flush();
  }

  void text(AcDbObjectId id, AcDbObject* host, const AcGeMatrix3d* m, int depth) {
    auto* def = dynamic_cast<AcDbAttributeDefinition*>(host);
    auto* att = dynamic_cast<AcDbAttribute*>(host);
    // A block's attribute definitions are not drawn where it is inserted.
    if (def && depth > 0) return;
    if ((def && def->isInvisible()) || (att && att->isInvisible())) return;
    sim::db::TextParams t;
    if (!sim::db::textParamsOf(id, t)) return;
    std::string shown = def ? taken(def->tag()) : t.text;
    AcGeMatrix3d ocs = geom::ocsToWorld(t.normal);
    AcGeVector3d dir = geom::applyVector(&ocs, AcGeVector3d(sim::math::cos(t.rotation), sim::math::sin(t.rotation), 0));
    AcGeVector3d up = t.normal.crossProduct(dir).normal();
    AcGePoint3d anchor = t.position;
    TextAlign align = TextAlign::kLeft;
    double span = 0;
    int h = t.horizontalMode, v = t.verticalMode;
    if (h == 3 || h == 5) {
      AcGeVector3d along = t.alignment - t.position;
      if (along.length() > 1e-12) {
        dir = along.normal();
        up = t.normal.crossProduct(dir).normal();
        align = h == 3 ? TextAlign::kAligned : TextAlign::kFit;
        span = along.length();
      }
    } else if (h != 0 || v != 0) {
      anchor = t.alignment;
      align = (h == 1 || h == 4) ? TextAlign::kCenter : h == 2 ? TextAlign::kRight : TextAlign::kLeft;
      // The baseline below the alignment point by as much of the height as
      // the mode puts the point above it.
      double above = (h == 4 || v == 2) ? 0.5 : v == 3 ? 1.0 : v == 1 ? -0.25 : 0;
      anchor = anchor + up * (-above * t.height);
    }
    AcGeVector3d worldDir = geom::applyVector(m, dir * t.height), worldUp = geom::applyVector(m, up * t.height);
    AcGePoint3d at = geom::apply(m, anchor);
    double spanWorld = span > 0 ? geom::applyVector(m, dir * span).length() : 0;
    textRun(shown, at, worldDir, worldUp, t.widthFactor, t.oblique, align, spanWorld, faceOf(styleOf(host)));
  }

  static AcDbObjectId styleOf(AcDbObject* host) {
    auto* t = dynamic_cast<AcDbText*>(host);
    return t ? t->textStyle() : AcDbObjectId();
  }

  // A text run from world terms: `dir` along the baseline and `up` across
  // it, each as long as the text is high.
  void textRun(const std::string& shown, const AcGePoint3d& at, const AcGeVector3d& dir, const AcGeVector3d& up,
               double widthFactor, double oblique, TextAlign align, double spanWorld, const std::string& face) {
    std::vector<TextLine> lines;
    std::string drawn = drawnText(shown, &lines);
    double heightPx = up.length() / mView.worldPerPixel;
    double dirLength = dir.length();
    if (!(dirLength > 0) || !std::isfinite(heightPx)) return;
    Pixel p = pixel(at);
    double angle = sim::math::atan2(dir.y, dir.x);  // the screen's y runs down, the angle stays counter-clockwise
    if (heightPx < kSmallestText || drawn.empty()) {
      // Too small to read: a stroke where it stands.
      double w = std::max(1.0, heightPx * 0.6 * double(std::max<size_t>(drawn.size(), 1)));
      if (align == TextAlign::kAligned || align == TextAlign::kFit) w = std::max(1.0, spanWorld / mView.worldPerPixel);
      double shift = align == TextAlign::kCenter ? -w / 2 : align == TextAlign::kRight ? -w : 0;
      Pixel a{p.x + shift * sim::math::cos(angle), p.y - shift * sim::math::sin(angle)};
      if (!room(2)) return;
      add(Stroke{{a, {a.x + w * sim::math::cos(angle), a.y - w * sim::math::sin(angle)}}, false, 1, mColour, mEntity});
      return;
    }
    if (!room(1)) return;
    TextRun run;
    run.text = drawn;
    run.lines = std::move(lines);
    run.at = p;
    run.align = align;
    run.span = spanWorld / mView.worldPerPixel;
    run.height = heightPx;
    run.angle = angle;
    run.widthFactor = (widthFactor > 0 ? widthFactor : 1) * dirLength / up.length();
    run.oblique = oblique;
    run.face = face;
    run.colour = mColour;
    run.entity = mEntity;
    add(std::move(run));
  }

  // A dimension is drawn with its block; without one, by a mark at its text.
  void dimension(AcDbObjectId id, AcDbDimension& dim, const AcGeMatrix3d* m, const Inherited& inside, int depth) {
    AcDbObjectId block = sim::db::dimensionBlock(id);
    if (!block.isNull()) {
      space(block, m, inside, depth + 1);
      return;
    }
    Pixel t = pixel(m, dim.textPosition());
    if (room(4))
      add(Fill{{{{t.x - 1.5, t.y - 1.5}, {t.x + 1.5, t.y - 1.5}, {t.x + 1.5, t.y + 1.5}, {t.x - 1.5, t.y + 1.5}}},
               mColour,
               mEntity});
  }

  void reference(AcDbObjectId id, AcDbBlockReference& ref, const sim::db::EntityCore& e, const AcGeMatrix3d* m,
                 const Inherited& in, int colour, int depth) {
    Inherited inside = passedOn(e, in, colour);
    AcGeMatrix3d place = ref.blockTransform();
    int columns = 1, rows = 1;
    double columnSpacing = 0, rowSpacing = 0;
    if (auto* many = dynamic_cast<AcDbMInsertBlock*>(&ref)) {
      columns = std::max<int>(1, many->columns());
      rows = std::max<int>(1, many->rows());
      columnSpacing = many->columnSpacing();
      rowSpacing = many->rowSpacing();
    }
    // The copies of a multiple insertion are spaced in its rotated system.
    AcGeMatrix3d ocs = geom::ocsToWorld(ref.normal());
    AcGeVector3d across =
        geom::applyVector(&ocs, AcGeVector3d(sim::math::cos(ref.rotation()), sim::math::sin(ref.rotation()), 0));
    AcGeVector3d upward = ref.normal().crossProduct(across).normal();
    AcDbObjectId block = ref.blockTableRecord();
    for (int r = 0; r < rows && !mOut.truncated; ++r)
      for (int c = 0; c < columns && visit(); ++c) {
        AcGeMatrix3d copy = AcGeMatrix3d::translation(across * (c * columnSpacing) + upward * (r * rowSpacing)) * place;
        if (m) copy = *m * copy;
        space(block, &copy, inside, depth + 1);
      }
    for (AcDbObjectId a : sim::db::attributesOf(id)) entity(a, m, inside, depth + 1);
  }

  // A viewport of a layout: its frame, and inside it model space at the
  // viewport's scale.
  void viewport(AcDbViewport& vp, const AcGeMatrix3d* m, int depth) {
    // Number 1 is the layout's own view, not a viewport on it.
    if (vp.number() == 1) return;
    Rgb frameColour = mColour;
    AcDbObjectId frameEntity = mEntity;
    AcGePoint3d c = vp.centerPoint();
    double w = vp.width() / 2, h = vp.height() / 2;
    std::vector<AcGePoint3d> frame = {AcGePoint3d(c.x - w, c.y - h, c.z), AcGePoint3d(c.x + w, c.y - h, c.z),
                                      AcGePoint3d(c.x + w, c.y + h, c.z), AcGePoint3d(c.x - w, c.y + h, c.z)};
    if (mView.paper && depth == 0 && !mInViewport && vp.viewHeight() > 0 && vp.height() > 0 &&
        std::isfinite(vp.viewHeight())) {
      double scale = vp.height() / vp.viewHeight();
      AcGePoint2d vc = vp.viewCenter();
      AcGeMatrix3d shown = AcGeMatrix3d::translation(c - AcGePoint3d::kOrigin) * AcGeMatrix3d::scaling(scale) *
                           AcGeMatrix3d::translation(AcGePoint3d::kOrigin - AcGePoint3d(vc.x, vc.y, 0));
      if (m) shown = *m * shown;
      ClipBegin clip;
      for (const AcGePoint3d& p : frame) clip.polygon.push_back(pixel(m, p));
      add(std::move(clip));
      mInViewport = true;
      space(sim::db::modelSpace(), &shown, Inherited{}, 0);
      mInViewport = false;
      add(ClipEnd{});
    }
    mColour = frameColour;
    mEntity = frameEntity;
    stroke(frame, true, m);
  }

  // An image: where its picture lies (inside its clip boundary) in grey,
  // and its frame.
  void image(const sim::db::EntityCore& e, const AcGeMatrix3d* m) {
    std::vector<std::vector<AcGePoint3d>> edges;
    if (!e.wireframe(edges, m) || edges.empty()) return;
    fill({edges.front()}, nullptr, paletteColour(kImageColour));
    wireframe(edges);
  }

  const View mView;
  DisplayList& mOut;
  size_t mPoints = 0;
  size_t mVisits = 0;
  bool mInViewport = false;
  // The entity being drawn and its colour.
  Rgb mColour;
  AcDbObjectId mEntity;
};

}  // namespace

std::string drawnText(const std::string& typed, std::vector<TextLine>* lines) {
  std::string out;
  out.reserve(typed.size());
  bool on[2] = {false, false};  // under, over
  size_t from[2] = {0, 0};
  auto toggle = [&](int which) {
    if (on[which] && lines && out.size() > from[which]) lines->push_back(TextLine{from[which], out.size(), which == 1});
    on[which] = !on[which];
    from[which] = out.size();
  };
  for (size_t i = 0; i < typed.size();) {
    if (typed.compare(i, 2, "%%") != 0 || i + 2 >= typed.size()) {
      out += typed[i++];
      continue;
    }
    char c = typed[i + 2];
    switch (std::tolower(static_cast<unsigned char>(c))) {
      case 'd': out += '\xB0'; break;  // the degree sign
      case 'p': out += '\xB1'; break;  // plus-minus
      case 'c': out += '\xD8'; break;  // the diameter sign, as code page 1252 has it
      case '%': out += '%'; break;
      case 'u': toggle(0); break;
      case 'o': toggle(1); break;
      default:
        if (std::isdigit(static_cast<unsigned char>(c))) {
          int code = 0;
          size_t n = 0;
          while (n < 3 && i + 2 + n < typed.size() && std::isdigit(static_cast<unsigned char>(typed[i + 2 + n])))
            code = code * 10 + (typed[i + 2 + n++] - '0');
          out += code >= 32 && code <= 255 ? char(code) : '?';
          i += 2 + n;
          continue;
        }
        out += "%%";  // not a code: as typed
        i += 2;
        continue;
    }
    i += 3;
  }
  for (int which = 0; which < 2; ++which)
    if (on[which]) toggle(which);
  if (lines)
    std::sort(lines->begin(), lines->end(),
              [](const TextLine& a, const TextLine& b) { return a.from != b.from ? a.from < b.from : b.over; });
  return out;
}

DisplayList buildDisplayList(const View& view) {
  DisplayList out;
  if (view.width <= 0 || view.height <= 0 || !(view.worldPerPixel > 0)) return out;
  Builder b(view, out);
  b.space(view.paper ? sim::db::currentLayout() : sim::db::modelSpace(), nullptr, Inherited{}, 0);
  b.crosshair();
  return out;
}

DisplayList buildCrosshair(const View& view) {
  DisplayList out;
  if (view.width <= 0 || view.height <= 0) return out;
  Builder(view, out).crosshair();
  return out;
}

}  // namespace sim::draw
