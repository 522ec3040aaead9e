// What a display list asks of every painter alike: where a text run's
// characters go, where a primitive lies in a window's pixels (what a
// painter puts back when it takes one away), and segments cut to the part
// of the plane it paints.
#include "sim/platform/display_list.h"

#include <algorithm>
#include <cmath>

namespace sim::draw {

TextPlacement placeText(const TextRun& t, double advance) {
  TextPlacement p;
  if (!(advance > 0)) advance = 1;
  p.along = t.widthFactor;
  switch (t.align) {
    case TextAlign::kLeft: break;
    case TextAlign::kCenter: p.start = -advance * p.along / 2; break;
    case TextAlign::kRight: p.start = -advance * p.along; break;
    case TextAlign::kFit: p.along = t.span / advance; break;
    case TextAlign::kAligned:
      p.across = t.span / (advance * p.along);
      p.along *= p.across;
      break;
  }
  return p;
}

PixelRect paintedBounds(const Primitive& primitive, int width, int height) {
  double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300}, pad = 2;
  auto take = [&](const std::vector<Pixel>& pts) {
    for (const Pixel& p : pts) {
      lo[0] = std::min(lo[0], p.x), lo[1] = std::min(lo[1], p.y);
      hi[0] = std::max(hi[0], p.x), hi[1] = std::max(hi[1], p.y);
    }
  };
  if (auto* s = std::get_if<Stroke>(&primitive)) {
    take(s->points);
    pad += s->width;
  } else if (auto* f = std::get_if<Fill>(&primitive)) {
    for (const auto& r : f->rings) take(r);
  } else {
    return PixelRect{0, 0, width, height};
  }
  if (lo[0] > hi[0]) return PixelRect{};
  auto clampTo = [](double v, int limit) { return int(std::clamp(v, 0.0, double(limit))); };
  return PixelRect{clampTo(std::floor(lo[0] - pad), width), clampTo(std::floor(lo[1] - pad), height),
                   clampTo(std::ceil(hi[0] + pad), width), clampTo(std::ceil(hi[1] + pad), height)};
}

bool clipSegment(double left, double top, double right, double bottom, Pixel& p, Pixel& q) {
  double t0 = 0, t1 = 1, dx = q.x - p.x, dy = q.y - p.y;
  const double pk[4] = {-dx, dx, -dy, dy};
  const double qk[4] = {p.x - left, right - p.x, p.y - top, bottom - p.y};
  for (int i = 0; i < 4; ++i) {
    if (pk[i] == 0) {
      if (qk[i] < 0) return false;
      continue;
    }
    double r = qk[i] / pk[i];
    if (pk[i] < 0)
      t0 = std::max(t0, r);
    else
      t1 = std::min(t1, r);
    if (t0 > t1) return false;
  }
  Pixel from{p.x + t0 * dx, p.y + t0 * dy}, to{p.x + t1 * dx, p.y + t1 * dy};
  p = from;
  q = to;
  return true;
}

}  // namespace sim::draw
