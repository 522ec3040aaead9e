// describe-all: a pick point for every entity, a rest over it, the tip.
#include "tools/vistrel-editor/describe_all.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <iostream>
#include <map>
#include <new>
#include <optional>

#if !defined(_WIN32)
#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#endif

#include "host/acdb_dimensions.h"
#include "host/acdb_entities.h"
#include "host/acdb_symbols.h"
#include "sim/core/codec/codepage.h"
#include "sim/core/db/block_reference.h"
#include "sim/core/db/database.h"
#include "sim/core/db/generic_entity.h"
#include "sim/core/db/solids.h"
#include "sim/core/db/symbols.h"
#include "sim/core/editor/sysvars.h"
#include "sim/core/editor/view.h"
#include "sim/platform/control.h"

namespace vistrel {
namespace {

constexpr UINT_PTR kHoverTimer = 1141;
// At most this many candidate points are tried for one entity.
constexpr size_t kMaxCandidates = 600;

// The drawing window's client area.
RECT drawingClient() {
  RECT r{0, 0, 0, 0};
  GetClientRect(sim::editor::drawingWindow(), &r);
  return r;
}

AcGePoint3d transformed(const AcGeMatrix3d* m, AcGePoint3d p) { return m ? p.transformBy(*m) : p; }

// The value a fraction `f` of the way from a to b, finite whenever both
// are (b - a alone may not be).
double between(double a, double b, double f) { return a * (1 - f) + b * f; }

// A count of points from a measure of any size (a far or huge entity gives
// infinite or enormous ones): `v` cut to a whole number within lo..hi.
int boundedCount(double v, int lo, int hi) {
  if (!(v >= lo)) return lo;
  if (v >= hi) return hi;
  return int(v);
}

// The candidate points of an entity in the order they are tried, each made
// only when it is asked for: most searches end at the first point, and a
// curve has up to 1000. The points come in runs whose lengths are known up
// front (the spread over a long list needs its length); a point of a curve
// that cannot be made leaves a gap that shortens the list, so then every
// point is made at once (makeAll).
class Candidates {
 public:
  void point(const AcGePoint3d& p) {
    Run run{Run::kPoint, 1};
    run.first = mPoints.size();
    mPoints.push_back(p);
    add(run);
  }
  // counts[s] points evenly inside the segment from corner s to the next
  // (to the first after the last).
  void path(const std::vector<AcGePoint3d>& corners, const std::vector<int>& counts) {
    Run run{Run::kPath, 0};
    run.first = mPoints.size();
    run.corners = corners.size();
    run.firstEnd = mSegmentEnds.size();
    run.segments = counts.size();
    mPoints.insert(mPoints.end(), corners.begin(), corners.end());
    for (int k : counts) mSegmentEnds.push_back(run.count += size_t(k));
    add(run);
  }
  // The centres of `cells` by `cells` cells of a box.
  void grid(const sim::db::Extents& box, int cells) {
    Run run{Run::kGrid, size_t(cells) * size_t(cells)};
    run.first = mPoints.size();
    run.k = cells;
    mPoints.push_back(box.lo);
    mPoints.push_back(box.hi);
    add(run);
  }
  // `k` points of a curve at even steps of its parameter from t0 to t1.
  void curve(const AcDbCurve* c, double t0, double t1, int k, const AcGeMatrix3d* m) {
    Run run{Run::kCurve, size_t(k)};
    run.k = k;
    run.curve = c;
    run.t0 = t0;
    run.t1 = t1;
    if (m) {
      run.matrix = long(mMatrices.size());
      mMatrices.push_back(*m);
    }
    // A line's points lie along its ends: where they are can be told
    // without making them.
    if (auto* line = c->isKindOf(AcDbLine::desc()) ? static_cast<const AcDbLine*>(c) : nullptr; line && !m) {
      run.a = line->startPoint();
      run.b = line->endPoint();
      run.straight = std::isfinite(run.a.distanceTo(run.b));
    }
    add(run);
  }

  size_t size() const { return mTotal; }
  // Whether the i-th point surely lies outside a box, told without making
  // it where that is cheap; false when not sure.
  bool surelyOutside(size_t i, const sim::db::Extents& box) const {
    if (mAll) return false;
    size_t r = size_t(std::upper_bound(mEnds.begin(), mEnds.end(), i) - mEnds.begin());
    const Run& run = mRuns[r];
    if (run.kind != Run::kCurve || !run.straight) return false;
    double f = (double(i - (r ? mEnds[r - 1] : 0)) + 0.5) / run.k;
    double x = run.a.x + (run.b.x - run.a.x) * f, y = run.a.y + (run.b.y - run.a.y) * f;
    return x < box.lo.x || x > box.hi.x || y < box.lo.y || y > box.hi.y;
  }
  // The i-th point; false when it cannot be made (until makeAll).
  bool at(size_t i, AcGePoint3d& out) const {
    if (mAll) {
      out = (*mAll)[i];
      return true;
    }
    size_t r = size_t(std::upper_bound(mEnds.begin(), mEnds.end(), i) - mEnds.begin());
    return at(mRuns[r], i - (r ? mEnds[r - 1] : 0), out);
  }
  // Makes every point, leaving out those that cannot be made.
  void makeAll() {
    std::vector<AcGePoint3d> all;
    for (const Run& run : mRuns)
      for (size_t j = 0; j < run.count; ++j) {
        AcGePoint3d p;
        if (at(run, j, p)) all.push_back(p);
      }
    mTotal = all.size();
    mAll = std::move(all);
  }

 private:
  struct Run {
    enum Kind { kPoint, kPath, kGrid, kCurve } kind;
    size_t count;
    size_t first = 0;     // its point, first corner or box corners in mPoints
    size_t corners = 0;   // of a path
    size_t firstEnd = 0;  // of a path: its first segment's end in mSegmentEnds
    size_t segments = 0;  // of a path
    int k = 0;            // cells of a grid, points of a curve
    const AcDbCurve* curve = nullptr;
    double t0 = 0, t1 = 0;
    long matrix = -1;       // of a curve: its placement in mMatrices, if any
    bool straight = false;  // of a curve: a line from a to b, not placed
    AcGePoint3d a{}, b{};
  };

  // A point of a run; false when it cannot be made, or lies beyond the
  // doubles (an entity from -1e308 to 1e308 has such points nowhere near
  // its middle).
  bool at(const Run& run, size_t i, AcGePoint3d& out) const {
    return pointOf(run, i, out) && std::isfinite(out.x) && std::isfinite(out.y) && std::isfinite(out.z);
  }
  bool pointOf(const Run& run, size_t i, AcGePoint3d& out) const {
    switch (run.kind) {
      case Run::kPoint: out = mPoints[run.first]; return true;
      case Run::kPath: {
        auto ends = mSegmentEnds.begin() + long(run.firstEnd);
        size_t s = size_t(std::upper_bound(ends, ends + long(run.segments), i) - ends);
        size_t begin = s ? ends[long(s) - 1] : 0;
        int j = int(i - begin), k = int(ends[long(s)] - begin);
        const AcGePoint3d& a = mPoints[run.first + s];
        const AcGePoint3d& b = mPoints[run.first + (s + 1) % run.corners];
        double f = (j + 0.5) / k;
        out = AcGePoint3d(between(a.x, b.x, f), between(a.y, b.y, f), between(a.z, b.z, f));
        return true;
      }
      case Run::kGrid: {
        const AcGePoint3d& lo = mPoints[run.first];
        const AcGePoint3d& hi = mPoints[run.first + 1];
        int gi = int(i) / run.k, gj = int(i) % run.k;
        out = AcGePoint3d(between(lo.x, hi.x, (gi + 0.5) / run.k), between(lo.y, hi.y, (gj + 0.5) / run.k), 0);
        return true;
      }
      case Run::kCurve: {
        AcGePoint3d p;
        if (run.curve->getPointAtParam(between(run.t0, run.t1, (int(i) + 0.5) / run.k), p) != Acad::eOk) return false;
        out = transformed(run.matrix < 0 ? nullptr : &mMatrices[size_t(run.matrix)], p);
        return true;
      }
    }
    return false;
  }
  void add(const Run& run) {
    if (run.count == 0) return;
    mRuns.push_back(run);
    mTotal += run.count;
    mEnds.push_back(mTotal);
  }

  std::vector<Run> mRuns;
  std::vector<size_t> mEnds;  // the end of each run in the whole list
  size_t mTotal = 0;
  std::vector<AcGePoint3d> mPoints;
  std::vector<size_t> mSegmentEnds;  // of the paths' segments, each path's from 0
  std::vector<AcGeMatrix3d> mMatrices;
  std::optional<std::vector<AcGePoint3d>> mAll;
};

// Points along a chain of segments, about `step` apart.
void alongPath(const std::vector<AcGePoint3d>& pts, bool closed, double step, const AcGeMatrix3d* m, Candidates& out) {
  if (pts.empty()) return;
  size_t n = pts.size();
  size_t segments = closed && n > 2 ? n : n - 1;
  if (n == 1) out.point(transformed(m, pts[0]));
  if (segments == 0) return;
  std::vector<AcGePoint3d> corners;
  corners.reserve(n);
  for (const AcGePoint3d& p : pts) corners.push_back(transformed(m, p));
  std::vector<int> counts;
  counts.reserve(segments);
  for (size_t i = 0; i < segments; ++i) {
    const AcGePoint3d &a = corners[i], &b = corners[(i + 1) % n];
    double len = std::hypot(b.x - a.x, b.y - a.y);
    counts.push_back(boundedCount(len / step, 1, 200));
  }
  out.path(corners, counts);
}

// A grid over a box, `cells` by `cells`.
void grid(const sim::db::Extents& box, int cells, Candidates& out) {
  if (box.valid()) out.grid(box, cells);
}

void samples(AcDbObjectId id, const AcGeMatrix3d* m, double step, int depth, Candidates& out);

// Points of the contents of a block reference, placed as it places them.
void blockSamples(const AcDbBlockReference* ref, const AcGeMatrix3d* m, double step, int depth, Candidates& out) {
  if (depth > 3) return;
  AcGeMatrix3d place = ref->blockTransform();
  if (m) place = *m * place;
  for (AcDbObjectId inner : sim::db::blockEntities(ref->blockTableRecord()))
    samples(inner, &place, step, depth + 1, out);
}

// The object as the host class it is, or null: by its class descriptor,
// as the module asks (a walk of a few parents, not a dynamic_cast across
// the database's classes).
template <class T>
T* as(AcDbObject* o) {
  return o && o->isKindOf(T::desc()) ? static_cast<T*>(o) : nullptr;
}

// Candidate points of an entity, in world coordinates, in the order they
// are tried.
void samples(AcDbObjectId id, const AcGeMatrix3d* m, double step, int depth, Candidates& out) {
  sim::db::EntityCore* e = sim::db::findEntity(id);
  if (!e) return;
  AcDbObject* host = e->host();
  // Curves first: most entities are, and they are nothing else.
  if (auto* c = as<AcDbCurve>(host)) {
    double t0 = 0, t1 = 0;
    sim::db::Extents box;
    // A curve whose parameters run beyond the doubles (a line longer than
    // any double) has its points found by the box below.
    if (c->getStartParam(t0) == Acad::eOk && c->getEndParam(t1) == Acad::eOk && std::isfinite(t1 - t0) &&
        e->extents(box, m) && box.valid()) {
      double size = std::hypot(box.hi.x - box.lo.x, box.hi.y - box.lo.y);
      // Polylines have one parameter unit per segment: sample each.
      double span = std::fabs(t1 - t0);
      double wanted = std::trunc(3 * size / step) + std::trunc(span) * 4;
      out.curve(c, t0, t1, std::max(8, boundedCount(wanted, 0, 1000)), m);
      return;
    }
  } else {
    const sim::db::GenericShape* g = sim::db::genericShapeOf(id);
    if (!g) g = sim::db::wireframeOf(id);  // a solid's or region's edges
    if (g) {
      for (const auto& path : g->paths) alongPath(path.points, path.closed, step, m, out);
      for (const auto& area : g->areas) {
        sim::db::Extents box;
        for (const auto& p : area) box.add(transformed(m, p));
        grid(box, 5, out);
        alongPath(area, true, step, m, out);
      }
      return;
    }
    if (auto* pt = as<AcDbPoint>(host)) {
      out.point(transformed(m, pt->position()));
      return;
    }
    if (auto* dim = as<AcDbDimension>(host)) {
      // Its lines run through its defining points, and its text stands at
      // the text position.
      std::vector<AcGePoint3d> path;
      if (auto* d = as<AcDbRotatedDimension>(host))
        path = {d->xLine1Point(), d->dimLinePoint(), d->xLine2Point()};
      else if (auto* d = as<AcDbAlignedDimension>(host))
        path = {d->xLine1Point(), d->dimLinePoint(), d->xLine2Point()};
      else if (auto* d = as<AcDb2LineAngularDimension>(host))
        path = {d->xLine1Start(), d->xLine1End(), d->arcPoint(), d->xLine2End(), d->xLine2Start()};
      else if (auto* d = as<AcDbDiametricDimension>(host))
        path = {d->chordPoint(), d->farChordPoint()};
      else if (auto* d = as<AcDbRadialDimension>(host))
        path = {d->center(), d->chordPoint()};
      else if (auto* d = as<AcDb3PointAngularDimension>(host))
        path = {d->xLine1Point(), d->centerPoint(), d->xLine2Point(), d->arcPoint()};
      else if (auto* d = as<AcDbOrdinateDimension>(host))
        path = {d->definingPoint(), d->leaderEndPoint()};
      out.point(transformed(m, dim->textPosition()));
      alongPath(path, false, step, m, out);
    }
    if (auto* ref = as<AcDbBlockReference>(host)) {
      blockSamples(ref, m, step, depth, out);
      for (AcDbObjectId att : sim::db::attributesOf(id)) samples(att, m, step, depth + 1, out);
    }
  }
  // Anything else, and as a last resort: a grid over the entity's box and
  // its edges.
  sim::db::Extents box;
  if (e->extents(box, m) && box.valid()) {
    grid(box, 9, out);
    std::vector<AcGePoint3d> edge = {box.lo, AcGePoint3d(box.hi.x, box.lo.y, 0), box.hi,
                                     AcGePoint3d(box.lo.x, box.hi.y, 0)};
    alongPath(edge, true, step, nullptr, out);
  }
}

// The pixels a search has tried: a set of small keys in an open table,
// sized for the candidates of one search. The table is kept from search
// to search, its slots marked with the search they belong to, so that a
// new search clears nothing.
class PixelSet {
 public:
  explicit PixelSet(size_t most) : mTable(table()) {
    size_t n = 16;
    int bits = 4;
    for (; n < 2 * most; n *= 2) ++bits;
    mShift = 64 - bits;
    if (mTable.keys.size() < n) {
      mTable.keys.assign(n, 0);
      mTable.marks.assign(n, 0);
    }
    mMask = n - 1;
    if (++mTable.search == 0) {  // the marks wrapped around: none counts
      std::fill(mTable.marks.begin(), mTable.marks.end(), 0);
      mTable.search = 1;
    }
  }
  // False when the pixel was there already.
  bool insert(POINT px) {
    uint64_t key = (uint64_t(uint32_t(px.x)) << 32) | uint32_t(px.y);
    // The product's top bits, where both coordinates count (its low ones
    // hold y's alone: a row of pixels would share one chain).
    for (size_t i = size_t(key * 0x9E3779B97F4A7C15ull >> mShift) & mMask;; i = (i + 1) & mMask) {
      if (mTable.marks[i] != mTable.search) {
        mTable.marks[i] = mTable.search;
        mTable.keys[i] = key;
        return true;
      }
      if (mTable.keys[i] == key) return false;
    }
  }

 private:
  struct Table {
    std::vector<uint64_t> keys;
    std::vector<uint32_t> marks;  // the search a slot's key belongs to
    uint32_t search = 0;
  };
  static Table& table() {
    static Table t;
    return t;
  }
  Table& mTable;
  size_t mMask;
  int mShift;
};

// Tries the candidates spread so that the cap keeps points from the whole
// entity. False when a point could not be made: `place` is then unsettled.
bool searchCandidates(const Candidates& all, bool isolatedOnly, sim::db::PickProbe& probe, PickPlace& place) {
  place = PickPlace();
  const sim::editor::ViewMapping view;
  const RECT& client = view.client();
  double half = sim::editor::varShort("PICKBOX", 3) * view.worldPerPixel();
  size_t n = std::min(all.size(), kMaxCandidates);
  PixelSet tried(n);
  PickPlace selects, touches;
  // What may land in the window: its world box, two pixels wider all round.
  sim::db::Extents reach;
  {
    double s = view.worldPerPixel();
    AcGePoint3d lo = view.worldOf(client.left - 2, client.bottom + 2),
                hi = view.worldOf(client.right + 2, client.top - 2);
    reach.add(lo);
    reach.add(hi);
    if (!(s > 0)) reach = sim::db::Extents();
  }
  for (size_t i = 0; i < n; ++i) {
    size_t j = all.size() <= kMaxCandidates ? i : i * all.size() / kMaxCandidates;
    if (reach.valid() && all.surelyOutside(j, reach)) continue;
    AcGePoint3d w;
    if (!all.at(j, w)) return false;
    if (reach.valid() && (w.x < reach.lo.x || w.x > reach.hi.x || w.y < reach.lo.y || w.y > reach.hi.y)) continue;
    POINT px = view.pixelOf(w.x, w.y);
    if (px.x < client.left || px.y < client.top || px.x >= client.right || px.y >= client.bottom) continue;
    if (!tried.insert(px)) continue;
    AcGePoint3d at = view.worldOf(int(px.x), int(px.y));
    if (!std::isfinite(at.x) || !std::isfinite(at.y)) continue;  // a pixel beyond the doubles
    sim::db::PickQuery q{at.x, at.y, half};
    bool self = probe.self(q);
    PickPlace here{true, false, px, at};
    if (self && !probe.others(q)) {
      here.isolated = true;
      place = here;
      return true;
    }
    if (isolatedOnly) continue;
    if (!place.found) place = here;
    if (self && !touches.found) touches = here;
    if (self && !selects.found && probe.selects(q)) selects = here;
  }
  if (isolatedOnly) return true;  // nothing alone: not found
  if (selects.found) place = selects;
  if (touches.found && !selects.found) place = touches;
  return true;
}

// A candidate search of the current view (see pickPlaceFor); with
// `isolatedOnly` only a pixel where the entity is alone is looked for.
PickPlace searchView(AcDbObjectId id, bool isolatedOnly, sim::db::PickProbe& probe) {
  PickPlace place;
  double wpp = sim::editor::worldPerPixel();
  if (wpp <= 0) return place;
  Candidates all;
  samples(id, nullptr, 2 * wpp, 0, all);
  if (all.size() == 0) {
    place.reason = "nothing drawn";
    return place;
  }
  if (searchCandidates(all, isolatedOnly, probe, place)) return place;
  all.makeAll();
  searchCandidates(all, isolatedOnly, probe, place);
  return place;
}

// The shortest text that reads back as the same double, added to `out`.
void appendNumber(std::string& out, double v) {
  if (!std::isfinite(v)) {
    out += "null";
  } else if (v == 0) {
    out += '0';
  } else {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
  }
}

// Takes the bar off the terminal's line, before other text comes there.
void clearProgressBar(std::ostream& os) { os << "\r" << std::string(60, ' ') << "\r" << std::flush; }

// A bar redrawn in place on the terminal.
void progressBar(std::ostream& os, size_t done, size_t total) {
  const int width = 40;
  int filled = total ? int(done * width / total) : width;
  os << "\r[" << std::string(size_t(filled), '#') << std::string(size_t(width - filled), ' ') << "] " << done << "/"
     << total << std::flush;
}

// Why no pick can reach an entity whatever the view: it is not drawn; null
// when it is.
const char* outOfReach(AcDbObjectId id) {
  sim::db::EntityCore* e = sim::db::findEntity(id);
  return e ? sim::db::entityNotDrawnBecause(*e) : "erased";
}

// Shows a box of world points: its centre in the middle, `height` high.
void viewAround(double cx, double cy, double height) { sim::editor::setView(cx, cy, height); }

// The closest the zoom onto an entity of model space comes: 1/2000 of the
// view that shows the bulk of the drawing. That is the view at start, on
// the drawing's extents, unless some entities lie apart from the rest (a
// line a thousand times farther out than the others lie from their middle):
// then of the extents of the rest, so that a stray entity leaves the search
// of the others as it was without it.
double closestZoom() {
  double start = sim::editor::viewHeight() / 2000;
  struct Placed {
    sim::db::Extents box;
    double x, y, size;
  };
  std::vector<AcDbObjectId> model = sim::db::blockEntities(sim::db::modelSpace());
  std::vector<Placed> placed;
  placed.reserve(model.size());
  for (AcDbObjectId id : model) {
    sim::db::EntityCore* e = sim::db::findEntity(id);
    Placed p;
    if (!e || !sim::db::entityIsDrawn(*e) || !e->extents(p.box, nullptr) || !p.box.valid()) continue;
    p.x = (p.box.lo.x + p.box.hi.x) / 2;
    p.y = (p.box.lo.y + p.box.hi.y) / 2;
    p.size = std::max(p.box.hi.x - p.box.lo.x, p.box.hi.y - p.box.lo.y);
    placed.push_back(p);
  }
  if (placed.size() < 2) return start;
  // The middle and the spread of the entities' centres: their median, and
  // how far nine in ten of them lie from it (at least the median size).
  auto nth = [](std::vector<double> v, double f) {
    auto at = v.begin() + long(double(v.size() - 1) * f);
    std::nth_element(v.begin(), at, v.end());
    return *at;
  };
  std::vector<double> xs, ys, sizes;
  for (const Placed& p : placed) {
    xs.push_back(p.x);
    ys.push_back(p.y);
    sizes.push_back(p.size);
  }
  double mx = nth(xs, 0.5), my = nth(ys, 0.5);
  std::vector<double> apart;  // each centre's distance from the middle
  for (const Placed& p : placed) apart.push_back(std::max(std::fabs(p.x - mx), std::fabs(p.y - my)));
  double spread = std::max(nth(apart, 0.9), nth(sizes, 0.5));
  sim::db::Extents all, bulk;
  for (size_t i = 0; i < placed.size(); ++i) {
    all.add(placed[i].box);
    if (apart[i] <= 1000 * spread) bulk.add(placed[i].box);
  }
  RECT client = drawingClient();
  double aspect = client.bottom > client.top ? double(client.right) / double(client.bottom) : 1.0;
  auto fit = [aspect](const sim::db::Extents& b) { return std::max(b.hi.y - b.lo.y, (b.hi.x - b.lo.x) / aspect); };
  double whole = fit(all), rest = bulk.valid() ? fit(bulk) : whole;
  if (!(rest < whole) || !(rest > 0)) return start;
  return start * (rest / whole);
}

}  // namespace

PickPlace placeFor(AcDbObjectId id, double closest) {
  // As a user zooms in on an entity crowded by others: onto its box, then
  // closer around the best point found.
  sim::db::EntityCore* e = sim::db::findEntity(id);
  sim::db::Extents box;
  RECT client = drawingClient();
  double aspect = client.bottom > client.top ? double(client.right) / double(client.bottom) : 1.0;
  AcGePoint3d startCenter = sim::editor::viewCenter();
  double start = sim::editor::viewHeight();
  double height = 0;
  bool zooms = e && e->extents(box, nullptr) && box.valid();
  if (zooms) {
    height = std::max(box.hi.y - box.lo.y, (box.hi.x - box.lo.x) / aspect) * 1.5;
    height = std::max(height, closest > 0 ? closest : start / 2000);
    zooms = height < start;
  }
  sim::db::PickProbe probe(id);
  if (!zooms) return searchView(id, false, probe);
  // Where the zoom follows, the first view counts only with a pixel where
  // the entity is alone; the rest of its search (the crowded pick boxes of
  // a large drawing) is wanted only when the zoom finds nothing.
  PickPlace place = searchView(id, true, probe);
  if (place.found || place.reason) return place;
  viewAround((box.lo.x + box.hi.x) / 2, (box.lo.y + box.hi.y) / 2, height);
  PickPlace best = searchView(id, false, probe);
  for (int i = 0; i < 3 && best.found && !best.isolated; ++i) {
    height /= 6;
    viewAround(best.world.x, best.world.y, height);
    PickPlace closer = searchView(id, false, probe);
    if (!closer.found) break;
    best = closer;
  }
  if (best.found) return best;
  // The first view's answer after all; the view stays where the zoom left
  // it.
  AcGePoint3d zoomedCenter = sim::editor::viewCenter();
  double zoomed = sim::editor::viewHeight();
  viewAround(startCenter.x, startCenter.y, start);
  place = searchView(id, false, probe);
  viewAround(zoomedCenter.x, zoomedCenter.y, zoomed);
  return place;
}

PickPlace pickPlaceFor(AcDbObjectId id) {
  sim::db::PickProbe probe(id);
  return searchView(id, false, probe);
}

bool restOver(POINT pixel, TipView& tip) {
  RECT client = drawingClient();
  HWND drawing = sim::editor::drawingWindow();
  // A user moving onto the spot comes from elsewhere: far enough that the
  // movement counts whatever the previous spot was.
  POINT away{(pixel.x + (client.right - client.left) / 2) % std::max<LONG>(1, client.right - client.left),
             (pixel.y + (client.bottom - client.top) / 2) % std::max<LONG>(1, client.bottom - client.top)};
  POINT screenAway = away, screen = pixel;
  ClientToScreen(drawing, &screenAway);
  ClientToScreen(drawing, &screen);
  if (GetFocus() != drawing) SetFocus(drawing);
  sim::win::mouseMove(screenAway);
  sim::win::mouseMove(screen);
  HWND tipWindow = sim::win::findWindow("VISTREL");
  if (!tipWindow || !sim::win::advanceToTimer(tipWindow, kHoverTimer)) {
    // Tips switched off start no timer (and the real system does not tell
    // of one): Peek still describes.
    sim::editor::runCommand("Peek");
  }
  sim::win::pumpMessages();
  return currentTip(tip);
}

// A JSON string of `text`, added to `out`.
void appendJsonString(std::string& out, const std::string& text) {
  // Text that is all printable ASCII (nearly all of it) is its own UTF-8.
  bool plain = true;
  for (unsigned char c : text) plain = plain && c >= 0x20 && c < 0x80 && c != '"' && c != '\\';
  if (plain) {
    out += '"';
    out += text;
    out += '"';
    return;
  }
  out += jsonString(text);
}

std::string jsonString(const std::string& text) {
  bool plain = true;
  for (unsigned char c : text) plain = plain && c >= 0x20 && c < 0x80 && c != '"' && c != '\\';
  if (plain) return '"' + text + '"';
  std::string utf8 = sim::codec::toUtf8(sim::codec::kAnsiCodePage, text);
  std::string out = "\"";
  for (unsigned char c : utf8) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += char(c);
        }
    }
  }
  return out + "\"";
}

namespace {

// What describe-all found for one entity: what its writers write.
struct EntityFacts {
  const sim::dxf::ReadEntity* entity = nullptr;
  bool paperSpace = false;
  PickPlace place;
  std::string hit;  // the handle the pick there selects, if any
  bool shownTip = false;
  TipView tip;
  std::string reason;  // why there is no tip, or why it lacks facts
};

// A pixel coordinate, added to `out`.
void appendNumber(std::string& out, LONG v) { out += std::to_string(v); }

// Numbers one after the other with `separator` between them, added to `out`.
template <class T>
void appendJoined(std::string& out, const char* separator, std::initializer_list<T> values) {
  bool first = true;
  for (T v : values) {
    if (!first) out += separator;
    first = false;
    appendNumber(out, v);
  }
}

// One entity as a JSON object on a line of its own.
void writeJson(const EntityFacts& f, std::string& line) {
  line += "{\"handle\": ";
  appendJsonString(line, f.entity->handle);
  line += ", \"type\": ";
  appendJsonString(line, f.entity->type);
  line += ", \"pick\": ";
  if (f.place.found) {
    line += "{\"world\": [";
    appendJoined(line, ", ", {f.place.world.x, f.place.world.y, f.place.world.z});
    line += "], \"pixel\": [";
    appendJoined(line, ", ", {f.place.pixel.x, f.place.pixel.y});
    line += "]}";
  } else {
    line += "null";
  }
  line += ", \"hit\": ";
  if (f.hit.empty())
    line += "null";
  else
    appendJsonString(line, f.hit);
  line += ", \"tip\": ";
  if (f.shownTip) {
    line += '[';
    for (size_t i = 0; i < f.tip.lines.size(); ++i) {
      if (i) line += ", ";
      appendJsonString(line, f.tip.lines[i]);
    }
    line += ']';
  } else {
    line += "null";
  }
  if (!f.reason.empty()) {
    line += ", \"reason\": ";
    appendJsonString(line, f.reason);
  }
  line += "}\n";
}

// One entity as a block of text: a heading line, the tip's lines indented,
// and why there is no tip (or why it lacks facts).
void writeText(const EntityFacts& f, std::string& out) {
  out += f.entity->type;
  out += ' ';
  out += f.entity->handle;
  if (f.paperSpace) out += " (paper space)";
  if (f.place.found) {
    out += " at ";
    appendJoined(out, ",", {f.place.world.x, f.place.world.y});
    out += " [";
    appendJoined(out, ",", {f.place.pixel.x, f.place.pixel.y});
    out += ']';
  }
  if (!f.hit.empty() && f.hit != f.entity->handle) {
    out += ", picks ";
    out += f.hit;
  }
  out += '\n';
  if (f.shownTip)
    for (const std::string& l : f.tip.lines) {
      out += "    ";
      out += sim::codec::toUtf8(sim::codec::kAnsiCodePage, l);
      out += '\n';
    }
  if (!f.shownTip || !f.reason.empty()) {
    out += "    (";
    out += f.reason.empty() ? "no tip" : f.reason;
    out += ")\n";
  }
}

// The ways describe-all writes what it found, each entity made whole and
// then written at once.
struct Writer {
  void (*write)(const EntityFacts&, std::string&);
};
constexpr Writer kJsonWriter{writeJson};
constexpr Writer kTextWriter{writeText};

// An entity to describe, of model space or of a paper-space layout.
struct Item {
  sim::dxf::ReadEntity entity;
  AcDbObjectId layout;  // null: model space
};

// The entities describe-all walks, in order: model space's, then the
// layouts' viewports; those of one handle or of one part when asked.
std::vector<Item> itemsToDescribe(const sim::dxf::ReadResult& dwg, const std::string& handle,
                                  const DescribeAllPart& part) {
  std::vector<Item> items;
  auto wanted = [&](const sim::dxf::ReadEntity& e) {
    if (handle.empty()) return true;
    if (e.handle.size() != handle.size()) return false;
    for (size_t i = 0; i < handle.size(); ++i)
      if (std::toupper(static_cast<unsigned char>(e.handle[i])) != std::toupper(static_cast<unsigned char>(handle[i])))
        return false;
    return true;
  };
  for (const auto& e : dwg.model)
    if (wanted(e)) items.push_back(Item{e, AcDbObjectId()});
  for (const auto& layout : dwg.layouts)
    for (const auto& v : layout.viewports)
      if (wanted(v)) items.push_back(Item{v, layout.block});
  if (part.count > 1 && part.index >= 1 && part.index <= part.count) {
    size_t from = items.size() * (part.index - 1) / part.count, to = items.size() * part.index / part.count;
    items = std::vector<Item>(items.begin() + long(from), items.begin() + long(to));
  }
  return items;
}

// Finds a place to rest over an entity of the view shown, rests there and
// notes what the tip shows; the view is left as it was.
void describeOne(const sim::dxf::ReadResult& dwg, const Item& item, double modelClosest, EntityFacts& f) {
  AcGePoint3d center = sim::editor::viewCenter();
  double height = sim::editor::viewHeight();
  f.entity = &item.entity;
  f.paperSpace = !item.layout.isNull();
  // What no pick can reach is not searched.
  f.place = PickPlace();
  f.place.reason = outOfReach(item.entity.id);
  if (!f.place.reason) f.place = placeFor(item.entity.id, item.layout.isNull() ? modelClosest : 0);
  if (!f.place.found && !f.place.reason) f.place.reason = "outside every view";
  f.tip = TipView();
  f.shownTip = f.place.found && restOver(f.place.pixel, f.tip);
  // A solid or region without its facts says why, drawn or not.
  f.reason = sim::db::factsMissingBecause(item.entity.id);
  if (f.reason.empty() && f.place.reason) f.reason = f.place.reason;
  f.hit.clear();
  if (f.place.found) {
    double half = sim::editor::varShort("PICKBOX", 3) * sim::editor::worldPerPixel();
    AcDbObjectId picked = sim::db::pickAt(sim::db::PickQuery{f.place.world.x, f.place.world.y, half}, false, nullptr);
    if (!picked.isNull()) f.hit = dwg.handleOf(picked);
  }
  sim::editor::setView(center.x, center.y, height);
}

// Counts one entity's facts into the report.
void count(const EntityFacts& f, DescribeAllReport& report) {
  ++report.entities;
  if (f.shownTip) ++report.tips;
  if (f.shownTip && f.hit == f.entity->handle) ++report.selfTips;
  if (f.place.isolated) ++report.isolated;
  if (f.place.reason) ++report.outOfReach;
}

// The walk over the items: model space or the layout of each shown as it
// comes, each entity described and written.
class Walk {
 public:
  Walk(Session& session, const Writer& writer)
      : mSession(session), mDrawing(session.drawing()), mWriter(writer), mModelClosest(closestZoom()) {}
  // Describes items[from, to) into `text`, counting them into `report`;
  // false when a fault of the fonts stopped it (close() says why).
  bool run(const std::vector<Item>& items, size_t from, size_t to, std::string& text, DescribeAllReport& report) {
    for (size_t i = from; i < to; ++i) {
      if (mSession.fontFault().any()) return false;
      const Item& item = items[i];
      if (item.layout.isNull() != mInModel || (!item.layout.isNull() && item.layout != mShown)) {
        if (item.layout.isNull())
          mSession.showModelSpace();
        else
          mSession.showLayout(item.layout);
        mInModel = item.layout.isNull();
        mShown = item.layout;
      }
      describeOne(mDrawing, item, mModelClosest, mFacts);
      count(mFacts, report);
      mWriter.write(mFacts, text);
    }
    return true;
  }
  // Model space shown again, as the walk found it.
  void finish() {
    if (!mInModel) mSession.showModelSpace();
    mInModel = true;
  }

 private:
  Session& mSession;
  const sim::dxf::ReadResult& mDrawing;
  const Writer& mWriter;
  const double mModelClosest;
  AcDbObjectId mShown;
  bool mInModel = true;
  EntityFacts mFacts;
};

// Redraws the bar where a long run shows one.
void advanceBar(std::ostream* bar, size_t done, size_t total) {
  if (bar && (done % std::max<size_t>(1, total / 100) == 0 || done == total)) progressBar(*bar, done, total);
}

#if !defined(_WIN32)

// What a worker sends for each run it described: this, then the run's text.
struct RunHeader {
  uint64_t run;
  uint64_t bytes;
  uint64_t entities, tips, selfTips, isolated, outOfReach;
};

// Writes all of `n` bytes; false when the reader is gone.
bool writeAll(int fd, const char* p, size_t n) {
  while (n > 0) {
    ssize_t k = ::write(fd, p, n);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) return false;
    p += k;
    n -= size_t(k);
  }
  return true;
}

// The runs shared out: each worker takes the next one when it is done with
// the last, and says it has it; in memory the workers and this process
// share.
class Deal {
 public:
  explicit Deal(size_t runs) : mRuns(runs) {
    void* m = ::mmap(nullptr, bytes(), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (m == MAP_FAILED) return;
    mMemory = static_cast<char*>(m);
    mNext = new (mMemory) std::atomic<uint64_t>(0);
    mTakers = reinterpret_cast<std::atomic<int32_t>*>(mMemory + sizeof(std::atomic<uint64_t>));
    for (size_t r = 0; r < mRuns; ++r) new (&mTakers[r]) std::atomic<int32_t>(0);
  }
  ~Deal() {
    if (mMemory) ::munmap(mMemory, bytes());
  }
  Deal(const Deal&) = delete;
  Deal& operator=(const Deal&) = delete;
  bool ok() const { return mMemory != nullptr; }
  // The next run for worker `index`; false when none is left.
  bool take(size_t index, size_t& run) {
    run = size_t(mNext->fetch_add(1));
    if (run >= mRuns) return false;
    mTakers[run].store(int32_t(index + 1));
    return true;
  }
  // The worker that took a run; -1 while none has.
  long takerOf(size_t run) const { return long(mTakers[run].load()) - 1; }

 private:
  size_t bytes() const { return sizeof(std::atomic<uint64_t>) + mRuns * sizeof(std::atomic<int32_t>); }
  size_t mRuns;
  char* mMemory = nullptr;
  std::atomic<uint64_t>* mNext = nullptr;
  std::atomic<int32_t>* mTakers = nullptr;  // 0: not taken, else the worker's index + 1
};

// The runs a worker has sent, as they come through its pipe.
struct Worker {
  pid_t pid = -1;
  int fd = -1;                                               // the pipe's end to read; -1 once it is closed
  std::string pending;                                       // bytes of a run not yet whole
  std::map<size_t, std::pair<RunHeader, std::string>> runs;  // whole, not yet written out
};

// Takes the whole runs out of a worker's pending bytes.
void takeRuns(Worker& w) {
  size_t at = 0;
  while (w.pending.size() - at >= sizeof(RunHeader)) {
    RunHeader h;
    std::memcpy(&h, w.pending.data() + at, sizeof h);
    if (w.pending.size() - at - sizeof h < h.bytes) break;
    w.runs[size_t(h.run)] = {h, w.pending.substr(at + sizeof h, size_t(h.bytes))};
    at += sizeof h + size_t(h.bytes);
  }
  w.pending.erase(0, at);
}

// Reads what the workers have sent, waiting until one has sent something
// or ended. A worker far enough ahead is not read until the others catch
// up: its pipe fills and it waits, so what waits to be written stays small.
// The worker describing the run wanted next (`owner`, or any while it is
// not known) is always read.
void gather(std::vector<Worker>& workers, long owner) {
  constexpr size_t kAhead = 4;
  std::vector<pollfd> fds;
  std::vector<size_t> whose;
  for (size_t i = 0; i < workers.size(); ++i)
    if (workers[i].fd >= 0 && (owner < 0 || long(i) == owner || workers[i].runs.size() < kAhead)) {
      fds.push_back(pollfd{workers[i].fd, POLLIN, 0});
      whose.push_back(i);
    }
  if (fds.empty() || ::poll(fds.data(), nfds_t(fds.size()), -1) < 0) return;
  char buf[1 << 16];
  for (size_t k = 0; k < fds.size(); ++k) {
    if (!(fds[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
    Worker& w = workers[whose[k]];
    ssize_t n = ::read(w.fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ::close(w.fd);
      w.fd = -1;
      continue;
    }
    w.pending.append(buf, size_t(n));
    takeRuns(w);
  }
}

// A worker's life: runs taken, described and sent until none is left, then
// an end that runs nothing of the editor's shutdown (the parent's to do).
[[noreturn]] void work(Walk& walk, const std::vector<Item>& items, size_t first, size_t runSize, Deal& deal,
                       size_t index, int fd) {
  std::string text;
  for (size_t r; deal.take(index, r);) {
    size_t from = first + r * runSize, to = std::min(items.size(), from + runSize);
    DescribeAllReport counts;
    text.clear();
    if (!walk.run(items, from, to, text, counts)) break;
    RunHeader h{r, text.size(), counts.entities, counts.tips, counts.selfTips, counts.isolated, counts.outOfReach};
    if (!writeAll(fd, reinterpret_cast<const char*>(&h), sizeof h) || !writeAll(fd, text.data(), text.size())) break;
  }
  ::_exit(0);
}

// Describes items[first, end) in runs taken by `count` forked workers as
// each is free, written out in order as they come back. A run no worker
// sends (its worker failed, or none could be started) is described here;
// so the output is what one process gives. False when a fault of the fonts
// stopped it.
bool describeInWorkers(Walk& walk, const std::vector<Item>& items, size_t first, unsigned count, std::ostream& out,
                       std::ostream* bar, DescribeAllReport& report) {
  size_t left = items.size() - first;
  size_t runSize = std::clamp<size_t>(left / (size_t(count) * 16), 8, 256);
  size_t runs = (left + runSize - 1) / runSize;
  Deal deal(runs);
  if (!deal.ok()) count = 0;  // all of it here
  out.flush();
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  std::vector<Worker> workers(count);
  for (unsigned i = 0; i < count; ++i) {
    int fds[2];
    if (::pipe(fds) != 0) continue;
#ifdef F_SETPIPE_SZ
    ::fcntl(fds[1], F_SETPIPE_SZ, 1 << 20);  // a whole run or more at once
#endif
    pid_t pid = ::fork();
    if (pid == 0) {
      ::close(fds[0]);
      for (unsigned j = 0; j < i; ++j)
        if (workers[j].fd >= 0) ::close(workers[j].fd);
      work(walk, items, first, runSize, deal, i, fds[1]);
    }
    ::close(fds[1]);
    if (pid < 0) {
      ::close(fds[0]);
      continue;
    }
    workers[i].pid = pid;
    workers[i].fd = fds[0];
  }
  bool whole = true;
  std::string text;
  for (size_t r = 0; r < runs && whole; ++r) {
    // Wait for the run until it is here, or lost: its worker ended without
    // it, or every worker has ended.
    Worker* owner = nullptr;
    for (;;) {
      long t = count ? deal.takerOf(r) : -1;
      if (t >= 0 && workers[size_t(t)].runs.count(r)) {
        owner = &workers[size_t(t)];
        break;
      }
      bool open = std::any_of(workers.begin(), workers.end(), [](const Worker& w) { return w.fd >= 0; });
      if ((t >= 0 && workers[size_t(t)].fd < 0) || !open) break;
      gather(workers, t);
    }
    size_t from = first + r * runSize, to = std::min(items.size(), from + runSize);
    if (owner) {
      auto it = owner->runs.find(r);
      const RunHeader& h = it->second.first;
      report.entities += h.entities;
      report.tips += h.tips;
      report.selfTips += h.selfTips;
      report.isolated += h.isolated;
      report.outOfReach += h.outOfReach;
      out.write(it->second.second.data(), std::streamsize(it->second.second.size()));
      owner->runs.erase(it);
    } else {
      text.clear();
      whole = walk.run(items, from, to, text, report);
      out.write(text.data(), std::streamsize(text.size()));
    }
    for (size_t done = from + 1; done <= to; ++done) advanceBar(bar, done, items.size());
  }
  for (Worker& w : workers) {
    if (w.fd >= 0) ::close(w.fd);
    if (w.pid <= 0) continue;
    if (!whole) ::kill(w.pid, SIGKILL);
    int status;
    while (::waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  return whole;
}

#endif

// The processes a run may be shared by: those asked for, or one a
// processor up to 8; one where the system does not fork.
unsigned processesToShare(unsigned asked) {
#if defined(_WIN32)
  (void)asked;
  return 1;
#else
  return asked ? asked : unsigned(std::clamp<long>(::sysconf(_SC_NPROCESSORS_ONLN), 1, 8));
#endif
}

}  // namespace

DescribeAllReport describeAll(Session& session, std::ostream& out, bool json, std::ostream* progress,
                              const std::string& handle, const DescribeAllPart& part, unsigned jobs) {
  DescribeAllReport report;
  std::vector<Item> items = itemsToDescribe(session.drawing(), handle, part);
  std::ostream* bar = progress && items.size() >= 200 ? progress : nullptr;
  Walk walk(session, json ? kJsonWriter : kTextWriter);
  auto start = std::chrono::steady_clock::now();
  std::string text;
  // The first entities here: the first opens the fonts, which workers then
  // share. Asked for no number of workers, this process goes on alone
  // for 3 ms; then the time its entities took tells how long the rest
  // will take: a worker is started for each 10 ms of it, or for each 128
  // entities left, whichever gives more (a start, and the pages it copies
  // on writing, cost a millisecond or two).
  constexpr double kAloneSeconds = 0.003, kWorthAWorker = 0.01;
  constexpr size_t kEntitiesForAWorker = 128;
  const unsigned most = processesToShare(jobs);
  unsigned workers = 1;
  size_t done = 0;
  bool whole = true;
  auto timed = start;
  while (done < items.size() && whole) {
    text.clear();
    whole = walk.run(items, done, done + 1, text, report);
    out.write(text.data(), std::streamsize(text.size()));
    if (!whole) break;
    advanceBar(bar, ++done, items.size());
    if (done == 1) timed = std::chrono::steady_clock::now();
    if (most <= 1 || done == items.size()) continue;
    if (jobs > 1) {
      workers = unsigned(std::min<size_t>(most, items.size() - done));
    } else {
      double alone = std::chrono::duration<double>(std::chrono::steady_clock::now() - timed).count();
      if (alone < kAloneSeconds || done < 2) continue;
      // The first entities may be the cheap ones (a drawing's walls come
      // before its hatches): the count left has its say too.
      double left = alone / double(done - 1) * double(items.size() - done);
      double byTime = std::floor(left / kWorthAWorker), byCount = double((items.size() - done) / kEntitiesForAWorker);
      workers = unsigned(std::clamp<double>(std::max(byTime, byCount), 1, most));
    }
    if (workers > 1) break;
  }
#if !defined(_WIN32)
  if (whole && workers > 1 && done < items.size()) describeInWorkers(walk, items, done, workers, out, bar, report);
#endif
  walk.finish();
  if (bar) clearProgressBar(*bar);
  out.flush();
  report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return report;
}

}  // namespace vistrel
