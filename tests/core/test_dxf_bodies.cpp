// Solids, regions and surfaces of drawing files with their modeller bodies:
// the repository's drawings measured against their reference facts (and,
// where a reference is wrong, against the body's geometry), each body picked
// by its edges; crafted files with the body as R2000 group text and as an
// R2013 ACDSDATA record, corrupt bodies included.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "host/acdb_bodies.h"
#include "host/acdb_entities.h"
#include "host/acdb_symbols.h"
#include "sim/core/db/database.h"
#include "sim/core/db/generic_entity.h"
#include "sim/core/db/solids.h"
#include "sim/core/dxf/dxf_reader.h"
#include "sim/core/world.h"
#include "support/acis_writer.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

class DxfBodies : public ::testing::Test {
 protected:
  void SetUp() override { sim::reset(); }
  void TearDown() override { sim::reset(); }

  sim::dxf::ReadResult read(const std::string& name) {
    sim::dxf::ReadResult r = sim::dxf::readDxfFile(VISTREL_DRAWINGS_DIR "/" + name);
    EXPECT_TRUE(r.ok) << r.describeFault(name);
    return r;
  }
};

// The entities of the reference facts by handle: each line's text.
std::map<std::string, std::string> reference(const std::string& name) {
  std::ifstream in(VISTREL_DRAWINGS_DIR "/" + name);
  std::map<std::string, std::string> out;
  for (std::string line; std::getline(in, line);) {
    size_t at = line.find("\"handle\": \"");
    if (at != std::string::npos) out[line.substr(at + 11, line.find('"', at + 11) - at - 11)] = line;
  }
  return out;
}

double numberIn(const std::string& line, const std::string& key) {
  size_t at = line.find("\"" + key + "\": ");
  EXPECT_NE(at, std::string::npos) << key << " in " << line;
  return at == std::string::npos ? NAN : std::strtod(line.c_str() + at + key.size() + 4, nullptr);
}

struct Measured {
  bool volumeOk = false, areaOk = false;
  double volume = 0, area = 0;
};

Measured measureSolid(AcDbObjectId id) {
  Measured m;
  auto* s = dynamic_cast<AcDb3dSolid*>(sim::db::find(id)->host());
  EXPECT_TRUE(s);
  if (!s) return m;
  AcGePoint3d centroid;
  double mi[3], pi[3], pm[3], rg[3];
  AcGeVector3d axes[3];
  AcDbExtents box;
  m.volumeOk = s->getMassProp(m.volume, centroid, mi, pi, pm, axes, rg, box) == Acad::eOk;
  m.areaOk = s->getArea(m.area) == Acad::eOk;
  return m;
}

// Where the entity's edges run, a pick there meets it.
void pickedByItsEdges(AcDbObjectId id, const std::string& what) {
  const sim::db::GenericShape* shape = sim::db::wireframeOf(id);
  if (!shape) shape = sim::db::genericShapeOf(id);
  ASSERT_TRUE(shape && !shape->paths.empty()) << what;
  const auto& pts = shape->paths.front().points;
  AcGePoint3d p = pts.size() > 1 ? AcGePoint3d((pts[0].x + pts[1].x) / 2, (pts[0].y + pts[1].y) / 2, 0) : pts[0];
  std::vector<AcDbObjectId> hits = sim::db::entitiesAt(sim::db::PickQuery{p.x, p.y, 1e-6});
  EXPECT_NE(std::find(hits.begin(), hits.end(), id), hits.end()) << what;
}

TEST_F(DxfBodies, TheSolidsOfTheSolidsDrawingShowTheirVolumeAndArea) {
  sim::dxf::ReadResult r = read("ezdxf_3dsolids.dxf");
  auto ref = reference("ezdxf_3dsolids.oracle.jsonl");
  // The two curved bodies, by their geometry: a 10-unit cube less a quarter
  // cylinder (radius 5, 5 deep) along one edge, and one with a quarter
  // torus (radii 5 and 2) tunnelled through.
  const std::map<std::string, std::pair<double, double>> curved = {
      {"A5", {1000 - 31.25 * kPi, 550 + 12.5 * kPi}},
      {"A6", {1000 - 10 * kPi * kPi, 600 - 8 * kPi + 10 * kPi * kPi}},
  };
  ASSERT_EQ(r.model.size(), 4u);
  for (const auto& e : r.model) {
    SCOPED_TRACE(e.handle);
    Measured m = measureSolid(e.id);
    ASSERT_TRUE(m.volumeOk && m.areaOk);
    const std::string& facts = ref[e.handle];
    double volume, area;
    if (facts.find("\"acis_polyhedral\": true") != std::string::npos) {
      volume = numberIn(facts, "volume");
      area = numberIn(facts, "surface_area");
    } else {
      ASSERT_TRUE(curved.count(e.handle));
      volume = curved.at(e.handle).first;
      area = curved.at(e.handle).second;
    }
    EXPECT_NEAR(m.volume, volume, 1e-9 * volume);
    EXPECT_NEAR(m.area, area, 1e-9 * area);
    pickedByItsEdges(e.id, e.handle);
  }
}

// The example drawing as R14 saved it (bodies of ACIS 106), as 2000 (text
// of ACIS 400), as 2013 and 2018 (binary in the ACDSDATA section) and as
// 2018's binary DXF: every region shows the 2000 file's reference area and
// perimeter, the solid the same volume and surface area.
TEST_F(DxfBodies, TheExampleDrawingsBodiesMeasureAlikeInEveryReleasesEncoding) {
  auto ref = reference("libredwg_example_2000.oracle.jsonl");
  for (const char* name : {"libredwg_example_r14.dxf", "libredwg_example_2000.dxf", "libredwg_example_2013.dxf",
                           "libredwg_example_2018.dxf", "libredwg_example_2018_binary.dxf"}) {
    SCOPED_TRACE(name);
    sim::reset();
    sim::dxf::ReadResult r = read(name);
    int regions = 0, solids = 0;
    for (const auto& e : r.model) {
      SCOPED_TRACE(e.handle);
      if (e.type == "REGION") {
        ++regions;
        auto* region = dynamic_cast<AcDbRegion*>(sim::db::find(e.id)->host());
        ASSERT_TRUE(region);
        const std::string& facts = ref[e.handle];
        ASSERT_NE(facts.find("\"acis_polyhedral\": true"), std::string::npos);
        double area = 0, perimeter = 0;
        ASSERT_EQ(region->getArea(area), Acad::eOk) << sim::db::factsMissingBecause(e.id);
        ASSERT_EQ(region->getPerimeter(perimeter), Acad::eOk);
        EXPECT_NEAR(area, numberIn(facts, "area"), 1e-9 * area);
        EXPECT_NEAR(perimeter, numberIn(facts, "perimeter"), 1e-9 * perimeter);
        EXPECT_EQ(sim::db::factsMissingBecause(e.id), "");
        pickedByItsEdges(e.id, e.handle);
      } else if (e.type == "3DSOLID") {
        // A wall 0.25 thick and 4 high around a triangle: the reference
        // has no figures for its faces with holes; ezdxf's ACIS reader with
        // the divergence theorem over every loop gives these.
        ++solids;
        Measured m = measureSolid(e.id);
        ASSERT_TRUE(m.volumeOk && m.areaOk) << sim::db::factsMissingBecause(e.id);
        EXPECT_NEAR(m.volume, 4243.178532515963, 1e-9 * m.volume);
        EXPECT_NEAR(m.area, 36067.01752599187, 1e-9 * m.area);
        pickedByItsEdges(e.id, e.handle);
      }
    }
    // The binary DXF holds the first region alone.
    bool binary = std::string(name).find("binary") != std::string::npos;
    EXPECT_EQ(regions, binary ? 1 : 2);
    EXPECT_EQ(solids, binary ? 0 : 1);
  }
}

// A drawing around entity records, its version and extra sections.
std::string drawing(const std::string& version, const std::string& entities, const std::string& sections = "") {
  return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\n" + version + "\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + entities +
         "0\nENDSEC\n" + sections + "0\nEOF\n";
}

acis_writer::BodyBuilder cylinder(double r, double h) {
  acis_writer::BodyBuilder b;
  using acis_writer::Vec3;
  int vb = b.point(Vec3(r, 0, 0)), vt = b.point(Vec3(r, 0, h));
  int bottom = b.edge(vb, vb, acis_writer::ellipse(Vec3(0, 0, 0), Vec3(0, 0, 1), Vec3(r, 0, 0)));
  int top = b.edge(vt, vt, acis_writer::ellipse(Vec3(0, 0, h), Vec3(0, 0, 1), Vec3(r, 0, 0)));
  b.face(acis_writer::cone(Vec3(0, 0, 0), Vec3(0, 0, 1), Vec3(r, 0, 0), 1, 0, 1), {{{bottom, false}}, {{top, true}}});
  b.face(acis_writer::plane(Vec3(0, 0, 0), Vec3(0, 0, -1), Vec3(1, 0, 0)), {{{bottom, true}}});
  b.face(acis_writer::plane(Vec3(0, 0, h), Vec3(0, 0, 1), Vec3(1, 0, 0)), {{{top, false}}});
  return b;
}

std::string solidRecord(const std::string& type, const std::string& handle, const std::string& groups) {
  return "0\n" + type + "\n5\n" + handle + "\n100\nAcDbEntity\n8\n0\n100\nAcDbModelerGeometry\n70\n1\n" + groups;
}

TEST_F(DxfBodies, BodiesAreReadFromGroupTextAndFromTheBinarySection) {
  acis_writer::BodyBuilder body = cylinder(2, 3);  // volume 12 pi
  std::vector<uint8_t> sab = body.sab(700);
  std::vector<uint8_t> cut(sab.begin(), sab.begin() + long(sab.size() / 2));
  struct Case {
    const char* name;
    std::string text;
    bool measured;
  };
  const std::vector<Case> cases = {
      {"R2000 group text", drawing("AC1015", solidRecord("3DSOLID", "A1", acis_writer::dxfGroups(body.sat(700)))),
       true},
      {"R14 plain text", drawing("AC1014", solidRecord("3DSOLID", "A1", acis_writer::dxfGroups(body.sat(400), false))),
       true},
      {"R2013 binary record",
       drawing("AC1027", solidRecord("3DSOLID", "A1", "290\n0\n2\n{00000000-0000-0000-0000-000000000000}\n"),
               "0\nSECTION\n2\nACDSDATA\n70\n2\n71\n2\n" + acis_writer::acdsRecord("A1", sab) + "0\nENDSEC\n"),
       true},
      {"R2013 record cut short",
       drawing("AC1027", solidRecord("3DSOLID", "A1", ""),
               "0\nSECTION\n2\nACDSDATA\n" + acis_writer::acdsRecord("A1", cut) + "0\nENDSEC\n"),
       false},
      {"R2013 record of another entity",
       drawing("AC1027", solidRecord("3DSOLID", "A1", ""),
               "0\nSECTION\n2\nACDSDATA\n" + acis_writer::acdsRecord("B2", sab) + "0\nENDSEC\n"),
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sim::reset();
    sim::dxf::ReadResult r = sim::dxf::readDxfText(c.text);
    ASSERT_TRUE(r.ok) << r.line << ": " << r.message;
    ASSERT_EQ(r.model.size(), 1u);
    Measured m = measureSolid(r.model[0].id);
    EXPECT_EQ(m.volumeOk, c.measured);
    if (c.measured) {
      EXPECT_NEAR(m.volume, 12 * kPi, 1e-9);
      EXPECT_NEAR(m.area, 8 * kPi + 12 * kPi, 1e-9);
      pickedByItsEdges(r.model[0].id, c.name);
      sim::db::Extents box = sim::db::drawingExtents();  // the body's, also when it came last
      EXPECT_NEAR(box.lo.x, -2, 1e-9);
      EXPECT_NEAR(box.hi.z, 3, 1e-9);
    }
  }
}

// A surface holds a body too; it is drawn and picked by its edges, and a
// corrupt body leaves the entity in the drawing without a shape.
TEST_F(DxfBodies, SurfacesAreDrawnByTheirBodysEdges) {
  acis_writer::BodyBuilder sheet;
  using acis_writer::Vec3;
  int p[4] = {sheet.point(Vec3(0, 0, 0)), sheet.point(Vec3(4, 0, 0)), sheet.point(Vec3(4, 4, 0)),
              sheet.point(Vec3(0, 4, 0))};
  std::vector<std::pair<int, bool>> loop;
  for (int i = 0; i < 4; ++i) loop.push_back({sheet.line(p[i], p[(i + 1) % 4]), false});
  sheet.face(acis_writer::plane(Vec3(0, 0, 0), Vec3(0, 0, 1), Vec3(1, 0, 0)), {loop}, false, true);
  std::string good = solidRecord("EXTRUDEDSURFACE", "A1", acis_writer::dxfGroups(sheet.sat(700)));
  std::string corrupt = solidRecord("PLANESURFACE", "A2", "1\nnot a body\n");
  sim::dxf::ReadResult r = sim::dxf::readDxfText(drawing("AC1024", good + corrupt));
  ASSERT_TRUE(r.ok) << r.message;
  ASSERT_EQ(r.model.size(), 2u);
  const sim::db::GenericShape* shape = sim::db::wireframeOf(r.model[0].id);
  ASSERT_TRUE(shape);
  EXPECT_EQ(shape->paths.size(), 4u);
  EXPECT_STREQ(sim::db::find(r.model[0].id)->host()->isA()->dxfName(), "EXTRUDEDSURFACE");
  pickedByItsEdges(r.model[0].id, "EXTRUDEDSURFACE");
  EXPECT_STREQ(sim::db::find(r.model[1].id)->host()->isA()->dxfName(), "PLANESURFACE");
}

}  // namespace
