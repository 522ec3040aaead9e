// Tips of block references (block name or external-reference path, scale
// and rotation in the current user coordinate system) and of raster images
// (file names, scale and rotation, display settings, clipping), end to end.
#include <string>
#include <vector>

#include "sim/core/editor/editor.h"
#include "support/family_tips.h"

using namespace sim::db;
using family_tips::TipCase;

namespace {

const double kPi = 3.14159265358979323846;
const std::string kInsertHeader = "INSERT: Layer 0, ByLayer, Color ByLayer";
const std::string kImageHeader = "IMAGE: Layer 0, ByLayer, Color ByLayer";

class DescribeBlocks : public family_tips::FamilyTest {
 protected:
  // A block holding a cross of two lines through its base point, so that a
  // pick at the insertion point hits it however it is turned.
  AcDbObjectId crossBlock(AcDbObjectId block) {
    EntityProps inside;
    inside.block = block;
    addLine(inside, AcGePoint3d(-1, 0, 0), AcGePoint3d(1, 0, 0));
    addLine(inside, AcGePoint3d(0, -1, 0), AcGePoint3d(0, 1, 0));
    return block;
  }
  AcDbObjectId door() { return crossBlock(addBlock("DOOR")); }

  AcDbObjectId insert(AcDbObjectId block, const AcGeScale3d& scale = AcGeScale3d::kIdentity, double rotation = 0,
                      const AcGeVector3d& normal = AcGeVector3d::kZAxis) {
    return addBlockReference(props, block, AcGePoint3d(0, 0, 0), scale, rotation, normal);
  }
};

TEST_F(DescribeBlocks, BlockReferenceTips) {
  const std::vector<TipCase> cases = {
      {"plain block", [&] { insert(door()); }, {}, 0, 0, kInsertHeader + "\n  Block: DOOR  Scale: 1.0000  Rotation: 0"},
      {"uniform scale",
       [&] { insert(door(), AcGeScale3d(2, 2, 2)); },
       {{"LUPREC", 2}},
       0,
       0,
       kInsertHeader + "\n  Block: DOOR  Scale: 2.00  Rotation: 0"},
      {"mirrored in z: three factors",
       [&] { insert(door(), AcGeScale3d(2, 2, -2)); },
       {{"LUPREC", 2}},
       0,
       0,
       kInsertHeader + "\n  Block: DOOR  Scale: (2.00,2.00,-2.00)  Rotation: 0"},
      {"factors within the tolerance count as one",
       [&] { insert(door(), AcGeScale3d(2, 2 + 5e-9, 2 - 5e-9)); },
       {{"LUPREC", 2}},
       0,
       0,
       kInsertHeader + "\n  Block: DOOR  Scale: 2.00  Rotation: 0"},
      {"rotated 180",
       [&] { insert(door(), AcGeScale3d(), kPi); },
       {},
       0,
       0,
       kInsertHeader + "\n  Block: DOOR  Scale: 1.0000  Rotation: 180"},
      {"rotated 270",
       [&] { insert(door(), AcGeScale3d(), 1.5 * kPi); },
       {},
       0,
       0,
       kInsertHeader + "\n  Block: DOOR  Scale: 1.0000  Rotation: 270"},
      {"tilted out of the UCS plane",
       [&] { insert(door(), AcGeScale3d(), kPi / 2, AcGeVector3d(1, 0, 0)); },
       {},
       0,
       0,
       kInsertHeader + "\n  Block: DOOR  Scale: 1.0000"},
      {"measured in a UCS turned by 90",
       [&] {
         sim::editor::setUcs(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 1, 0), AcGeVector3d(-1, 0, 0));
         insert(door(), AcGeScale3d(), kPi / 2);
       },
       {},
       0,
       0,
       kInsertHeader + "\n  Block: DOOR  Scale: 1.0000  Rotation: 0"},
      {"attached external reference",
       [&] { insert(crossBlock(addXrefBlock("SITE", "C:\\Xref\\site.dwg"))); },
       {},
       0,
       0,
       kInsertHeader + "\n  XRef: SITE=C:\\Xref\\site.dwg  Scale: 1.0000  Rotation: 0"},
      {"overlaid external reference",
       [&] { insert(crossBlock(addXrefBlock("Survey", "..\\survey.dwg", true))); },
       {},
       0,
       0,
       kInsertHeader + "\n  XRef Overlay: Survey=..\\survey.dwg  Scale: 1.0000  Rotation: 0"},
      {"block definition that cannot be opened",
       [&] {
         AcDbObjectId block = door();
         insert(block);
         setErased(block);
       },
       {},
       0,
       0,
       kInsertHeader + "\n  Scale: 1.0000  Rotation: 0"},
      {"multiple insertion: its third copy",
       [&] {
         BlockReferenceParams params;
         params.block = door();
         params.columns = 3;
         params.rows = 2;
         params.columnSpacing = 4;
         params.rowSpacing = 4;
         addInsert(props, params);
       },
       {},
       8,
       4,
       kInsertHeader + "\n  Block: DOOR  Scale: 1.0000  Rotation: 0"},
  };
  runCases(cases);
}

// The block record is opened and closed inside the description, and the
// path copy is given back.
TEST_F(DescribeBlocks, BlockRecordIsClosedBeforeTheReference) {
  insert(crossBlock(addXrefBlock("SITE", "C:\\Xref\\site.dwg")));
  sim::clearCallLog();
  EXPECT_NE(peek(0, 0), "");
  EXPECT_EQ(sim::callLogFiltered({"acdbOpen", "AcDbObject::close"}),
            (std::vector<std::string>{"acdbOpenAcDbEntity INSERT", "acdbOpenAcDbObject BLOCK_RECORD",
                                      "AcDbObject::close BLOCK_RECORD", "AcDbObject::close INSERT"}));
}

class DescribeImages : public family_tips::FamilyTest {
 protected:
  // A 10 by 10 image over the origin of a file, with its settings.
  AcDbObjectId image(RasterImageParams params) {
    params.origin = AcGePoint3d(-5, -5, 0);
    params.width = params.height = 100;
    return addRasterImage(props, params);
  }
  AcDbObjectId definition(const std::string& stored, const std::string& active, bool embedded = false) {
    ImageDefParams def;
    def.sourceFileName = stored;
    def.activeFileName = active;
    def.embedded = embedded;
    def.width = def.height = 100;
    def.pixelWidth = def.pixelHeight = 0.1;
    return addImageDef(def);
  }
  RasterImageParams of(AcDbObjectId def) {
    RasterImageParams params;
    params.definition = def;
    params.pixelU = AcGeVector3d(0.1, 0, 0);
    params.pixelV = AcGeVector3d(0, 0.1, 0);
    return params;
  }
};

TEST_F(DescribeImages, RasterImageTips) {
  const std::string plainRest = "\n  Scale: 1.0000  Rotation: 0\n  Brightness: 50, Contrast: 50, Fade: 0";
  auto clipped = [&](int type) {
    RasterImageParams params = of(definition("plan.tif", ""));
    params.clipped = true;
    params.clipBoundaryType = type;
    params.clipBoundary = {AcGePoint2d(0, 0), AcGePoint2d(100, 100)};
    image(params);
  };
  const std::vector<TipCase> cases = {
      {"names equal but for case",
       [&] { image(of(definition("C:\\Maps\\Site.TIF", "c:\\maps\\site.tif"))); },
       {},
       0,
       0,
       kImageHeader + "\n  Image: C:\\Maps\\Site.TIF" + plainRest},
      {"names equal but for the case of accented letters",
       [&] {
         image(
             of(definition("C:\\Pl\xe4ne\\M\xf6"
                           "bel.tif",
                           "c:\\PL\xc4NE\\M\xd6"
                           "BEL.TIF")));
       },
       {},
       0,
       0,
       kImageHeader +
           "\n  Image: C:\\Pl\xe4ne\\M\xf6"
           "bel.tif" +
           plainRest},
      {"found elsewhere",
       [&] { image(of(definition("Site.tif", "D:\\Scans\\Site.tif"))); },
       {},
       0,
       0,
       kImageHeader + "\n  Image: Site.tif=D:\\Scans\\Site.tif" + plainRest},
      {"embedded: empty first line",
       [&] { image(of(definition("Site.tif", "", true))); },
       {},
       0,
       0,
       kImageHeader + "\n" + plainRest},
      {"definition that cannot be opened",
       [&] {
         AcDbObjectId def = definition("Site.tif", "");
         image(of(def));
         setErased(def);
       },
       {},
       0,
       0,
       kImageHeader + "\n" + plainRest},
      // Without a definition's pixel size the pixel vectors are the scale.
      {"definition that is no image definition",
       [&] { image(of(layerId("0"))); },
       {},
       0,
       0,
       kImageHeader + "\n\n  Scale: 0.1000  Rotation: 0\n  Brightness: 50, Contrast: 50, Fade: 0"},
      {"clipped by a rectangle",
       [&] { clipped(AcDbRasterImage::kRect); },
       {},
       0,
       0,
       kImageHeader + "\n  Image: plan.tif" + plainRest + "\n  Clipped (Rectangle)"},
      {"clipped by a polygon",
       [&] { clipped(AcDbRasterImage::kPoly); },
       {},
       0,
       0,
       kImageHeader + "\n  Image: plan.tif" + plainRest + "\n  Clipped (Polygon)"},
      {"clipped by a boundary of no known kind",
       [&] { clipped(0); },
       {},
       0,
       0,
       kImageHeader + "\n  Image: plan.tif" + plainRest + "\n  Clipped"},
      {"different scales, turned, own settings",
       [&] {
         RasterImageParams params = of(definition("plan.tif", ""));
         params.pixelU = AcGeVector3d(0, 0.2, 0);
         params.pixelV = AcGeVector3d(-0.1, 0, 0);
         params.brightness = 70;
         params.contrast = 20;
         params.fade = 10;
         params.origin = AcGePoint3d(5, -5, 0);
         params.width = params.height = 100;
         addRasterImage(props, params);
       },
       {{"LUPREC", 2}},
       0,
       0,
       kImageHeader +
           "\n  Image: plan.tif\n  Scale: (2.00,1.00,1.00)  Rotation: 90\n  Brightness: 70, Contrast: 20, Fade: 10"},
      {"standing up: no rotation",
       [&] {
         RasterImageParams params = of(definition("plan.tif", ""));
         params.pixelU = AcGeVector3d(0, 0, 0.1);
         params.origin = AcGePoint3d(-5, -5, 0);
         params.width = params.height = 100;
         addRasterImage(props, params);
       },
       {},
       -5,
       0,
       kImageHeader + "\n  Image: plan.tif\n  Scale: 1.0000\n  Brightness: 50, Contrast: 50, Fade: 0"},
  };
  runCases(cases);
}

}  // namespace
