// Painting the drawing model's display list with cairo: the renderer of
// the editor's snapshots, and of the picture tests.
#pragma once

#include <cairo.h>

#include "sim/platform/display_list.h"

namespace vistrel {

// Paints the primitives over what the surface holds, in their order.
void paintDisplayList(cairo_t* cr, const sim::draw::DisplayList& list);

}  // namespace vistrel
