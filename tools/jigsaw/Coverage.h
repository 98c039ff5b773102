// Coverage: exact anti-aliasing of an outline — for every pixel, the part of its area the closed
// outline encloses.
//
// Each segment adds its signed area to the pixels it passes and to every pixel right of it on the
// same row; a row's running sum is then the covered area. A segment is always worked from the same
// end, whichever way an outline walks it, so two pieces that share an edge get contributions of
// opposite sign computed identically: their coverages add up to exactly what the union covers.
#pragma once

#include <vector>

#include "tools/jigsaw/Geometry.h"

namespace jigsaw {

// A rectangle of whole pixels of the frame; x0, y0 is its bottom-left pixel.
struct PixelBox {
  int x0 = 0, y0 = 0, width = 0, height = 0;
  bool Contains(int x, int y) const { return x >= x0 && y >= y0 && x < x0 + width && y < y0 + height; }
  PixelBox Grown(int dx, int dy) const { return {x0 - dx, y0 - dy, width + 2 * dx, height + 2 * dy}; }
};

// The smallest box of whole pixels holding the outline.
PixelBox BoundsOf(const Polyline& outline);

class CoverageMap {
 public:
  explicit CoverageMap(PixelBox box) : _box(box), _values(static_cast<size_t>(box.width) * box.height, 0.0) {}
  const PixelBox& Box() const { return _box; }
  // Covered fraction of pixel (x, y) of the frame, 0 outside the box.
  double At(int x, int y) const {
    return _box.Contains(x, y) ? _values[static_cast<size_t>(y - _box.y0) * _box.width + (x - _box.x0)] : 0.0;
  }
  double& Local(int x, int y) { return _values[static_cast<size_t>(y) * _box.width + x]; }

 private:
  PixelBox _box;
  std::vector<double> _values;
};

// Rasterises a closed outline (its last point joins its first) into `box`, which must hold it.
// Either winding gives the same result. Throws std::invalid_argument for an outline outside the box.
CoverageMap Rasterise(const Polyline& outline, PixelBox box);

}  // namespace jigsaw
