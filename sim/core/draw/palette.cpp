// The editor's 256-colour palette.
#include <algorithm>
#include <cmath>

#include "sim/core/draw/build.h"

namespace sim::draw {
namespace {

Rgb fromUnit(double r, double g, double b) {
  // Truncated, as the palette's own values are (half of 255 is 127).
  auto byte = [](double v) { return uint8_t(std::clamp(v, 0.0, 1.0) * 255 + 1e-9); };
  return Rgb{byte(r), byte(g), byte(b)};
}

}  // namespace

Rgb paletteColour(int index) {
  static const Rgb kBasic[10] = {{255, 255, 255}, {255, 0, 0},   {255, 255, 0},   {0, 255, 0},     {0, 255, 255},
                                 {0, 0, 255},     {255, 0, 255}, {255, 255, 255}, {128, 128, 128}, {192, 192, 192}};
  if (index < 1 || index > 255) return kBasic[7];
  if (index < 10) return kBasic[index];
  if (index >= 250) {
    static const uint8_t kGrey[6] = {51, 80, 105, 130, 190, 255};
    uint8_t v = kGrey[index - 250];
    return Rgb{v, v, v};
  }
  // 24 hues in steps of 15 degrees, each in five brightnesses at full and
  // at half saturation.
  int hueStep = index / 10 - 1;
  double hue = hueStep * 15.0;
  int shade = index % 10;
  static const double kValue[5] = {1.0, 0.8, 0.6, 0.5, 0.3};
  double v = kValue[shade / 2], s = shade % 2 ? 0.5 : 1.0;
  double c = v * s, h = hue / 60.0, x = c * (1 - std::fabs(std::fmod(h, 2.0) - 1)), m = v - c;
  double r = 0, g = 0, b = 0;
  if (h < 1)
    r = c, g = x;
  else if (h < 2)
    r = x, g = c;
  else if (h < 3)
    g = c, b = x;
  else if (h < 4)
    g = x, b = c;
  else if (h < 5)
    r = x, b = c;
  else
    r = c, b = x;
  return fromUnit(r + m, g + m, b + m);
}

}  // namespace sim::draw
