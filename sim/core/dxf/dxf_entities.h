// The entity kinds the drawing database models, made from their DXF
// records; every other kind is a generic entity with its shape. Internal to
// the reader.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/core/db/database.h"
#include "sim/core/dxf/dxf_records.h"
#include "sim/core/dxf/dxf_shapes.h"

namespace sim::dxf {

// Extended data of one record: each application's groups after its 1001,
// as chains the caller releases with freeXData.
struct XData {
  std::vector<std::pair<std::string, resbuf*>> apps;
  const resbuf* of(const std::string& app) const;
};
Fault extendedDataOf(const Record& r, XData& out);
void freeXData(XData& x);

// What making an entity needs from the drawing being read.
struct EntityContext {
  // The block of that name; a missing one is made empty, as the editor
  // recovers a drawing that inserts a block it lacks.
  std::function<AcDbObjectId(const std::string& name)> block;
  // Notes an entity whose body the ACDSDATA section will give, by the
  // handle of its record.
  std::function<void(uint64_t handle, AcDbObjectId id)> awaitBody;
  ShapeContext shapes;
};

// Makes the entity of a record (with its VERTEX or ATTRIB records); `id`
// gets it. A fault names the bad value.
Fault makeEntity(const Record& r, const std::vector<const Record*>& children, const sim::db::EntityProps& props,
                 const XData& xdata, EntityContext& context, AcDbObjectId& id);

// The DXF names the reader makes entities of its own kinds from (with
// true), or knows and makes generic entities of (false).
std::vector<std::string_view> entityKindNames(bool modelled);

// The properties of a record shared by every entity: layer, linetype,
// colour, visibility; the handle is left to the caller.
Fault entityProperties(const Record& r, sim::db::EntityProps& props);

}  // namespace sim::dxf
