// Pieces of the text kinds that block references use for their attributes.
#pragma once

#include <memory>

#include "sim/core/db/block_reference.h"
#include "sim/core/db/dimension.h"
#include "sim/core/db/raster_image.h"
#include "sim/core/db/solids.h"
#include "sim/core/db/styles.h"
#include "sim/core/db/text.h"
#include "sim/core/db/viewport.h"

namespace sim::db {

// A new attribute entity, not yet in the drawing; null when the text style
// named cannot be made.
std::unique_ptr<EntityCore> newAttribute(const AttributeParams& params);
// Gives an entity that joins no block its layer, linetype and colour
// (made when missing); false on a bad property.
bool resolveProps(EntityCore& entity, const EntityProps& props);

}  // namespace sim::db
