// Shapes of generic DXF entities: outlines sampled into segments, text
// boxes, block contents placed as the entity places them.
#include "sim/core/dxf/dxf_shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>

#include "host/acdb_entities.h"
#include "sim/core/db/geometry.h"
#include "sim/core/db/solids.h"
#include "sim/core/math/trig.h"

namespace sim::dxf {
namespace {

using sim::db::GenericShape;
namespace geom = sim::db::geom;

constexpr double kDegree = geom::kPi / 180.0;
constexpr int kArcSteps = 32;

using Path = GenericShape::Path;

// A point of the coordinate system of the normal in world coordinates.
AcGePoint3d toWorld(const AcGeVector3d& n, const AcGePoint3d& p) {
  if (n.x == 0 && n.y == 0 && n.z > 0) return p;
  return geom::ocsPointToWorld(n, p);
}

// The extrusion direction; a zero one stands for world Z here.
AcGeVector3d normalOf(const Record& r) {
  AcGeVector3d n = r.vector(210, AcGeVector3d::kZAxis);
  return n.length() < 1e-12 ? AcGeVector3d::kZAxis : n.normal();
}

// Every group with this code, in order, with its partners code+10 (and
// code+20 when present) read as points.
std::vector<AcGePoint3d> pointsOf(const Record& r, int code) {
  std::vector<AcGePoint3d> out;
  for (size_t i = 0; i < r.groups.size(); ++i) {
    if (r.groups[i].code != code) continue;
    AcGePoint3d p(r.groups[i].real(), 0, 0);
    for (size_t k = i + 1; k < r.groups.size() && k <= i + 2; ++k) {
      if (r.groups[k].code == code + 10) p.y = r.groups[k].real();
      if (r.groups[k].code == code + 20) p.z = r.groups[k].real();
    }
    out.push_back(p);
  }
  return out;
}

// The points of a segment with a bulge (the tangent of a quarter of its
// included angle), the end point excluded.
void bulgeSegment(const AcGePoint2d& a, const AcGePoint2d& b, double bulge, std::vector<AcGePoint2d>& out) {
  if (std::fabs(bulge) < 1e-12) {
    out.push_back(a);
    return;
  }
  for (int i = 0; i < 16; ++i) out.push_back(geom::bulgePoint(a, b, bulge, i / 16.0));
}

Path planarPath(const std::vector<AcGePoint2d>& pts, const std::vector<double>& bulges, bool closed, double elevation,
                const AcGeVector3d& n) {
  std::vector<AcGePoint2d> flat;
  size_t count = pts.size();
  size_t segments = closed ? count : (count ? count - 1 : 0);
  for (size_t i = 0; i < segments; ++i) bulgeSegment(pts[i], pts[(i + 1) % count], bulges[i], flat);
  if (!closed && count) flat.push_back(pts.back());
  Path path;
  path.closed = closed;
  for (const AcGePoint2d& p : flat) path.points.push_back(toWorld(n, AcGePoint3d(p.x, p.y, elevation)));
  return path;
}

// An arc of c + u cos t + v sin t from t0 to t1, in short chords.
Path conicPath(const AcGePoint3d& c, const AcGeVector3d& u, const AcGeVector3d& v, double t0, double t1) {
  Path path;
  // Reduced first, so that the turns added here are few.
  t0 = geom::reducedAngle(t0);
  t1 = geom::reducedAngle(t1);
  while (t1 <= t0) t1 += geom::kTwoPi;
  int steps = std::max(4, int(std::ceil(kArcSteps * (t1 - t0) / geom::kTwoPi)));
  for (int i = 0; i <= steps; ++i) {
    double t = t0 + (t1 - t0) * i / steps;
    path.points.push_back(c + u * sim::math::cos(t) + v * sim::math::sin(t));
  }
  return path;
}

// A closed chain through the points.
Path closedPolygon(std::vector<AcGePoint3d> pts) {
  Path path;
  path.points = std::move(pts);
  path.closed = true;
  return path;
}

// A rectangle of the text's extent: width along `dir`, height along the
// perpendicular in the plane of `n`, from the bottom left corner.
std::vector<AcGePoint3d> box(const AcGePoint3d& corner, const AcGeVector3d& dir, const AcGeVector3d& up, double w,
                             double h) {
  return {corner, corner + dir * w, corner + dir * w + up * h, corner + up * h};
}

// About how wide a text is: its characters at six tenths of its height.
double textWidth(const std::string& text, double height, double widthFactor) {
  return std::max<size_t>(text.size(), 1) * height * 0.6 * (widthFactor > 0 ? widthFactor : 1);
}

// TEXT, ATTDEF and ATTRIB: the box the text fills, placed by its alignment.
void textShape(const Record& r, GenericShape& out) {
  AcGeVector3d n = normalOf(r);
  double height = r.real(40, 2.5);
  if (!(height > 0)) height = 1;
  std::string text = r.type == "ATTDEF" ? r.text(2) : r.text(1);
  double w = textWidth(text, height, r.real(41, 1));
  long h72 = r.integer(72, 0);
  long v73 = r.integer(r.type == "TEXT" ? 73 : 74, 0);
  double rotation = r.real(50, 0) * kDegree;
  AcGePoint3d p = r.point(10);
  AcGePoint3d a = r.has(11) ? r.point(11) : p;
  if (h72 == 3 || h72 == 5) {  // aligned or fitted between the two points
    AcGeVector3d d(a.x - p.x, a.y - p.y, 0);
    if (d.length() > 1e-12) {
      rotation = sim::math::atan2(d.y, d.x);
      w = d.length();
    }
  }
  AcGeVector3d dir(sim::math::cos(rotation), sim::math::sin(rotation), 0);
  AcGeVector3d up(-sim::math::sin(rotation), sim::math::cos(rotation), 0);
  AcGePoint3d corner = p;
  if (h72 != 0 || v73 != 0) {
    double dx = (h72 == 1 || h72 == 4) ? -w / 2 : h72 == 2 ? -w : 0;
    double dy = v73 == 3 ? -height : v73 == 2 ? -height / 2 : v73 == 1 ? -height * 0.2 : 0;
    if (h72 == 4) dy = -height / 2;
    if (h72 == 3 || h72 == 5)
      corner = p;
    else
      corner = a + dir * dx + up * dy;
  }
  std::vector<AcGePoint3d> pts = box(corner, dir, up, w, height);
  for (auto& q : pts) q = toWorld(n, q);
  out.areas.push_back(pts);
}

// The text of an MTEXT without its formatting codes, line by line.
std::vector<std::string> mtextLines(const Record& r) {
  std::string raw;
  for (const Group& g : r.groups)
    if (g.code == 3) raw += g.value;
  raw += r.text(1);
  std::vector<std::string> lines(1);
  for (size_t i = 0; i < raw.size(); ++i) {
    char c = raw[i];
    if (c == '\\' && i + 1 < raw.size()) {
      char k = raw[i + 1];
      if (k == 'P' || k == 'p') {
        lines.emplace_back();
        ++i;
        continue;
      }
      if (std::strchr("FfHhWwQqTtACcp", k)) {  // a code running to its ';'
        size_t semi = raw.find(';', i);
        if (semi != std::string::npos) {
          i = semi;
          continue;
        }
      }
      ++i;
      if (k == '\\' || k == '{' || k == '}') lines.back() += k;
      continue;
    }
    if (c == '{' || c == '}') continue;
    lines.back() += c;
  }
  return lines;
}

// MTEXT: the box of its lines, placed by its attachment point.
void mtextShape(const Record& r, GenericShape& out) {
  AcGeVector3d n = normalOf(r);
  double height = r.real(40, 2.5);
  if (!(height > 0)) height = 1;
  std::vector<std::string> lines = mtextLines(r);
  size_t longest = 1;
  for (const auto& l : lines) longest = std::max(longest, l.size());
  double w = r.real(41, 0);
  if (!(w > 0)) w = textWidth(std::string(longest, 'x'), height, 1);
  double h = height * (1 + 1.667 * double(lines.size() - 1));
  AcGeVector3d dir;
  if (r.has(11)) {
    dir = r.vector(11, AcGeVector3d::kXAxis);
  } else {
    double rot = r.real(50, 0) * kDegree;
    // The rotation is measured in the entity's plane.
    AcGeVector3d x = geom::ocsXAxis(n), y = n.crossProduct(x);
    dir = x * sim::math::cos(rot) + y * sim::math::sin(rot);
  }
  if (dir.length() < 1e-12) dir = AcGeVector3d::kXAxis;
  dir = dir.normal();
  AcGeVector3d up = n.crossProduct(dir).normal();
  long attach = r.integer(71, 1);
  if (attach < 1 || attach > 9) attach = 1;
  long column = (attach - 1) % 3, row = (attach - 1) / 3;
  double fx = column * 0.5;     // 0 left, 0.5 centre, 1 right
  double fy = 1.0 - row * 0.5;  // 1 top, 0.5 middle, 0 bottom
  AcGePoint3d p = r.point(10);
  AcGePoint3d corner = p + dir * (-fx * w) + up * (-fy * h);
  out.areas.push_back(box(corner, dir, up, w, h));
  out.label = lines.front();
  out.labelAt = corner + up * (h - height);
  out.labelDirection = dir;
  out.labelHeight = height;
}

// LWPOLYLINE: vertices in its plane at its elevation.
void lwpolylineShape(const Record& r, GenericShape& out) {
  std::vector<AcGePoint2d> pts;
  std::vector<double> bulges;
  for (const Group& g : r.groups) {
    if (g.code == 10) {
      pts.emplace_back(g.real(), 0);
      bulges.push_back(0);
    } else if (g.code == 20 && !pts.empty()) {
      pts.back().y = g.real();
    } else if (g.code == 42 && !bulges.empty()) {
      bulges.back() = g.real();
    }
  }
  if (pts.empty()) return;
  out.paths.push_back(planarPath(pts, bulges, r.integer(70, 0) & 1, r.real(38, 0), normalOf(r)));
}

// POLYLINE with its VERTEX records: 2D in its plane, 3D, meshes and polyface
// meshes in world coordinates.
void polylineShape(const Record& r, const std::vector<const Record*>& vertices, GenericShape& out) {
  long flags = r.integer(70, 0);
  bool closed = flags & 1;
  if (flags & (8 | 16 | 64)) {
    Path path;
    path.closed = closed && !(flags & 64);
    for (const Record* v : vertices) {
      long vf = v->integer(70, 0);
      if ((flags & 64) && !(vf & 64)) continue;  // a face record of a polyface mesh
      if ((flags & 8) && (vf & 16)) continue;    // a spline frame control point
      path.points.push_back(v->point(10));
    }
    if (!path.points.empty()) out.paths.push_back(path);
    return;
  }
  std::vector<AcGePoint2d> pts;
  std::vector<double> bulges;
  for (const Record* v : vertices) {
    long vf = v->integer(70, 0);
    if ((flags & 4) && (vf & 16)) continue;  // frame of a spline-fit polyline
    AcGePoint3d p = v->point(10);
    pts.emplace_back(p.x, p.y);
    bulges.push_back(v->real(42, 0));
  }
  if (pts.empty()) return;
  out.paths.push_back(planarPath(pts, bulges, closed, r.point(10).z, normalOf(r)));
}

// ELLIPSE: the arc between its parameters.
void ellipseShape(const Record& r, GenericShape& out) {
  AcGeVector3d n = normalOf(r);
  AcGeVector3d major = r.vector(11, AcGeVector3d::kXAxis);
  double ratio = r.real(40, 1);
  AcGeVector3d minor = n.crossProduct(major) * ratio;
  double t0 = r.real(41, 0), t1 = r.real(42, geom::kTwoPi);
  if (std::fabs(t1 - t0) >= geom::kTwoPi - 1e-9) t1 = t0 + geom::kTwoPi;
  out.paths.push_back(conicPath(r.point(10), major, minor, t0, t1));
}

// SPLINE: the chain of its control points (or fit points).
void splineShape(const Record& r, GenericShape& out) {
  Path path;
  path.points = pointsOf(r, 10);
  if (path.points.empty()) path.points = pointsOf(r, 11);
  path.closed = r.integer(70, 0) & 1;
  if (!path.points.empty()) out.paths.push_back(path);
}

// Whether a group ends a hatch boundary path's groups: the next path, the
// path's source objects, or the end of the paths.
bool endsBoundaryPath(int code) { return code == 92 || code == 97 || code == 75; }

// The plane a hatch's boundary paths lie in.
struct HatchPlane {
  AcGeVector3d n;
  double elevation;
  AcGePoint3d world(double x, double y) const { return toWorld(n, AcGePoint3d(x, y, elevation)); }
};

// The points of a hatch's boundary paths in order, each path its loop: a
// solid fill fills the loops.
struct HatchLoops {
  bool solid;
  GenericShape& out;
  std::vector<AcGePoint3d> loop;
  void extend(const std::vector<AcGePoint3d>& pts) {
    for (const AcGePoint3d& p : pts)
      if (loop.empty() || !loop.back().isEqualTo(p)) loop.push_back(p);
  }
  void end() {
    if (solid && loop.size() >= 3) out.fills.push_back(loop);
    loop.clear();
  }
};

// A polyline boundary path from group i on (always closed); i is left at
// the group that ends it.
Path hatchPolylinePath(const GroupSpan& gs, size_t& i, const HatchPlane& plane) {
  std::vector<AcGePoint2d> pts;
  std::vector<double> bulges;
  for (; i < gs.size() && !endsBoundaryPath(gs[i].code); ++i) {
    if (gs[i].code == 10) {
      pts.emplace_back(gs[i].real(), 0);
      bulges.push_back(0);
    } else if (gs[i].code == 20 && !pts.empty()) {
      pts.back().y = gs[i].real();
    } else if (gs[i].code == 42 && !bulges.empty()) {
      bulges.back() = gs[i].real();
    }
  }
  if (pts.empty()) return Path();
  return planarPath(pts, bulges, true, plane.elevation, plane.n);
}

// One edge of a boundary path: a line (type 1), a circular (2) or elliptic
// (3) arc, a spline (4) by its control points. Its values are the groups
// from i on, to the next edge or the path's end; i is left there.
Path hatchEdge(const GroupSpan& gs, size_t& i, long type, const HatchPlane& plane) {
  std::map<int, double> v;
  std::vector<AcGePoint2d> cps;
  for (; i < gs.size() && gs[i].code != 72 && !endsBoundaryPath(gs[i].code); ++i) {
    if (type == 4 && gs[i].code == 10)
      cps.emplace_back(gs[i].real(), 0);
    else if (type == 4 && gs[i].code == 20 && !cps.empty())
      cps.back().y = gs[i].real();
    else if (!v.count(gs[i].code))
      v[gs[i].code] = gs[i].real();
  }
  Path path;
  if (type == 1) {
    path.points = {plane.world(v[10], v[20]), plane.world(v[11], v[21])};
  } else if (type == 2 || type == 3) {
    double r0 = type == 2 ? v[40] : 1;
    AcGeVector3d u = type == 2 ? AcGeVector3d(r0, 0, 0) : AcGeVector3d(v[11], v[21], 0);
    double ratio = type == 2 ? 1 : v[40];
    AcGeVector3d w(-u.y * ratio, u.x * ratio, 0);
    double a0 = v[50] * kDegree, a1 = v[51] * kDegree;
    bool ccw = !v.count(73) || v[73] != 0;
    if (!ccw) std::swap(a0, a1), a0 = -a0, a1 = -a1, w = w * -1;
    Path local = conicPath(AcGePoint3d(v[10], v[20], 0), u, w, a0, a1);
    for (auto& p : local.points) path.points.push_back(plane.world(p.x, p.y));
  } else if (type == 4) {
    for (auto& p : cps) path.points.push_back(plane.world(p.x, p.y));
  }
  return path;
}

// The edges of a hatch's boundary paths, in its plane at its elevation;
// a solid fill also fills the loops they make.
void hatchShape(const Record& r, GenericShape& out) {
  const HatchPlane plane{normalOf(r), r.real(30, 0)};
  const Group* start = r.find(91);
  if (!start) return;
  HatchLoops loops{r.integer(70, 0) == 1, out, {}};
  const auto& gs = r.groups;
  auto take = [&](Path path) {
    if (path.points.empty()) return;
    out.paths.push_back(std::move(path));
    loops.extend(out.paths.back().points);
  };
  size_t i = size_t(start - gs.data()) + 1;
  while (i < gs.size() && gs[i].code != 75) {
    if (gs[i].code != 92) {
      ++i;
      continue;
    }
    loops.end();
    long flags = gs[i++].integer();
    if (flags & 2) {  // a polyline boundary
      take(hatchPolylinePath(gs, i, plane));
      continue;
    }
    while (i < gs.size() && !endsBoundaryPath(gs[i].code)) {
      if (gs[i].code != 72) {
        ++i;
        continue;
      }
      long type = gs[i++].integer();
      take(hatchEdge(gs, i, type, plane));
    }
  }
  loops.end();
}

// The four corners of SOLID and TRACE (drawn 1-2-4-3) and 3DFACE.
void cornerShape(const Record& r, GenericShape& out) {
  AcGePoint3d p[4] = {r.point(10), r.point(11), r.point(12), r.has(13) ? r.point(13) : r.point(12)};
  std::vector<AcGePoint3d> pts;
  if (r.type == "3DFACE") {
    pts = {p[0], p[1], p[2]};
    if (!p[3].isEqualTo(p[2])) pts.push_back(p[3]);
  } else {
    AcGeVector3d n = normalOf(r);
    pts = {toWorld(n, p[0]), toWorld(n, p[1]), toWorld(n, p[3]), toWorld(n, p[2])};
    out.fills.push_back(pts);  // the editor fills 2D solids and traces
  }
  out.paths.push_back(closedPolygon(pts));
}

// IMAGE and WIPEOUT: the frame of the picture (or the clip boundary).
void frameShape(const Record& r, GenericShape& out) {
  AcGePoint3d p = r.point(10);
  AcGeVector3d u = r.vector(11, AcGeVector3d::kXAxis), v = r.vector(12, AcGeVector3d::kYAxis);
  double nu = r.real(13, 1), nv = r.real(23, 1);
  out.paths.push_back(closedPolygon({p, p + u * nu, p + u * nu + v * nv, p + v * nv}));
}

// VIEWPORT: its border on the sheet.
void viewportShape(const Record& r, GenericShape& out) {
  AcGePoint3d c = r.point(10);
  double w = r.real(40, 0) / 2, h = r.real(41, 0) / 2;
  if (!(w > 0) || !(h > 0)) return;
  out.paths.push_back(closedPolygon({AcGePoint3d(c.x - w, c.y - h, c.z), AcGePoint3d(c.x + w, c.y - h, c.z),
                                     AcGePoint3d(c.x + w, c.y + h, c.z), AcGePoint3d(c.x - w, c.y + h, c.z)}));
}

// The box of a point set as a closed outline in the XY plane.
void boxOutline(const std::vector<AcGePoint3d>& pts, GenericShape& out) {
  if (pts.empty()) return;
  sim::db::Extents e;
  for (auto& p : pts) e.add(p);
  double pad = 1e-9 * (1 + std::fabs(e.hi.x) + std::fabs(e.hi.y));
  e.pad(pad);
  double z = e.lo.z;
  out.paths.push_back(closedPolygon({AcGePoint3d(e.lo.x, e.lo.y, z), AcGePoint3d(e.hi.x, e.lo.y, z),
                                     AcGePoint3d(e.hi.x, e.hi.y, z), AcGePoint3d(e.lo.x, e.hi.y, z)}));
}

// The matrix that places block contents as an INSERT places them.
AcGeMatrix3d insertMatrix(const Record& r, const AcGePoint3d& base) {
  AcGeVector3d n = normalOf(r);
  AcGeMatrix3d ocs = geom::ocsToWorld(n);
  AcGePoint3d at = r.point(10);
  double sx = r.real(41, 1), sy = r.real(42, 1), sz = r.real(43, 1);
  AcGeMatrix3d scale;
  scale(0, 0) = sx;
  scale(1, 1) = sy;
  scale(2, 2) = sz;
  AcGeMatrix3d m = ocs * AcGeMatrix3d::translation(at - AcGePoint3d::kOrigin) *
                   AcGeMatrix3d::rotation(r.real(50, 0) * kDegree, AcGeVector3d::kZAxis) * scale *
                   AcGeMatrix3d::translation(AcGePoint3d::kOrigin - base);
  return m;
}

// The contents of the block the record names (group 2), placed by `m`.
bool placedBlock(const Record& r, const ShapeContext& ctx, const AcGeMatrix3d& m, GenericShape& out) {
  if (!ctx.blockShape) return false;
  const GenericShape* s = ctx.blockShape(r.text(2));
  if (!s || s->empty()) return false;
  GenericShape copy = *s;
  transformShape(copy, m);
  out.paths.insert(out.paths.end(), copy.paths.begin(), copy.paths.end());
  out.areas.insert(out.areas.end(), copy.areas.begin(), copy.areas.end());
  out.fills.insert(out.fills.end(), copy.fills.begin(), copy.fills.end());
  return true;
}

// Any other kind: the chain of its points (groups 10 to 18), or a point.
void pointsShape(const Record& r, GenericShape& out) {
  std::vector<AcGePoint3d> pts;
  for (int code = 10; code <= 18; ++code) {
    auto some = pointsOf(r, code);
    pts.insert(pts.end(), some.begin(), some.end());
  }
  if (pts.empty()) return;
  if (pts.size() == 1) {
    Path p;
    p.points = pts;
    out.paths.push_back(p);
    return;
  }
  boxOutline(pts, out);
}

// What drawing a generic entity of one kind is given.
struct Shaping {
  const Record& r;
  const std::vector<const Record*>& children;  // its VERTEX or ATTRIB records
  const ShapeContext& ctx;
  GenericShape& out;
};

// Shape functions of the table that need nothing but the record.
template <void (*Shape)(const Record&, GenericShape&)>
Fault plain(const Shaping& s) {
  Shape(s.r, s.out);
  return Fault{};
}

// ELLIPSE: an axis ratio up to 1 and a major axis.
Fault ellipse(const Shaping& s) {
  const Record& r = s.r;
  double ratio = r.real(40, 1);
  if (!(ratio > 0) || ratio > 1 + 1e-9) return Fault{r.lineOf(40), "bad axis ratio " + r.text(40) + " of ELLIPSE"};
  if (r.vector(11, AcGeVector3d()).length() < 1e-12) return Fault{r.lineOf(11), "ELLIPSE without a major axis"};
  ellipseShape(r, s.out);
  return Fault{};
}

Fault insert(const Shaping& s) {
  AcGePoint3d base = s.ctx.blockBase ? s.ctx.blockBase(s.r.text(2)) : AcGePoint3d();
  if (!placedBlock(s.r, s.ctx, insertMatrix(s.r, base), s.out)) pointsShape(s.r, s.out);
  return Fault{};
}

// Dimensions: drawn through an anonymous block placed at group 12 in the
// entity's plane.
Fault dimension(const Shaping& s) {
  AcGeMatrix3d m = geom::ocsToWorld(normalOf(s.r)) * AcGeMatrix3d::translation(s.r.point(12) - AcGePoint3d::kOrigin);
  if (!placedBlock(s.r, s.ctx, m, s.out)) pointsShape(s.r, s.out);
  return Fault{};
}

// ACAD_TABLE: its anonymous block as it is.
Fault table(const Shaping& s) {
  if (!placedBlock(s.r, s.ctx, AcGeMatrix3d(), s.out)) pointsShape(s.r, s.out);
  return Fault{};
}

Fault body(const Shaping& s) {
  boxOutline(acisPoints(s.r), s.out);
  return Fault{};
}

Fault hatch(const Shaping& s) {
  hatchShape(s.r, s.out);
  if (s.out.empty()) pointsShape(s.r, s.out);
  return Fault{};
}

// LEADER and MLINE: the chain of their vertices.
Fault chain(const Shaping& s, int code, bool closed) {
  Path p;
  p.points = pointsOf(s.r, code);
  p.closed = closed;
  if (!p.points.empty()) s.out.paths.push_back(p);
  return Fault{};
}

// How generic entities of each DXF name are drawn; any other by its points.
struct ShapeKind {
  std::string_view name;
  Fault (*shape)(const Shaping& s);
};
const ShapeKind kShapeKinds[] = {
    {"LWPOLYLINE", plain<lwpolylineShape>},
    {"POLYLINE",
     [](const Shaping& s) {
       polylineShape(s.r, s.children, s.out);
       return Fault{};
     }},
    {"ELLIPSE", ellipse},
    {"SPLINE", plain<splineShape>},
    {"TEXT", plain<textShape>},
    {"ATTDEF", plain<textShape>},
    {"ATTRIB", plain<textShape>},
    {"MTEXT", plain<mtextShape>},
    {"INSERT", insert},
    {"DIMENSION", dimension},
    {"ARC_DIMENSION", dimension},
    {"ACAD_TABLE", table},
    {"VIEWPORT", plain<viewportShape>},
    {"IMAGE", plain<frameShape>},
    {"WIPEOUT", plain<frameShape>},
    {"REGION", body},
    {"3DSOLID", body},
    {"BODY", body},
    {"SURFACE", body},
    {"EXTRUDEDSURFACE", body},
    {"LOFTEDSURFACE", body},
    {"REVOLVEDSURFACE", body},
    {"SWEPTSURFACE", body},
    {"PLANESURFACE", body},
    {"HATCH", hatch},
    {"MPOLYGON", hatch},
    {"SOLID", plain<cornerShape>},
    {"TRACE", plain<cornerShape>},
    {"3DFACE", plain<cornerShape>},
    {"LEADER", [](const Shaping& s) { return chain(s, 10, false); }},
    {"MLINE", [](const Shaping& s) { return chain(s, 11, s.r.integer(71, 0) & 2); }},
};

}  // namespace

void transformShape(GenericShape& shape, const AcGeMatrix3d& m) {
  for (auto& path : shape.paths)
    for (auto& p : path.points) p.transformBy(m);
  for (auto* polygons : {&shape.areas, &shape.fills})
    for (auto& polygon : *polygons)
      for (auto& p : polygon) p.transformBy(m);
}

namespace {

// The ACIS text of groups 1 (each a line) and 3 (continuing it); text that
// holds no plain "point " is encoded, each character c as 159 - c.
std::string acisText(const Record& r) {
  std::string text;
  for (const Group& g : r.groups)
    if (g.code == 1 || g.code == 3) {
      text += g.value;
      if (g.code == 1) text += '\n';
    }
  if (text.find("point ") == std::string::npos)
    for (char& c : text)
      if (c != ' ' && c != '\n') c = char(159 - (unsigned char)c);
  return text;
}

// The numbers of an ACIS record after its last reference ($n), up to the
// first word that is none.
std::vector<double> acisNumbers(std::istringstream& rec) {
  std::vector<std::string> tokens;
  for (std::string t; rec >> t;) tokens.push_back(t);
  size_t first = 0;
  for (size_t k = 0; k < tokens.size(); ++k)
    if (!tokens[k].empty() && tokens[k][0] == '$') first = k + 1;
  std::vector<double> v;
  for (size_t k = first; k < tokens.size(); ++k) {
    char* e = nullptr;
    double d = std::strtod(tokens[k].c_str(), &e);
    if (e == tokens[k].c_str() || *e) break;
    v.push_back(d);
  }
  return v;
}

}  // namespace

std::vector<AcGePoint3d> acisPoints(const Record& r) {
  std::string text = acisText(r);
  std::vector<AcGePoint3d> pts;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('#', pos);
    if (end == std::string::npos) end = text.size();
    std::istringstream rec(text.substr(pos, end - pos));
    pos = end + 1;
    std::string kind;
    if (!(rec >> kind)) continue;
    if (kind != "point" && kind != "ellipse-curve") continue;
    std::vector<double> v = acisNumbers(rec);
    if (kind == "point" && v.size() >= 3) {
      pts.emplace_back(v[v.size() - 3], v[v.size() - 2], v[v.size() - 1]);
    } else if (kind == "ellipse-curve" && v.size() >= 10) {
      // Centre, normal, major axis and ratio: eight points around.
      AcGePoint3d c(v[0], v[1], v[2]);
      AcGeVector3d n(v[3], v[4], v[5]), m(v[6], v[7], v[8]);
      AcGeVector3d w = n.length() > 1e-12 ? n.normal().crossProduct(m) * v[9] : AcGeVector3d();
      for (int k = 0; k < 8; ++k) {
        double t = k * geom::kTwoPi / 8;
        pts.push_back(c + m * sim::math::cos(t) + w * sim::math::sin(t));
      }
    }
  }
  for (const AcGePoint3d& p : pts)
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return {};
  return pts;
}

Fault shapeOf(const Record& r, const std::vector<const Record*>& children, const ShapeContext& ctx, GenericShape& out) {
  Shaping s{r, children, ctx, out};
  for (const ShapeKind& k : kShapeKinds)
    if (k.name == r.type) return k.shape(s);
  pointsShape(r, out);
  return Fault{};
}

void appendShapeOf(AcDbObjectId id, GenericShape& out) {
  sim::db::ObjectCore* o = sim::db::find(id);
  if (!o || !o->isEntity()) return;
  const GenericShape* g = sim::db::genericShapeOf(id);
  if (!g) g = sim::db::wireframeOf(id);
  if (g) {
    out.paths.insert(out.paths.end(), g->paths.begin(), g->paths.end());
    out.areas.insert(out.areas.end(), g->areas.begin(), g->areas.end());
    out.fills.insert(out.fills.end(), g->fills.begin(), g->fills.end());
    return;
  }
  AcDbObject* host = o->host();
  if (auto* pt = dynamic_cast<AcDbPoint*>(host)) {
    Path p;
    p.points.push_back(pt->position());
    out.paths.push_back(p);
  } else if (auto* c = dynamic_cast<AcDbCurve*>(host)) {
    double t0 = 0, t1 = 0;
    if (c->getStartParam(t0) != Acad::eOk || c->getEndParam(t1) != Acad::eOk) return;
    int steps = dynamic_cast<AcDbLine*>(host) ? 1 : 48;
    Path p;
    for (int i = 0; i <= steps; ++i) {
      AcGePoint3d q;
      if (c->getPointAtParam(t0 + (t1 - t0) * i / steps, q) == Acad::eOk) p.points.push_back(q);
    }
    if (!p.points.empty()) out.paths.push_back(p);
  } else {
    sim::db::EntityCore* e = static_cast<sim::db::EntityCore*>(o);
    sim::db::Extents box;
    if (e->extents(box, nullptr) && box.valid()) boxOutline({box.lo, box.hi}, out);
  }
}

}  // namespace sim::dxf
