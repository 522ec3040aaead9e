// The drawing model: the drawing as the editor shows it in a view, built
// into a display list of the window's pixels; the palette and the text as
// the editor draws them. The editor hands the view in (its size, where it
// looks, the cursor, the sizes its settings give the crosshair and curves).
#pragma once

#include <string>
#include <vector>

#include "host/hostapi.h"
#include "sim/core/draw/view.h"
#include "sim/platform/display_list.h"

namespace sim::draw {

// The editor's colour of a colour index (its 256-colour palette); white
// for an index outside 1 to 255.
HOSTAPI Rgb paletteColour(int index);

// The text as the editor draws it from the text as it is typed: %%d the
// degree sign, %%p plus-minus, %%c the diameter sign, %%% a percent sign,
// %%nnn the character of code nnn (of the code page; '?' for a control
// code or one past 255); %%u and %%o switch the line under and over the
// text on and off (the stretches in `lines`, when given). Any other "%%"
// stays as it is typed.
HOSTAPI std::string drawnText(const std::string& typed, std::vector<TextLine>* lines = nullptr);

// What the drawing window shows in `view`: model space or the current
// layout with its viewports, then the crosshair.
HOSTAPI DisplayList buildDisplayList(const View& view);
// The crosshair alone, with its pick box (nothing when the cursor is not
// over the window): a screen keeps the drawing's picture and moves this
// over it as the mouse moves.
HOSTAPI DisplayList buildCrosshair(const View& view);

}  // namespace sim::draw
