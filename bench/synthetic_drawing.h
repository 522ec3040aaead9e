// Synthetic drawings for the describe-all benchmark: a square grid of cells,
// one entity to a cell, the kinds taking turns (line, circle, arc, 2D
// polyline with a bulge, text, point), written as a DXF file.
#pragma once

#include <string>

namespace vistrel_bench {

// Writes a drawing of `entities` entities to `path`; false when the file
// cannot be written.
bool writeSyntheticDrawing(const std::string& path, long entities);

// A grid of cubic splines, eight control points each (clamped, uniform
// knots), one to a cell.
bool writeSplineDrawing(const std::string& path, long splines);

// `count` copies of one line (or of one arc) on top of each other.
bool writeStackedDrawing(const std::string& path, long count, bool arcs);

}  // namespace vistrel_bench
