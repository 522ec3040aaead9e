// The substitute's screen: its pixels, kept while a test looks at them, and
// the regions painting is clipped to. Windows draw into it through their
// device contexts as on the real system: only where they are visible, and
// only when they paint. The Win32 backend has none of this: the real
// screen is the system's.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "host/win32.h"

// Named only: the screen rasterizes a list its callers build, and what
// includes this need not compile the list's header.
namespace sim::draw {
struct DisplayList;
}

namespace sim::win {

// A set of pixels as rectangles that do not overlap, in screen coordinates.
class Region {
 public:
  Region() = default;
  explicit Region(const RECT& r);
  void intersect(const RECT& r);
  void intersect(const Region& other);
  void subtract(const RECT& r);
  bool contains(LONG x, LONG y) const;
  bool intersects(const RECT& r) const;
  bool empty() const { return mRects.empty(); }
  RECT bounds() const;
  const std::vector<RECT>& rects() const { return mRects; }

 private:
  std::vector<RECT> mRects;
};

bool rectEmpty(const RECT& r);
RECT rectIntersection(const RECT& a, const RECT& b);
RECT rectUnion(const RECT& a, const RECT& b);

// Whether the screen keeps its pixels (keepScreenPixels).
bool keepingPixels();
// The screen's pixel at a point, 0xRRGGBB; black off the screen.
uint32_t screenPixel(LONG x, LONG y);
// Paints one colour (a COLORREF) over the region.
void fillPixels(const Region& clip, COLORREF colour);
// Sets one pixel where the region holds it.
void setPixel(const Region& clip, LONG x, LONG y, uint32_t rgb);
// A rectangle of the screen as it stands, and put back.
std::vector<uint32_t> copyPixels(const RECT& r);
void pastePixels(const RECT& r, const std::vector<uint32_t>& pixels, const Region& clip);
// Copies what the screen shows in `from` to the same size at `to`, where
// `clip` holds (a window moved with its picture).
void movePixels(const RECT& from, POINT to, const Region& clip);

// A picture of pixels of its own (a window's kept drawing), 0xRRGGBB.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};

// Rasterizes a display list: strokes, fills and clips, each pixel handed to
// `plot` (its x, y and 0xRRGGBB) inside the area given. Text runs are left
// out: the substitute's pictures of text are the editor's snapshots.
void rasterize(const sim::draw::DisplayList& list, int width, int height,
               const std::function<void(int x, int y, uint32_t rgb)>& plot);

// COLORREF (0x00BBGGRR) to the screen's 0xRRGGBB.
inline uint32_t rgbOf(COLORREF c) { return ((c & 0xff) << 16) | (c & 0xff00) | ((c >> 16) & 0xff); }

}  // namespace sim::win
