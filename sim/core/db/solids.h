// Construction of the substitute drawing's 3D solids and regions, from
// primitives or from the solid modeller's bodies a drawing file holds; for
// tests and for the DXF reader. Coordinates are world coordinates.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/acdb_bodies.h"
#include "sim/core/db/database.h"

namespace sim::db {

namespace acis {
struct Body;
}
struct GenericShape;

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

}  // namespace sim::db
