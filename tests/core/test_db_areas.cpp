// The substitute drawing's solids, regions, images, text, viewports and
// dimensions as the module sees them through the host classes: computed
// quantities, the answers of their queries, their failures, and picks.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "host/acdb_bodies.h"
#include "host/acdb_dimensions.h"
#include "host/acdb_entities.h"
#include "host/acdb_images.h"
#include "host/acdb_symbols.h"
#include "host/acdb_text.h"
#include "host/acdb_viewport.h"
#include "sim/core/db/dimension.h"
#include "sim/core/db/entities.h"
#include "sim/core/db/raster_image.h"
#include "sim/core/db/solids.h"
#include "sim/core/db/styles.h"
#include "sim/core/db/text.h"
#include "sim/core/db/viewport.h"
#include "sim/core/editor/editor.h"
#include "sim/core/world.h"

namespace {

using namespace sim::db;

constexpr double kPi = 3.14159265358979323846;

class DbAreasTest : public ::testing::Test {
 protected:
  void SetUp() override { sim::reset(); }
  void TearDown() override {
    EXPECT_TRUE(sim::balanced()) << sim::accountReport();
    sim::reset();
  }

  // Opens an entity for read as the module does, as a given host class.
  template <class T>
  T* open(AcDbObjectId id) {
    AcDbEntity* e = nullptr;
    if (acdbOpenAcDbEntity(e, id, AcDb::kForRead) != Acad::eOk) return nullptr;
    if (!e->isKindOf(T::desc())) {
      e->close();
      return nullptr;
    }
    return static_cast<T*>(e);
  }

  // The entity under (x, y) with a pick square of half-size 0.1.
  AcDbObjectId pick(double x, double y) { return pickAt(PickQuery{x, y, 0.1}, false, nullptr); }

  // A host text copy as a string, released as the module releases it.
  static std::string take(char* text) {
    std::string s = text ? text : "<null>";
    acutDelString(text);
    return s;
  }

  EntityProps props;
};

struct SolidCase {
  const char* name;
  AcDbObjectId (*make)(const EntityProps&);
  double volume;
  double area;
};

TEST_F(DbAreasTest, SolidPrimitivesComputeVolumeAndSurfaceArea) {
  const std::vector<SolidCase> cases = {
      {"unit cube", [](const EntityProps& p) { return addBox(p, AcGePoint3d(0.5, 0.5, 0.5), 1, 1, 1); }, 1, 6},
      {"box 2x3x4", [](const EntityProps& p) { return addBox(p, AcGePoint3d(10, 0, 0), 2, 3, 4); }, 24, 52},
      {"sphere r 2", [](const EntityProps& p) { return addSphere(p, AcGePoint3d(0, 0, 0), 2); }, 32.0 / 3.0 * kPi,
       16 * kPi},
      {"cylinder r 1 h 2", [](const EntityProps& p) { return addCylinder(p, AcGePoint3d(0, 0, 1), 1, 2); }, 2 * kPi,
       6 * kPi},
  };
  for (const SolidCase& c : cases) {
    SCOPED_TRACE(c.name);
    AcDbObjectId id = c.make(props);
    ASSERT_FALSE(id.isNull());
    auto* s = open<AcDb3dSolid>(id);
    ASSERT_TRUE(s);
    EXPECT_STREQ(s->isA()->dxfName(), "3DSOLID");
    double volume = 0, mom[3], prod[3], prin[3], gyr[3], area = 0;
    AcGePoint3d centroid;
    AcGeVector3d axes[3];
    AcDbExtents ext;
    EXPECT_EQ(s->getMassProp(volume, centroid, mom, prod, prin, axes, gyr, ext), Acad::eOk);
    EXPECT_NEAR(volume, c.volume, 1e-12);
    EXPECT_EQ(s->getArea(area), Acad::eOk);
    EXPECT_NEAR(area, c.area, 1e-12);
    s->close();
  }
}

TEST_F(DbAreasTest, BoxMassPropertiesAboutTheWorldAxes) {
  AcDbObjectId id = addBox(props, AcGePoint3d(1, 2, 3), 2, 2, 2);
  auto* s = open<AcDb3dSolid>(id);
  ASSERT_TRUE(s);
  double volume = 0, mom[3], prod[3], prin[3], gyr[3];
  AcGePoint3d centroid;
  AcGeVector3d axes[3];
  AcDbExtents ext;
  ASSERT_EQ(s->getMassProp(volume, centroid, mom, prod, prin, axes, gyr, ext), Acad::eOk);
  s->close();
  EXPECT_DOUBLE_EQ(volume, 8);
  EXPECT_TRUE(centroid.isEqualTo(AcGePoint3d(1, 2, 3)));
  // Centroidal 8 * (4 + 4) / 12 each, moved by the parallel axis rule.
  EXPECT_NEAR(prin[0], 16.0 / 3.0, 1e-12);
  EXPECT_NEAR(mom[0], 16.0 / 3.0 + 8 * (4 + 9), 1e-12);
  EXPECT_NEAR(mom[2], 16.0 / 3.0 + 8 * (1 + 4), 1e-12);
  EXPECT_NEAR(prod[0], 8 * 1 * 2, 1e-12);
  EXPECT_NEAR(gyr[2], std::sqrt(mom[2] / 8), 1e-12);
  EXPECT_TRUE(ext.minPoint().isEqualTo(AcGePoint3d(0, 1, 2)));
  EXPECT_TRUE(ext.maxPoint().isEqualTo(AcGePoint3d(2, 3, 4)));
}

TEST_F(DbAreasTest, SolidQueriesFailWhenToldAndForUnmodelledBodies) {
  AcDbObjectId cube = addBox(props, AcGePoint3d(0, 0, 0), 1, 1, 1);
  AcDbObjectId body = addUnmodelledSolid(props, AcGePoint3d(5, 5, 0), AcGePoint3d(6, 6, 1));
  double volume = -1, mom[3], prod[3], prin[3], gyr[3], area = -1;
  AcGePoint3d centroid;
  AcGeVector3d axes[3];
  AcDbExtents ext;

  auto* s = open<AcDb3dSolid>(cube);
  ASSERT_TRUE(s);
  sim::failAt("AcDb3dSolid::getMassProp");
  sim::failAt("AcDb3dSolid::getArea");
  EXPECT_NE(s->getMassProp(volume, centroid, mom, prod, prin, axes, gyr, ext), Acad::eOk);
  EXPECT_NE(s->getArea(area), Acad::eOk);
  EXPECT_EQ(s->getArea(area), Acad::eOk);  // only the next call failed
  s->close();

  s = open<AcDb3dSolid>(body);
  ASSERT_TRUE(s);
  EXPECT_NE(s->getMassProp(volume, centroid, mom, prod, prin, axes, gyr, ext), Acad::eOk);
  EXPECT_NE(s->getArea(area), Acad::eOk);
  s->close();
  EXPECT_EQ(pick(5.5, 5.5), body);
}

struct RegionCase {
  const char* name;
  RegionParams params;
  double area;
  double perimeter;
};

TEST_F(DbAreasTest, RegionAreaAndPerimeterFromItsLoop) {
  RegionParams square{{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}};
  RegionParams circle{{{1, 0, 1}, {-1, 0, 1}}};
  // A 4 x 2 slot: two lines and two half circles, counter-clockwise.
  RegionParams slot{{{0, 0, 0}, {4, 0, 1}, {4, 2, 0}, {0, 2, 1}}};
  RegionParams tilted = square;
  tilted.normal = AcGeVector3d(1, 0, 0);
  tilted.elevation = 3;
  const std::vector<RegionCase> cases = {
      {"square", square, 100, 40},
      {"circle", circle, kPi, 2 * kPi},
      {"slot", slot, 8 + kPi, 8 + 2 * kPi},
      {"tilted square", tilted, 100, 40},
  };
  for (const RegionCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto* r = open<AcDbRegion>(addRegion(props, c.params));
    ASSERT_TRUE(r);
    double area = 0, perimeter = 0;
    EXPECT_EQ(r->getArea(area), Acad::eOk);
    EXPECT_EQ(r->getPerimeter(perimeter), Acad::eOk);
    EXPECT_NEAR(area, c.area, 1e-9);
    EXPECT_NEAR(perimeter, c.perimeter, 1e-9);
    r->close();
  }
  EXPECT_TRUE(addRegion(props, RegionParams{{{0, 0, 1}}}).isNull());
}

TEST_F(DbAreasTest, RegionQueriesFailWhenToldAndPicksInside) {
  AcDbObjectId id = addRegion(props, RegionParams{{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}});
  auto* r = open<AcDbRegion>(id);
  ASSERT_TRUE(r);
  double v = 0;
  sim::failAt("AcDbRegion::getArea");
  EXPECT_NE(r->getArea(v), Acad::eOk);
  sim::failAt("AcDbRegion::getPerimeter");
  EXPECT_NE(r->getPerimeter(v), Acad::eOk);
  r->close();
  EXPECT_EQ(pick(5, 5), id);
  EXPECT_TRUE(pick(12, 5).isNull());
}

TEST_F(DbAreasTest, RasterImageScaleOrientationNamesAndClip) {
  ImageDefParams defParams;
  defParams.sourceFileName = "C:\\Maps\\Site.tif";
  defParams.activeFileName = "c:\\maps\\site.TIF";
  defParams.width = 100;
  defParams.height = 50;
  defParams.pixelWidth = 0.5;
  defParams.pixelHeight = 0.5;
  AcDbObjectId def = addImageDef(defParams);
  RasterImageParams params;
  params.definition = def;
  params.origin = AcGePoint3d(10, 10, 0);
  params.pixelU = AcGeVector3d(0, 1, 0);  // turned a quarter, scale 2 along u
  params.pixelV = AcGeVector3d(-0.5, 0, 0);
  params.width = 100;
  params.height = 50;
  params.brightness = 70;
  params.contrast = 20;
  params.fade = 10;
  params.clipped = true;
  params.clipBoundaryType = AcDbRasterImage::kPoly;
  params.clipBoundary = {AcGePoint2d(0, 0), AcGePoint2d(10, 0), AcGePoint2d(0, 10)};
  AcDbObjectId id = addRasterImage(props, params);

  auto* img = open<AcDbRasterImage>(id);
  ASSERT_TRUE(img);
  EXPECT_STREQ(img->isA()->dxfName(), "IMAGE");
  EXPECT_EQ(img->imageDefId(), def);
  EXPECT_DOUBLE_EQ(img->scale().x, 2);
  EXPECT_DOUBLE_EQ(img->scale().y, 1);
  AcGePoint3d origin;
  AcGeVector3d u, v;
  img->getOrientation(origin, u, v);
  EXPECT_TRUE(origin.isEqualTo(AcGePoint3d(10, 10, 0)));
  EXPECT_TRUE(u.isEqualTo(AcGeVector3d(0, 100, 0)));
  EXPECT_TRUE(v.isEqualTo(AcGeVector3d(-25, 0, 0)));
  EXPECT_EQ(img->brightness(), 70);
  EXPECT_EQ(img->contrast(), 20);
  EXPECT_EQ(img->fade(), 10);
  EXPECT_TRUE(img->isClipped());
  EXPECT_EQ(img->clipBoundaryType(), AcDbRasterImage::kPoly);
  img->close();

  AcDbObject* o = nullptr;
  ASSERT_EQ(acdbOpenAcDbObject(o, def, AcDb::kForRead), Acad::eOk);
  ASSERT_TRUE(o->isKindOf(AcDbRasterImageDef::desc()));
  auto* d = static_cast<AcDbRasterImageDef*>(o);
  EXPECT_STREQ(d->sourceFileName(), "C:\\Maps\\Site.tif");
  EXPECT_STREQ(d->activeFileName(), "c:\\maps\\site.TIF");
  EXPECT_FALSE(d->isEmbedded());
  o->close();

  // Inside the clip triangle (pixels (1, 1) lie at (9.5, 11)), not beyond it.
  EXPECT_EQ(pick(9.5, 11), id);
  EXPECT_TRUE(pick(-10, 60).isNull());
}

TEST_F(DbAreasTest, ImageWithoutDefinitionHasUnitPixelScale) {
  RasterImageParams params;
  params.pixelU = AcGeVector3d(3, 0, 0);
  params.pixelV = AcGeVector3d(0, 3, 0);
  auto* img = open<AcDbRasterImage>(addRasterImage(props, params));
  ASSERT_TRUE(img);
  EXPECT_DOUBLE_EQ(img->scale().x, 3);
  EXPECT_DOUBLE_EQ(img->scale().y, 3);
  EXPECT_TRUE(img->imageDefId().isNull());
  img->close();
}

TEST_F(DbAreasTest, TextStylesAndTheirRecords) {
  TextParams plain;
  plain.text = "Hello";
  plain.height = 2.5;
  plain.widthFactor = 0.8;
  TextParams styled = plain;
  styled.style = "Romans";
  TextParams unstyled = plain;
  unstyled.style = "";

  auto styleName = [&](AcDbObjectId text) {
    auto* t = open<AcDbText>(text);
    if (!t) return std::string("<no text>");
    AcDbObjectId sid = t->textStyle();
    t->close();
    AcDbObject* o = nullptr;
    if (acdbOpenAcDbObject(o, sid, AcDb::kForRead) != Acad::eOk) return std::string("<none>");
    std::string name = o->isKindOf(AcDbTextStyleTableRecord::desc()) ? "" : "<wrong class>";
    char* n = nullptr;
    if (name.empty() && static_cast<AcDbTextStyleTableRecord*>(o)->getName(n) == Acad::eOk) name = take(n);
    o->close();
    return name;
  };
  EXPECT_EQ(styleName(addText(props, plain)), "STANDARD");
  EXPECT_EQ(styleName(addText(props, styled)), "Romans");
  EXPECT_EQ(styleName(addText(props, unstyled)), "<none>");
  EXPECT_EQ(textStyleId("ROMANS"), textStyleId("romans"));
  EXPECT_FALSE(dimStyleId("Standard").isNull());
}

TEST_F(DbAreasTest, TextAttributeDefinitionAndAttributeAnswers) {
  AttributeDefinitionParams params;
  params.text.text = "default";
  params.text.height = 2;
  params.text.widthFactor = 1.5;
  params.tag = "ROOM";
  params.prompt = "Room number";
  params.flags = kAttInvisible | kAttPreset;
  AcDbObjectId id = addAttributeDefinition(props, params);
  auto* a = open<AcDbAttributeDefinition>(id);
  ASSERT_TRUE(a);
  EXPECT_STREQ(a->isA()->dxfName(), "ATTDEF");
  EXPECT_TRUE(a->isKindOf(AcDbText::desc()));
  EXPECT_NE(a->isA(), AcDbText::desc());
  EXPECT_EQ(take(a->tag()), "ROOM");
  EXPECT_EQ(take(a->prompt()), "Room number");
  EXPECT_EQ(take(a->textString()), "default");
  EXPECT_TRUE(a->isInvisible());
  EXPECT_FALSE(a->isConstant());
  EXPECT_FALSE(a->isVerifiable());
  EXPECT_TRUE(a->isPreset());
  EXPECT_DOUBLE_EQ(a->height(), 2);
  EXPECT_DOUBLE_EQ(a->widthFactor(), 1.5);
  a->close();
  // Seven characters of 3 units each from the origin, 2 high.
  EXPECT_EQ(pick(20, 1), id);
  EXPECT_TRUE(pick(22, 1).isNull());
  EXPECT_TRUE(pick(5, 2.5).isNull());
}

struct TextBoxCase {
  const char* name;
  int horizontal;
  int vertical;
  double rotation;
  AcGePoint3d inside;
  AcGePoint3d outside;
};

TEST_F(DbAreasTest, TextBoxFollowsAlignmentAndRotation) {
  // "ABCD", 1 high: a 4 x 1 box; alignment point (10, 10).
  const std::vector<TextBoxCase> cases = {
      {"left baseline", 0, 0, 0, {3.5, 0.5, 0}, {9, 10.5, 0}},
      {"center", 1, 0, 0, {8.5, 10.5, 0}, {12.5, 10.5, 0}},
      {"right", 2, 0, 0, {6.5, 10.5, 0}, {10.5, 10.5, 0}},
      {"middle", 4, 0, 0, {11.5, 9.7, 0}, {10, 10.8, 0}},
      {"top left", 0, 3, 0, {10.5, 9.5, 0}, {10.5, 10.5, 0}},
      {"left baseline turned", 0, 0, kPi / 2, {-0.5, 3.5, 0}, {3.5, 0.5, 0}},
  };
  for (const TextBoxCase& c : cases) {
    SCOPED_TRACE(c.name);
    sim::reset();
    TextParams params;
    params.text = "ABCD";
    params.alignment = AcGePoint3d(10, 10, 0);
    params.horizontalMode = c.horizontal;
    params.verticalMode = c.vertical;
    params.rotation = c.rotation;
    AcDbObjectId id = addText(props, params);
    EXPECT_EQ(pick(c.inside.x, c.inside.y), id);
    EXPECT_TRUE(pick(c.outside.x, c.outside.y).isNull());
  }
}

TEST_F(DbAreasTest, ViewportsBelongToPaperSpace) {
  ViewportParams params;
  params.center = AcGePoint3d(5, 5, 0);
  params.width = 8;
  params.height = 6;
  params.viewHeight = 288;
  params.perspective = true;
  AcDbObjectId id = addViewport(props, params);
  ASSERT_FALSE(id.isNull());
  auto* v = open<AcDbViewport>(id);
  ASSERT_TRUE(v);
  EXPECT_STREQ(v->isA()->dxfName(), "VIEWPORT");
  EXPECT_EQ(v->blockId(), paperSpace());
  EXPECT_DOUBLE_EQ(v->height(), 6);
  EXPECT_DOUBLE_EQ(v->viewHeight(), 288);
  EXPECT_TRUE(v->isPerspectiveOn());
  EXPECT_FALSE(v->hiddenLinesRemoved());
  v->close();
  EXPECT_EQ(blockEntities(paperSpace()), std::vector<AcDbObjectId>{id});
  EXPECT_TRUE(blockEntities(modelSpace()).empty());
}

TEST_F(DbAreasTest, DimensionKindsStyleTextAndExtendedData) {
  struct KindCase {
    DimensionKind kind;
    AcRxClass* cls;
  };
  const std::vector<KindCase> kinds = {
      {DimensionKind::kRotated, AcDbRotatedDimension::desc()},
      {DimensionKind::kAligned, AcDbAlignedDimension::desc()},
      {DimensionKind::kAngular, AcDb2LineAngularDimension::desc()},
      {DimensionKind::kDiametric, AcDbDiametricDimension::desc()},
      {DimensionKind::kRadial, AcDbRadialDimension::desc()},
      {DimensionKind::kAngular3Point, AcDb3PointAngularDimension::desc()},
      {DimensionKind::kOrdinate, AcDbOrdinateDimension::desc()},
  };
  resbuf brace2{nullptr, AcDbXdControlString, {}};
  brace2.resval.rstring = const_cast<char*>("}");
  resbuf brace1{&brace2, AcDbXdControlString, {}};
  brace1.resval.rstring = const_cast<char*>("{");
  resbuf dstyle{&brace1, AcDbXdAsciiString, {}};
  dstyle.resval.rstring = const_cast<char*>("DSTYLE");

  for (const KindCase& k : kinds) {
    SCOPED_TRACE(k.cls->name());
    DimensionParams params;
    params.kind = k.kind;
    params.style = "Arch";
    params.text = "<> mm";
    params.acadXData = &dstyle;
    AcDbObjectId id = addDimension(props, params);
    auto* d = open<AcDbDimension>(id);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->isA(), k.cls);
    EXPECT_STREQ(d->isA()->dxfName(), "DIMENSION");
    EXPECT_EQ(d->dimensionStyle(), dimStyleId("ARCH"));
    EXPECT_EQ(take(d->dimensionText()), "<> mm");
    resbuf* xd = d->xData("ACAD");
    std::vector<std::string> groups;
    for (resbuf* rb = xd; rb; rb = rb->rbnext) groups.push_back(std::to_string(rb->restype) + " " + rb->resval.rstring);
    EXPECT_EQ(groups, (std::vector<std::string>{"1001 ACAD", "1000 DSTYLE", "1002 {", "1002 }"}));
    ads_relrb(xd);
    d->close();
  }
  DimensionParams bare;
  bare.style = "";
  auto* d = open<AcDbDimension>(addDimension(props, bare));
  ASSERT_TRUE(d);
  EXPECT_TRUE(d->dimensionStyle().isNull());
  EXPECT_EQ(d->xData("ACAD"), nullptr);
  d->close();
}

}  // namespace
