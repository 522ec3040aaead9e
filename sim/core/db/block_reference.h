// Construction of the substitute drawing's block references with their
// attributes and of external references, for tests and for the DXF reader.
// Coordinates are world coordinates; angles are radians.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/acdb_entities.h"
#include "sim/core/db/database.h"
#include "sim/core/db/text.h"

namespace sim::db {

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

}  // namespace sim::db
