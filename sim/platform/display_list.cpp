// What a display list asks of every painter alike: where a text run's
// characters go.
#include "sim/platform/display_list.h"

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

}  // namespace sim::draw
