// The solid modeller's bodies: crafted solids and regions written in both
// save-file encodings (text in the release 4 and 7 layouts, binary), read
// back and measured against their formulas; bodies with a part not modelled
// and corrupt ones, which must fail their queries and never crash.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "sim/core/db/acis/acis_body.h"
#include "support/acis_writer.h"

using acis_writer::BodyBuilder;
using sim::db::acis::Body;
using sim::db::acis::MassProperties;
using sim::db::acis::Vec3;

namespace {

constexpr double kPi = 3.14159265358979323846;

// The encodings a body is written in: the releases' text layouts (R14's
// ACIS 1.6, 4, 7, the ASM release 218 with its header record) and binary
// ("ACIS BinaryFile" of 7 and 218, "ASM BinaryFile4" of 223).
struct Encoding {
  const char* name;
  int version;
  bool binary;
};
const Encoding kEncodings[] = {
    {"text, release 1.6", 106, false},        {"text, release 4", 400, false},  {"text, release 7", 700, false},
    {"text, ASM 218", 21800, false},          {"binary, release 7", 700, true}, {"binary, ASM 218", 21800, true},
    {"binary, ASM BinaryFile4", 22300, true},
};
const Encoding& kText7 = kEncodings[2];
const Encoding& kBinary7 = kEncodings[4];

Body readBack(const BodyBuilder& b, const Encoding& e) {
  if (e.binary) {
    std::vector<uint8_t> bytes = b.sab(e.version);
    return sim::db::acis::readSab(bytes.data(), bytes.size());
  }
  return sim::db::acis::readSat(b.sat(e.version));
}

// The body `build` makes, written in every encoding and read back for
// `check`; each must be modelled.
void inEveryEncoding(const char* name, const std::function<void(BodyBuilder&)>& build,
                     const std::function<void(const Body&)>& check) {
  for (const Encoding& e : kEncodings) {
    SCOPED_TRACE(std::string(name) + ", " + e.name);
    BodyBuilder b;
    build(b);
    Body body = readBack(b, e);
    ASSERT_TRUE(body.modelled()) << body.reason();
    check(body);
  }
}

void box(BodyBuilder& b, const Vec3& lo, const Vec3& hi, const std::map<size_t, acis_writer::Geometry>& surfaces = {}) {
  std::vector<Vec3> c;
  for (int i = 0; i < 8; ++i) c.emplace_back(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
  b.polyhedron(c, {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}}, surfaces);
}

// A polygon of the XY plane (counter-clockwise) extruded by h.
void prism(BodyBuilder& b, const std::vector<std::pair<double, double>>& polygon, double h) {
  std::vector<Vec3> c;
  size_t n = polygon.size();
  for (const auto& p : polygon) c.emplace_back(p.first, p.second, 0);
  for (const auto& p : polygon) c.emplace_back(p.first, p.second, h);
  std::vector<std::vector<int>> faces(2);
  for (size_t i = 0; i < n; ++i) {
    faces[0].push_back(int(n - 1 - i));
    faces[1].push_back(int(n + i));
    int j = int((i + 1) % n);
    faces.push_back({int(i), j, j + int(n), int(i + n)});
  }
  b.polyhedron(c, faces);
}

// A cylinder from a base circle about an axis (radius r, height h): the
// side on a cone surface of sine 0, two discs.
void cylinder(BodyBuilder& b, const Vec3& c, const Vec3& axis, const Vec3& across, double r, double h) {
  Vec3 a = axis.unit(), e = across.unit() * r, top = c + a * h;
  int vb = b.point(c + e), vt = b.point(top + e);
  int bottom = b.edge(vb, vb, acis_writer::ellipse(c, a, e));
  int upper = b.edge(vt, vt, acis_writer::ellipse(top, a, e));
  b.face(acis_writer::cone(c, a, e, 1, 0, 1), {{{bottom, false}}, {{upper, true}}});
  b.face(acis_writer::plane(c, -a, across.unit()), {{{bottom, true}}});
  b.face(acis_writer::plane(top, a, across.unit()), {{{upper, false}}});
}

// A cone from a base circle (radius r) to its apex at height h.
void cone(BodyBuilder& b, const Vec3& c, double r, double h) {
  Vec3 a(0, 0, 1), e(r, 0, 0);
  double slant = std::hypot(r, h);
  int vb = b.point(c + e), apex = b.point(c + a * h);
  int base = b.edge(vb, vb, acis_writer::ellipse(c, a, e));
  int tip = b.pointEdge(apex);
  b.face(acis_writer::cone(c, a, e, 1, -r / slant, h / slant), {{{base, false}}, {{tip, false}}});
  b.face(acis_writer::plane(c, -a, Vec3(1, 0, 0)), {{{base, true}}});
}

struct SolidCase {
  const char* name;
  std::function<void(BodyBuilder&)> build;
  double volume, area;
  Vec3 centroid;
};

// Crafted solids with their volume, area and centroid by formula.
const std::vector<SolidCase>& solidCases() {
  static const std::vector<SolidCase> cases = {
      {"box", [](BodyBuilder& b) { box(b, Vec3(1, 2, 3), Vec3(3, 5, 7)); }, 24, 52, Vec3(2, 3.5, 5)},
      // An L-shaped polygon (not convex) extruded by 2.
      {"prism",
       [](BodyBuilder& b) {
         prism(b, {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 3}, {0, 3}}, 2);
       },
       12, 2 * 6 + 14 * 2, Vec3((4 * 2 + 1 * 2 * 0.5) / 6, (4 * 0.5 + 2 * 2) / 6, 1)},
      {"cylinder on a slanted axis",
       [](BodyBuilder& b) { cylinder(b, Vec3(1, 2, 3), Vec3(0, 1, 1), Vec3(1, 0, 0), 2, 5); }, 20 * kPi, 28 * kPi,
       Vec3(1, 2, 3) + Vec3(0, 1, 1).unit() * 2.5},
      {"cone with its apex", [](BodyBuilder& b) { cone(b, Vec3(0, 0, 0), 3, 4); }, 12 * kPi, 9 * kPi + 15 * kPi,
       Vec3(0, 0, 1)},
      {"sphere",
       [](BodyBuilder& b) { b.face(acis_writer::sphere(Vec3(1, -1, 2), 3, Vec3(1, 0, 0), Vec3(0, 0, 1)), {}); },
       36 * kPi, 36 * kPi, Vec3(1, -1, 2)},
      // The sphere's face bounded by the equator: the loop alone leaves the
      // face's side of it open to a whole sphere's difference.
      {"hemisphere",
       [](BodyBuilder& b) {
         int v = b.point(Vec3(2, 0, 0));
         int equator = b.edge(v, v, acis_writer::ellipse(Vec3(0, 0, 0), Vec3(0, 0, 1), Vec3(2, 0, 0)));
         b.face(acis_writer::sphere(Vec3(0, 0, 0), 2, Vec3(1, 0, 0), Vec3(0, 0, 1)), {{{equator, false}}});
         b.face(acis_writer::plane(Vec3(0, 0, 0), Vec3(0, 0, -1), Vec3(1, 0, 0)), {{{equator, true}}});
       },
       16 * kPi / 3, 12 * kPi, Vec3(0, 0, 0.75)},
      {"torus",
       [](BodyBuilder& b) { b.face(acis_writer::torus(Vec3(0, 0, 1), Vec3(1, 0, 0), 5, 2, Vec3(0, 1, 0)), {}); },
       40 * kPi * kPi, 40 * kPi * kPi, Vec3(0, 0, 1)},
      // Turned a quarter about Z, doubled and moved: x' = 2 (x M) + t.
      {"box with a transform",
       [](BodyBuilder& b) {
         box(b, Vec3(0, 0, 0), Vec3(1, 2, 3));
         const Vec3 rows[3] = {Vec3(0, 1, 0), Vec3(-1, 0, 0), Vec3(0, 0, 1)};
         b.transform(rows, Vec3(10, 0, 0), 2);
       },
       48, 88, Vec3(8, 1, 3)},
  };
  return cases;
}

bool near(double got, double want, double relative) {
  return std::fabs(got - want) <= relative * std::max(1.0, std::fabs(want));
}

TEST(AcisBodies, CraftedSolidsMeasureAsTheirFormulasInEveryEncoding) {
  for (const SolidCase& c : solidCases())
    inEveryEncoding(c.name, c.build, [&](const Body& body) {
      MassProperties mp;
      ASSERT_TRUE(sim::db::acis::massProperties(body, mp));
      EXPECT_TRUE(near(mp.volume, c.volume, 1e-9)) << mp.volume << " against " << c.volume;
      double area = 0;
      ASSERT_TRUE(sim::db::acis::surfaceArea(body, area));
      EXPECT_TRUE(near(area, c.area, 1e-9)) << area << " against " << c.area;
      EXPECT_NEAR(mp.centroid.x, c.centroid.x, 1e-9);
      EXPECT_NEAR(mp.centroid.y, c.centroid.y, 1e-9);
      EXPECT_NEAR(mp.centroid.z, c.centroid.z, 1e-9);
      EXPECT_FALSE(sim::db::acis::wireframe(body).empty());
    });
}

// A transform as its record gives it: rows, translation, scale; x' = scale
// (x rows) + t.
struct Placed {
  const char* name;
  Vec3 rows[3];
  Vec3 t;
  double scale;
  bool reflects, shears;
  Vec3 apply(const Vec3& p) const {
    return Vec3(p.x * rows[0].x + p.y * rows[1].x + p.z * rows[2].x,
                p.x * rows[0].y + p.y * rows[1].y + p.z * rows[2].y,
                p.x * rows[0].z + p.y * rows[1].z + p.z * rows[2].z) *
               scale +
           t;
  }
  double det() const { return std::pow(scale, 3) * rows[0].cross(rows[1]).dot(rows[2]); }
};

// A turn by `angle` about a unit axis, as rows.
Placed turned(const char* name, const Vec3& axis, double angle, const Vec3& t, double scale, bool reflects) {
  Vec3 a = axis.unit();
  double c = std::cos(angle), s = std::sin(angle);
  Placed p{name, {}, t, scale, reflects, false};
  Vec3 e[3] = {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)};
  for (int i = 0; i < 3; ++i)  // Rodrigues: each axis vector turned
    p.rows[i] = e[i] * c + a.cross(e[i]) * s + a * (a.dot(e[i]) * (1 - c));
  if (reflects) p.rows[0] = -p.rows[0];
  return p;
}

// Each kind of body placed by each kind of transform, in every encoding:
// volumes scale by the determinant (a reflection keeps them positive),
// areas by the square of the scale, centroids move with the transform. A
// shear keeps a polyhedron measurable; it turns a curved body into one the
// reader does not model, which says so.
TEST(AcisBodies, TransformsPlaceBodiesAsTheirRecordSaysInEveryEncoding) {
  const Vec3 none(0, 0, 0);
  const std::vector<Placed> transforms = {
      {"translation", {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)}, Vec3(0.5, -2, 7), 1, false, false},
      turned("rotation about a slanted axis", Vec3(1, 1, 1), 0.5, Vec3(3, 0, 0), 1, false),
      {"scale by 2", {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)}, none, 2, false, false},
      {"reflection in x", {Vec3(-1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)}, Vec3(1, 0, 0), 1, true, false},
      turned("turned, reflected and halved", Vec3(0, 1, 2), 1.2, Vec3(-4, 1, 2), 0.5, true),
      {"shear", {Vec3(1, 0, 0), Vec3(0.5, 1, 0), Vec3(0, 0, 1)}, none, 1, false, true},
  };
  struct Shape {
    const char* name;
    std::function<void(BodyBuilder&)> build;
    double volume, area;
    Vec3 centroid;
    bool curved;
  };
  const std::vector<Shape> shapes = {
      {"box", [](BodyBuilder& b) { box(b, Vec3(0, 0, 0), Vec3(1, 2, 3)); }, 6, 22, Vec3(0.5, 1, 1.5), false},
      {"cylinder", [](BodyBuilder& b) { cylinder(b, Vec3(0, 0, 0), Vec3(0, 0, 1), Vec3(1, 0, 0), 1, 2); }, 2 * kPi,
       6 * kPi, Vec3(0, 0, 1), true},
  };
  for (const Shape& shape : shapes)
    for (const Placed& t : transforms)
      for (const Encoding& e : kEncodings) {
        SCOPED_TRACE(std::string(shape.name) + ", " + t.name + ", " + e.name);
        BodyBuilder b;
        shape.build(b);
        b.transform(t.rows, t.t, t.scale, true, t.reflects, t.shears);
        Body body = readBack(b, e);
        MassProperties mp;
        std::string why;
        if (t.shears && shape.curved) {
          EXPECT_EQ(body.reason(), "body not modelled: an ellipse-curve under a transform that shears or stretches it");
          EXPECT_FALSE(sim::db::acis::massProperties(body, mp, &why));
          EXPECT_EQ(why, body.reason());
          continue;
        }
        ASSERT_TRUE(sim::db::acis::massProperties(body, mp, &why)) << why;
        EXPECT_TRUE(near(mp.volume, shape.volume * std::fabs(t.det()), 1e-9)) << mp.volume;
        Vec3 c = t.apply(shape.centroid);
        EXPECT_NEAR((mp.centroid - c).length(), 0, 1e-9);
        double area = 0;
        ASSERT_TRUE(sim::db::acis::surfaceArea(body, area, &why)) << why;
        if (!t.shears) {
          EXPECT_TRUE(near(area, shape.area * t.scale * t.scale, 1e-9)) << area;
        }
      }
}

// Every way a body fails gives its reason, naming the record where one is
// at fault: the save file, its records and references, the geometry not
// modelled, and a body read whole that cannot be measured.
TEST(AcisBodies, EachFailureGivesItsReason) {
  BodyBuilder cyl;
  cylinder(cyl, Vec3(0, 0, 0), Vec3(0, 0, 1), Vec3(1, 0, 0), 1, 1);
  std::string sat = cyl.sat(700);
  auto replaced = [](std::string s, const std::string& from, const std::string& to) {
    size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? s : s.replace(at, from.size(), to);
  };
  BodyBuilder placed;
  box(placed, Vec3(0, 0, 0), Vec3(1, 1, 1));
  const Vec3 flat[3] = {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 0)};
  placed.transform(flat, Vec3(), 1);
  BodyBuilder open;
  std::vector<Vec3> c;
  for (int i = 0; i < 8; ++i) c.emplace_back(i & 1, (i >> 1) & 1, (i >> 2) & 1);
  open.polyhedron(c, {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}});
  BodyBuilder sheet;
  int p[3] = {sheet.point(Vec3(0, 0, 0)), sheet.point(Vec3(1, 0, 0)), sheet.point(Vec3(0, 1, 0))};
  sheet.face(acis_writer::plane(Vec3(0, 0, 0), Vec3(0, 0, 1), Vec3(1, 0, 0)),
             {{{sheet.line(p[0], p[1]), false}, {sheet.line(p[1], p[2]), false}, {sheet.line(p[2], p[0]), false}}},
             false, true);
  std::vector<uint8_t> sab = cyl.sab(700);
  std::vector<uint8_t> badTag = sab;
  badTag[badTag.size() - 22] = 0x7F;  // the last record's end, before the end marker's 21 bytes
  size_t fifth = 0;
  for (int i = 0; i < 5; ++i) fifth = sat.find("#\n", fifth) + 2;
  struct Case {
    const char* name;
    Body body;
    const char* reason;  // what the reason starts with
  };
  const std::vector<Case> cases = {
      {"no header", sim::db::acis::readSat("body $-1 #"), "body not read: no save-file header"},
      {"cut short", sim::db::acis::readSat(sat.substr(0, fifth)),
       "body not read: the save file is cut short after record 4"},
      {"cut inside a record", sim::db::acis::readSat(sat.substr(0, fifth + 8)),
       "body not read: a bad item in the face record (record 5)"},
      {"a string longer than the text", sim::db::acis::readSat(replaced(sat, "@7 Vistrel", "@700000 Vistrel")),
       "body not read: bad save-file header strings"},
      {"a reference past the records",
       sim::db::acis::readSat(replaced(sat, "lump $-1 -1 $-1 $-1 $2", "lump $-1 -1 $-1 $-1 $9999")),
       "body not read: a bad shell record (record 9999)"},
      {"a reference to the wrong kind",
       sim::db::acis::readSat(replaced(sat, "lump $-1 -1 $-1 $-1 $2", "lump $-1 -1 $-1 $-1 $0")),
       "body not read: a bad shell record (record 0)"},
      {"a word where a number stands",
       sim::db::acis::readSat(replaced(sat, "ellipse-curve $-1 -1 $-1 0", "ellipse-curve $-1 -1 $-1 forward")),
       "body not read: a bad ellipse-curve record (record "},
      {"a loop that never closes",
       sim::db::acis::readSat(replaced(sat, "coedge $-1 -1 $-1 $", "coedge $-1 -1 $-1 $-1 $")),
       "body not read: a bad coedge record (record "},
      {"no body record", sim::db::acis::readSat("700 0 1 0 @0 @0 @0 1 0 0 point $-1 -1 $-1 0 0 0 #\nEnd-of-ACIS-data"),
       "body not read: no body record"},
      {"not binary", sim::db::acis::readSab(reinterpret_cast<const uint8_t*>("ACIS"), 4),
       "body not read: not a binary save file"},
      {"a tag of no type", sim::db::acis::readSab(badTag.data(), badTag.size()),
       "body not read: a bad item in the plane-surface record (record 24)"},
      {"a transform that flattens", sim::db::acis::readSat(placed.sat(700)),
       "body not read: a transform that flattens the body (record 3)"},
      {"a spline surface",
       [] {
         BodyBuilder b;
         box(b, Vec3(0, 0, 0), Vec3(1, 1, 1), {{2, acis_writer::splineSurface()}});
         return sim::db::acis::readSat(b.sat(106));
       }(),
       "body not modelled: spline-surface"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.body.reason().compare(0, std::strlen(c.reason), c.reason), 0) << c.body.reason();
    EXPECT_EQ(sim::db::acis::solidFactsMissing(c.body), c.body.reason());
    EXPECT_EQ(sim::db::acis::regionFactsMissing(c.body), c.body.reason());
  }
  // Read and modelled, yet without a solid's facts: an open shell, a sheet;
  // the sheet is a region with all of them.
  Body shell = readBack(open, kText7), triangle = readBack(sheet, kBinary7);
  EXPECT_EQ(sim::db::acis::solidFactsMissing(shell), "body not measured: its faces do not close a volume");
  EXPECT_EQ(sim::db::acis::solidFactsMissing(triangle), "body not measured: a sheet encloses no volume");
  EXPECT_EQ(sim::db::acis::regionFactsMissing(triangle), "");
  EXPECT_EQ(sim::db::acis::regionFactsMissing(readBack(cyl, kText7)),
            "body not modelled: a region face on a cone-surface");
}

// The moments of a box about the world axes and about its centroid.
TEST(AcisBodies, MomentsOfInertiaOfABoxAboutTheWorldAndItsCentroid) {
  BodyBuilder b;
  box(b, Vec3(1, 2, 3), Vec3(3, 5, 7));  // 2 by 3 by 4, centroid (2, 3.5, 5)
  Body body = readBack(b, kBinary7);
  MassProperties mp;
  ASSERT_TRUE(sim::db::acis::massProperties(body, mp));
  double v = 24, g[3] = {2, 3.5, 5}, own[3] = {v * (9 + 16) / 12, v * (4 + 16) / 12, v * (4 + 9) / 12};
  EXPECT_NEAR(mp.momentsOfInertia[0], own[0] + v * (g[1] * g[1] + g[2] * g[2]), 1e-9);
  EXPECT_NEAR(mp.momentsOfInertia[1], own[1] + v * (g[0] * g[0] + g[2] * g[2]), 1e-9);
  EXPECT_NEAR(mp.momentsOfInertia[2], own[2] + v * (g[0] * g[0] + g[1] * g[1]), 1e-9);
  EXPECT_NEAR(mp.productsOfInertia[0], v * g[0] * g[1], 1e-9);
  EXPECT_NEAR(mp.productsOfInertia[1], v * g[1] * g[2], 1e-9);
  EXPECT_NEAR(mp.productsOfInertia[2], v * g[2] * g[0], 1e-9);
  std::vector<double> principal(mp.principalMoments, mp.principalMoments + 3), want(own, own + 3);
  std::sort(principal.begin(), principal.end());
  std::sort(want.begin(), want.end());
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(principal[size_t(i)], want[size_t(i)], 1e-9);
  EXPECT_NEAR(mp.radiiOfGyration[2], std::sqrt(mp.momentsOfInertia[2] / v), 1e-12);
}

struct RegionCase {
  const char* name;
  std::function<void(BodyBuilder&)> build;
  double area, perimeter;
};

TEST(AcisBodies, CraftedRegionsMeasureAsTheirFormulasInEveryEncoding) {
  const std::vector<RegionCase> cases = {
      {"square with a round hole",
       [](BodyBuilder& b) {
         int p[4] = {b.point(Vec3(0, 0, 0)), b.point(Vec3(4, 0, 0)), b.point(Vec3(4, 4, 0)), b.point(Vec3(0, 4, 0))};
         std::vector<std::pair<int, bool>> outer;
         for (int i = 0; i < 4; ++i) outer.push_back({b.line(p[i], p[(i + 1) % 4]), false});
         int v = b.point(Vec3(3, 2, 0));
         int hole = b.edge(v, v, acis_writer::ellipse(Vec3(2, 2, 0), Vec3(0, 0, 1), Vec3(1, 0, 0)));
         b.face(acis_writer::plane(Vec3(0, 0, 0), Vec3(0, 0, 1), Vec3(1, 0, 0)), {outer, {{hole, true}}}, false, true);
       },
       16 - kPi, 16 + 2 * kPi},
      // Perimeter 4 a E(e), e^2 = 8/9.
      {"ellipse",
       [](BodyBuilder& b) {
         int v = b.point(Vec3(3, 0, 5));
         int e = b.edge(v, v, acis_writer::ellipse(Vec3(0, 0, 5), Vec3(0, 0, 1), Vec3(3, 0, 0), 1.0 / 3));
         b.face(acis_writer::plane(Vec3(0, 0, 5), Vec3(0, 0, 1), Vec3(1, 0, 0)), {{{e, false}}}, false, true);
       },
       3 * kPi, 13.364893220555262},
      // A half disc, its loop run the other way round against the normal.
      {"half disc seen from below",
       [](BodyBuilder& b) {
         int a = b.point(Vec3(1, 0, 0)), c = b.point(Vec3(-1, 0, 0));
         int arc = b.edge(a, c, acis_writer::ellipse(Vec3(0, 0, 0), Vec3(0, 0, 1), Vec3(1, 0, 0)));
         int chord = b.line(c, a);
         b.face(acis_writer::plane(Vec3(0, 0, 0), Vec3(0, 0, 1), Vec3(1, 0, 0)), {{{arc, false}, {chord, false}}}, true,
                true);
       },
       kPi / 2, kPi + 2},
  };
  for (const RegionCase& c : cases)
    inEveryEncoding(c.name, c.build, [&](const Body& body) {
      double area = 0, perimeter = 0;
      ASSERT_TRUE(sim::db::acis::regionArea(body, area));
      ASSERT_TRUE(sim::db::acis::regionPerimeter(body, perimeter));
      EXPECT_TRUE(near(area, c.area, 1e-9)) << area;
      EXPECT_TRUE(near(perimeter, c.perimeter, 1e-9)) << perimeter;
      MassProperties mp;
      EXPECT_FALSE(sim::db::acis::massProperties(body, mp));  // a sheet encloses nothing
    });
}

// A face on a surface the reader does not model: the body is read and drawn,
// and every query on it fails, naming the surface.
TEST(AcisBodies, ABodyWithASplineFaceFailsItsQueriesInEveryEncoding) {
  for (const Encoding& e : kEncodings) {
    SCOPED_TRACE(e.name);
    BodyBuilder b;
    box(b, Vec3(0, 0, 0), Vec3(1, 1, 1), {{2, acis_writer::splineSurface()}});
    Body body = readBack(b, e);
    EXPECT_TRUE(body.decoded);
    EXPECT_EQ(body.reason(), "body not modelled: spline-surface");
    MassProperties mp;
    double area = 0;
    EXPECT_FALSE(sim::db::acis::massProperties(body, mp));
    EXPECT_FALSE(sim::db::acis::surfaceArea(body, area));
    EXPECT_EQ(sim::db::acis::wireframe(body).size(), 12u);  // its edges still
  }
}

// A box missing a face is no solid; its faces still have an area.
TEST(AcisBodies, AnOpenShellHasAnAreaButNoMassProperties) {
  BodyBuilder b;
  std::vector<Vec3> c;
  for (int i = 0; i < 8; ++i) c.emplace_back(i & 1, (i >> 1) & 1, (i >> 2) & 1);
  b.polyhedron(c, {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}});
  Body body = readBack(b, kText7);
  ASSERT_TRUE(body.modelled());
  MassProperties mp;
  double area = 0;
  EXPECT_FALSE(sim::db::acis::massProperties(body, mp));
  ASSERT_TRUE(sim::db::acis::surfaceArea(body, area));
  EXPECT_DOUBLE_EQ(area, 5);
}

// The DXF R2000-R2010 groups: each character but the space written as
// 159 - c, a caret (from 'A') as "^ ", long lines continued in group 3.
TEST(AcisBodies, DxfGroupTextIsReadThroughItsCharacterSubstitution) {
  BodyBuilder b;
  cylinder(b, Vec3(0, 0, 0), Vec3(0, 0, 1), Vec3(1, 0, 0), 1, 1);
  std::string sat = b.sat(700);
  std::string groups = acis_writer::dxfGroups(sat);
  ASSERT_NE(groups.find("^ "), std::string::npos);  // "ACIS 7.0 NT" holds an 'A'
  // The values joined as a reader joins them: a group 1 starts a line.
  std::string joined;
  size_t at = 0;
  while (at < groups.size()) {
    size_t codeEnd = groups.find('\n', at), valueEnd = groups.find('\n', codeEnd + 1);
    std::string code = groups.substr(at, codeEnd - at), value = groups.substr(codeEnd + 1, valueEnd - codeEnd - 1);
    if (code == "  1" && !joined.empty()) joined += '\n';
    joined += value;
    at = valueEnd + 1;
  }
  EXPECT_EQ(sim::db::acis::plainDxfSat(joined) + "\n", sat);
  Body body = sim::db::acis::readDxfSat(joined);
  MassProperties mp;
  ASSERT_TRUE(sim::db::acis::massProperties(body, mp));
  EXPECT_NEAR(mp.volume, kPi, 1e-12);
  // Text that is already plain (R13, R14) is read as it is.
  EXPECT_TRUE(sim::db::acis::readDxfSat(sat).modelled());
}

// Corrupt binary bodies: every cut and every flipped byte is read as not
// modelled, or not at all, and every query fails or answers; never a crash.
// (The reasons of corrupt text stand in EachFailureGivesItsReason.)
TEST(AcisBodies, CorruptBodiesAreNotModelledAndNeverCrash) {
  BodyBuilder b;
  cylinder(b, Vec3(0, 0, 0), Vec3(0, 0, 1), Vec3(1, 0, 0), 1, 1);
  std::vector<uint8_t> sab = b.sab(700);
  // Every cut of the binary file, and every byte flipped in turn.
  for (size_t n = 0; n < sab.size(); ++n) {
    Body cut = sim::db::acis::readSab(sab.data(), n);
    MassProperties mp;
    EXPECT_FALSE(sim::db::acis::massProperties(cut, mp)) << n;
  }
  for (size_t i = 0; i < sab.size(); ++i) {
    std::vector<uint8_t> bad = sab;
    bad[i] ^= 0xA5;
    Body body = sim::db::acis::readSab(bad.data(), bad.size());
    MassProperties mp;
    double area;
    sim::db::acis::massProperties(body, mp);
    sim::db::acis::surfaceArea(body, area);
    sim::db::acis::wireframe(body);
  }
  EXPECT_FALSE(sim::db::acis::readSab(nullptr, 0).decoded);
}

}  // namespace
