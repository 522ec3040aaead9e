// Block definitions that come from other drawings: attached and overlaid
// external references.
#include "sim/core/db/block_reference.h"
#include "sim/core/db/symbols.h"

namespace sim::db {

AcDbObjectId addXrefBlock(const std::string& name, const std::string& path, bool overlay, const AcGePoint3d& origin,
                          uint64_t handle) {
  AcDbObjectId id = addBlock(name, origin, handle);
  if (auto* b = findAs<BlockRecord>(id)) {
    b->mPathName = path;
    b->mXref = true;
    b->mOverlay = overlay;
  }
  return id;
}

}  // namespace sim::db
