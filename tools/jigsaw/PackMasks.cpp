#include "tools/jigsaw/PackMasks.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace jigsaw {

PixelBox MaskBox(const PixelBox& b) {
  auto margin = [](int size) { return std::max(12, static_cast<int>(std::ceil(0.06 * size))); };
  return b.Grown(margin(b.width), margin(b.height));
}

std::vector<PieceMask> RenderMasks(const PackLayout& layout) {
  const size_t n = layout.pieces.size();
  std::vector<CoverageMap> coverage;
  std::vector<PieceMask> masks(n);
  coverage.reserve(n);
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

  struct Share {
    size_t piece;
    double value;     // coverage × 255
    uint8_t rounded;  // its floor, then the share of the pixel's rounding
  };
  std::vector<Share> shares;
  for (int y = bottom; y < top; ++y)
    for (int x = left; x < right; ++x) {
      shares.clear();
      double total = 0;
      for (size_t p = 0; p < n; ++p) {
        if (!masks[p].box.Contains(x, y)) continue;
        const double c = coverage[p].At(x, y);
        if (c <= 0) continue;
        shares.push_back({p, c * 255, static_cast<uint8_t>(std::floor(c * 255))});
        total += c;
      }
      if (shares.empty()) continue;
      int missing = static_cast<int>(std::lround(std::min(total, 1.0) * 255));
      for (const Share& s : shares) missing -= s.rounded;
      std::sort(shares.begin(), shares.end(), [](const Share& a, const Share& b) {
        const double ra = a.value - a.rounded, rb = b.value - b.rounded;
        return ra != rb ? ra > rb : a.piece < b.piece;
      });
      for (Share& s : shares) {
        if (missing > 0 && s.rounded < 255) {
          ++s.rounded;
          --missing;
        }
        PieceMask& m = masks[s.piece];
        m.alpha[static_cast<size_t>(y - m.box.y0) * m.box.width + (x - m.box.x0)] = s.rounded;
      }
    }
  return masks;
}

}  // namespace jigsaw
