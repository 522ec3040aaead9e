// The editor's LIST: the header every entity has (type, layer, space,
// colour and linetype when they are not those of the layer, handle), then
// the geometry of its family, labels right-aligned as the editor sets them.
#include "tools/vistrel-editor/entity_list.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "host/acdb_bodies.h"
#include "host/acdb_dimensions.h"
#include "host/acdb_entities.h"
#include "host/acdb_symbols.h"
#include "host/acdb_text.h"
#include "host/acdb_viewport.h"
#include "host/acrx.h"
#include "host/ads.h"
#include "sim/core/codec/case_fold.h"
#include "sim/core/codec/codepage.h"
#include "sim/core/db/database.h"
#include "sim/core/db/solids.h"
#include "sim/core/editor/editor.h"
#include "sim/core/editor/sysvars.h"
#include "sim/core/editor/view.h"
#include "sim/platform/control.h"

namespace vistrel {
namespace {

// At most this many vertices of a polyline are listed.
constexpr unsigned kMaxVertices = 100;
const double kPi = std::acos(-1.0);

// The text right-aligned in `width` columns.
std::string padLeft(const std::string& s, size_t width) {
  return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

// "X=   1.0000  Y=   2.0000  Z=   0.0000"
std::string point(const AcGePoint3d& p) {
  return "X=" + padLeft(distanceText(p.x), 10) + "  Y=" + padLeft(distanceText(p.y), 10) +
         "  Z=" + padLeft(distanceText(p.z), 10);
}

// A host text copy, released.
std::string taken(char* text) {
  std::string s = text ? text : "";
  if (text) acutDelString(text);
  return s;
}

// The name of any symbol-table record (a layer, a text or dimension style...).
std::string nameOf(AcDbObjectId record) {
  sim::db::ObjectCore* o = sim::db::find(record);
  auto* r = o ? dynamic_cast<AcDbSymbolTableRecord*>(o->host()) : nullptr;
  char* name = nullptr;
  return r && r->getName(name) == Acad::eOk ? taken(name) : std::string();
}

// The lines of one listing as they are made.
class Listing {
 public:
  // A labelled line: the label ends in column 24.
  void field(const std::string& label, const std::string& value) { mOut += padLeft(label, 24) + "  " + value + "\n"; }
  void line(const std::string& text) { mOut += std::string(12, ' ') + text + "\n"; }
  void raw(const std::string& text) { mOut += text; }
  const std::string& text() const { return mOut; }

 private:
  std::string mOut;
};

// The names of the first seven colours.
const char* colorName(int index) {
  static const char* const names[] = {"red", "yellow", "green", "cyan", "blue", "magenta", "white"};
  return index >= 1 && index <= 7 ? names[index - 1] : nullptr;
}

// The lines every entity has.
void header(Listing& out, AcDbObjectId id, const sim::db::EntityCore& e, const std::string& type) {
  std::string typeColumn = type.size() < 10 ? type + std::string(10 - type.size(), ' ') : type + "  ";
  out.raw(std::string(18, ' ') + typeColumn + "Layer: " + nameOf(e.mLayer) + "\n");
  std::string space = e.mOwner == sim::db::modelSpace() ? "Model space" : "Paper space";
  out.raw(std::string(28, ' ') + "Space: " + space + "\n");
  std::string color;
  if (e.mColor == 0) {
    color = "Color: BYBLOCK";
  } else if (e.mColor != 256) {
    color = "Color: " + std::to_string(e.mColor);
    if (const char* name = colorName(e.mColor)) color += std::string(" (") + name + ")";
  }
  std::string linetype = nameOf(e.mLinetype);
  std::string upperType = sim::codec::foldUpper(sim::codec::kAnsiCodePage, linetype);
  if (!linetype.empty() && upperType != "BYLAYER")
    color += (color.empty() ? "" : "    ") + std::string("Linetype: ") + linetype;
  if (!color.empty()) out.raw(std::string(28, ' ') + color + "\n");
  char handle[32];
  std::snprintf(handle, sizeof handle, "%llX", static_cast<unsigned long long>(sim::db::handleOf(id)));
  out.raw(std::string(19, ' ') + "Handle = " + handle + "\n");
}

// A curve's length, from its start to its end parameter.
void curveLength(Listing& out, const AcDbCurve& c) {
  double end = 0, length = 0;
  if (c.getEndParam(end) == Acad::eOk && c.getDistAtParam(end, length) == Acad::eOk)
    out.field("length", distanceText(length));
}

// A light-weight polyline's vertices, and the bulge of each arc segment.
void vertices(Listing& out, const AcDbPolyline& p) {
  unsigned n = p.numVerts();
  for (unsigned i = 0; i < n && i < kMaxVertices; ++i) {
    AcGePoint3d at;
    if (p.getPointAt(i, at) != Acad::eOk) continue;
    out.field("at point", point(at));
    double bulge = 0;
    if (p.getBulgeAt(i, bulge) == Acad::eOk && std::fabs(bulge) > 1e-12) {
      char b[32];
      std::snprintf(b, sizeof b, "%.4f", bulge);
      out.field("bulge", b);
    }
  }
  if (n > kMaxVertices) out.line("... and " + std::to_string(n - kMaxVertices) + " more vertices");
}

// The lines of a text, an attribute or an attribute definition.
void text(Listing& out, const AcDbText& t) {
  out.field("Style =", nameOf(t.textStyle()));
  out.field("start point,", point(t.position()));
  out.field("height", distanceText(t.height()));
  out.field("text", taken(t.textString()));
  out.field("rotation angle", angleText(t.rotation()));
  out.field("width scale factor", distanceText(t.widthFactor()));
  out.field("obliquing angle", angleText(t.oblique()));
}

// The corners of an entity's box.
void extents(Listing& out, const sim::db::EntityCore& e) {
  sim::db::Extents box;
  if (e.extents(box, nullptr) && box.valid()) {
    out.field("Lower left corner,", point(box.lo));
    out.field("Upper right corner,", point(box.hi));
  }
}

// What a solid or region lists after its facts: its box, and why facts it
// lacks are missing.
void bodyFacts(Listing& out, const sim::db::EntityCore& e) {
  extents(out, e);
  std::string why = sim::db::factsMissingBecause(e.mId);
  if (!why.empty()) out.line(why);
}

// The family's lines of an entity.
void geometry(Listing& out, AcDbObject* host, const sim::db::EntityCore& e) {
  if (auto* l = dynamic_cast<AcDbLine*>(host)) {
    AcGePoint3d a = l->startPoint(), b = l->endPoint();
    out.field("from point,", point(a));
    out.field("to point,", point(b));
    double dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    out.field("Length =", distanceText(std::sqrt(dx * dx + dy * dy + dz * dz)) + ",  Angle in XY Plane = " +
                              angleText(std::atan2(dy, dx) < 0 ? std::atan2(dy, dx) + 2 * kPi : std::atan2(dy, dx)));
    out.field("Delta X =", distanceText(dx) + ", Delta Y = " + distanceText(dy) + ", Delta Z = " + distanceText(dz));
  } else if (auto* c = dynamic_cast<AcDbCircle*>(host)) {
    out.field("center point,", point(c->center()));
    out.field("radius", distanceText(c->radius()));
    out.field("circumference", distanceText(2 * kPi * c->radius()));
    out.field("area", distanceText(kPi * c->radius() * c->radius()));
  } else if (auto* a = dynamic_cast<AcDbArc*>(host)) {
    out.field("center point,", point(a->center()));
    out.field("radius", distanceText(a->radius()));
    out.field("start angle", angleText(a->startAngle()));
    out.field("end angle", angleText(a->endAngle()));
    curveLength(out, *a);
  } else if (auto* el = dynamic_cast<AcDbEllipse*>(host)) {
    out.field("center point,", point(el->center()));
    AcGeVector3d major = el->majorAxis();
    out.field("major axis length",
              distanceText(2 * std::sqrt(major.x * major.x + major.y * major.y + major.z * major.z)));
    out.field("radius ratio", distanceText(el->radiusRatio()));
    curveLength(out, *el);
  } else if (auto* pt = dynamic_cast<AcDbPoint*>(host)) {
    out.field("at point,", point(pt->position()));
  } else if (auto* lw = dynamic_cast<AcDbPolyline*>(host)) {
    out.line(lw->isClosed() ? "Closed" : "Open");
    double width = 0;
    if (lw->getConstantWidth(width) == Acad::eOk) out.field("Constant width", distanceText(width));
    double area = 0;
    if (lw->getArea(area) == Acad::eOk) out.field("area", distanceText(area));
    double end = 0, length = 0;
    if (lw->getEndParam(end) == Acad::eOk && lw->getDistAtParam(end, length) == Acad::eOk)
      out.field(lw->isClosed() ? "perimeter" : "length", distanceText(length));
    vertices(out, *lw);
  } else if (auto* sp = dynamic_cast<AcDbSpline*>(host)) {
    out.field("Degree", std::to_string(sp->degree()));
    out.field("Number of control points", std::to_string(sp->numControlPoints()));
    out.field("Number of fit points", std::to_string(sp->numFitPoints()));
    curveLength(out, *sp);
  } else if (auto* curve = dynamic_cast<AcDbCurve*>(host)) {  // 2D and 3D polylines
    out.line(curve->isClosed() ? "Closed" : "Open");
    double area = 0;
    if (curve->getArea(area) == Acad::eOk) out.field("area", distanceText(area));
    curveLength(out, *curve);
  } else if (auto* att = dynamic_cast<AcDbAttribute*>(host)) {
    out.field("Tag:", taken(att->tag()));
    text(out, *att);
  } else if (auto* def = dynamic_cast<AcDbAttributeDefinition*>(host)) {
    out.field("Tag:", taken(def->tag()));
    out.field("Prompt:", taken(def->prompt()));
    text(out, *def);
  } else if (auto* t = dynamic_cast<AcDbText*>(host)) {
    text(out, *t);
  } else if (auto* ref = dynamic_cast<AcDbBlockReference*>(host)) {
    out.line(nameOf(ref->blockTableRecord()));
    out.field("at point,", point(ref->position()));
    AcGeScale3d s = ref->scaleFactors();
    out.field("X scale factor", distanceText(s.sx));
    out.field("Y scale factor", distanceText(s.sy));
    out.field("rotation angle", angleText(ref->rotation()));
    out.field("Z scale factor", distanceText(s.sz));
  } else if (auto* vp = dynamic_cast<AcDbViewport*>(host)) {
    out.field("Center point,", point(vp->centerPoint()));
    out.field("Width", distanceText(vp->width()));
    out.field("Height", distanceText(vp->height()));
    AcGePoint2d c = vp->viewCenter();
    out.field("View center,", point(AcGePoint3d(c.x, c.y, 0)));
    out.field("View height", distanceText(vp->viewHeight()));
  } else if (auto* dim = dynamic_cast<AcDbDimension*>(host)) {
    out.field("Dimension style:", nameOf(dim->dimensionStyle()));
    out.field("text position,", point(dim->textPosition()));
    std::string override = taken(dim->dimensionText());
    if (!override.empty()) out.field("text override", override);
  } else if (auto* solid = dynamic_cast<AcDb3dSolid*>(host)) {
    double volume = 0, area = 0, moments[3], products[3], principal[3], radii[3];
    AcGePoint3d centroid;
    AcGeVector3d axes[3];
    AcDbExtents box;
    if (solid->getMassProp(volume, centroid, moments, products, principal, axes, radii, box) == Acad::eOk)
      out.field("Volume:", distanceText(volume));
    if (solid->getArea(area) == Acad::eOk) out.field("Surface area:", distanceText(area));
    bodyFacts(out, e);
  } else if (auto* region = dynamic_cast<AcDbRegion*>(host)) {
    double area = 0, perimeter = 0;
    if (region->getArea(area) == Acad::eOk) out.field("Area:", distanceText(area));
    if (region->getPerimeter(perimeter) == Acad::eOk) out.field("Perimeter:", distanceText(perimeter));
    bodyFacts(out, e);
  } else {
    extents(out, e);
  }
}

}  // namespace

std::string distanceText(double value) {
  char buf[256] = {0};
  return ads_rtos(value, -1, -1, buf) == RTNORM ? std::string(buf) : std::string("?");
}

std::string angleText(double radians) {
  char buf[256] = {0};
  return ads_angtos(radians, -1, -1, buf) == RTNORM ? std::string(buf) : std::string("?");
}

std::string entityListing(AcDbObjectId id) {
  sim::db::EntityCore* e = sim::db::findEntity(id);
  if (!e || e->mErased) return std::string();
  AcDbObject* host = e->host();
  const char* dxf = host && host->isA() ? host->isA()->dxfName() : nullptr;
  std::string type = dxf && *dxf ? dxf : "ENTITY";
  Listing out;
  out.raw("\n");
  header(out, id, *e, type);
  geometry(out, host, *e);
  return out.text();
}

AcDbObjectId entityUnderCursor() {
  POINT p{0, 0};
  HWND drawing = sim::editor::drawingWindow();
  if (!GetCursorPos(&p) || !ScreenToClient(drawing, &p)) return AcDbObjectId();
  RECT client{0, 0, 0, 0};
  GetClientRect(drawing, &client);
  if (p.x < client.left || p.y < client.top || p.x >= client.right || p.y >= client.bottom) return AcDbObjectId();
  AcGePoint3d at = sim::editor::worldOfPixel(int(p.x), int(p.y));
  double half = sim::editor::varShort("PICKBOX", 3) * sim::editor::worldPerPixel();
  return sim::db::pickAt(sim::db::PickQuery{at.x, at.y, half}, false, nullptr);
}

}  // namespace vistrel
