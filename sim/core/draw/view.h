// The view the drawing model builds a picture for: the window's size, the
// world point it looks at, the cursor, and what the editor's settings make
// of the crosshair and of curves. The editor fills it in; the drawing model
// asks nothing else of the editor.
#pragma once

namespace sim::draw {

// The view a list is built for.
struct View {
  int width = 0;  // client pixels
  int height = 0;
  double centerX = 0;  // the world point at the centre of the window
  double centerY = 0;
  double worldPerPixel = 1;
  // The current layout (paper space) rather than model space.
  bool paper = false;
  // The cursor's client pixel, when it is over the window: the editor's
  // crosshair is drawn there.
  bool cursorInside = false;
  int cursorX = 0;
  int cursorY = 0;
  // The crosshair's length in percent of the window (CURSORSIZE), its pick
  // box's half side in pixels (PICKBOX), and the segments of a spline-fit
  // polyline between its frame's vertices (SPLINESEGS), as the editor's
  // variables give them.
  int cursorSize = 5;
  int pickBox = 3;
  int splineSegments = 8;
};

}  // namespace sim::draw
