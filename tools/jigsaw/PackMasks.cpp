/*
 * Turns a layout into one 8-bit alpha mask per piece, such that the masks of neighbouring pieces
 * add up to the rounded coverage of the whole picture at each pixel. Each outline is rasterised
 * within its padded box, the coverages are summed on a canvas spanning all the boxes, and a last
 * pass hands out the units lost by rounding down. That pass needs the sums of every piece, so it
 * can't be merged into the loop before it.
 */
#include "tools/jigsaw/PackMasks.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace jigsaw {

// The margin applies to both sides: a width of 310 gets 19 on each and becomes 348, while 100 gets
// the minimum of 12 and becomes 124.
PixelBox MaskBox(const PixelBox& b) {
  auto margin = [](int size) { return std::max(12, static_cast<int>(std::ceil(0.06 * size))); };
  return b.Grown(margin(b.width), margin(b.height));
}

std::vector<PieceMask> RenderMasks(const PackLayout& layout) {
  const size_t n = layout.pieces.size();
  std::vector<CoverageMap> coverage;
  std::vector<PieceMask> masks(n);
  coverage.reserve(n);
  // With no pieces all four limits stay 0 and the canvas is empty; INT_MAX would make its size
  // negative.
  int left = masks.empty() ? 0 : INT_MAX, right = 0, bottom = left, top = 0;
  for (size_t p = 0; p < n; ++p) {
    const Polyline outline = layout.Outline(static_cast<int>(p));
    const PixelBox box = MaskBox(BoundsOf(outline));
    coverage.push_back(Rasterise(outline, box));
    masks[p].box = box;
    masks[p].alpha.assign(static_cast<size_t>(box.width) * box.height, 0);
    left = std::min(left, box.x0);
    bottom = std::min(bottom, box.y0);
    right = std::max(right, box.x0 + box.width);
    top = std::max(top, box.y0 + box.height);
  }

  // Every piece's own floor first, and each pixel's total coverage and floors on a shared canvas.
  const int width = right - left, height = top - bottom;
  std::vector<double> total(static_cast<size_t>(width) * height, 0.0);
  std::vector<int> floors(total.size(), 0);
  auto canvas = [&](int x, int y) { return static_cast<size_t>(y - bottom) * width + (x - left); };
  for (size_t p = 0; p < n; ++p) {
    PieceMask& m = masks[p];
    for (int y = m.box.y0; y < m.box.y0 + m.box.height; ++y)
      for (int x = m.box.x0; x < m.box.x0 + m.box.width; ++x) {
        const double c = coverage[p].At(x, y);
        const auto f = static_cast<uint8_t>(std::floor(c * 255));
        m.alpha[static_cast<size_t>(y - m.box.y0) * m.box.width + (x - m.box.x0)] = f;
        total[canvas(x, y)] += c;
        floors[canvas(x, y)] += f;
      }
  }

  // Where the floors fall short of the rounded total (on seams and on the picture's edge), the
  // pieces with the largest remainders get one more.
  struct Share {
    size_t piece;
    double remainder;
  };
  std::vector<Share> shares;
  for (int y = bottom; y < top; ++y)
    for (int x = left; x < right; ++x) {
      // Two pieces covering half a pixel each have floors of 127 + 127 against 255, so one unit is
      // missing.
      int missing = static_cast<int>(std::lround(std::min(total[canvas(x, y)], 1.0) * 255)) - floors[canvas(x, y)];
      if (missing <= 0) continue;
      shares.clear();
      for (size_t p = 0; p < n; ++p) {
        if (!masks[p].box.Contains(x, y)) continue;
        const double v = coverage[p].At(x, y) * 255;
        // A full 255 would wrap to 0 if raised, and a piece that doesn't touch the pixel must stay
        // at 0.
        if (v > 0 && v < 255) shares.push_back({p, v - std::floor(v)});
      }
      // Equal remainders go to the lower piece index, which keeps the result repeatable.
      std::sort(shares.begin(), shares.end(), [](const Share& a, const Share& b) {
        return a.remainder != b.remainder ? a.remainder > b.remainder : a.piece < b.piece;
      });
      for (size_t i = 0; i < shares.size() && missing > 0; ++i, --missing) {
        PieceMask& m = masks[shares[i].piece];
        ++m.alpha[static_cast<size_t>(y - m.box.y0) * m.box.width + (x - m.box.x0)];
      }
    }
  return masks;
}

}  // namespace jigsaw
