// The drawing window's view, the pixel-to-world mapping, the user
// coordinate system and ads_trans between the coordinate systems.
#include "sim/core/editor/view.h"

#include <algorithm>
#include <cmath>

#include "host/acdb.h"
#include "host/acdb_entities.h"
#include "sim/core/db/database.h"
#include "sim/core/db/geometry.h"
#include "sim/core/editor/editor.h"
#include "sim/core/editor/sysvars.h"
#include "sim/core/world.h"

namespace sim::editor {
namespace {

struct ViewState {
  double cx = 6;
  double cy = 4.5;
  double height = 9;
  AcGeMatrix3d ucs;  // user coordinates to world
};

ViewState& vs() {
  static ViewState& s = *new ViewState();  // outlives static destruction
  return s;
}

[[maybe_unused]] const bool registered =
    (onReset([] { vs() = ViewState(); }), onDrawingReset([] { vs() = ViewState(); }), true);

RECT clientRect() {
  RECT r{0, 0, 0, 0};
  GetClientRect(drawingWindow(), &r);
  return r;
}

// The normal of an entity's own coordinate system; world Z when it has none.
bool entityNormal(const ads_name name, AcGeVector3d& n) {
  db::ObjectCore* o = db::find(db::idOfName(name));
  if (!o) return false;
  const AcDbObject* h = o->host();
  n = AcGeVector3d::kZAxis;
  if (auto* p = dynamic_cast<const AcDbPoint*>(h))
    n = p->normal();
  else if (auto* l = dynamic_cast<const AcDbLine*>(h))
    n = l->normal();
  else if (auto* c = dynamic_cast<const AcDbCircle*>(h))
    n = c->normal();
  else if (auto* a = dynamic_cast<const AcDbArc*>(h))
    n = a->normal();
  else if (auto* e = dynamic_cast<const AcDbEllipse*>(h))
    n = e->normal();
  else if (auto* lw = dynamic_cast<const AcDbPolyline*>(h))
    n = lw->normal();
  else if (auto* p2 = dynamic_cast<const AcDb2dPolyline*>(h))
    n = p2->normal();
  else if (auto* b = dynamic_cast<const AcDbBlockReference*>(h))
    n = b->normal();
  return true;
}

// The matrix from a coordinate system named by a result buffer to world.
bool systemToWorld(const resbuf* rb, AcGeMatrix3d& m) {
  if (!rb) return false;
  if (rb->restype == RTSHORT) {
    switch (rb->resval.rint) {
      case 0:  // world
      case 2:  // display: the view looks down world Z from the origin
        m.setToIdentity();
        return true;
      case 1: m = vs().ucs; return true;
      default: return false;  // paper-space display: no layout here
    }
  }
  AcGeVector3d n;
  if (rb->restype == RTENAME) {
    if (!entityNormal(rb->resval.rlname, n)) return false;
  } else if (rb->restype == RT3DPOINT) {
    n = AcGeVector3d(rb->resval.rpoint[0], rb->resval.rpoint[1], rb->resval.rpoint[2]);
    if (n.length() < 1e-12) return false;
  } else {
    return false;
  }
  m = db::geom::ocsToWorld(n);
  return true;
}

}  // namespace

void setView(double centerX, double centerY, double height) {
  // The view stays within the doubles: at most 1e308 high (the range from
  // -1e308 to 1e308 is more than a double holds), about a centre that is a
  // number.
  const double kHighest = 1e308;
  if (std::isfinite(centerX) && std::isfinite(centerY)) {
    vs().cx = centerX;
    vs().cy = centerY;
  }
  vs().height = height > 0 ? std::min(height, kHighest) : vs().height;
  setVarPoint("VIEWCTR", vs().cx, vs().cy, 0);
  setVarReal("VIEWSIZE", vs().height);
  redraw();
}

AcGePoint3d viewCenter() { return AcGePoint3d(vs().cx, vs().cy, 0); }
double viewHeight() { return vs().height; }

ViewMapping::ViewMapping() : mClient(clientRect()), mCx(vs().cx), mCy(vs().cy) {
  int h = mClient.bottom - mClient.top;
  mScale = h > 0 ? vs().height / h : 0;
}

AcGePoint3d ViewMapping::worldOf(int x, int y) const {
  const RECT& r = mClient;
  return AcGePoint3d(mCx + (x - (r.right - r.left) / 2.0) * mScale, mCy + ((r.bottom - r.top) / 2.0 - y) * mScale, 0);
}

POINT ViewMapping::pixelOf(double x, double y) const {
  const RECT& r = mClient;
  if (mScale <= 0) return POINT{0, 0};
  // Far outside the window (or no number at all) is a pixel far outside,
  // the same on every system: rounding what no LONG holds is undefined.
  auto pixel = [](double v) {
    if (!(v > -1e9)) return LONG(-1000000000);
    if (v > 1e9) return LONG(1000000000);
    return LONG(std::lround(v));
  };
  return POINT{pixel((r.right - r.left) / 2.0 + (x - mCx) / mScale),
               pixel((r.bottom - r.top) / 2.0 - (y - mCy) / mScale)};
}

double worldPerPixel() { return ViewMapping().worldPerPixel(); }
AcGePoint3d worldOfPixel(int x, int y) { return ViewMapping().worldOf(x, y); }
POINT pixelOfWorld(double x, double y) { return ViewMapping().pixelOf(x, y); }

POINT screenOfWorld(double x, double y) {
  POINT p = pixelOfWorld(x, y);
  ClientToScreen(drawingWindow(), &p);
  return p;
}

void zoomToBox(double loX, double loY, double hiX, double hiY) {
  RECT r = clientRect();
  double w = std::max(hiX - loX, 0.0), h = std::max(hiY - loY, 0.0);
  double aspect = r.bottom > r.top ? double(r.right - r.left) / double(r.bottom - r.top) : 1.0;
  double height = std::max(h, w / aspect) * 1.04;
  if (!(height > 0)) height = std::max({std::fabs(loX), std::fabs(loY), 1.0}) * 0.1;
  setView(loX / 2 + hiX / 2, loY / 2 + hiY / 2, height);
}

void zoomAbout(int x, int y, double factor) {
  if (!(factor > 0) || !std::isfinite(factor)) return;
  AcGePoint3d fixed = worldOfPixel(x, y);
  double height = vs().height / factor;
  double cx = fixed.x + (vs().cx - fixed.x) / factor, cy = fixed.y + (vs().cy - fixed.y) / factor;
  // Not closer than the numbers can tell apart, nor wider than they reach.
  double reach = std::max({std::fabs(cx), std::fabs(cy), 1.0});
  if (!(height > reach * 1e-12) || !(height < 1e30) || !std::isfinite(cx) || !std::isfinite(cy)) return;
  setView(cx, cy, height);
}

void panBy(int dx, int dy) {
  if (dx == 0 && dy == 0) return;
  double s = worldPerPixel();
  if (!(s > 0)) return;
  setView(vs().cx - dx * s, vs().cy + dy * s, vs().height);
}

void setUcs(const AcGePoint3d& origin, const AcGeVector3d& xAxis, const AcGeVector3d& yAxis) {
  AcGeVector3d x = xAxis.normal(), y = yAxis.normal();
  vs().ucs.setCoordSystem(origin, x, y, x.crossProduct(y).normal());
  setVarPoint("UCSORG", origin.x, origin.y, origin.z);
  setVarPoint("UCSXDIR", x.x, x.y, x.z);
  setVarPoint("UCSYDIR", y.x, y.y, y.z);
}

AcGeMatrix3d ucsToWorld() { return vs().ucs; }

sim::draw::View currentView() {
  sim::draw::View v;
  HWND window = drawingWindow();
  RECT client{0, 0, 0, 0};
  GetClientRect(window, &client);
  v.width = client.right - client.left;
  v.height = client.bottom - client.top;
  AcGePoint3d c = viewCenter();
  v.centerX = c.x;
  v.centerY = c.y;
  v.worldPerPixel = worldPerPixel();
  v.paper = varShort("TILEMODE", 1) == 0;
  POINT cursor{0, 0};
  if (GetCursorPos(&cursor) && ScreenToClient(window, &cursor)) {
    v.cursorInside = cursor.x >= 0 && cursor.y >= 0 && cursor.x < v.width && cursor.y < v.height;
    v.cursorX = int(cursor.x);
    v.cursorY = int(cursor.y);
  }
  v.cursorSize = varShort("CURSORSIZE", 5);
  v.pickBox = varShort("PICKBOX", 3);
  v.splineSegments = varShort("SPLINESEGS", 8);
  return v;
}

}  // namespace sim::editor

using namespace sim;
using namespace sim::editor;

extern "C" {

int acedGetWinNum(int x, int y) {
  logCall("acedGetWinNum");
  if (shouldFail("acedGetWinNum")) return 0;
  RECT r = clientRect();
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom ? kViewportNumber : 0;
}

int acedCoordFromPixelToWorld(int windnum, POINT ptIn, ads_point ptOut) {
  logCall("acedCoordFromPixelToWorld");
  if (windnum != kViewportNumber || shouldFail("acedCoordFromPixelToWorld") || worldPerPixel() <= 0) return 0;
  AcGePoint3d w = worldOfPixel(int(ptIn.x), int(ptIn.y));
  ptOut[X] = w.x;
  ptOut[Y] = w.y;
  ptOut[Z] = w.z;
  return 1;
}

Acad::ErrorStatus acdbUcsMatrix(AcGeMatrix3d& mat) {
  mat = vs().ucs;
  return Acad::eOk;
}

int ads_trans(const ads_point pt, const resbuf* from, const resbuf* to, int disp, ads_point result) {
  logCall("ads_trans");
  AcGeMatrix3d fromM, toM;
  if (!pt || !result || !systemToWorld(from, fromM) || !systemToWorld(to, toM)) return RTERROR;
  AcGeMatrix3d m = toM.inverse() * fromM;
  double in[3] = {pt[X], pt[Y], pt[Z]};
  for (int r = 0; r < 3; ++r) result[r] = m(r, 0) * in[0] + m(r, 1) * in[1] + m(r, 2) * in[2] + (disp ? 0.0 : m(r, 3));
  return RTNORM;
}

}  // extern "C"
