// Entities whose geometry is a solid modeller's body (3DSOLID, REGION,
// BODY and the surfaces): where a drawing file keeps the body, and the
// entity made from it. Internal to the reader.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "sim/core/db/database.h"
#include "sim/core/dxf/dxf_records.h"

namespace sim::dxf {

// Makes the entity of a record that holds a body, from the text of its
// groups 1 and 3. DXF R2013 and later keep the body in binary in the
// ACDSDATA section (after the entities): without text, `later` is set and
// the entity waits for attachBinaryBodies. A solid or region is one
// whatever its body; for other kinds `generic` is set when the record
// holds no body the reader can follow, and the caller makes a generic
// entity of it.
Fault makeBodyEntity(const Record& r, const sim::db::EntityProps& props, AcDbObjectId& id, bool& generic, bool& later);

// Gives the waiting entities (by the handle of their record) the bodies of
// the ACDSDATA section's records that name them; a record that cannot be
// read leaves its entity without a body. Answers how many got one.
size_t attachBinaryBodies(const Section* acdsdata, const std::vector<std::pair<uint64_t, AcDbObjectId>>& waiting);

}  // namespace sim::dxf
