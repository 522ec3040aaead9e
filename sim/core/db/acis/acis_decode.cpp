// The body from the save file's records: from each body record down its
// lumps, shells, faces, loops and coedges to the edges, vertices and
// points, with the surfaces and curves they lie on, in the layout of the
// file's release. A record that is not what its reference promises marks
// the body as not read, geometry of a kind not modelled as not modelled
// (each naming why), and keeps what was read.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

#include "sim/core/db/acis/acis_records.h"
#include "sim/core/math/roots.h"

namespace sim::db::acis {
namespace {

bool isKind(const std::string& name, const char* base) {
  size_t n = std::strlen(base);
  if (name.size() < n || name.compare(name.size() - n, n, base) != 0) return false;
  return name.size() == n || name[name.size() - n - 1] == '-';
}

// The first `count` numbers of a text, separated by spaces; false when it
// has fewer.
bool leadingNumbers(const std::string& text, double* out, int count) {
  const char* at = text.c_str();
  for (int i = 0; i < count; ++i) {
    char* end = nullptr;
    out[i] = std::strtod(at, &end);
    if (end == at || !std::isfinite(out[i])) return false;
    at = end;
  }
  return true;
}

// A body's transform as its record gives it: x' = scale (x A) + t, x a
// row vector, A the three rows; `linear` is scale A. Rotations, uniform
// scales and reflections (a similarity) keep every kind of surface and
// curve; a shear or an uneven scale keeps planes and lines only.
struct Placement {
  double linear[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  double inverse[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  // of linear
  Vec3 translation;
  double factor = 1;        // the similarity's scale
  bool similar = true;      // a similarity
  bool reflecting = false;  // the determinant is negative

  Vec3 vector(const Vec3& v) const {
    return {v.x * linear[0][0] + v.y * linear[1][0] + v.z * linear[2][0],
            v.x * linear[0][1] + v.y * linear[1][1] + v.z * linear[2][1],
            v.x * linear[0][2] + v.y * linear[1][2] + v.z * linear[2][2]};
  }
  Vec3 point(const Vec3& p) const { return vector(p) + translation; }
  // A direction's image, as a unit vector.
  Vec3 direction(const Vec3& v) const { return vector(v).unit(); }
  // The normal of a plane's image: n times the inverse's transpose, so
  // that it keeps to the side of the plane it stood on.
  Vec3 normal(const Vec3& n) const {
    return Vec3(n.x * inverse[0][0] + n.y * inverse[0][1] + n.z * inverse[0][2],
                n.x * inverse[1][0] + n.y * inverse[1][1] + n.z * inverse[1][2],
                n.x * inverse[2][0] + n.y * inverse[2][1] + n.z * inverse[2][2])
        .unit();
  }

  // From the rows, translation and scale; false for a transform that
  // flattens space or holds no number.
  bool set(const Vec3 rows[3], const Vec3& t, double scale) {
    translation = t;
    for (int i = 0; i < 3; ++i) {
      const double r[3] = {rows[i].x, rows[i].y, rows[i].z};
      for (int j = 0; j < 3; ++j) linear[i][j] = scale * r[j];
    }
    const double(&a)[3][3] = linear;
    double det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                 a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
    double size = 0;
    for (const auto& row : a)
      for (double v : row) size = std::max(size, std::fabs(v));
    if (!std::isfinite(det) || !(size > 0) || std::fabs(det) <= 1e-12 * size * size * size) return false;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        int i1 = (j + 1) % 3, i2 = (j + 2) % 3, j1 = (i + 1) % 3, j2 = (i + 2) % 3;
        inverse[i][j] = (a[i1][j1] * a[i2][j2] - a[i1][j2] * a[i2][j1]) / det;
      }
    reflecting = det < 0;
    factor = sim::math::cbrt(std::fabs(det));
    // A similarity's rows are square to each other and as long as its scale.
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        double d = a[i][0] * a[j][0] + a[i][1] * a[j][1] + a[i][2] * a[j][2];
        if (std::fabs(d - (i == j ? factor * factor : 0)) > 1e-9 * factor * factor) similar = false;
      }
    return true;
  }
};

class Decoder {
 public:
  explicit Decoder(const SaveFile& file) : mFile(file), mVersion(file.version) {}

  Body run() {
    if (!mFile.error.empty()) {
      mBody.notRead = mFile.error;
      return std::move(mBody);
    }
    for (size_t i = 0; i < mFile.records.size(); ++i)
      if (mFile.records[i].name == "body") {
        mBody.decoded = true;
        body(int(i));
      }
    if (!mBody.decoded) unread("no body record");
    if (mBody.decoded && mBody.faces.empty() && mBody.wireEdges.empty()) unread("a body without faces or wires");
    return std::move(mBody);
  }

 private:
  // The first reason of each kind stands.
  bool unread(const std::string& why) {
    if (mBody.notRead.empty()) mBody.notRead = why;
    return false;
  }
  bool unmodelled(const std::string& what) {
    if (mBody.notModelled.empty()) mBody.notModelled = what;
    return false;
  }
  // A record that is not what it should be, or a reference to a record of
  // another kind (or to none).
  bool bad(const std::string& kind, int index) {
    return unread("a bad " + kind + " record (record " + std::to_string(index) + ")");
  }

  const Record* at(int index, const char* kind) {
    if (index < 0 || size_t(index) >= mFile.records.size()) return nullptr;
    const Record* r = &mFile.records[size_t(index)];
    return isKind(r->name, kind) ? r : nullptr;
  }

  // The fields of a record past what it starts with: its attributes and,
  // from release 7 on, its id (an integer) and, for the records of the
  // topology and the geometry, a reference to a pattern. A transform has no
  // pattern.
  Fields fieldsOf(const Record& r, bool patterned = true) const {
    Fields f(r);
    int unused;
    long id;
    f.pointer(unused);
    if (mVersion >= 700) {
      f.integer(id);
      if (patterned) f.pointer(unused);
    }
    return f;
  }

  // A part made from a record, kept once: its index among the body's parts.
  template <class T>
  static int keep(std::map<int, int>& made, int record, std::vector<T>& parts, const T& part) {
    parts.push_back(part);
    return made[record] = int(parts.size()) - 1;
  }

  // Bounds every walk along a chain of references.
  size_t limit() const { return mFile.records.size() + 1; }

  // ---- topology ----------------------------------------------------------------------

  void body(int index) {
    Fields f = fieldsOf(mFile.records[size_t(index)]);
    int lump = -1, wire = -1, transform = -1;
    if (!(f.pointer(lump) && f.pointer(wire) && f.pointer(transform))) {
      bad("body", index);
      return;
    }
    Parts before = counts();
    std::set<int> seen;
    for (size_t n = 0; lump >= 0 && n < limit(); ++n) {
      const Record* r = at(lump, "lump");
      if (!r || !seen.insert(lump).second) {
        bad("lump", lump);
        break;
      }
      Fields lf = fieldsOf(*r);
      int next = -1, shell = -1;
      if (!(lf.pointer(next) && lf.pointer(shell))) {
        bad("lump", lump);
        break;
      }
      shells(shell);
      lump = next;
    }
    wires(wire);
    if (transform >= 0) place(transform, before);
  }

  void shells(int shell) {
    std::set<int> seen;
    for (size_t n = 0; shell >= 0 && n < limit(); ++n) {
      const Record* r = at(shell, "shell");
      if (!r || !seen.insert(shell).second) {
        bad("shell", shell);
        return;
      }
      // Before release 2 a shell has no wires: its lump follows its faces.
      Fields f = fieldsOf(*r);
      int next = -1, subshell = -1, face = -1, wire = -1;
      if (!(f.pointer(next) && f.pointer(subshell) && f.pointer(face) && (mVersion < 200 || f.pointer(wire)))) {
        bad("shell", shell);
        return;
      }
      faces(face);
      subshells(subshell, 0);
      wires(wire);
      shell = next;
    }
  }

  // Subshells nest; their faces are the shell's.
  void subshells(int subshell, int depth) {
    std::set<int> seen;
    for (size_t n = 0; subshell >= 0 && n < limit(); ++n) {
      const Record* r = at(subshell, "subshell");
      if (!r || depth > 64 || !seen.insert(subshell).second) {
        bad("subshell", subshell);
        return;
      }
      Fields f = fieldsOf(*r);
      int parent = -1, next = -1, child = -1, face = -1, wire = -1;
      if (!(f.pointer(parent) && f.pointer(next) && f.pointer(child) && f.pointer(face) && f.pointer(wire))) {
        bad("subshell", subshell);
        return;
      }
      faces(face);
      wires(wire);
      subshells(child, depth + 1);
      subshell = next;
    }
  }

  void faces(int face) {
    for (size_t n = 0; face >= 0 && n < limit(); ++n) {
      const Record* r = at(face, "face");
      if (!r || !mFaces.insert(face).second) {
        if (!r) bad("face", face);
        return;
      }
      Fields f = fieldsOf(*r);
      int next = -1, loop = -1, shell = -1, subshell = -1, surface = -1;
      Face out;
      out.record = face;
      if (!(f.pointer(next) && f.pointer(loop) && f.pointer(shell) && f.pointer(subshell) && f.pointer(surface) &&
            f.flag("forward", "reversed", out.reversed) && f.flag("single", "double", out.doubleSided))) {
        bad("face", face);
        return;
      }
      out.surface = surfaceOf(surface);
      loops(loop, out);
      mBody.faces.push_back(std::move(out));
      face = next;
    }
  }

  void loops(int loop, Face& face) {
    std::set<int> seen;
    for (size_t n = 0; loop >= 0 && n < limit(); ++n) {
      const Record* r = at(loop, "loop");
      if (!r || !seen.insert(loop).second) {
        bad("loop", loop);
        return;
      }
      Fields f = fieldsOf(*r);
      int next = -1, coedge = -1;
      if (!(f.pointer(next) && f.pointer(coedge))) {
        bad("loop", loop);
        return;
      }
      Loop out;
      if (coedgeRing(coedge, &out, nullptr)) face.loops.push_back(std::move(out));
      loop = next;
    }
  }

  // The coedges from `first` along their next references, back to `first`
  // for a loop (or to the chain's end for a wire).
  bool coedgeRing(int first, Loop* loop, std::vector<int>* edges) {
    int c = first;
    std::set<int> seen;
    for (size_t n = 0; n < limit(); ++n) {
      const Record* r = at(c, "coedge");
      if (!r || !seen.insert(c).second) return bad("coedge", c);
      Fields f = fieldsOf(*r);
      int next = -1, previous = -1, partner = -1, edge = -1;
      Coedge out;
      if (!(f.pointer(next) && f.pointer(previous) && f.pointer(partner) && f.pointer(edge) &&
            f.flag("forward", "reversed", out.reversed)))
        return bad("coedge", c);
      out.edge = edgeOf(edge);
      if (out.edge < 0) return false;
      if (loop) loop->coedges.push_back(out);
      if (edges) edges->push_back(out.edge);
      if (next == first || (next < 0 && edges)) return true;
      if (next < 0) return unread("a loop that does not close (record " + std::to_string(c) + ")");
      c = next;
    }
    return bad("coedge", c);
  }

  void wires(int wire) {
    std::set<int> seen;
    for (size_t n = 0; wire >= 0 && n < limit(); ++n) {
      const Record* r = at(wire, "wire");
      if (!r || !seen.insert(wire).second) {
        bad("wire", wire);
        return;
      }
      Fields f = fieldsOf(*r);
      int next = -1, coedge = -1;
      if (!(f.pointer(next) && f.pointer(coedge))) {
        bad("wire", wire);
        return;
      }
      std::vector<int> edges;
      coedgeRing(coedge, nullptr, &edges);
      for (int e : edges)
        if (std::find(mBody.wireEdges.begin(), mBody.wireEdges.end(), e) == mBody.wireEdges.end())
          mBody.wireEdges.push_back(e);
      wire = next;
    }
  }

  int edgeOf(int index) {
    auto known = mEdges.find(index);
    if (known != mEdges.end()) return known->second;
    const Record* r = at(index, "edge");
    if (!r) return bad("edge", index), -1;
    Fields f = fieldsOf(*r);
    int start = -1, end = -1, coedge = -1, curve = -1;
    double unused;
    Edge out;
    // Later releases keep each vertex's parameter after it.
    bool ok = f.pointer(start);
    bool params = ok && f.atNumber();
    if (params) ok = f.number(unused);
    ok = ok && f.pointer(end);
    if (params) ok = ok && f.number(unused);
    ok = ok && f.pointer(coedge) && f.pointer(curve) && f.flag("forward", "reversed", out.reversed);
    if (!ok) return bad("edge", index), -1;
    out.start = vertexPoint(start);
    out.end = vertexPoint(end);
    if (out.start < 0 || out.end < 0) return -1;
    // An edge shrunk to a point (a cone's apex) has no curve.
    if (curve >= 0 || start != end) {
      out.curve = curveOf(curve);
      if (out.curve < 0) return -1;
    }
    return keep(mEdges, index, mBody.edges, out);
  }

  int vertexPoint(int index) {
    const Record* r = at(index, "vertex");
    if (!r) return bad("vertex", index), -1;
    // Binary files count the vertex's uses between its edge and its point.
    Fields f = fieldsOf(*r);
    int edge = -1, point = -1;
    if (!(f.pointer(edge) && (!f.atNumber() || f.skip()) && f.pointer(point))) return bad("vertex", index), -1;
    auto known = mPoints.find(point);
    if (known != mPoints.end()) return known->second;
    const Record* p = at(point, "point");
    Vec3 at;
    if (!p) return bad("point", point), -1;
    Fields pf = fieldsOf(*p);
    if (!pf.triple(at)) return bad("point", point), -1;
    return keep(mPoints, point, mBody.points, at);
  }

  // ---- geometry ---------------------------------------------------------------------------

  int curveOf(int index) {
    auto known = mCurves.find(index);
    if (known != mCurves.end()) return known->second;
    const Record* r = at(index, "curve");
    if (!r) return bad("curve", index), -1;
    Curve c;
    c.type = r->name;
    Fields f = fieldsOf(*r);
    if (r->name == "straight-curve") {
      if (!(f.triple(c.origin) && f.triple(c.direction)) || c.direction.length() <= 0) return bad(r->name, index), -1;
      c.kind = CurveKind::kStraight;
      c.direction = c.direction.unit();
    } else if (r->name == "ellipse-curve") {
      if (!(f.triple(c.origin) && f.triple(c.direction) && f.triple(c.major) && f.number(c.ratio)) ||
          c.direction.length() <= 0 || c.major.length() <= 0 || !(c.ratio > 0) || c.ratio > 1 + 1e-9)
        return bad(r->name, index), -1;
      c.kind = CurveKind::kEllipse;
      c.direction = c.direction.unit();
      // The major axis in the ellipse's plane.
      double len = c.major.length();
      c.major = (c.major - c.direction * c.major.dot(c.direction)).unit() * len;
      if (c.major.length() <= 0) return bad(r->name, index), -1;
    } else {
      unmodelled(r->name);
    }
    return keep(mCurves, index, mBody.curves, c);
  }

  int surfaceOf(int index) {
    auto known = mSurfaces.find(index);
    if (known != mSurfaces.end()) return known->second;
    const Record* r = at(index, "surface");
    if (!r) return bad("surface", index), -1;
    Surface s;
    s.type = r->name;
    Fields f = fieldsOf(*r);
    bool good = true;
    if (r->name == "plane-surface") {
      good = f.triple(s.origin) && f.triple(s.axis) && f.triple(s.major) && s.axis.length() > 0;
      s.kind = SurfaceKind::kPlane;
    } else if (r->name == "cone-surface") {
      good = f.triple(s.origin) && f.triple(s.axis) && f.triple(s.major) && f.number(s.ratio) && f.bound() &&
             f.bound() && f.number(s.sine) && f.number(s.cosine) && s.axis.length() > 0 && s.major.length() > 0 &&
             s.ratio > 0 && s.ratio <= 1 + 1e-9 && sim::math::hypot(s.sine, s.cosine) > 0;
      s.kind = SurfaceKind::kCone;
      double h = sim::math::hypot(s.sine, s.cosine);
      if (good) {
        s.sine /= h;
        s.cosine /= h;
      }
      // A cone whose generators stand square to its axis is a plane.
      good = good && std::fabs(s.cosine) > 1e-12;
    } else if (r->name == "sphere-surface") {
      good = f.triple(s.origin) && f.number(s.radius) && f.triple(s.major) && f.triple(s.axis) && s.radius != 0 &&
             s.axis.length() > 0;
      s.kind = SurfaceKind::kSphere;
    } else if (r->name == "torus-surface") {
      good = f.triple(s.origin) && f.triple(s.axis) && f.number(s.radius) && f.number(s.minor) && f.triple(s.major) &&
             s.radius > 0 && s.minor != 0 && s.axis.length() > 0;
      s.kind = SurfaceKind::kTorus;
      // A torus whose tube reaches its axis (a lemon or an apple) is not modelled.
      if (good && std::fabs(s.minor) >= s.radius) {
        s.kind = SurfaceKind::kOther;
        unmodelled("a self-intersecting torus-surface");
      }
    } else {
      unmodelled(r->name);
    }
    if (!good) {
      s.kind = SurfaceKind::kOther;
      bad(r->name, index);
    }
    if (s.kind != SurfaceKind::kOther) s.axis = s.axis.unit();
    if (s.kind == SurfaceKind::kCone) {
      double len = s.major.length();
      s.major = (s.major - s.axis * s.major.dot(s.axis)).unit() * len;
    }
    return keep(mSurfaces, index, mBody.surfaces, s);
  }

  // ---- placement ----------------------------------------------------------------------------

  // How many of each part the body had before one of its bodies was read.
  struct Parts {
    size_t points, curves, surfaces, faces;
  };
  Parts counts() const { return {mBody.points.size(), mBody.curves.size(), mBody.surfaces.size(), mBody.faces.size()}; }

  // The transform record's matrix rows, translation and scale: twelve
  // numbers and the scale (then the rotate, reflect and shear words, which
  // the numbers say again). A binary file keeps them as one text.
  bool transformOf(int index, Vec3 rows[3], Vec3& t, double& scale) {
    const Record* r = at(index, "transform");
    if (!r) return false;
    Fields f = fieldsOf(*r, false);
    if (f.atText()) {
      std::string text;
      double n[13];
      if (!f.text(text) || !leadingNumbers(text, n, 13)) return false;
      for (int i = 0; i < 3; ++i) rows[i] = Vec3(n[3 * i], n[3 * i + 1], n[3 * i + 2]);
      t = Vec3(n[9], n[10], n[11]);
      scale = n[12];
      return true;
    }
    return f.triple(rows[0]) && f.triple(rows[1]) && f.triple(rows[2]) && f.triple(t) && f.number(scale);
  }

  // The body's transform applied to the geometry read for it.
  void place(int index, const Parts& from) {
    Vec3 rows[3], t;
    double scale = 1;
    Placement p;
    if (!transformOf(index, rows, t, scale)) {
      bad("transform", index);
      return;
    }
    if (!p.set(rows, t, scale)) {
      unread("a transform that flattens the body (record " + std::to_string(index) + ")");
      return;
    }
    for (size_t i = from.points; i < mBody.points.size(); ++i) mBody.points[i] = p.point(mBody.points[i]);
    for (size_t i = from.curves; i < mBody.curves.size(); ++i) {
      Curve& c = mBody.curves[i];
      if (c.kind == CurveKind::kEllipse && !p.similar) {
        c.kind = CurveKind::kOther;
        unmodelled("an ellipse-curve under a transform that shears or stretches it");
      }
      c.origin = p.point(c.origin);
      // An ellipse runs from its major axis towards normal x major: under a
      // reflection the image of that turn needs the other normal.
      c.direction = p.direction(c.direction) * (c.kind == CurveKind::kEllipse && p.reflecting ? -1.0 : 1.0);
      c.major = p.vector(c.major);
    }
    for (size_t i = from.surfaces; i < mBody.surfaces.size(); ++i) {
      Surface& s = mBody.surfaces[i];
      if (s.kind != SurfaceKind::kPlane && s.kind != SurfaceKind::kOther && !p.similar) {
        s.kind = SurfaceKind::kOther;
        unmodelled("a " + s.type + " under a transform that shears or stretches it");
      }
      s.origin = p.point(s.origin);
      s.axis = s.kind == SurfaceKind::kPlane ? p.normal(s.axis) : p.direction(s.axis);
      s.major = s.kind == SurfaceKind::kCone ? p.vector(s.major) : p.direction(s.major);
      s.radius *= p.factor;
      s.minor *= p.factor;
    }
    // A reflection turns the loops the other way round their faces: each
    // runs back again, the face on its left.
    if (p.reflecting)
      for (size_t i = from.faces; i < mBody.faces.size(); ++i)
        for (Loop& l : mBody.faces[i].loops) {
          std::reverse(l.coedges.begin(), l.coedges.end());
          for (Coedge& c : l.coedges) c.reversed = !c.reversed;
        }
  }

  const SaveFile& mFile;
  int mVersion;
  Body mBody;
  std::set<int> mFaces;
  std::map<int, int> mEdges, mPoints, mCurves, mSurfaces;
};

}  // namespace

Body readSat(std::string_view text) { return Decoder(parseSatText(text)).run(); }

Body readSab(const uint8_t* bytes, size_t size) { return Decoder(parseSabBytes(bytes, size)).run(); }

std::string plainDxfSat(std::string_view groupText) {
  std::string out;
  out.reserve(groupText.size());
  for (size_t i = 0; i < groupText.size(); ++i) {
    char c = groupText[i];
    // The drawing file's caret notation: "^ " a caret, "^@" to "^_" the
    // control characters.
    if (c == '^' && i + 1 < groupText.size()) {
      char n = groupText[i + 1];
      if (n == ' ') {
        out += '^';
        ++i;
        continue;
      }
      if (n >= '@' && n <= '_') {
        out += char(n - '@');
        ++i;
        continue;
      }
    }
    out += c;
  }
  // Plain text starts with its version number; the substituted text with
  // the letters the digits become.
  size_t first = out.find_first_not_of(" \t\r\n");
  if (first == std::string::npos || std::isdigit((unsigned char)out[first])) return out;
  for (char& c : out) {
    unsigned char u = (unsigned char)c;
    if (u > 32 && u < 127) c = char(159 - u);
  }
  return out;
}

Body readDxfSat(std::string_view groupText) { return readSat(plainDxfSat(groupText)); }

std::string Body::reason() const {
  if (!notRead.empty()) return "body not read: " + notRead;
  if (!decoded) return "body not read";
  if (!notModelled.empty()) return "body not modelled: " + notModelled;
  return std::string();
}

}  // namespace sim::db::acis
