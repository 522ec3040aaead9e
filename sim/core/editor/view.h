// Control side of the drawing window's view and of the current user
// coordinate system: what is shown where, and the pixel-to-world mapping
// behind acedGetWinNum and acedCoordFromPixelToWorld.
#pragma once

#include "host/acge.h"
#include "host/ads.h"
#include "sim/core/draw/view.h"

namespace sim::editor {

// The number acedGetWinNum answers for the drawing window's one viewport.
constexpr int kViewportNumber = 2;

// The view: world point at the centre of the drawing window and the world
// height the window shows (the view looks down the world Z axis). Keeps
// VIEWCTR and VIEWSIZE in step.
HOSTAPI void setView(double centerX, double centerY, double height);
HOSTAPI AcGePoint3d viewCenter();
HOSTAPI double viewHeight();
// World units per pixel of the drawing window.
HOSTAPI double worldPerPixel();
// The world point under a client pixel of the drawing window.
HOSTAPI AcGePoint3d worldOfPixel(int x, int y);
// The client pixel and the screen point showing a world point.
HOSTAPI POINT pixelOfWorld(double x, double y);
HOSTAPI POINT screenOfWorld(double x, double y);
// The mapping between client pixels and world points of the view as it
// stands, taken once for many points (the same numbers as worldOfPixel and
// pixelOfWorld, without asking for the window's size at each).
class HOSTAPI ViewMapping {
 public:
  ViewMapping();
  double worldPerPixel() const { return mScale; }
  const RECT& client() const { return mClient; }
  AcGePoint3d worldOf(int x, int y) const;
  POINT pixelOf(double x, double y) const;

 private:
  RECT mClient;
  double mScale, mCx, mCy;
};

// Shows a box of world points as large as the drawing window takes it,
// with a small margin so that nothing touches the border (the editor's
// ZOOM Extents of the box).
HOSTAPI void zoomToBox(double loX, double loY, double hiX, double hiY);

// How much closer a notch of the mouse wheel brings the drawing.
constexpr double kWheelZoom = 1.25;
// Zooms by `factor` (above 1 closer), the world point under client pixel
// (x, y) staying where it is: the wheel's zoom. A view that would leave
// the range of the numbers stays as it is.
HOSTAPI void zoomAbout(int x, int y, double factor);
// Moves the view with the mouse: what lay under a pixel lies `dx` pixels
// to the right and `dy` down afterwards (a drag with the middle button).
HOSTAPI void panBy(int dx, int dy);

// The current user coordinate system by its origin and axes (world
// coordinates); keeps UCSORG, UCSXDIR and UCSYDIR in step.
HOSTAPI void setUcs(const AcGePoint3d& origin, const AcGeVector3d& xAxis, const AcGeVector3d& yAxis);
// From the user coordinate system to world coordinates.
HOSTAPI AcGeMatrix3d ucsToWorld();

// The drawing window's view now, as the drawing model builds its picture:
// its size, the view, TILEMODE, the cursor, and the crosshair's and curves'
// sizes of the editor's variables.
HOSTAPI sim::draw::View currentView();

}  // namespace sim::editor
