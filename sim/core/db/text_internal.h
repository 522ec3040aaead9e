// Pieces of the text kinds that block references use for their attributes.
#pragma once

#include <memory>

#include "sim/core/db/entities2.h"

namespace sim::db {

// A new attribute entity, not yet in the drawing; null when the text style
// named cannot be made.
std::unique_ptr<EntityCore> newAttribute(const AttributeParams& params);
// Gives an entity that joins no block its layer, linetype and colour
// (made when missing); false on a bad property.
bool resolveProps(EntityCore& entity, const EntityProps& props);

}  // namespace sim::db
