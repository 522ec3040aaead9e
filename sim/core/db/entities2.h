// Construction of the substitute drawing's solids, regions, raster images,
// text, block references with attributes, external references, viewports
// and dimensions, and of the text and dimension styles they use; for tests
// and for the DXF reader. Coordinates are world coordinates unless a field
// says otherwise; angles are radians.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/acdb_entities2.h"
#include "sim/core/db/database.h"

namespace sim::db {

namespace acis {
struct Body;
}
struct GenericShape;

// ---- styles -------------------------------------------------------------------

// A text style. Every drawing has STANDARD.
struct TextStyleParams {
  std::string name;
  double textSize = 0;  // 0: each text gives its height
  double xScale = 1;
  double obliquingAngle = 0;
  std::string fileName = "txt";
  uint64_t handle = 0;
};
HOSTAPI AcDbObjectId addTextStyle(const TextStyleParams& params);
// Every drawing has the dimension style STANDARD.
HOSTAPI AcDbObjectId addDimStyle(const std::string& name, uint64_t handle = 0);
// Records by name (ignoring case); null when missing.
HOSTAPI AcDbObjectId textStyleId(const std::string& name);
HOSTAPI AcDbObjectId dimStyleId(const std::string& name);
HOSTAPI AcDbObjectId textStyleTable();
HOSTAPI AcDbObjectId dimStyleTable();

// ---- solids and regions ---------------------------------------------------------

// Primitive solids, centred on their centroid, their edges along the world
// axes; the cylinder's axis is the world Z axis.
HOSTAPI AcDbObjectId addBox(const EntityProps& props, const AcGePoint3d& center, double xLength, double yLength,
                            double zLength);
HOSTAPI AcDbObjectId addSphere(const EntityProps& props, const AcGePoint3d& center, double radius);
HOSTAPI AcDbObjectId addCylinder(const EntityProps& props, const AcGePoint3d& center, double radius, double height);
// A solid whose body the substitute does not model (as a drawing file holds
// it); it is picked inside its box, and its mass properties and area fail
// for `reason` ("body not modelled" when it is empty).
HOSTAPI AcDbObjectId addUnmodelledSolid(const EntityProps& props, const AcGePoint3d& lo, const AcGePoint3d& hi,
                                        const std::string& reason = std::string());

// A solid or a region with the solid modeller's body a drawing file holds
// (see sim/core/db/acis): its queries measure the body and fail where a part of
// it is not modelled; it is drawn and picked by its edges. Null id when
// there is no body.
HOSTAPI AcDbObjectId addBodySolid(const EntityProps& props, const std::shared_ptr<const acis::Body>& body);
HOSTAPI AcDbObjectId addBodyRegion(const EntityProps& props, const std::shared_ptr<const acis::Body>& body);
// An entity of another kind with a body (BODY, the surfaces): of its DXF
// class, as a generic entity is, drawn and picked by the body's edges.
HOSTAPI AcDbObjectId addBodyEntity(const EntityProps& props, const std::string& dxfName,
                                   const std::shared_ptr<const acis::Body>& body);
// Gives a body entity its body (a drawing file may keep it apart from the
// entity); false for other entities.
HOSTAPI bool setBody(AcDbObjectId id, std::shared_ptr<const acis::Body> body);
// The edges a body entity is drawn with; null for other entities.
HOSTAPI const GenericShape* wireframeOf(AcDbObjectId id);
// Why a solid's volume and surface area, or a region's area and perimeter,
// cannot be given ("body not read: ...", "body not modelled: ...", "body
// not measured: ..."), or why another entity's body could not be read;
// empty when they can, and for entities without a body.
HOSTAPI std::string factsMissingBecause(AcDbObjectId id);

// A region bounded by one loop of lines and arcs: vertices in the object
// coordinate system of the normal, each with the bulge of the edge that
// starts there (0: a line; tan(angle / 4): an arc). The loop closes itself.
struct RegionVertex {
  double x = 0;
  double y = 0;
  double bulge = 0;
};
struct RegionParams {
  std::vector<RegionVertex> loop;
  double elevation = 0;
  AcGeVector3d normal = AcGeVector3d::kZAxis;
};
// Null id when the loop has fewer than two vertices.
HOSTAPI AcDbObjectId addRegion(const EntityProps& props, const RegionParams& params);

// ---- raster images -----------------------------------------------------------------

// The definition of an image: its file. Definitions are objects, not
// entities; they are owned by no block.
struct ImageDefParams {
  std::string sourceFileName;
  std::string activeFileName;  // empty: the same as the stored one
  bool embedded = false;
  double width = 1;  // pixels
  double height = 1;
  double pixelWidth = 1;  // drawing units per pixel at scale 1
  double pixelHeight = 1;
  uint64_t handle = 0;
};
HOSTAPI AcDbObjectId addImageDef(const ImageDefParams& params);

// A placed image: the vectors of one pixel along the image's bottom (u) and
// left side (v), and its size in pixels, as a drawing file gives them. Its
// scale is the pixel vectors' lengths against the definition's pixel size.
// The clip boundary is in pixel coordinates.
struct RasterImageParams {
  AcDbObjectId definition;
  AcGePoint3d origin;
  AcGeVector3d pixelU = AcGeVector3d::kXAxis;
  AcGeVector3d pixelV = AcGeVector3d::kYAxis;
  double width = 1;  // pixels
  double height = 1;
  int brightness = 50;
  int contrast = 50;
  int fade = 0;
  bool clipped = false;
  int clipBoundaryType = AcDbRasterImage::kRect;
  std::vector<AcGePoint2d> clipBoundary;
};
HOSTAPI AcDbObjectId addRasterImage(const EntityProps& props, const RasterImageParams& params);
// Gives an image its definition; false when `image` is no image.
HOSTAPI bool setImageDefinition(AcDbObjectId image, AcDbObjectId definition);

// ---- text and attributes -------------------------------------------------------------

// Single-line text. Horizontal modes 0 left, 1 center, 2 right, 3 aligned,
// 4 middle, 5 fit; vertical modes 0 baseline, 1 bottom, 2 middle, 3 top.
// With any mode but left on the baseline the text hangs from the alignment
// point. An empty style name leaves the text without a style record; a
// style that does not exist yet is made.
struct TextParams {
  std::string text;
  AcGePoint3d position;
  AcGePoint3d alignment;
  double height = 1;
  double rotation = 0;
  double widthFactor = 1;
  double oblique = 0;
  std::string style = "STANDARD";
  int horizontalMode = 0;
  int verticalMode = 0;
  AcGeVector3d normal = AcGeVector3d::kZAxis;
  double thickness = 0;
};
HOSTAPI AcDbObjectId addText(const EntityProps& props, const TextParams& params);
// How a text, attribute definition or attribute is placed (its modes
// among them); false when the id is none of them.
HOSTAPI bool textParamsOf(AcDbObjectId id, TextParams& out);

// Attribute flags as a drawing file holds them.
enum AttributeFlags { kAttInvisible = 1, kAttConstant = 2, kAttVerify = 4, kAttPreset = 8 };

// An attribute definition (its text is the default value).
struct AttributeDefinitionParams {
  TextParams text;
  std::string tag;
  std::string prompt;
  int flags = 0;
};
HOSTAPI AcDbObjectId addAttributeDefinition(const EntityProps& props, const AttributeDefinitionParams& params);

// An attribute of a block reference, with its own layer, linetype, colour
// and handle (the properties' block is not used).
struct AttributeParams {
  TextParams text;
  std::string tag;
  int flags = 0;
  EntityProps props;
};

// ---- block references ----------------------------------------------------------------

// An insertion of a block definition (made with addBlock or addXrefBlock,
// its entities added before the insertion) with its attributes, which the
// reference owns and a nested pick reaches. More than one column or row
// makes a multiple insertion, the copies spaced in the insertion's rotated
// system.
// Block references nest at most this deep: a block whose references nest
// deeper, or that holds itself (directly or through the blocks it inserts),
// is drawn empty, neither drawn nor picked through any reference.
constexpr int kDeepestBlockNesting = 32;

struct BlockReferenceParams {
  AcDbObjectId block;
  AcGePoint3d position;
  AcGeScale3d scale = AcGeScale3d::kIdentity;
  double rotation = 0;
  AcGeVector3d normal = AcGeVector3d::kZAxis;
  std::vector<AttributeParams> attributes;
  int columns = 1;
  int rows = 1;
  double columnSpacing = 0;
  double rowSpacing = 0;
};
HOSTAPI AcDbObjectId addInsert(const EntityProps& props, const BlockReferenceParams& params);
// The attributes of a block reference, in the order they were given.
HOSTAPI std::vector<AcDbObjectId> attributesOf(AcDbObjectId reference);

// A block definition that comes from another drawing: attached, or with
// `overlay` overlaid. Its entities are added as for any block.
HOSTAPI AcDbObjectId addXrefBlock(const std::string& name, const std::string& path, bool overlay = false,
                                  const AcGePoint3d& origin = AcGePoint3d::kOrigin, uint64_t handle = 0);

// ---- viewports ---------------------------------------------------------------------------

// A viewport on the sheet onto an area of model space. It belongs to paper
// space unless the properties name another block.
struct ViewportParams {
  AcGePoint3d center;
  double width = 1;
  double height = 1;
  AcGePoint2d viewCenter;
  double viewHeight = 1;
  bool perspective = false;
  bool hiddenLinesRemoved = false;
  short number = 2;
};
HOSTAPI AcDbObjectId addViewport(const EntityProps& props, const ViewportParams& params);

// ---- dimensions ----------------------------------------------------------------------------

// The kinds, numbered as a drawing file numbers them; the last two are
// entity kinds of their own in a file (ARC_DIMENSION and
// LARGE_RADIAL_DIMENSION), dimensions in the editor's class tree.
enum class DimensionKind {
  kRotated = 0,
  kAligned = 1,
  kAngular = 2,
  kDiametric = 3,
  kRadial = 4,
  kAngular3Point = 5,
  kOrdinate = 6,
  kArcLength = 7,
  kLargeRadial = 8
};

// A dimension by its defining points, named as a drawing file names them:
//   rotated, aligned: defPoint the dimension line, point13 and point14 the
//     extension lines' origins (rotated: `rotation` the measuring direction);
//   angular: point13 to point14 the first line, point15 to defPoint the
//     second, point16 a point of the arc;
//   diametric: point15 and defPoint the two chord points;
//   radial: defPoint the center, point15 the chord point;
//   three-point angular: point15 the vertex, point13 and point14 the legs'
//     ends, defPoint the arc;
//   ordinate: defPoint the origin, point13 the feature, point14 the
//     leader's end, `ordinateX` whether the x distance is measured;
//   arc length: point13 and point14 the arc's ends, point15 its center,
//     defPoint a point of the dimension arc;
//   large radial: defPoint the center, point15 the chord point, point13
//     the center shown instead, point14 the jog.
// An empty style name leaves the dimension without a style record; a style
// that does not exist yet is made. `acadXData` is the "ACAD" application's
// extended data (past its 1001 group), copied.
struct DimensionParams {
  DimensionKind kind = DimensionKind::kRotated;
  std::string style = "STANDARD";
  std::string text;  // override; empty: the measured text
  AcGePoint3d defPoint;
  AcGePoint3d textPosition;
  AcGePoint3d point13;
  AcGePoint3d point14;
  AcGePoint3d point15;
  AcGePoint3d point16;
  double rotation = 0;
  double leaderLength = 0;
  bool ordinateX = false;
  AcGeVector3d normal = AcGeVector3d::kZAxis;
  const resbuf* acadXData = nullptr;
};
HOSTAPI AcDbObjectId addDimension(const EntityProps& props, const DimensionParams& params);
// The block a dimension is drawn with (its anonymous "*D" block); null when
// it has none or `dimension` is no dimension.
HOSTAPI AcDbObjectId dimensionBlock(AcDbObjectId dimension);
HOSTAPI void setDimensionBlock(AcDbObjectId dimension, AcDbObjectId block);

}  // namespace sim::db
