// Construction of the substitute drawing's text, attribute definitions and
// attributes, for tests and for the DXF reader. Coordinates are world
// coordinates unless a field says otherwise; angles are radians.
#pragma once

#include <string>

#include "host/acdb_text.h"
#include "sim/core/db/database.h"

namespace sim::db {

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

}  // namespace sim::db
