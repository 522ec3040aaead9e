// The substitute's screen pixels, its regions, and the rasterizer of the
// drawing model's strokes and fills. The Win32 backend has no file of
// this: the real screen keeps its pixels, and GDI draws into them.
#include "sim/substitute/pixels.h"

#include <algorithm>
#include <cmath>

#include "sim/core/world.h"
#include "sim/platform/control.h"
#include "sim/platform/display_list.h"
#include "sim/platform/screen.h"

namespace sim::win {
namespace {

struct Screen {
  bool keep = false;
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};

Screen& screen() {
  static Screen& s = *new Screen();  // outlives static destruction
  return s;
}

[[maybe_unused]] const bool registered = (onReset([] { screen() = Screen(); }), true);

// The desktop behind every window.
constexpr uint32_t kDesktop = 0x008080;

// The pixels, made at the screen's size when first asked for.
std::vector<uint32_t>* store() {
  Screen& s = screen();
  if (!s.keep) return nullptr;
  int w = screenWidth(), h = screenHeight();
  if (s.width != w || s.height != h) {
    s.width = w;
    s.height = h;
    s.pixels.assign(size_t(w) * size_t(h), kDesktop);
  }
  return &s.pixels;
}

}  // namespace

bool rectEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

RECT rectIntersection(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  return rectEmpty(r) ? RECT{0, 0, 0, 0} : r;
}

RECT rectUnion(const RECT& a, const RECT& b) {
  if (rectEmpty(a)) return b;
  if (rectEmpty(b)) return a;
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

Region::Region(const RECT& r) {
  if (!rectEmpty(r)) mRects.push_back(r);
}

void Region::intersect(const RECT& r) {
  std::vector<RECT> out;
  for (const RECT& m : mRects) {
    RECT i = rectIntersection(m, r);
    if (!rectEmpty(i)) out.push_back(i);
  }
  mRects.swap(out);
}

void Region::intersect(const Region& other) {
  std::vector<RECT> out;
  for (const RECT& m : mRects)
    for (const RECT& o : other.mRects) {
      RECT i = rectIntersection(m, o);
      if (!rectEmpty(i)) out.push_back(i);
    }
  mRects.swap(out);
}

void Region::subtract(const RECT& r) {
  std::vector<RECT> out;
  for (const RECT& m : mRects) {
    RECT i = rectIntersection(m, r);
    if (rectEmpty(i)) {
      out.push_back(m);
      continue;
    }
    // What is left of m: the bands above and below the cut, then the parts
    // beside it.
    if (m.top < i.top) out.push_back(RECT{m.left, m.top, m.right, i.top});
    if (i.bottom < m.bottom) out.push_back(RECT{m.left, i.bottom, m.right, m.bottom});
    if (m.left < i.left) out.push_back(RECT{m.left, i.top, i.left, i.bottom});
    if (i.right < m.right) out.push_back(RECT{i.right, i.top, m.right, i.bottom});
  }
  mRects.swap(out);
}

bool Region::contains(LONG x, LONG y) const {
  for (const RECT& r : mRects)
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
  return false;
}

bool Region::intersects(const RECT& r) const {
  for (const RECT& m : mRects)
    if (!rectEmpty(rectIntersection(m, r))) return true;
  return false;
}

RECT Region::bounds() const {
  RECT b{0, 0, 0, 0};
  for (const RECT& r : mRects) b = rectUnion(b, r);
  return b;
}

bool keepingPixels() { return screen().keep; }

void keepScreenPixels(bool on) {
  Screen& s = screen();
  s.keep = on;
  if (!on) s = Screen();
}

bool screenShowsPixels() { return keepingPixels(); }

uint32_t screenPixel(LONG x, LONG y) {
  std::vector<uint32_t>* px = store();
  Screen& s = screen();
  if (!px || x < 0 || y < 0 || x >= s.width || y >= s.height) return 0;
  return (*px)[size_t(y) * size_t(s.width) + size_t(x)];
}

void setPixel(const Region& clip, LONG x, LONG y, uint32_t rgb) {
  std::vector<uint32_t>* px = store();
  Screen& s = screen();
  if (!px || x < 0 || y < 0 || x >= s.width || y >= s.height || !clip.contains(x, y)) return;
  (*px)[size_t(y) * size_t(s.width) + size_t(x)] = rgb;
}

void fillPixels(const Region& clip, COLORREF colour) {
  std::vector<uint32_t>* px = store();
  if (!px) return;
  Screen& s = screen();
  uint32_t rgb = rgbOf(colour);
  for (const RECT& r : clip.rects()) {
    RECT c = rectIntersection(r, RECT{0, 0, s.width, s.height});
    for (LONG y = c.top; y < c.bottom; ++y)
      std::fill_n(px->begin() + long(y) * s.width + c.left, c.right - c.left, rgb);
  }
}

std::vector<uint32_t> copyPixels(const RECT& r) {
  std::vector<uint32_t> out;
  if (rectEmpty(r)) return out;
  out.reserve(size_t(r.right - r.left) * size_t(r.bottom - r.top));
  for (LONG y = r.top; y < r.bottom; ++y)
    for (LONG x = r.left; x < r.right; ++x) out.push_back(screenPixel(x, y));
  return out;
}

void pastePixels(const RECT& r, const std::vector<uint32_t>& pixels, const Region& clip) {
  LONG w = r.right - r.left;
  if (rectEmpty(r) || pixels.size() != size_t(w) * size_t(r.bottom - r.top)) return;
  for (LONG y = r.top; y < r.bottom; ++y)
    for (LONG x = r.left; x < r.right; ++x)
      setPixel(clip, x, y, pixels[size_t(y - r.top) * size_t(w) + size_t(x - r.left)]);
}

void movePixels(const RECT& from, POINT to, const Region& clip) {
  std::vector<uint32_t> moved = copyPixels(from);
  pastePixels(RECT{to.x, to.y, to.x + (from.right - from.left), to.y + (from.bottom - from.top)}, moved, clip);
}

// ---- the rasterizer ---------------------------------------------------------

namespace {

using sim::draw::Pixel;

uint32_t rgbOf(sim::draw::Rgb c) { return (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b; }

// Fills polygons by scanlines through the pixels' centres, under the
// even-odd or the non-zero rule.
void fillRings(const std::vector<std::vector<Pixel>>& rings, bool evenOdd, int width, int height,
               const std::function<void(int, int)>& plot) {
  double top = 1e300, bottom = -1e300;
  for (const auto& ring : rings)
    for (const Pixel& p : ring) {
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
      top = std::min(top, p.y);
      bottom = std::max(bottom, p.y);
    }
  int y0 = std::max(0, int(std::floor(top))), y1 = std::min(height - 1, int(std::ceil(bottom)));
  struct Crossing {
    double x;
    int dir;
  };
  std::vector<Crossing> xs;
  for (int y = y0; y <= y1; ++y) {
    double cy = y + 0.5;
    xs.clear();
    for (const auto& ring : rings)
      for (size_t i = 0; i < ring.size(); ++i) {
        const Pixel& a = ring[i];
        const Pixel& b = ring[(i + 1) % ring.size()];
        if ((a.y <= cy) == (b.y <= cy)) continue;
        xs.push_back(Crossing{a.x + (cy - a.y) / (b.y - a.y) * (b.x - a.x), b.y > a.y ? 1 : -1});
      }
    std::sort(xs.begin(), xs.end(), [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
    int winding = 0;
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
      winding += xs[i].dir;
      bool inside = evenOdd ? (i % 2 == 0) : winding != 0;
      if (!inside) continue;
      int from = std::max(0, int(std::ceil(xs[i].x - 0.5))),
          to = std::min(width - 1, int(std::floor(xs[i + 1].x - 0.5)));
      for (int x = from; x <= to; ++x) plot(x, y);
    }
  }
}

// A thin line lights the pixels a point of it rounds to (Bresenham).
void line(Pixel a, Pixel b, int width, int height, const std::function<void(int, int)>& plot) {
  if (!std::isfinite(a.x + a.y + b.x + b.y)) return;
  // Cut to a margin around the area first, so that far points cost nothing.
  double lim = 4.0 * std::max(width, height) + 64;
  if (!sim::draw::clipSegment(-lim, -lim, lim, lim, a, b)) return;
  long x0 = std::lround(a.x - 0.5), y0 = std::lround(a.y - 0.5), x1 = std::lround(b.x - 0.5),
       y1 = std::lround(b.y - 0.5);
  long dx = std::labs(x1 - x0), dy = -std::labs(y1 - y0), sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1, err = dx + dy;
  for (;;) {
    if (x0 >= 0 && y0 >= 0 && x0 < width && y0 < height) plot(int(x0), int(y0));
    if (x0 == x1 && y0 == y1) break;
    long e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

// A wide segment as the rectangle it sweeps.
void band(const Pixel& a, const Pixel& b, double w, int width, int height, const std::function<void(int, int)>& plot) {
  double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
  if (!(len > 0)) return;
  double nx = -dy / len * w / 2, ny = dx / len * w / 2;
  fillRings(
      {{Pixel{a.x + nx, a.y + ny}, Pixel{b.x + nx, b.y + ny}, Pixel{b.x - nx, b.y - ny}, Pixel{a.x - nx, a.y - ny}}},
      false, width, height, plot);
}

}  // namespace

void rasterize(const sim::draw::DisplayList& list, int width, int height,
               const std::function<void(int x, int y, uint32_t rgb)>& plot) {
  // A clip keeps what lies inside its polygon.
  std::vector<uint8_t> mask;
  bool clipped = false;
  uint32_t colour = 0;
  auto put = [&](int x, int y) {
    if (!clipped || mask[size_t(y) * size_t(width) + size_t(x)]) plot(x, y, colour);
  };
  for (const sim::draw::Primitive& p : list.items) {
    if (auto* s = std::get_if<sim::draw::Stroke>(&p)) {
      colour = rgbOf(s->colour);
      std::vector<Pixel> pts = s->points;
      if (s->closed && pts.size() > 2) pts.push_back(pts.front());
      if (pts.size() == 1) pts.push_back(pts.front());
      for (size_t i = 0; i + 1 < pts.size(); ++i) {
        if (s->width >= 1.5)
          band(pts[i], pts[i + 1], s->width, width, height, put);
        else
          line(pts[i], pts[i + 1], width, height, put);
      }
    } else if (auto* f = std::get_if<sim::draw::Fill>(&p)) {
      colour = rgbOf(f->colour);
      fillRings(f->rings, f->evenOdd, width, height, put);
    } else if (auto* c = std::get_if<sim::draw::ClipBegin>(&p)) {
      mask.assign(size_t(width) * size_t(height), 0);
      fillRings({c->polygon}, true, width, height,
                [&](int x, int y) { mask[size_t(y) * size_t(width) + size_t(x)] = 1; });
      clipped = true;
    } else if (std::holds_alternative<sim::draw::ClipEnd>(p)) {
      clipped = false;
    }
  }
}

}  // namespace sim::win
