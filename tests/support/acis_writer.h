// Bodies written as the solid modeller saves them, for tests: a body built
// from points, edges on straight or elliptical curves, and faces on
// surfaces, written as save-file text in the layout of a release (1.6 as
// R14 writes it, 4, 7, the ASM releases 218 and 223), as binary (the tags
// of the format's documented data types, "ACIS BinaryFile" or, from 223,
// "ASM BinaryFile4"), and as the groups a DXF R13-R2010 entity or an
// R2013 ACDSDATA record holds them in.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "sim/core/db/acis/acis_body.h"

namespace acis_writer {

using sim::db::acis::Vec3;

// One data item of a record.
struct Field {
  enum Kind { kPointer, kInteger, kReal, kPosition, kVector, kFlag, kBound, kText, kOpen, kClose, kWord, kLiteral };
  explicit Field(Kind k, double n = 0, const Vec3& t = Vec3()) : kind(k), number(n), triple(t) {}
  Kind kind;
  double number = 0;
  Vec3 triple;
  bool flag = false;
  std::string falseWord, trueWord, text;
};

struct Record {
  explicit Record(std::string n = std::string()) : name(std::move(n)) {}
  std::string name;
  std::vector<Field> fields;
  Record& pointer(int i) { return add(Field(Field::kPointer, double(i))); }
  Record& integer(long n) { return add(Field(Field::kInteger, double(n))); }
  Record& real(double v) { return add(Field(Field::kReal, v)); }
  Record& position(const Vec3& p) { return add(Field(Field::kPosition, 0, p)); }
  Record& vector(const Vec3& v) { return add(Field(Field::kVector, 0, v)); }
  Record& flag(bool value, const char* falseWord, const char* trueWord) {
    Field f(Field::kFlag);
    f.flag = value;
    f.falseWord = falseWord;
    f.trueWord = trueWord;
    return add(f);
  }
  Record& unbounded() { return add(Field(Field::kBound)); }
  Record& text(const std::string& s) {
    Field f(Field::kText);
    f.text = s;
    return add(f);
  }
  Record& word(const std::string& s) {
    Field f(Field::kWord);
    f.text = s;
    return add(f);
  }
  // A text counted in four bytes in binary; its words as they are in text.
  Record& literal(const std::string& s) {
    Field f(Field::kLiteral);
    f.text = s;
    return add(f);
  }
  Record& open() { return add(Field(Field::kOpen)); }
  Record& close() { return add(Field(Field::kClose)); }
  Record& add(const Field& f) {
    fields.push_back(f);
    return *this;
  }
};

inline std::string number(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

// The releases of the ASM variant, which starts its records with a header
// record and ends them with its own marker.
inline bool isAsm(int version) { return version >= 21800; }
inline const char* endMarker(int version) { return isAsm(version) ? "End-of-ASM-data" : "End-of-ACIS-data"; }

// Save-file text of records (the header for `version`, the end marker).
// Release 1 has the first header line alone and writes logicals and
// unbounded intervals as 0 and 1.
inline std::string satText(const std::vector<Record>& records, int version) {
  bool modern = version >= 700, first = version < 200;
  std::string out = std::to_string(version) + " " + std::to_string(records.size()) + " 1 0\n";
  if (!first) {
    out += modern ? "@7 Vistrel @12 ACIS 7.0 NT @24 Thu Jan 01 00:00:00 2004\n"
                  : "7 Vistrel 12 ACIS 4.0 NT 24 Thu Jan 01 00:00:00 2004\n";
    out += "1 9.9999999999999995e-007 1e-010\n";
  }
  for (const Record& r : records) {
    out += r.name;
    for (const Field& f : r.fields) {
      out += ' ';
      switch (f.kind) {
        case Field::kPointer: out += "$" + std::to_string(long(f.number)); break;
        case Field::kInteger: out += std::to_string(long(f.number)); break;
        case Field::kReal: out += number(f.number); break;
        case Field::kPosition:
        case Field::kVector: out += number(f.triple.x) + " " + number(f.triple.y) + " " + number(f.triple.z); break;
        case Field::kFlag: out += first ? (f.flag ? "1" : "0") : f.flag ? f.trueWord : f.falseWord; break;
        case Field::kBound: out += first ? "0" : "I"; break;
        case Field::kText: out += "@" + std::to_string(f.text.size()) + " " + f.text; break;
        case Field::kOpen: out += "{"; break;
        case Field::kClose: out += "}"; break;
        case Field::kWord:
        case Field::kLiteral: out += f.text; break;
      }
    }
    out += " #\n";
  }
  return out + endMarker(version) + "\n";
}

// The binary save file of records, each item behind its type's tag.
inline std::vector<uint8_t> sabBytes(const std::vector<Record>& records, int version) {
  std::vector<uint8_t> out;
  auto raw = [&](const void* p, size_t n) {
    const uint8_t* b = static_cast<const uint8_t*>(p);
    out.insert(out.end(), b, b + n);
  };
  auto int32 = [&](int32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(uint32_t(v) >> (8 * i)));
  };
  auto float64 = [&](double v) {
    uint64_t u;
    std::memcpy(&u, &v, 8);
    for (int i = 0; i < 8; ++i) out.push_back(uint8_t(u >> (8 * i)));
  };
  auto string7 = [&](const std::string& s) {
    out.push_back(7);
    out.push_back(uint8_t(s.size()));
    raw(s.data(), s.size());
  };
  auto name = [&](const std::string& n) {
    size_t b = 0;
    while (true) {
      size_t e = n.find('-', b);
      std::string part = n.substr(b, e == std::string::npos ? std::string::npos : e - b);
      out.push_back(e == std::string::npos ? 13 : 14);
      out.push_back(uint8_t(part.size()));
      raw(part.data(), part.size());
      if (e == std::string::npos) break;
      b = e + 1;
    }
  };
  raw(version >= 22300 ? "ASM BinaryFile4" : "ACIS BinaryFile", 15);
  int32(version);
  int32(0);
  int32(1);
  int32(0);
  string7("Vistrel");
  string7("ACIS 7.0 NT");
  string7("Thu Jan 01 00:00:00 2004");
  for (double d : {1.0, 1e-6, 1e-10}) {
    out.push_back(6);
    float64(d);
  }
  for (const Record& r : records) {
    name(r.name);
    for (const Field& f : r.fields) {
      switch (f.kind) {
        case Field::kPointer:
          out.push_back(12);
          int32(int32_t(f.number));
          break;
        case Field::kInteger:
          out.push_back(4);
          int32(int32_t(f.number));
          break;
        case Field::kReal:
          out.push_back(6);
          float64(f.number);
          break;
        case Field::kPosition:
        case Field::kVector:
          out.push_back(f.kind == Field::kPosition ? 19 : 20);
          float64(f.triple.x);
          float64(f.triple.y);
          float64(f.triple.z);
          break;
        case Field::kFlag: out.push_back(f.flag ? 10 : 11); break;
        case Field::kBound: out.push_back(11); break;  // unbounded: not finite
        case Field::kText:
        case Field::kWord: string7(f.text); break;
        case Field::kLiteral:
          out.push_back(18);
          int32(int32_t(f.text.size()));
          raw(f.text.data(), f.text.size());
          break;
        case Field::kOpen: out.push_back(15); break;
        case Field::kClose: out.push_back(16); break;
      }
    }
    out.push_back(17);
  }
  name(endMarker(version));
  return out;
}

// The groups of a DXF entity holding save-file text: each line a group 1
// (its rest in groups 3 past 255 characters); R2000 to R2010 write each
// character c but the space as 159 - c (`substituted`); a caret is "^ ".
inline std::string dxfGroups(const std::string& sat, bool substituted = true) {
  std::string out;
  size_t b = 0;
  while (b < sat.size()) {
    size_t e = sat.find('\n', b);
    if (e == std::string::npos) e = sat.size();
    std::string line;
    for (size_t i = b; i < e; ++i) {
      unsigned char c = (unsigned char)sat[i];
      char enc = substituted && c > 32 && c < 127 ? char(159 - c) : char(c);
      if (enc == '^')
        line += "^ ";
      else
        line += enc;
    }
    for (size_t at = 0; at == 0 || at < line.size(); at += 255) {
      out += at == 0 ? "  1\n" : "  3\n";
      out += line.substr(at, 255) + "\n";
    }
    b = e + 1;
  }
  return out;
}

// The groups of an R2013 ACDSDATA record with a body for an entity.
inline std::string acdsRecord(const std::string& handle, const std::vector<uint8_t>& sab) {
  std::string out = "  0\nACDSRECORD\n 90\n1\n  2\nAcDbDs::ID\n280\n10\n320\n" + handle +
                    "\n  2\nASM_Data\n280\n15\n 94\n" + std::to_string(sab.size()) + "\n";
  static const char* hex = "0123456789ABCDEF";
  for (size_t at = 0; at < sab.size(); at += 127) {
    out += "310\n";
    for (size_t i = at; i < sab.size() && i < at + 127; ++i) {
      out += hex[sab[i] >> 4];
      out += hex[sab[i] & 15];
    }
    out += "\n";
  }
  return out;
}

// ---- bodies -----------------------------------------------------------------------

// A curve or surface record's data past the entity's leading fields.
using Geometry = Record;

inline Geometry straight(const Vec3& root, const Vec3& dir) {
  Geometry g("straight-curve");
  g.position(root).vector(dir).unbounded().unbounded();
  return g;
}
inline Geometry ellipse(const Vec3& c, const Vec3& normal, const Vec3& major, double ratio = 1) {
  Geometry g("ellipse-curve");
  g.position(c).vector(normal).vector(major).real(ratio).unbounded().unbounded();
  return g;
}
inline Geometry plane(const Vec3& root, const Vec3& normal, const Vec3& u) {
  Geometry g("plane-surface");
  g.position(root).vector(normal).vector(u).flag(false, "forward_v", "reverse_v");
  for (int i = 0; i < 4; ++i) g.unbounded();
  return g;
}
// A cone (sine 0: a cylinder); release 7 files add the u parameter's
// scale after the cosine, which BodyBuilder::records puts in.
inline Geometry cone(const Vec3& c, const Vec3& axis, const Vec3& major, double ratio, double sine, double cosine) {
  Geometry g("cone-surface");
  g.position(c).vector(axis).vector(major).real(ratio).unbounded().unbounded().real(sine).real(cosine);
  g.flag(false, "forward", "reversed");
  for (int i = 0; i < 4; ++i) g.unbounded();
  return g;
}
inline Geometry sphere(const Vec3& c, double radius, const Vec3& origin, const Vec3& pole) {
  Geometry g("sphere-surface");
  g.position(c).real(radius).vector(origin).vector(pole).flag(false, "forward_v", "reverse_v");
  for (int i = 0; i < 4; ++i) g.unbounded();
  return g;
}
inline Geometry torus(const Vec3& c, const Vec3& axis, double major, double minor, const Vec3& origin) {
  Geometry g("torus-surface");
  g.position(c).vector(axis).real(major).real(minor).vector(origin).flag(false, "forward_v", "reverse_v");
  for (int i = 0; i < 4; ++i) g.unbounded();
  return g;
}
// A surface this reader does not model, with the subtype data it carries.
inline Geometry splineSurface() {
  Geometry g("spline-surface");
  g.flag(false, "forward", "reversed").open().word("exactsur").integer(3).integer(3).close();
  for (int i = 0; i < 4; ++i) g.unbounded();
  return g;
}

// A body under construction: points, edges, faces.
class BodyBuilder {
 public:
  int point(const Vec3& p) {
    mPoints.push_back(p);
    return int(mPoints.size()) - 1;
  }
  // An edge from point a to b on a curve, along it or (reversed) against;
  // a straight edge gets its curve when none is given.
  int edge(int a, int b, const Geometry& curve, bool reversed = false) {
    mEdges.push_back({a, b, curve, reversed});
    return int(mEdges.size()) - 1;
  }
  // An edge shrunk to a point (a cone's apex): no curve.
  int pointEdge(int a) { return edge(a, a, Geometry()); }
  int line(int a, int b) { return edge(a, b, straight(mPoints[size_t(a)], mPoints[size_t(b)] - mPoints[size_t(a)])); }
  // A face on a surface; its loops are lists of (edge, against the edge).
  void face(const Geometry& surface, const std::vector<std::vector<std::pair<int, bool>>>& loops, bool reversed = false,
            bool doubleSided = false) {
    mFaces.push_back({surface, loops, reversed, doubleSided});
  }
  // A polyhedron's faces from their corners, counter-clockwise seen from
  // outside; edges are shared. `surfaces` replaces a face's plane.
  void polyhedron(const std::vector<Vec3>& corners, const std::vector<std::vector<int>>& faces,
                  const std::map<size_t, Geometry>& surfaces = {}) {
    std::vector<int> ids;
    for (const Vec3& c : corners) ids.push_back(point(c));
    std::map<std::pair<int, int>, int> edges;
    for (size_t f = 0; f < faces.size(); ++f) {
      std::vector<std::pair<int, bool>> loop;
      const auto& idx = faces[f];
      for (size_t i = 0; i < idx.size(); ++i) {
        int a = ids[size_t(idx[i])], b = ids[size_t(idx[(i + 1) % idx.size()])];
        auto back = edges.find({b, a});
        if (back != edges.end()) {
          loop.push_back({back->second, true});
        } else {
          int e = line(a, b);
          edges[{a, b}] = e;
          loop.push_back({e, false});
        }
      }
      // Newell's normal.
      Vec3 n;
      for (size_t i = 0; i < idx.size(); ++i) {
        const Vec3& p = corners[size_t(idx[i])];
        const Vec3& q = corners[size_t(idx[(i + 1) % idx.size()])];
        n = n + Vec3((p.y - q.y) * (p.z + q.z), (p.z - q.z) * (p.x + q.x), (p.x - q.x) * (p.y + q.y));
      }
      const Vec3& p0 = corners[size_t(idx[0])];
      auto s = surfaces.find(f);
      face(s != surfaces.end() ? s->second : plane(p0, n.unit(), (corners[size_t(idx[1])] - p0).unit()), {loop});
    }
  }
  // A placement of the whole body: x' = scale (x M) + t, M's rows given,
  // with the words that say whether it rotates, reflects or shears.
  void transform(const Vec3 rows[3], const Vec3& t, double scale, bool rotates = true, bool reflects = false,
                 bool shears = false) {
    mTransformText.clear();
    for (int i = 0; i < 3; ++i)
      mTransformText += number(rows[i].x) + " " + number(rows[i].y) + " " + number(rows[i].z) + " ";
    mTransformText += number(t.x) + " " + number(t.y) + " " + number(t.z) + " " + number(scale);
    mTransformText += rotates ? " rotate" : " no_rotate";
    mTransformText += reflects ? " reflect" : " no_reflect";
    mTransformText += shears ? " shear" : " no_shear";
    mHasTransform = true;
  }

  // The records in the layout of release `version` (7 and later: an id
  // after the attributes and, but for the transform, a pattern reference;
  // edges keep parameters; before release 2 shells have no wire), `binary`
  // as the binary encoding has them (a vertex counts its uses, a coedge
  // has a number after its loop, a transform's numbers are one text).
  std::vector<Record> records(int version, bool binary = false) const {
    bool modern = version >= 700, asmHeader = isAsm(version);
    int base = asmHeader ? 1 : 0;
    // Indices: the ASM header, body, lump, shell, transform, then faces,
    // loops, coedges, edges, vertices, points, curves, surfaces.
    int next = base + (mHasTransform ? 4 : 3);
    int transformAt = mHasTransform ? base + 3 : -1;
    std::vector<int> faceAt, loopStart, coedgeStart;
    int loops = 0, coedges = 0;
    for (const auto& f : mFaces) {
      faceAt.push_back(next++);
      loopStart.push_back(loops);
      loops += int(f.loops.size());
    }
    int loopBase = next;
    next += loops;
    int coedgeBase = next;
    std::vector<std::pair<int, int>> coedgeOf;  // (face, loop) of each coedge
    std::vector<std::pair<int, bool>> coedgeUse;
    std::vector<std::vector<int>> edgeCoedges(mEdges.size());
    for (size_t f = 0; f < mFaces.size(); ++f)
      for (size_t l = 0; l < mFaces[f].loops.size(); ++l) {
        coedgeStart.push_back(coedges);
        for (const auto& use : mFaces[f].loops[l]) {
          edgeCoedges[size_t(use.first)].push_back(coedgeBase + coedges);
          coedgeUse.push_back(use);
          coedgeOf.push_back({int(f), int(l)});
          ++coedges;
        }
      }
    next += coedges;
    int edgeBase = next;
    next += int(mEdges.size());
    int vertexBase = next;
    next += int(mPoints.size());
    int pointBase = next;
    next += int(mPoints.size());
    std::vector<int> curveAt;  // the curves' records, after the points'

    for (const auto& e : mEdges) curveAt.push_back(e.curve.name.empty() ? -1 : next++);
    int surfaceBase = next;
    std::vector<int> vertexEdge(mPoints.size(), -1);
    for (size_t e = 0; e < mEdges.size(); ++e) {
      if (vertexEdge[size_t(mEdges[e].a)] < 0) vertexEdge[size_t(mEdges[e].a)] = int(e);
      if (vertexEdge[size_t(mEdges[e].b)] < 0) vertexEdge[size_t(mEdges[e].b)] = int(e);
    }
    auto entity = [&](const std::string& name, bool patterned = true) {
      Record r(name);
      r.pointer(-1);
      if (modern) r.integer(-1);
      if (modern && patterned) r.pointer(-1);
      return r;
    };
    std::vector<Record> out;
    if (asmHeader) out.push_back(entity("asmheader", false).text("223.0.1.1930"));
    out.push_back(entity("body").pointer(base + 1).pointer(-1).pointer(transformAt));
    out.push_back(entity("lump").pointer(-1).pointer(base + 2).pointer(base));
    Record shell = entity("shell").pointer(-1).pointer(-1).pointer(mFaces.empty() ? -1 : faceAt[0]);
    if (version >= 200) shell.pointer(-1);
    out.push_back(shell.pointer(base + 1));
    if (mHasTransform) {
      out.push_back(entity("transform", false).literal(mTransformText));
    }
    for (size_t f = 0; f < mFaces.size(); ++f) {
      const auto& face = mFaces[f];
      Record r = entity("face");
      r.pointer(f + 1 < mFaces.size() ? faceAt[f + 1] : -1)
          .pointer(face.loops.empty() ? -1 : loopBase + loopStart[f])
          .pointer(base + 2)
          .pointer(-1)
          .pointer(surfaceBase + int(f))
          .flag(face.reversed, "forward", "reversed")
          .flag(face.doubleSided, "single", "double");
      if (face.doubleSided) r.flag(false, "out", "in");
      out.push_back(r);
    }
    int loopIndex = 0;
    for (size_t f = 0; f < mFaces.size(); ++f)
      for (size_t l = 0; l < mFaces[f].loops.size(); ++l, ++loopIndex) {
        bool last = l + 1 == mFaces[f].loops.size();
        out.push_back(entity("loop")
                          .pointer(last ? -1 : loopBase + loopIndex + 1)
                          .pointer(coedgeBase + coedgeStart[size_t(loopIndex)])
                          .pointer(faceAt[f]));
      }
    for (int c = 0; c < coedges; ++c) {
      int f = coedgeOf[size_t(c)].first, l = coedgeOf[size_t(c)].second;
      int li = loopStart[size_t(f)] + l;
      int first = coedgeStart[size_t(li)];
      int count = int(mFaces[size_t(f)].loops[size_t(l)].size());
      int at = c - first;
      int edge = coedgeUse[size_t(c)].first;
      const auto& ring = edgeCoedges[size_t(edge)];
      int partner = -1;
      if (ring.size() > 1)
        for (size_t k = 0; k < ring.size(); ++k)
          if (ring[k] == coedgeBase + c) partner = ring[(k + 1) % ring.size()];
      Record coedge = entity("coedge")
                          .pointer(coedgeBase + first + (at + 1) % count)
                          .pointer(coedgeBase + first + (at + count - 1) % count)
                          .pointer(partner)
                          .pointer(edgeBase + edge)
                          .flag(coedgeUse[size_t(c)].second, "forward", "reversed")
                          .pointer(loopBase + li);
      if (binary) coedge.integer(0);
      out.push_back(coedge.pointer(-1));
    }
    for (size_t e = 0; e < mEdges.size(); ++e) {
      const auto& ed = mEdges[e];
      Record r = entity("edge");
      r.pointer(vertexBase + ed.a);
      if (modern) r.real(0);
      r.pointer(vertexBase + ed.b);
      if (modern) r.real(1);
      r.pointer(edgeCoedges[e].empty() ? -1 : edgeCoedges[e][0])
          .pointer(curveAt[e])
          .flag(ed.reversed, "forward", "reversed");
      if (modern) r.text("unknown");
      out.push_back(r);
    }
    for (size_t v = 0; v < mPoints.size(); ++v) {
      Record vertex = entity("vertex").pointer(edgeBase + vertexEdge[v]);
      if (binary) vertex.integer(1);
      out.push_back(vertex.pointer(pointBase + int(v)));
    }
    for (const Vec3& p : mPoints) out.push_back(entity("point").position(p));
    for (const auto& e : mEdges) {
      if (e.curve.name.empty()) continue;
      Record r = entity(e.curve.name);
      for (const Field& f : e.curve.fields) r.add(f);
      out.push_back(r);
    }
    for (const auto& f : mFaces) {
      Record r = entity(f.surface.name);
      for (size_t i = 0; i < f.surface.fields.size(); ++i) {
        r.add(f.surface.fields[i]);
        if (modern && f.surface.name == "cone-surface" && i == 7) r.real(f.surface.fields[2].triple.length());
      }
      out.push_back(r);
    }
    return out;
  }

  std::string sat(int version = 700) const { return satText(records(version), version); }
  std::vector<uint8_t> sab(int version = 700) const { return sabBytes(records(version, true), version); }

 private:
  struct EdgeSpec {
    int a, b;
    Geometry curve;
    bool reversed;
  };
  struct FaceSpec {
    Geometry surface;
    std::vector<std::vector<std::pair<int, bool>>> loops;
    bool reversed;
    bool doubleSided;
  };
  std::vector<Vec3> mPoints;
  std::vector<EdgeSpec> mEdges;
  std::vector<FaceSpec> mFaces;
  std::string mTransformText;  // its numbers and words
  bool mHasTransform = false;
};

}  // namespace acis_writer
