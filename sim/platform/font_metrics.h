// Text metrics with the installed fonts: what a LOGFONT resolves to and how
// wide a line of it is. The substitute resolves with fontconfig (Arial to its
// metric-compatible Liberation Sans) and measures with FreeType the way GDI
// measures at 96 dpi; on the real system GDI itself answers.
#pragma once

#include <string>

#include "host/win32.h"

namespace sim::win {

// What a LOGFONT resolves to, and its size in pixels.
struct FontFace {
  std::string file;            // the font file
  int index = 0;               // the face inside the file
  std::string family;          // as fontconfig names it ("Liberation Sans")
  std::string style;           // "Regular", "Bold", "Italic", "Bold Italic"...
  int ppem = 0;                // pixels per em
  int ascent = 0;              // pixels above the baseline
  int descent = 0;             // pixels below it; ascent + descent is a line
  bool syntheticBold = false;  // bold asked for, the face is not: widened as GDI does
};

// Resolves a font; false when no scalable face can be found at all.
HOSTAPI bool resolveFont(const LOGFONTA& font, FontFace* out);
// One line's width and height in pixels, for setTextMeasurer.
HOSTAPI SIZE realMetric(const LOGFONTA& font, const std::string& line);
// Installs realMetric as the measurer of DrawTextA. The substitute loads
// fontconfig's configuration at the first measurement, not before (most of
// a short run's time otherwise); a measurement that finds no face at all
// answers 0 by 0 and is remembered (realFontMissing). The real GDI measures
// with its fonts already. Both answer true.
HOSTAPI bool useRealFontMetrics();
// Whether a measurement found no scalable face to measure with.
HOSTAPI bool realFontMissing();
// Loads fontconfig's configuration now, to be given back when the process
// ends, for a painter that draws text through fontconfig itself (cairo);
// false when there is none. The real system has nothing to load.
HOSTAPI bool loadFontConfiguration();

}  // namespace sim::win
