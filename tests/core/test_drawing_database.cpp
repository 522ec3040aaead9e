// The substitute drawing database and selection, tested directly: opening
// and closing, class descriptors, computed geometry, symbol tables and
// extended data, picking, selection sets, entity making, the view and the
// user coordinate system.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/acdb_symbols.h"
#include "sim/core/db/block_reference.h"
#include "sim/core/db/cross_cast.h"
#include "sim/core/db/entities.h"
#include "sim/core/db/geometry.h"
#include "sim/core/db/text.h"
#include "sim/core/editor/editor.h"
#include "sim/core/editor/selection.h"
#include "sim/core/editor/sysvars.h"
#include "sim/core/editor/view.h"
#include "sim/core/world.h"
#include "support/bounded.h"

using sim::Res;
using namespace sim::db;

namespace {

// Classes whose second base lies at different offsets from the first, or
// nowhere: the shapes of the database's objects.
struct CastFace {
  virtual ~CastFace() = default;
};
struct CastCore {
  virtual ~CastCore() = default;
  int mark = 0;
};
struct CastPadding {
  virtual ~CastPadding() = default;
  double room[3] = {};
};
struct CastNear : CastFace, CastCore {};
struct CastFar : CastPadding, CastFace, CastCore {};
struct CastNone : CastFace {};

// A cast remembered by class answers what dynamic_cast answers, for each
// class in any order and again once remembered, failures included.
TEST(CrossCast, AnswersAsDynamicCastForEachClassAgainAndAgain) {
  CastNear nearOne, nearTwo;
  CastFar farOne;
  CastNone none;
  const std::vector<CastFace*> faces = {&nearOne, &farOne, &none, &nearTwo, &farOne, &none, &nearOne};
  for (int round = 0; round < 2; ++round)
    for (CastFace* f : faces) {
      EXPECT_EQ(crossCast<CastCore>(f), dynamic_cast<CastCore*>(f));
      EXPECT_EQ(crossCast<const CastCore>(static_cast<const CastFace*>(f)), dynamic_cast<const CastCore*>(f));
    }
  EXPECT_EQ(crossCast<CastCore>(static_cast<CastFace*>(nullptr)), nullptr);
  crossCastRef<CastCore>(static_cast<CastFace&>(farOne)).mark = 7;
  EXPECT_EQ(farOne.mark, 7);
}

const double kPi = 3.14159265358979323846;

class Database : public ::testing::Test {
 protected:
  void SetUp() override { sim::reset(); }
  void TearDown() override { sim::reset(); }
};

AcDbObjectId lineAt(double y, const std::string& layer = "0") {
  EntityProps p;
  p.layer = layer;
  return addLine(p, {-5, y, 0}, {5, y, 0});
}

AcDbObjectId pick(double x, double y, double half = 0.1) {
  PickQuery q;
  q.x = x;
  q.y = y;
  q.half = half;
  return pickAt(q, false, nullptr);
}

}  // namespace

TEST_F(Database, OpenAndCloseAreCountedAndChecked) {
  AcDbObjectId id = lineAt(0);
  AcDbObject* a = nullptr;
  AcDbObject* b = nullptr;
  AcDbEntity* e = nullptr;
  ASSERT_EQ(acdbOpenAcDbObject(a, id, AcDb::kForRead), Acad::eOk);
  ASSERT_EQ(acdbOpenAcDbObject(b, id, AcDb::kForRead), Acad::eOk);  // readers share
  EXPECT_EQ(a, b);
  EXPECT_EQ(sim::outstanding(Res::OpenObject), 2);
  EXPECT_EQ(acdbOpenAcDbObject(b, id, AcDb::kForWrite), Acad::eWasOpenForRead);
  EXPECT_EQ(a->close(), Acad::eOk);
  EXPECT_EQ(b->close(), Acad::eOk);
  EXPECT_EQ(a->close(), Acad::eWasNotOpen);
  EXPECT_EQ(sim::outstanding(Res::OpenObject), 0);

  ASSERT_EQ(acdbOpenAcDbObject(a, id, AcDb::kForWrite), Acad::eOk);
  EXPECT_EQ(acdbOpenAcDbEntity(e, id, AcDb::kForRead), Acad::eWasOpenForWrite);
  a->close();

  // A chosen close fails and leaves the object open.
  ASSERT_EQ(acdbOpenAcDbEntity(e, id, AcDb::kForRead), Acad::eOk);
  sim::failAt("AcDbObject::close");
  EXPECT_NE(e->close(), Acad::eOk);
  EXPECT_EQ(openReaders(id), 1);
  EXPECT_EQ(e->close(), Acad::eOk);

  // Erased objects open only when asked for; non-entities never as entities.
  setErased(id);
  EXPECT_EQ(acdbOpenAcDbEntity(e, id, AcDb::kForRead), Acad::eWasErased);
  ASSERT_EQ(acdbOpenAcDbEntity(e, id, AcDb::kForRead, true), Acad::eOk);
  EXPECT_TRUE(e->isErased());
  e->close();
  EXPECT_EQ(acdbOpenAcDbEntity(e, layerId("0"), AcDb::kForRead), Acad::eNotThatKindOfClass);
  EXPECT_EQ(acdbOpenAcDbObject(a, AcDbObjectId(), AcDb::kForRead), Acad::eNullObjectId);
  EXPECT_TRUE(sim::balanced()) << sim::accountReport();
}

TEST_F(Database, ClassDescriptors) {
  struct Case {
    AcRxClass* cls;
    const char* name;
    const char* dxf;
    AcRxClass* parent;
  };
  const std::vector<Case> cases = {
      {AcDbLine::desc(), "AcDbLine", "LINE", AcDbCurve::desc()},
      {AcDbArc::desc(), "AcDbArc", "ARC", AcDbCurve::desc()},
      {AcDbPolyline::desc(), "AcDbPolyline", "LWPOLYLINE", AcDbCurve::desc()},
      {AcDb2dPolyline::desc(), "AcDb2dPolyline", "POLYLINE", AcDbCurve::desc()},
      {AcDb2dVertex::desc(), "AcDb2dVertex", "VERTEX", AcDbVertex::desc()},
      {AcDbPoint::desc(), "AcDbPoint", "POINT", AcDbEntity::desc()},
      {AcDbBlockReference::desc(), "AcDbBlockReference", "INSERT", AcDbEntity::desc()},
      {AcDbCurve::desc(), "AcDbCurve", "", AcDbEntity::desc()},
      {AcDbEntity::desc(), "AcDbEntity", "", AcDbObject::desc()},
      {AcDbLayerTableRecord::desc(), "AcDbLayerTableRecord", "LAYER", AcDbSymbolTableRecord::desc()},
  };
  for (const auto& c : cases) {
    EXPECT_STREQ(c.cls->name(), c.name);
    EXPECT_STREQ(c.cls->dxfName(), c.dxf) << c.name;
    EXPECT_EQ(c.cls->myParent(), c.parent) << c.name;
  }
  AcDbObjectId id = addCircle(EntityProps(), {0, 0, 0}, 1);
  AcDbEntity* e = nullptr;
  ASSERT_EQ(acdbOpenAcDbEntity(e, id, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(e->isA(), AcDbCircle::desc());
  EXPECT_TRUE(e->isKindOf(AcDbCurve::desc()));
  EXPECT_TRUE(e->isKindOf(AcDbObject::desc()));
  EXPECT_FALSE(e->isKindOf(AcDbArc::desc()));
  e->close();
}

// Lengths, areas, planes and end points, computed from each kind's geometry.
TEST_F(Database, CurveGeometry) {
  struct Case {
    const char* name;
    std::function<AcDbObjectId()> make;
    double length;
    Acad::ErrorStatus areaStatus;
    double area;
    AcDb::Planarity planarity;
    AcGeVector3d normal;  // of a planar curve
    AcGePoint3d start, end;
  };
  EntityProps p;
  auto lw = [p](std::vector<LwVertex> v, bool closed, double elevation) {
    return [=] {
      LwPolylineParams s;
      s.vertices = v;
      s.closed = closed;
      s.elevation = elevation;
      return addLwPolyline(p, s);
    };
  };
  const AcGeVector3d z = AcGeVector3d::kZAxis;
  const std::vector<Case> cases = {
      {"line",
       [p] {
         return addLine(p, {1, 1, 1}, {4, 5, 1});
       },
       5,
       Acad::eOk,
       0,
       AcDb::kLinear,
       z,
       {1, 1, 1},
       {4, 5, 1}},
      {"circle",
       [p] {
         return addCircle(p, {0, 0, 2}, 2);
       },
       4 * kPi,
       Acad::eOk,
       4 * kPi,
       AcDb::kPlanar,
       z,
       {2, 0, 2},
       {2, 0, 2}},
      {"arc, closed by its chord",
       [p] {
         return addArc(p, {0, 0, 0}, 1, 0, kPi);
       },
       kPi,
       Acad::eOk,
       kPi / 2,
       AcDb::kPlanar,
       z,
       {1, 0, 0},
       {-1, 0, 0}},
      {"arc about -Z",
       [p] {
         return addArc(p, {0, 0, 0}, 1, 0, kPi / 2, AcGeVector3d(0, 0, -1));
       },
       kPi / 2,
       Acad::eOk,
       kPi / 4 - 0.5,
       AcDb::kPlanar,
       AcGeVector3d(0, 0, -1),
       {-1, 0, 0},
       {0, 1, 0}},
      {"full ellipse",
       [p, z] {
         return addEllipse(p, {0, 0, 0}, z, {2, 0, 0}, 0.5);
       },
       9.688448220547675,
       Acad::eOk,
       kPi * 2,
       AcDb::kPlanar,
       z,
       {2, 0, 0},
       {2, 0, 0}},
      {"half ellipse",
       [p, z] {
         return addEllipse(p, {0, 0, 0}, z, {2, 0, 0}, 0.5, 0, kPi);
       },
       9.688448220547675 / 2,
       Acad::eOk,
       kPi,
       AcDb::kPlanar,
       z,
       {2, 0, 0},
       {-2, 0, 0}},
      {"spline of a straight control polygon",
       [p] {
         SplineParams s;
         s.degree = 2;
         s.controlPoints = {{0, 0, 0}, {1, 0, 0}, {3, 0, 0}};
         return addSpline(p, s);
       },
       3,
       Acad::eOk,
       0,
       AcDb::kLinear,
       z,
       {0, 0, 0},
       {3, 0, 0}},
      {"spline arching in a plane",
       [p] {
         SplineParams s;
         s.degree = 2;
         s.controlPoints = {{0, 0, 0}, {1, 2, 0}, {2, 0, 0}};
         return addSpline(p, s);
       },
       2.957885715089195,
       Acad::eOk,
       4.0 / 3,
       AcDb::kPlanar,
       z,
       {0, 0, 0},
       {2, 0, 0}},
      {"spline out of plane",
       [p] {
         SplineParams s;
         s.degree = 1;
         s.controlPoints = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 1}};
         return addSpline(p, s);
       },
       3,
       Acad::eNotApplicable,
       0,
       AcDb::kNonPlanar,
       z,
       {0, 0, 0},
       {1, 1, 1}},
      {"open polyline closed by its chord",
       lw({{0, 0}, {4, 0}, {4, 3}}, false, 2),
       7,
       Acad::eOk,
       6,
       AcDb::kPlanar,
       z,
       {0, 0, 2},
       {4, 3, 2}},
      {"closed polyline with a bulge",
       lw({{0, 0, 1}, {2, 0}, {2, 2}, {0, 2}}, true, 0),
       6 + kPi,
       Acad::eOk,
       4 + kPi / 2,
       AcDb::kPlanar,
       z,
       {0, 0, 0},
       {0, 0, 0}},
      {"2D polyline without its frame vertex",
       [p] {
         Polyline2dParams s;
         s.elevation = -1;
         s.vertices = {{{0, 0, 0}, 0, 0, 0, AcDb::k2dSplineFitVertex},
                       {{5, 5, 0}, 0, 0, 0, AcDb::k2dSplineCtlVertex},
                       {{3, 4, 0}, 0, 0, 0, AcDb::k2dSplineFitVertex}};
         return add2dPolyline(p, s);
       },
       5,
       Acad::eOk,
       0,
       AcDb::kPlanar,
       z,
       {0, 0, -1},
       {3, 4, -1}},
      {"3D polyline, planar",
       [p] {
         Polyline3dParams s;
         s.closed = true;
         s.vertices = {{{0, 0, 1}}, {{3, 0, 1}}, {{3, 4, 1}}};
         return add3dPolyline(p, s);
       },
       12,
       Acad::eOk,
       6,
       AcDb::kPlanar,
       z,
       {0, 0, 1},
       {0, 0, 1}},
      {"3D polyline, not planar",
       [p] {
         Polyline3dParams s;
         s.vertices = {{{0, 0, 0}}, {{1, 0, 0}}, {{1, 1, 0}}, {{1, 1, 1}}};
         return add3dPolyline(p, s);
       },
       3,
       Acad::eNotApplicable,
       0,
       AcDb::kNonPlanar,
       z,
       {0, 0, 0},
       {1, 1, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AcDbObjectId id = c.make();
    ASSERT_FALSE(id.isNull());
    AcDbEntity* e = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(e, id, AcDb::kForRead), Acad::eOk);
    AcDbCurve* curve = static_cast<AcDbCurve*>(e);
    double endParam = 0, length = 0, area = -1;
    ASSERT_EQ(curve->getEndParam(endParam), Acad::eOk);
    ASSERT_EQ(curve->getDistAtParam(endParam, length), Acad::eOk);
    EXPECT_NEAR(length, c.length, 1e-6);
    EXPECT_EQ(curve->getArea(area), c.areaStatus);
    if (c.areaStatus == Acad::eOk) {
      EXPECT_NEAR(area, c.area, 1e-6);
    }
    AcGePlane plane;
    AcDb::Planarity planarity;
    ASSERT_EQ(curve->getPlane(plane, planarity), Acad::eOk);
    EXPECT_EQ(planarity, c.planarity);
    if (planarity == AcDb::kPlanar) {
      EXPECT_TRUE(plane.normal().isEqualTo(c.normal)) << plane.normal().x << " " << plane.normal().y;
      EXPECT_NEAR(plane.pointOnPlane().z, c.start.z, 1e-12);
    }
    AcGePoint3d s, en;
    ASSERT_EQ(curve->getStartPoint(s), Acad::eOk);
    ASSERT_EQ(curve->getEndPoint(en), Acad::eOk);
    EXPECT_TRUE(s.isEqualTo(c.start, AcGeTol())) << s.x << "," << s.y << "," << s.z;
    EXPECT_NEAR(en.distanceTo(c.end), 0, 1e-9) << en.x << "," << en.y << "," << en.z;
    e->close();
  }
  EXPECT_TRUE(sim::balanced()) << sim::accountReport();
}

// Splines measured by their calculus, to the last digits: polynomial pieces
// exactly, rational ones (a quarter circle) as the circle has it, a speed
// that passes through zero (out and back along a line), and a degree too
// high for the evaluation's stack buffers.
TEST_F(Database, SplineLengthsAndAreasAreExact) {
  struct Case {
    const char* name;
    int degree;
    std::vector<AcGePoint3d> control;
    std::vector<double> weights;
    double length, area;
  };
  std::vector<AcGePoint3d> line21;
  for (int i = 0; i <= 20; ++i) line21.emplace_back(i * 0.5, 0, 0);
  const double r2 = std::sqrt(0.5);
  const std::vector<Case> cases = {
      // The parabola y = 2x(2 - x)/2 over 0..2: its area over the chord is 4/3.
      {"parabola", 2, {{0, 0, 0}, {1, 2, 0}, {2, 0, 0}}, {}, 2.957885715089195, 4.0 / 3},
      {"quarter circle", 2, {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {1, r2, 1}, kPi / 2, kPi / 4 - 0.5},
      {"out and back", 2, {{0, 0, 0}, {2, 0, 0}, {0, 0, 0}}, {}, 2, 0},
      {"degree 20", 20, line21, {}, 10, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SplineParams s;
    s.degree = c.degree;
    s.controlPoints = c.control;
    s.weights = c.weights;
    AcDbObjectId id = addSpline(EntityProps(), s);
    ASSERT_FALSE(id.isNull());
    auto* curve = dynamic_cast<AcDbCurve*>(find(id)->host());
    ASSERT_TRUE(curve);
    double end = 0, length = 0, area = -1, half = 0;
    ASSERT_EQ(curve->getEndParam(end), Acad::eOk);
    ASSERT_EQ(curve->getDistAtParam(end, length), Acad::eOk);
    EXPECT_NEAR(length, c.length, 1e-13 * c.length);
    ASSERT_EQ(curve->getDistAtParam(end / 2, half), Acad::eOk);
    EXPECT_GT(half, 0);
    EXPECT_LT(half, length);
    ASSERT_EQ(curve->getArea(area), Acad::eOk);
    EXPECT_NEAR(area, c.area, 1e-13 * std::max(1.0, c.area));
  }
  // Half the quarter circle's parameter range is not half its length (the
  // weights pace it), but the length to there is the arc to the point there.
  SplineParams s;
  s.degree = 2;
  s.controlPoints = {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  s.weights = {1, r2, 1};
  auto* arc = dynamic_cast<AcDbCurve*>(find(addSpline(EntityProps(), s))->host());
  AcGePoint3d p;
  double d = 0;
  ASSERT_EQ(arc->getPointAtParam(0.25, p), Acad::eOk);
  ASSERT_EQ(arc->getDistAtParam(0.25, d), Acad::eOk);
  EXPECT_NEAR(d, std::atan2(p.y, p.x), 1e-13);
}

// An ellipse keeps the polygon it is picked by for one pick square's size:
// picks with squares of other sizes, taking turns, answer as a polygon made
// afresh for each.
TEST_F(Database, AnEllipsesKeptPolygonFollowsThePickSquaresSize) {
  AcDbObjectId id = addEllipse(EntityProps(), {0, 0, 0}, AcGeVector3d::kZAxis, {2, 0, 0}, 0.5, 0.3, 5);
  ASSERT_FALSE(id.isNull());
  geom::Conic fresh;
  fresh.u = AcGeVector3d(2, 0, 0);
  fresh.v = AcGeVector3d(0, 1, 0);
  fresh.start = 0.3;
  fresh.end = 5;
  EntityCore* e = findEntity(id);
  int hits = 0;
  for (double half : {0.05, 0.4, 0.05, 0.002, 0.4})
    for (double x = -2.2; x <= 2.2; x += 0.1)
      for (double y = -1.2; y <= 1.2; y += 0.1) {
        PickQuery q{x, y, half};
        double kept = -1, made = -1;
        bool hit = e->pick(q, nullptr, kept);
        ASSERT_EQ(hit, geom::conicHit(q, fresh, made)) << x << "," << y << " " << half;
        if (hit) {
          EXPECT_EQ(kept, made);
          ++hits;
        }
      }
  EXPECT_GT(hits, 100);
}

// A polyline keeps its drawn vertices: what it answers follows a vertex
// erased and brought back, and the whole polyline erased and back.
TEST_F(Database, PolylinesFollowTheirVerticesErasedAndBack) {
  const std::vector<AcGePoint3d> corners = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
  const std::vector<std::pair<const char*, std::function<AcDbObjectId()>>> kinds = {
      {"2D polyline",
       [&] {
         Polyline2dParams s;
         for (const AcGePoint3d& c : corners) s.vertices.push_back({c});
         return add2dPolyline(EntityProps(), s);
       }},
      {"3D polyline", [&] {
         Polyline3dParams s;
         for (const AcGePoint3d& c : corners) s.vertices.push_back({c});
         return add3dPolyline(EntityProps(), s);
       }}};
  for (const auto& [kind, make] : kinds) {
    SCOPED_TRACE(kind);
    sim::reset();
    AcDbObjectId id = make();
    ASSERT_FALSE(id.isNull());
    auto length = [&] {
      AcDbEntity* e = nullptr;
      if (acdbOpenAcDbEntity(e, id, AcDb::kForRead, true) != Acad::eOk) return -1.0;
      auto* c = static_cast<AcDbCurve*>(e);
      double end = 0, d = -1;
      if (c->getEndParam(end) != Acad::eOk || c->getDistAtParam(end, d) != Acad::eOk) d = -1;
      e->close();
      return d;
    };
    EXPECT_NEAR(length(), 12, 1e-9);
    EXPECT_EQ(pick(4, 1), id);
    AcDbObjectId corner = verticesOf(id)[1];
    setErased(corner);
    EXPECT_NEAR(length(), 4 + std::sqrt(32.0), 1e-9);
    EXPECT_TRUE(pick(4, 1).isNull());
    EXPECT_EQ(pick(2, 2), id);
    setErased(corner, false);
    EXPECT_NEAR(length(), 12, 1e-9);
    EXPECT_EQ(pick(4, 1), id);
    setErased(id);
    setErased(id, false);
    EXPECT_NEAR(length(), 12, 1e-9);
    EXPECT_EQ(pick(4, 1), id);
    // The box it keeps follows too: with the top corners gone it is flat.
    auto top = [&] {
      Extents box;
      return findEntity(id)->extents(box, nullptr) ? box.hi.y : -1.0;
    };
    EXPECT_EQ(top(), 4);
    setErased(verticesOf(id)[2]);
    setErased(verticesOf(id)[3]);
    EXPECT_EQ(top(), 0);
    setErased(verticesOf(id)[2], false);
    EXPECT_EQ(top(), 4);
  }
}

// An entity that counts its ends, to see who ends it.
class Counted : public DbEntity<AcDbEntity> {
 public:
  explicit Counted(int& ended) : mEnded(ended) {}
  ~Counted() override { ++mEnded; }
  bool extents(Extents& box, const AcGeMatrix3d*) const override {
    box.add(AcGePoint3d(0, 0, 0));
    return true;
  }

 private:
  int& mEnded;
};

// An entity or object the drawing refuses (a bad property, a handle taken)
// is ended there and then and leaves nothing in the table; one it takes is
// the drawing's until the drawing is reset. Refused polylines and
// references end their vertices and attributes too (the sanitized build
// sees a leak).
TEST_F(Database, RefusedAdditionsEndWhatTheyWereGiven) {
  EntityProps taken;
  taken.handle = handleOf(lineAt(0));
  EntityProps badColour;
  badColour.color = 300;
  for (const EntityProps& props : {taken, badColour}) {
    int ended = 0;
    size_t before = objectCount();
    EXPECT_TRUE(addEntity(std::make_unique<Counted>(ended), props).isNull());
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(objectCount(), before);
  }
  int ended = 0;
  EXPECT_FALSE(addEntity(std::make_unique<Counted>(ended), EntityProps()).isNull());
  EXPECT_EQ(ended, 0);
  sim::reset();
  EXPECT_EQ(ended, 1);

  uint64_t handle = handleOf(lineAt(0));
  Polyline2dParams flat;
  Polyline3dParams spatial;
  for (int i = 0; i < 3; ++i) {
    flat.vertices.push_back({AcGePoint3d(i, 0, 0)});
    spatial.vertices.push_back({AcGePoint3d(i, 0, 0)});
  }
  flat.vertices[1].handle = handle;
  spatial.vertices[1].handle = handle;
  EXPECT_TRUE(add2dPolyline(EntityProps(), flat).isNull());
  EXPECT_TRUE(add3dPolyline(EntityProps(), spatial).isNull());
  BlockReferenceParams reference;
  reference.block = addBlock("B");
  AttributeParams attribute;
  attribute.text.height = 1;
  attribute.tag = "T";
  reference.attributes = {attribute, attribute};
  reference.attributes[1].props.handle = handle;
  EXPECT_TRUE(addInsert(badColour, reference).isNull());
  EXPECT_FALSE(addInsert(EntityProps(), reference).isNull());  // without the attribute whose handle is taken
}

TEST_F(Database, SymbolTablesNamesAndExtendedData) {
  AcDbObjectId walls = addLayer("Walls", 3);
  EXPECT_EQ(layerId("WALLS"), walls);  // names ignore case
  EXPECT_TRUE(addLayer("walls").isNull());
  EntityProps p;
  p.layer = "NEWLAYER";  // made on first use
  p.linetype = "DASHED";
  AcDbObjectId id = addLine(p, {0, 0, 0}, {1, 0, 0});
  EXPECT_FALSE(layerId("NEWLAYER").isNull());

  AcDbEntity* e = nullptr;
  ASSERT_EQ(acdbOpenAcDbEntity(e, id, AcDb::kForRead), Acad::eOk);
  char* layer = e->layer();
  char* linetype = e->linetype();
  EXPECT_STREQ(layer, "NEWLAYER");
  EXPECT_STREQ(linetype, "DASHED");
  EXPECT_EQ(sim::outstanding(Res::HostText), 2);
  acutDelString(layer);
  acutDelString(linetype);
  EXPECT_EQ(layer, nullptr);

  // Extended data: per application, led by its 1001 group, a counted copy.
  resbuf url{};
  url.restype = AcDbXdAsciiString;
  url.resval.rstring = const_cast<char*>("http://x");
  resbuf other{};
  other.restype = AcDbXdAsciiString;
  other.resval.rstring = const_cast<char*>("other");
  ASSERT_TRUE(setXData(id, "PE_URL", &url));
  ASSERT_TRUE(setXData(id, "MYAPP", &other));
  EXPECT_FALSE(regAppId("PE_URL").isNull());
  resbuf* x = e->xData("PE_URL");
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(x->restype, AcDbXdRegAppName);
  EXPECT_STREQ(x->resval.rstring, "PE_URL");
  ASSERT_NE(x->rbnext, nullptr);
  EXPECT_STREQ(x->rbnext->resval.rstring, "http://x");
  EXPECT_EQ(x->rbnext->rbnext, nullptr);
  EXPECT_EQ(sim::outstanding(Res::ResbufChain), 1);
  ads_relrb(x);
  EXPECT_EQ(e->xData("NOAPP"), nullptr);
  e->close();

  // The tables through the database object.
  AcDbLayerTable* table = nullptr;
  ASSERT_EQ(acdbCurDwg()->getLayerTable(table, AcDb::kForRead), Acad::eOk);
  AcDbObjectId found;
  EXPECT_EQ(table->getAt("walls", found), Acad::eOk);
  EXPECT_EQ(found, walls);
  EXPECT_TRUE(table->has("0"));
  EXPECT_FALSE(table->has("NOSUCH"));
  table->close();
  AcDbLayerTableRecord* rec = nullptr;
  AcDbObject* o = nullptr;
  ASSERT_EQ(acdbOpenAcDbObject(o, walls, AcDb::kForRead), Acad::eOk);
  rec = static_cast<AcDbLayerTableRecord*>(o);
  char* name = nullptr;
  ASSERT_EQ(rec->getName(name), Acad::eOk);
  EXPECT_STREQ(name, "Walls");
  EXPECT_EQ(rec->colorIndex(), 3);
  acutDelString(name);
  rec->close();
  EXPECT_TRUE(sim::balanced()) << sim::accountReport();
}

TEST_F(Database, BlockIteratorWalksLiveEntities) {
  AcDbObjectId block = addBlock("B", {1, 1, 0});
  EntityProps p;
  p.block = block;
  AcDbObjectId e1 = addLine(p, {0, 0, 0}, {1, 0, 0});
  AcDbObjectId e2 = addCircle(p, {0, 0, 0}, 1);
  AcDbObjectId e3 = addPoint(p, {0, 0, 0});
  setErased(e2);
  AcDbObject* o = nullptr;
  ASSERT_EQ(acdbOpenAcDbObject(o, block, AcDb::kForRead), Acad::eOk);
  AcDbBlockTableRecordIterator* it = nullptr;
  ASSERT_EQ(static_cast<AcDbBlockTableRecord*>(o)->newIterator(it), Acad::eOk);
  std::vector<AcDbObjectId> seen;
  for (; !it->done(); it->step()) {
    AcDbObjectId id;
    it->getEntityId(id);
    seen.push_back(id);
  }
  EXPECT_EQ(sim::outstanding(Res::ObjectIterator), 1);
  delete it;
  o->close();
  EXPECT_EQ(seen, (std::vector<AcDbObjectId>{e1, e3}));
  // Entities of a block definition are not in model space.
  EXPECT_EQ(liveEntityCount(modelSpace()), 0u);
  EXPECT_TRUE(sim::balanced()) << sim::accountReport();
}

TEST_F(Database, PickRules) {
  LayerParams off;
  off.name = "L_OFF";
  off.off = true;
  addLayer(off);
  LayerParams frozen;
  frozen.name = "L_FROZEN";
  frozen.frozen = true;
  addLayer(frozen);
  lineAt(0.05);
  AcDbObjectId nearer = lineAt(0.02);
  // Nearer still, but not drawn: layer off or frozen, invisible, erased.
  lineAt(-0.01, "L_OFF");
  lineAt(-0.005, "L_FROZEN");
  EntityProps invisible;
  invisible.invisible = true;
  addLine(invisible, {-5, 0, 0}, {5, 0, 0});
  setErased(lineAt(0.001));
  EXPECT_EQ(pick(0, 0), nearer);
  // The pick square: a line 0.1 away is inside a half-size of 0.1, not 0.09.
  EXPECT_EQ(pick(0, -0.08, 0.1), nearer);
  EXPECT_TRUE(pick(0, -0.08, 0.09).isNull());
  // Ties go to the newest.
  AcDbObjectId twin = lineAt(0.02);
  EXPECT_EQ(pick(0, 0), twin);
  // Arcs: inside their sweep only, exactly on their curve.
  AcDbObjectId arc = addArc(EntityProps(), {20, 0, 0}, 2, 0, kPi / 2);
  EXPECT_EQ(pick(20, 2), arc);
  EXPECT_TRUE(pick(20, -2).isNull());
  EXPECT_EQ(pick(20 + 2 * std::cos(kPi / 4), 2 * std::sin(kPi / 4), 0.001), arc);
  EXPECT_TRUE(pick(20 + 1.99 * std::cos(kPi / 4), 1.99 * std::sin(kPi / 4), 0.001).isNull());
  // Paper space is not in the view.
  EntityProps paper;
  paper.block = paperSpace();
  addLine(paper, {30, -5, 0}, {30, 5, 0});
  EXPECT_TRUE(pick(30, 0).isNull());
}

// Far from the origin squares overflow; picks still find the nearest.
TEST_F(Database, PicksOfHugeCoordinatesFindTheNearest) {
  for (bool shortFirst : {true, false}) {
    sim::reset();
    // The pick lies on the long line; the short one passes 5e149 away.
    auto longLine = [] { return addLine(EntityProps(), {2e154, 0, 0}, {4e154, 0, 0}); };
    auto shortLine = [] { return addLine(EntityProps(), {2.09e154, 5e149, 0}, {2.2e154, 5e149, 0}); };
    AcDbObjectId wanted = shortFirst ? (shortLine(), longLine()) : longLine();
    if (!shortFirst) shortLine();
    EXPECT_EQ(pick(2.1e154, 0, 1e150), wanted) << (shortFirst ? "short line first" : "long line first");
  }
  // A circle and an ellipse of radius 2e300, picked on their curves.
  AcDbObjectId circle = addCircle(EntityProps(), {0, 0, 0}, 2e300);
  EXPECT_EQ(pick(2e300, 0, 1e297), circle);
  AcDbObjectId ellipse = addEllipse(EntityProps(), {0, 0, 0}, AcGeVector3d::kZAxis, {2e300, 0, 0}, 0.5, 0, 2 * kPi);
  EXPECT_EQ(pick(0, 1e300, 1e297), ellipse);
}

// Angles of many turns would have their turns taken off one at a time.
TEST_F(Database, HugeAnglesAreBroughtIntoOneTurn) {
  BoundedRun run = runBounded(20, [] {
    std::string failure;
    for (double start : {1e15, 1e17, -1e300, 1e300}) {
      AcDbObjectId id = addArc(EntityProps(), {0, 0, 0}, 1, start, 2);
      AcDbEntity* e = nullptr;
      if (acdbOpenAcDbEntity(e, id, AcDb::kForRead) != Acad::eOk) return "no arc from " + std::to_string(start);
      auto* arc = static_cast<AcDbArc*>(e);
      double s = 0, t = 0;
      arc->getStartParam(s);
      arc->getEndParam(t);
      if (!(std::fabs(s) < 2 * kPi && t > s && t <= s + 2 * kPi)) failure += "arc from " + std::to_string(start) + " ";
      e->close();
      // The pick square holds the whole ellipse.
      AcDbObjectId el = addEllipse(EntityProps(), {10, 0, 0}, AcGeVector3d::kZAxis, {1, 0, 0}, 0.5, start, -start);
      if (pick(10, 0, 2) != el) failure += "ellipse from " + std::to_string(start) + " ";
      setErased(el);
      setErased(id);
    }
    return failure;
  });
  EXPECT_TRUE(run.finished) << run.failure;
  EXPECT_EQ(run.failure, "");
}

TEST_F(Database, NestedPicksReachTheInnermostEntity) {
  AcDbObjectId inner = addBlock("INNER");
  EntityProps pi;
  pi.block = inner;
  AcDbObjectId circle = addCircle(pi, {0, 0, 0}, 1);
  AcDbObjectId outer = addBlock("OUTER");
  EntityProps po;
  po.block = outer;
  AcDbObjectId innerRef = addBlockReference(po, inner, {5, 0, 0});
  AcDbObjectId ref = addBlockReference(EntityProps(), outer, {0, 10, 0}, AcGeScale3d(2), kPi / 2);
  // circle: center (0,0) -> (5,0) -> scaled (10,0) -> rotated (0,10) -> (0,20), radius 2
  PickQuery q;
  q.x = 2;
  q.y = 20;
  q.half = 0.05;
  std::vector<AcDbObjectId> path;
  EXPECT_EQ(pickAt(q, true, &path), ref);
  EXPECT_EQ(path, (std::vector<AcDbObjectId>{ref, innerRef, circle}));
  EXPECT_EQ(pickAt(q, false, &path), ref);
  EXPECT_EQ(path, std::vector<AcDbObjectId>{ref});
  q.x = 1;
  EXPECT_TRUE(pickAt(q, true, &path).isNull());
  // The reference's extents are its block's, transformed.
  Extents box = drawingExtents();
  EXPECT_NEAR(box.lo.x, -2, 1e-9);
  EXPECT_NEAR(box.hi.y, 22, 1e-9);
}

TEST_F(Database, SelectionSetsAndTheirRecords) {
  sim::editor::setView(0, 0, 20);
  AcDbObjectId a = lineAt(0);
  AcDbObjectId b = lineAt(3);
  AcDbObjectId inner = addBlock("IN");
  EntityProps pi;
  pi.block = inner;
  AcDbObjectId nested = addLine(pi, {0, 0, 0}, {1, 0, 0});
  AcDbObjectId ref = addBlockReference(EntityProps(), inner, {0, -4, 0});

  ads_point pt = {0, 0, 0};
  ads_name ss, ent;
  ASSERT_EQ(ads_ssget(nullptr, pt, nullptr, nullptr, ss), RTNORM);
  ASSERT_EQ(ads_ssname(ss, 0, ent), RTNORM);
  AcDbObjectId got;
  acdbGetObjectId(got, ent);
  EXPECT_EQ(got, a);
  EXPECT_EQ(sim::editor::previousSelection(), std::vector<AcDbObjectId>{a});
  resbuf* rec = nullptr;
  ASSERT_EQ(ads_ssnamex(&rec, ss, 0), RTNORM);
  std::vector<short> types;
  for (resbuf* r = rec; r; r = r->rbnext) types.push_back(r->restype);
  EXPECT_EQ(types, (std::vector<short>{RTLB, RTSHORT, RTENAME, RTSHORT, RTLB, RTSHORT, RT3DPOINT, RTLE, RTLE}));
  ads_relrb(rec);
  ads_ssfree(ss);

  // Nested: the reference at 2, the entity inside at 11.
  ads_point pn = {0.5, -4, 0};
  ASSERT_EQ(ads_ssget("_:N", pn, nullptr, nullptr, ss), RTNORM);
  ASSERT_EQ(ads_ssnamex(&rec, ss, 0), RTNORM);
  std::vector<resbuf*> at;
  for (resbuf* r = rec; r; r = r->rbnext) at.push_back(r);
  ASSERT_GE(at.size(), 12u);
  acdbGetObjectId(got, at[2]->resval.rlname);
  EXPECT_EQ(got, ref);
  acdbGetObjectId(got, at[11]->resval.rlname);
  EXPECT_EQ(got, nested);
  ads_relrb(rec);
  ads_ssfree(ss);

  // Nothing under the point: no set, the previous set unchanged.
  ads_point empty = {0, 8, 0};
  EXPECT_NE(ads_ssget(nullptr, empty, nullptr, nullptr, ss), RTNORM);
  EXPECT_EQ(sim::editor::previousSelection(), std::vector<AcDbObjectId>{ref});

  // Previous, implied and all.
  sim::editor::setPreviousSelection({b});
  ASSERT_EQ(ads_ssget("_P", nullptr, nullptr, nullptr, ss), RTNORM);
  long n = 0;
  ads_sslength(ss, &n);
  EXPECT_EQ(n, 1);
  ads_ssfree(ss);
  EXPECT_NE(ads_ssget("_I", nullptr, nullptr, nullptr, ss), RTNORM);
  sim::editor::setPickfirstSelection({a, b});
  ASSERT_EQ(ads_ssget("_I", nullptr, nullptr, nullptr, ss), RTNORM);
  EXPECT_EQ(sim::editor::previousSelection(), (std::vector<AcDbObjectId>{a, b}));
  ads_ssfree(ss);
  ASSERT_EQ(ads_ssget("_X", nullptr, nullptr, nullptr, ss), RTNORM);
  ads_sslength(ss, &n);
  EXPECT_EQ(n, 3);
  ads_ssfree(ss);

  // Grips and pickfirst: handed out as counted sets in counted chains.
  sim::editor::setGripSelection({b});
  resbuf* g = nullptr;
  resbuf* p = nullptr;
  ASSERT_EQ(ads_ssgetfirst(&g, &p), RTNORM);
  ASSERT_EQ(g->restype, RTPICKS);
  ASSERT_EQ(p->restype, RTPICKS);
  EXPECT_EQ(sim::outstanding(Res::SelectionSet), 2);
  EXPECT_EQ(sim::outstanding(Res::ResbufChain), 2);
  ASSERT_EQ(ads_sssetfirst(nullptr, nullptr), RTNORM);
  EXPECT_TRUE(sim::editor::pickfirstSelection().empty());
  ASSERT_EQ(ads_sssetfirst(p->resval.rlname, g->resval.rlname), RTNORM);
  EXPECT_EQ(sim::editor::pickfirstSelection(), (std::vector<AcDbObjectId>{a, b}));
  EXPECT_EQ(sim::editor::gripSelection(), std::vector<AcDbObjectId>{b});
  ads_ssfree(g->resval.rlname);
  ads_ssfree(p->resval.rlname);
  ads_relrb(g);
  ads_relrb(p);
  sim::editor::setGripSelection({});
  ASSERT_EQ(ads_ssgetfirst(&g, nullptr), RTNORM);
  EXPECT_EQ(g->restype, RTNONE);
  ads_relrb(g);
  EXPECT_TRUE(sim::balanced()) << sim::accountReport();
}

// A set freed twice: the second free fails and shows in the accounting.
TEST_F(Database, FreeingASetThatIsNotOpenFailsAndIsCounted) {
  lineAt(0);
  ads_name ss;
  ASSERT_EQ(ads_ssget("_X", nullptr, nullptr, nullptr, ss), RTNORM);
  EXPECT_EQ(ads_ssfree(ss), RTNORM);
  EXPECT_TRUE(sim::balanced()) << sim::accountReport();
  EXPECT_EQ(ads_ssfree(ss), RTERROR);
  EXPECT_EQ(sim::outstanding(Res::SelectionSet), -1);
}

// "_I" may answer the pickfirst set under its own name; a new pickfirst set
// from elsewhere ends that.
TEST_F(Database, ImpliedSelectionCanKeepThePickfirstSetsName) {
  lineAt(0);
  sim::editor::setImpliedSelectionKeepsName(true);
  ads_name all, implied;
  ASSERT_EQ(ads_ssget("_X", nullptr, nullptr, nullptr, all), RTNORM);
  ASSERT_EQ(ads_sssetfirst(all, nullptr), RTNORM);
  ASSERT_EQ(ads_ssget("_I", nullptr, nullptr, nullptr, implied), RTNORM);
  EXPECT_TRUE(implied[0] == all[0] && implied[1] == all[1]);
  EXPECT_EQ(sim::editor::openSelectionSets(), 1u);
  sim::editor::setPickfirstSelection(sim::editor::pickfirstSelection());
  ASSERT_EQ(ads_ssget("_I", nullptr, nullptr, nullptr, implied), RTNORM);
  EXPECT_FALSE(implied[0] == all[0]);
  ads_ssfree(implied);
  ads_ssfree(all);
  EXPECT_TRUE(sim::balanced()) << sim::accountReport();
}

TEST_F(Database, SelectionSetsAreLimited) {
  lineAt(0);
  std::vector<std::array<long, 2>> names;
  ads_name ss;
  while (ads_ssget("_X", nullptr, nullptr, nullptr, ss) == RTNORM) names.push_back({ss[0], ss[1]});
  EXPECT_EQ(names.size(), size_t(sim::editor::kMaxSelectionSets));
  for (auto& n : names) {
    ads_name s = {n[0], n[1]};
    EXPECT_EQ(ads_ssfree(s), RTNORM);
  }
  EXPECT_TRUE(sim::balanced()) << sim::accountReport();
}

TEST_F(Database, EntitiesMadeDeletedAndTheExtents) {
  lineAt(0);
  resbuf center{};
  center.restype = 10;
  center.resval.rpoint[0] = 20;
  center.resval.rpoint[1] = 30;
  resbuf radius{};
  radius.restype = 40;
  radius.resval.rreal = 2;
  radius.rbnext = &center;
  resbuf type{};
  type.restype = 0;
  type.resval.rstring = const_cast<char*>("CIRCLE");
  type.rbnext = &radius;
  ASSERT_EQ(ads_entmake(&type), RTNORM);
  ads_name last;
  ASSERT_EQ(ads_entlast(last), RTNORM);
  AcDbObjectId id;
  acdbGetObjectId(id, last);
  EXPECT_EQ(id, lastEntity());
  resbuf ext{};
  ASSERT_EQ(ads_getvar("EXTMAX", &ext), RTNORM);
  EXPECT_DOUBLE_EQ(ext.resval.rpoint[0], 22);
  EXPECT_DOUBLE_EQ(ext.resval.rpoint[1], 32);
  ASSERT_EQ(ads_getvar("EXTMIN", &ext), RTNORM);
  EXPECT_DOUBLE_EQ(ext.resval.rpoint[0], -5);
  // Deleting: out of model space and the index, back on a second call.
  size_t live = liveEntityCount(modelSpace());
  ASSERT_EQ(ads_entdel(last), RTNORM);
  EXPECT_EQ(liveEntityCount(modelSpace()), live - 1);
  EXPECT_TRUE(pick(22, 30).isNull());
  ASSERT_EQ(ads_entdel(last), RTNORM);
  EXPECT_EQ(pick(22, 30), id);
  // Unknown types and lists without their groups are refused.
  type.resval.rstring = const_cast<char*>("NOSUCHTYPE");
  EXPECT_EQ(ads_entmake(&type), RTREJ);
  type.resval.rstring = const_cast<char*>("CIRCLE");
  type.rbnext = &center;
  EXPECT_EQ(ads_entmake(&type), RTREJ);
  EXPECT_TRUE(sim::balanced()) << sim::accountReport();
}

TEST_F(Database, ViewMapsPixelsAndTheUcsTransforms) {
  sim::editor::setDrawingWindowSize(800, 400);
  sim::editor::setView(10, 20, 40);  // 0.1 drawing units per pixel
  EXPECT_DOUBLE_EQ(sim::editor::worldPerPixel(), 0.1);
  EXPECT_EQ(acedGetWinNum(400, 200), sim::editor::kViewportNumber);
  EXPECT_EQ(acedGetWinNum(800, 200), 0);
  ads_point w;
  ASSERT_EQ(acedCoordFromPixelToWorld(sim::editor::kViewportNumber, POINT{400, 200}, w), 1);
  EXPECT_DOUBLE_EQ(w[0], 10);
  EXPECT_DOUBLE_EQ(w[1], 20);
  ASSERT_EQ(acedCoordFromPixelToWorld(sim::editor::kViewportNumber, POINT{0, 0}, w), 1);
  EXPECT_DOUBLE_EQ(w[0], -30);
  EXPECT_DOUBLE_EQ(w[1], 40);
  EXPECT_EQ(acedCoordFromPixelToWorld(0, POINT{0, 0}, w), 0);
  POINT px = sim::editor::pixelOfWorld(-30, 40);
  EXPECT_EQ(px.x, 0);
  EXPECT_EQ(px.y, 0);

  // A UCS moved to (1,2,3) and turned a quarter about Z.
  sim::editor::setUcs({1, 2, 3}, {0, 1, 0}, {-1, 0, 0});
  resbuf world{}, ucs{}, ecs{};
  world.restype = RTSHORT;
  world.resval.rint = 0;
  ucs.restype = RTSHORT;
  ucs.resval.rint = 1;
  ecs.restype = RT3DPOINT;
  ecs.resval.rpoint[0] = 0;
  ecs.resval.rpoint[1] = 0;
  ecs.resval.rpoint[2] = -1;
  struct Case {
    const resbuf* from;
    const resbuf* to;
    int disp;
    AcGePoint3d in, out;
  };
  const std::vector<Case> cases = {
      {&world, &ucs, 0, {1, 3, 3}, {1, 0, 0}},   {&ucs, &world, 0, {1, 0, 0}, {1, 3, 3}},
      {&world, &ucs, 1, {0, 1, 0}, {1, 0, 0}},  // a displacement: no origin
      {&world, &ecs, 0, {1, 2, 3}, {-1, 2, -3}}, {&world, &world, 0, {4, 5, 6}, {4, 5, 6}},
  };
  for (const auto& c : cases) {
    ads_point in = {c.in.x, c.in.y, c.in.z}, out;
    ASSERT_EQ(ads_trans(in, c.from, c.to, c.disp, out), RTNORM);
    EXPECT_NEAR(out[0], c.out.x, 1e-12);
    EXPECT_NEAR(out[1], c.out.y, 1e-12);
    EXPECT_NEAR(out[2], c.out.z, 1e-12);
  }
  AcGeMatrix3d m;
  ASSERT_EQ(acdbUcsMatrix(m), Acad::eOk);
  AcGePoint3d o = AcGePoint3d::kOrigin;
  o.transformBy(m);
  EXPECT_TRUE(o.isEqualTo(AcGePoint3d(1, 2, 3)));
  // Picks take their point in the UCS.
  lineAt(0);
  ads_point inUcs = {-2, 1, -3};  // world (1, 0, 0)
  ads_name ss;
  ASSERT_EQ(ads_ssget(nullptr, inUcs, nullptr, nullptr, ss), RTNORM);
  ads_ssfree(ss);
}
