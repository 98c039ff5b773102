// PackMasks: the pieces' outlines as 8-bit alpha masks that add up, pixel by pixel, to exactly
// the picture area.
//
// Each pixel's coverages are rounded together: the pixel's total is rounded once, and the pieces
// that share the pixel split it by their largest remainders. So the alphas of a pack sum to 255
// in every pixel inside the picture, to 0 outside, and to the rounded covered part on its edge.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/jigsaw/Coverage.h"
#include "tools/jigsaw/PackLayout.h"

namespace jigsaw {

struct PieceMask {
  PixelBox box;                // where the mask lies in the frame
  std::vector<uint8_t> alpha;  // box.width x box.height, rows from the bottom up

  uint8_t At(int x, int y) const {
    return box.Contains(x, y) ? alpha[static_cast<size_t>(y - box.y0) * box.width + (x - box.x0)] : 0;
  }
};

// The transparent border round every mask: 6% of the outline's width (left and right) and of its
// height (top and bottom), at least 12 pixels. The dragged piece's shadow is drawn from the mask
// inside the piece's own quad, a little down and right of it, so it needs that room; a sampler
// that clamps at the texture's edge never smears the outline either.
PixelBox MaskBox(const PixelBox& outlineBounds);

// The masks of every piece of the layout, in the layout's order.
std::vector<PieceMask> RenderMasks(const PackLayout& layout);

}  // namespace jigsaw
