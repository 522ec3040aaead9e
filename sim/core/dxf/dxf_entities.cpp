// DXF entity records into the drawing database's entity kinds. Positions
// the file gives in an entity's own coordinate system are brought to world
// coordinates, angles from degrees to radians.
#include "sim/core/dxf/dxf_entities.h"

#include <cmath>

#include "sim/core/db/block_reference.h"
#include "sim/core/db/dimension.h"
#include "sim/core/db/entities.h"
#include "sim/core/db/generic_entity.h"
#include "sim/core/db/geometry.h"
#include "sim/core/db/raster_image.h"
#include "sim/core/db/symbols.h"
#include "sim/core/db/text.h"
#include "sim/core/db/viewport.h"
#include "sim/core/dxf/dxf_bodies.h"
#include "sim/core/resbuf/resbuf.h"

namespace sim::dxf {

using namespace sim::db;

namespace {

constexpr double kDegree = geom::kPi / 180.0;

Fault bad(int line, const std::string& message) { return Fault{line, message}; }

// A point of the coordinate system of the normal in world coordinates.
AcGePoint3d toWorld(const AcGeVector3d& n, const AcGePoint3d& p) {
  if (n.x == 0 && n.y == 0 && n.z > 0) return p;
  return geom::ocsPointToWorld(n, p);
}

// What making an entity of one kind is given.
struct Making {
  const Record& r;
  const std::vector<const Record*>& children;  // its VERTEX or ATTRIB records
  const EntityProps& props;
  const AcGeVector3d& n;  // its extrusion direction
  const XData& xdata;
  EntityContext& ctx;
  AcDbObjectId& id;
  bool generic = false;  // set when this record is left to a generic entity after all
};

// One DXF name the reader knows: whether its positions are in the
// coordinate system of its extrusion direction (a zero direction is then a
// fault; others, a spline that is not planar, may have one), and what makes
// it (null: a generic entity with its shape).
struct EntityKind {
  std::string_view name;
  bool placed;
  Fault (*make)(Making& m);
};

const EntityKind* kindOf(std::string_view type);

Fault normalOf(const Record& r, const EntityKind* kind, AcGeVector3d& n) {
  n = r.vector(210, AcGeVector3d::kZAxis);
  if (n.x == 0 && n.y == 0 && n.z == 1) return Fault{};  // nearly every entity's, a unit vector already
  if (n.length() < 1e-12) {
    if (kind && kind->placed) return bad(r.lineOf(210), "bad extrusion direction (0, 0, 0)");
    n = AcGeVector3d::kZAxis;
  }
  n = n.normal();
  return Fault{};
}

// TEXT, ATTDEF and ATTRIB share the text's own groups.
TextParams textParams(const Record& r, const AcGeVector3d& n) {
  TextParams t;
  t.text = r.text(1);
  t.position = toWorld(n, r.point(10));
  t.alignment = r.has(11) ? toWorld(n, r.point(11)) : t.position;
  t.height = r.real(40, 0);
  t.rotation = r.real(50, 0) * kDegree;
  t.widthFactor = r.real(41, 1);
  t.oblique = r.real(51, 0) * kDegree;
  t.style = r.text(7, "STANDARD");
  t.horizontalMode = int(r.integer(72, 0));
  t.verticalMode = int(r.integer(r.type == "TEXT" ? 73 : 74, 0));
  t.normal = n;
  t.thickness = r.real(39, 0);
  return t;
}

// Text the editor can place: a height and known alignment modes.
Fault checkText(const Record& r) {
  double h = r.real(40, 0);
  if (!(h > 0)) return bad(r.lineOf(40), "bad text height " + r.text(40, "(none)") + " of " + std::string(r.type));
  long hm = r.integer(72, 0), vm = r.integer(r.type == "TEXT" ? 73 : 74, 0);
  if (hm < 0 || hm > 5) return bad(r.lineOf(72), "bad horizontal alignment " + std::to_string(hm));
  if (vm < 0 || vm > 3)
    return bad(r.lineOf(r.type == "TEXT" ? 73 : 74), "bad vertical alignment " + std::to_string(vm));
  return Fault{};
}

// LWPOLYLINE: its vertices with their bulges and widths, as many as it says.
Fault lwpolyline(const Record& r, const EntityProps& props, const AcGeVector3d& n, AcDbObjectId& id) {
  LwPolylineParams params;
  for (const Group& g : r.groups) {
    if (g.code == 10) {
      params.vertices.emplace_back();
      params.vertices.back().x = g.real();
    } else if (params.vertices.empty()) {
      continue;
    } else if (g.code == 20) {
      params.vertices.back().y = g.real();
    } else if (g.code == 42) {
      params.vertices.back().bulge = g.real();
    } else if (g.code == 40) {
      params.vertices.back().startWidth = g.real();
    } else if (g.code == 41) {
      params.vertices.back().endWidth = g.real();
    }
  }
  if (const Group* count = r.find(90); count && count->integer() != long(params.vertices.size()))
    return bad(count->line, "LWPOLYLINE says " + std::to_string(count->integer()) + " vertices but has " +
                                std::to_string(params.vertices.size()));
  if (params.vertices.empty()) return bad(r.line, "LWPOLYLINE without vertices");
  params.closed = r.integer(70, 0) & 1;
  params.constantWidth = r.has(43) ? r.real(43) : -1;
  params.elevation = r.real(38, 0);
  params.normal = n;
  params.thickness = r.real(39, 0);
  id = addLwPolyline(props, params);
  return Fault{};
}

// A vertex's handle from the file, unless an object has it already.
uint64_t vertexHandle(const Record& v) {
  uint64_t handle = 0;
  if (const Group* h = v.find(5)) parseHandle(h->value, handle);
  return handle && idOfHandle(handle).isNull() ? handle : 0;
}

AcDbObjectId polyline3d(const Record& r, const std::vector<const Record*>& vertices, const EntityProps& props) {
  long flags = r.integer(70, 0);
  Polyline3dParams params;
  params.closed = flags & 1;
  params.type =
      (flags & 4) ? (r.integer(75, 0) == 5 ? AcDb::k3dQuadSplinePoly : AcDb::k3dCubicSplinePoly) : AcDb::k3dSimplePoly;
  for (const Record* v : vertices) {
    Vertex3d vx;
    vx.position = v->point(10);
    long vf = v->integer(70, 0);
    vx.type = (vf & 16) ? AcDb::k3dControlVertex : (vf & 8) ? AcDb::k3dFitVertex : AcDb::k3dSimpleVertex;
    vx.handle = vertexHandle(*v);
    params.vertices.push_back(vx);
  }
  return add3dPolyline(props, params);
}

// A 2D polyline lies in the plane of its normal at its elevation; vertices
// without widths of their own take the polyline's.
AcDbObjectId polyline2d(const Record& r, const std::vector<const Record*>& vertices, const EntityProps& props,
                        const AcGeVector3d& n) {
  long flags = r.integer(70, 0);
  Polyline2dParams params;
  params.closed = flags & 1;
  params.type = (flags & 2)   ? AcDb::k2dFitCurvePoly
                : (flags & 4) ? (r.integer(75, 0) == 5 ? AcDb::k2dQuadSplinePoly : AcDb::k2dCubicSplinePoly)
                              : AcDb::k2dSimplePoly;
  params.defaultStartWidth = r.real(40, 0);
  params.defaultEndWidth = r.real(41, 0);
  params.elevation = r.point(10).z;
  params.normal = n;
  params.thickness = r.real(39, 0);
  for (const Record* v : vertices) {
    Vertex2d vx;
    vx.position = v->point(10);
    vx.position.z = 0;
    vx.bulge = v->real(42, 0);
    vx.startWidth = v->real(40, params.defaultStartWidth);
    vx.endWidth = v->real(41, params.defaultEndWidth);
    long vf = v->integer(70, 0);
    vx.type = (vf & 16)  ? AcDb::k2dSplineCtlVertex
              : (vf & 8) ? AcDb::k2dSplineFitVertex
              : (vf & 1) ? AcDb::k2dCurveFitVertex
                         : AcDb::k2dVertex;
    vx.handle = vertexHandle(*v);
    params.vertices.push_back(vx);
  }
  return add2dPolyline(props, params);
}

Fault polyline(const Record& r, const std::vector<const Record*>& vertices, const EntityProps& props,
               const AcGeVector3d& n, AcDbObjectId& id, bool& generic) {
  long flags = r.integer(70, 0);
  if (flags & (16 | 64)) {  // polygon and polyface meshes stay generic
    generic = true;
    return Fault{};
  }
  if (vertices.empty()) return bad(r.line, "POLYLINE without vertices");
  id = (flags & 8) ? polyline3d(r, vertices, props) : polyline2d(r, vertices, props, n);
  return Fault{};
}

// SPLINE: control points with knots and weights, or fit points; knots
// and weights that do not fit the control points are made afresh.
Fault spline(const Record& r, const EntityProps& props, AcDbObjectId& id) {
  SplineParams params;
  params.degree = int(r.integer(71, 3));
  for (const Group& g : r.groups)
    if (g.code == 40)
      params.knots.push_back(g.real());
    else if (g.code == 41)
      params.weights.push_back(g.real());
  for (size_t i = 0; i < r.groups.size(); ++i) {
    int c = r.groups[i].code;
    if (c != 10 && c != 11) continue;
    AcGePoint3d p(r.groups[i].real(), 0, 0);
    for (size_t k = i + 1; k < r.groups.size() && k <= i + 2; ++k) {
      if (r.groups[k].code == c + 10) p.y = r.groups[k].real();
      if (r.groups[k].code == c + 20) p.z = r.groups[k].real();
    }
    (c == 10 ? params.controlPoints : params.fitPoints).push_back(p);
  }
  long flags = r.integer(70, 0);
  params.closed = flags & 1;
  params.periodic = flags & 2;
  if (params.degree < 1 || params.degree > 25)
    return bad(r.lineOf(71), "bad spline degree " + std::to_string(params.degree));
  if (params.controlPoints.empty() && params.fitPoints.size() < 2)
    return bad(r.line, "SPLINE without control points or fit points");
  if (!params.controlPoints.empty() && params.controlPoints.size() < size_t(params.degree) + 1)
    return bad(r.line, "SPLINE of degree " + std::to_string(params.degree) + " with " +
                           std::to_string(params.controlPoints.size()) + " control points");
  if (!params.weights.empty() && params.weights.size() != params.controlPoints.size()) params.weights.clear();
  if (!params.knots.empty() && params.knots.size() != params.controlPoints.size() + size_t(params.degree) + 1)
    params.knots.clear();  // clamped uniform knots are made instead
  id = addSpline(props, params);
  return Fault{};
}

Fault insert(const Record& r, const std::vector<const Record*>& attribs, const EntityProps& props,
             const AcGeVector3d& n, EntityContext& ctx, AcDbObjectId& id) {
  std::string name = r.text(2);
  if (name.empty()) return bad(r.line, "INSERT without a block name");
  BlockReferenceParams params;
  params.block = ctx.block(name);
  if (params.block.isNull()) return bad(r.lineOf(2), "INSERT of '" + name + "', which is no block");
  params.position = toWorld(n, r.point(10));
  params.scale = AcGeScale3d(r.real(41, 1), r.real(42, 1), r.real(43, 1));
  if (params.scale.sx == 0 || params.scale.sy == 0 || params.scale.sz == 0)
    return bad(r.lineOf(r.real(41, 1) == 0 ? 41 : r.real(42, 1) == 0 ? 42 : 43), "INSERT with a scale of 0");
  params.rotation = r.real(50, 0) * kDegree;
  params.normal = n;
  params.columns = int(r.integer(70, 1));
  params.rows = int(r.integer(71, 1));
  if (params.columns < 1) params.columns = 1;
  if (params.rows < 1) params.rows = 1;
  params.columnSpacing = r.real(44, 0);
  params.rowSpacing = r.real(45, 0);
  for (const Record* a : attribs) {
    if (Fault f = checkText(*a); f.any()) return f;
    AcGeVector3d an;
    if (Fault f = normalOf(*a, kindOf(a->type), an); f.any()) return f;
    AttributeParams att;
    att.text = textParams(*a, an);
    att.tag = a->text(2);
    att.flags = int(a->integer(70, 0));
    if (Fault f = entityProperties(*a, att.props); f.any()) return f;
    uint64_t h = 0;
    if (const Group* g = a->find(5)) parseHandle(g->value, h);
    if (h && idOfHandle(h).isNull()) att.props.handle = h;
    params.attributes.push_back(att);
  }
  id = addInsert(props, params);
  return Fault{};
}

Fault dimension(const Record& r, const EntityProps& props, const AcGeVector3d& n, const XData& xdata,
                AcDbObjectId& id) {
  DimensionParams params;
  long type = r.integer(70, 0) & 7;
  if (type > 6) return bad(r.lineOf(70), "bad dimension type " + std::to_string(type));
  params.kind = r.type == "ARC_DIMENSION"            ? DimensionKind::kArcLength
                : r.type == "LARGE_RADIAL_DIMENSION" ? DimensionKind::kLargeRadial
                                                     : DimensionKind(type);
  params.style = r.text(3, "STANDARD");
  params.text = r.text(1);
  params.defPoint = r.point(10);
  params.textPosition = toWorld(n, r.point(11));
  params.point13 = r.point(13);
  params.point14 = r.point(14);
  params.point15 = r.point(15);
  params.point16 = toWorld(n, r.point(16));
  params.rotation = r.real(50, 0) * kDegree;
  params.leaderLength = r.real(40, 0);
  params.ordinateX = r.integer(70, 0) & 64;
  params.normal = n;
  params.acadXData = xdata.of("ACAD");
  id = addDimension(props, params);
  return Fault{};
}

// R12 keeps a viewport's view in the "ACAD" application's "MVIEW" data:
// after the data version, target and direction come the twist, the view
// height and centre, and later the view mode and the hidden-plot flag.
void r12View(const resbuf* acad, ViewportParams& params) {
  const resbuf* rb = acad;
  if (!rb || rb->restype != 1000 || !rb->resval.rstring || std::string(rb->resval.rstring) != "MVIEW") return;
  int reals = 0, shorts = 0;
  for (rb = rb->rbnext; rb; rb = rb->rbnext) {
    if (rb->restype == 1040) {
      ++reals;
      if (reals == 2) params.viewHeight = rb->resval.rreal;
      if (reals == 3) params.viewCenter.x = rb->resval.rreal;
      if (reals == 4) params.viewCenter.y = rb->resval.rreal;
    } else if (rb->restype == 1070) {
      ++shorts;
      if (shorts == 2) params.perspective = rb->resval.rint & 1;
      if (shorts == 9) params.hiddenLinesRemoved = rb->resval.rint != 0;
    } else if (rb->restype == 1002 && rb->resval.rstring && std::string(rb->resval.rstring) == "{" && shorts >= 9) {
      break;  // the frozen layers follow
    }
  }
}

// VIEWPORT: its place on the sheet and the view it shows.
Fault viewport(const Record& r, const EntityProps& props, const XData& xdata, AcDbObjectId& id) {
  ViewportParams params;
  params.center = r.point(10);
  params.width = r.real(40, 0);
  params.height = r.real(41, 0);
  params.viewCenter = AcGePoint2d(r.real(12, 0), r.real(22, 0));
  params.viewHeight = r.real(45, params.height);
  long status = r.integer(90, 0);
  params.perspective = status & 1;
  params.hiddenLinesRemoved = status & 2048;
  params.number = short(r.integer(69, 2));
  if (!r.has(45)) r12View(xdata.of("ACAD"), params);
  if (params.viewHeight == 0) params.viewHeight = params.height;
  id = addViewport(props, params);
  return Fault{};
}

// IMAGE: placed by its pixel vectors, with its clipping (its definition
// is given once the file's objects are read).
Fault image(const Record& r, const EntityProps& props, AcDbObjectId& id) {
  RasterImageParams params;
  params.origin = r.point(10);
  params.pixelU = r.vector(11, AcGeVector3d::kXAxis);
  params.pixelV = r.vector(12, AcGeVector3d::kYAxis);
  params.width = r.real(13, 1);
  params.height = r.real(23, 1);
  params.brightness = int(r.integer(281, 50));
  params.contrast = int(r.integer(282, 50));
  params.fade = int(r.integer(283, 0));
  params.clipped = r.integer(280, 0) != 0;
  params.clipBoundaryType = int(r.integer(71, 1));
  for (const AcGePoint3d& p : [&] {
         std::vector<AcGePoint3d> pts;
         for (size_t i = 0; i < r.groups.size(); ++i)
           if (r.groups[i].code == 14) {
             AcGePoint3d q(r.groups[i].real(), 0, 0);
             if (i + 1 < r.groups.size() && r.groups[i + 1].code == 24) q.y = r.groups[i + 1].real();
             pts.push_back(q);
           }
         return pts;
       }())
    params.clipBoundary.emplace_back(p.x, p.y);
  if (params.pixelU.length() < 1e-300 || params.pixelV.length() < 1e-300)
    return bad(r.lineOf(params.pixelU.length() < 1e-300 ? 11 : 12), "IMAGE with a pixel of size 0");
  id = addRasterImage(props, params);
  return Fault{};
}

// CIRCLE and ARC: a positive radius.
Fault circular(Making& m, bool arc) {
  const Record& r = m.r;
  double radius = r.real(40, 0);
  if (!(radius > 0)) return bad(r.lineOf(40), "bad radius " + r.text(40, "(none)") + " of " + std::string(r.type));
  AcGePoint3d center = toWorld(m.n, r.point(10));
  double thickness = r.real(39, 0);
  m.id = arc ? addArc(m.props, center, radius, r.real(50, 0) * kDegree, r.real(51, 360) * kDegree, m.n, thickness)
             : addCircle(m.props, center, radius, m.n, thickness);
  return Fault{};
}

// ELLIPSE: an axis ratio up to 1 and a major axis.
Fault ellipse(Making& m) {
  const Record& r = m.r;
  double ratio = r.real(40, 1);
  if (!(ratio > 0) || ratio > 1 + 1e-9) return bad(r.lineOf(40), "bad axis ratio " + r.text(40) + " of ELLIPSE");
  AcGeVector3d major = r.vector(11, AcGeVector3d());
  if (major.length() < 1e-12) return bad(r.lineOf(11), "ELLIPSE without a major axis");
  double t0 = r.real(41, 0), t1 = r.real(42, geom::kTwoPi);
  m.id = addEllipse(m.props, r.point(10), m.n, major, std::min(ratio, 1.0), t0, t1);
  return Fault{};
}

Fault attributeDefinition(Making& m) {
  if (Fault f = checkText(m.r); f.any()) return f;
  AttributeDefinitionParams params;
  params.text = textParams(m.r, m.n);
  params.tag = m.r.text(2);
  params.prompt = m.r.text(3);
  params.flags = int(m.r.integer(70, 0));
  m.id = addAttributeDefinition(m.props, params);
  return Fault{};
}

// A kind that holds a body; one whose body comes later from the ACDSDATA
// section waits for it by its handle.
Fault body(Making& m) {
  bool later = false;
  Fault f = makeBodyEntity(m.r, m.props, m.id, m.generic, later);
  uint64_t handle = 0;
  if (const Group* g = m.r.find(5); later && g && parseHandle(g->value, handle) && m.ctx.awaitBody)
    m.ctx.awaitBody(handle, m.id);
  return f;
}

// Every DXF name the reader treats apart; any other is a generic entity
// with its shape, in world coordinates.
const EntityKind kEntityKinds[] = {
    {"POINT", true,
     [](Making& m) {
       m.id = addPoint(m.props, m.r.point(10), m.n, m.r.real(39, 0));
       return Fault{};
     }},
    {"LINE", true,
     [](Making& m) {
       m.id = addLine(m.props, m.r.point(10), m.r.point(11), m.n, m.r.real(39, 0));
       return Fault{};
     }},
    {"CIRCLE", true, [](Making& m) { return circular(m, false); }},
    {"ARC", true, [](Making& m) { return circular(m, true); }},
    {"ELLIPSE", false, ellipse},
    {"SPLINE", false, [](Making& m) { return spline(m.r, m.props, m.id); }},
    {"LWPOLYLINE", true, [](Making& m) { return lwpolyline(m.r, m.props, m.n, m.id); }},
    {"POLYLINE", true, [](Making& m) { return polyline(m.r, m.children, m.props, m.n, m.id, m.generic); }},
    {"INSERT", true, [](Making& m) { return insert(m.r, m.children, m.props, m.n, m.ctx, m.id); }},
    {"TEXT", true,
     [](Making& m) {
       if (Fault f = checkText(m.r); f.any()) return f;
       m.id = addText(m.props, textParams(m.r, m.n));
       return Fault{};
     }},
    {"ATTDEF", true, attributeDefinition},
    {"DIMENSION", true, [](Making& m) { return dimension(m.r, m.props, m.n, m.xdata, m.id); }},
    {"ARC_DIMENSION", false, [](Making& m) { return dimension(m.r, m.props, m.n, m.xdata, m.id); }},
    {"LARGE_RADIAL_DIMENSION", false, [](Making& m) { return dimension(m.r, m.props, m.n, m.xdata, m.id); }},
    {"VIEWPORT", false, [](Making& m) { return viewport(m.r, m.props, m.xdata, m.id); }},
    {"IMAGE", false, [](Making& m) { return image(m.r, m.props, m.id); }},
    {"3DSOLID", false, body},
    {"REGION", false, body},
    {"BODY", false, body},
    {"SURFACE", false, body},
    {"EXTRUDEDSURFACE", false, body},
    {"LOFTEDSURFACE", false, body},
    {"REVOLVEDSURFACE", false, body},
    {"SWEPTSURFACE", false, body},
    {"PLANESURFACE", false, body},
    {"NURBSURFACE", false, body},
    // Generic, placed in their own system all the same.
    {"ATTRIB", true, nullptr},
    {"SOLID", true, nullptr},
    {"TRACE", true, nullptr},
    {"SHAPE", true, nullptr},
    {"HATCH", true, nullptr},
    {"MTEXT", true, nullptr},
};

const EntityKind* kindOf(std::string_view type) {
  for (const EntityKind& k : kEntityKinds)
    if (k.name == type) return &k;
  return nullptr;
}

}  // namespace

const resbuf* XData::of(const std::string& app) const {
  for (const auto& a : apps)
    if (symbolKey(a.first) == symbolKey(app)) return a.second;
  return nullptr;
}

Fault extendedDataOf(const Record& r, XData& out) {
  if (!r.extended) return Fault{};
  resbuf** tail = nullptr;
  for (size_t i = 0; i < r.groups.size(); ++i) {
    const Group& g = r.groups[i];
    if (g.code < 1000) continue;
    if (g.code == 1001) {
      std::string app = decodeText(g.value, *r.encoding);
      if (app.empty()) return bad(g.line, "empty application name in extended data");
      out.apps.emplace_back(app, nullptr);
      tail = &out.apps.back().second;
      continue;
    }
    if (!tail) return bad(g.line, "extended data before its application name (1001)");
    if (g.code == 1004) continue;                    // binary chunks carry nothing the editor reads
    if (g.code >= 1020 && g.code <= 1039) continue;  // y and z of a point, taken with its x
    resbuf node{};
    node.restype = short(g.code);
    std::string text;
    if (g.code >= 1010 && g.code <= 1019) {
      node.resval.rpoint[0] = g.real();
      for (size_t k = i + 1; k < r.groups.size() && k <= i + 2; ++k) {
        if (r.groups[k].code == g.code + 10) node.resval.rpoint[1] = r.groups[k].real();
        if (r.groups[k].code == g.code + 20) node.resval.rpoint[2] = r.groups[k].real();
      }
    } else if (g.code >= 1040 && g.code <= 1042) {
      node.resval.rreal = g.real();
    } else if (g.code >= 1060 && g.code <= 1070) {
      node.resval.rint = short(g.integer());
    } else if (g.code == 1071) {
      node.resval.rlong = long(int32_t(uint32_t(g.integer())));
    } else {
      text = decodeText(g.value, *r.encoding);
      node.resval.rstring = const_cast<char*>(text.c_str());
    }
    *tail = sim::rb::copyChain(&node);
    tail = &(*tail)->rbnext;
  }
  return Fault{};
}

void freeXData(XData& x) {
  for (auto& a : x.apps) sim::rb::freeChain(a.second);
  x.apps.clear();
}

Fault entityProperties(const Record& r, EntityProps& p) {
  // A name missing or empty is the default's (made only then).
  p.layer = r.text(8);
  if (p.layer.empty()) p.layer = "0";
  p.linetype = r.text(6);
  if (p.linetype.empty()) p.linetype = "BYLAYER";
  long color = r.integer(62, 256);
  if (color < -257 || color > 257) return bad(r.lineOf(62), "bad colour " + std::to_string(color));
  color = std::labs(color);  // a negative colour (a layer's "off") is taken as the colour
  p.color = short(color == 257 ? 256 : color);
  p.invisible = r.integer(60, 0) != 0;
  return Fault{};
}

Fault makeEntity(const Record& r, const std::vector<const Record*>& children, const EntityProps& props,
                 const XData& xdata, EntityContext& ctx, AcDbObjectId& id) {
  const EntityKind* kind = kindOf(r.type);
  AcGeVector3d n;
  if (Fault f = normalOf(r, kind, n); f.any()) return f;
  Making m{r, children, props, n, xdata, ctx, id};
  if (kind && kind->make)
    if (Fault f = kind->make(m); f.any()) return f;
  if (!kind || !kind->make || m.generic) {
    GenericShape shape;
    if (Fault f = shapeOf(r, children, ctx.shapes, shape); f.any()) return f;
    id = addGenericEntity(props, std::string(r.type), shape);
  }
  if (id.isNull()) return bad(r.line, "cannot make " + std::string(r.type) + " from its values");
  return Fault{};
}

std::vector<std::string_view> entityKindNames(bool modelled) {
  std::vector<std::string_view> out;
  for (const EntityKind& k : kEntityKinds)
    if ((k.make != nullptr) == modelled) out.push_back(k.name);
  return out;
}

}  // namespace sim::dxf
