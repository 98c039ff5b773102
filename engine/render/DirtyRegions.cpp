#include "engine/render/DirtyRegions.h"

#include <algorithm>
#include <limits>

namespace engine {
namespace {

long long Area(const RectInt& r) { return static_cast<long long>(r.width) * r.height; }

RectInt Union(const RectInt& a, const RectInt& b) {
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const int x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

long long AreaOf(const std::vector<RectInt>& rects) {
  long long sum = 0;
  for (const RectInt& r : rects) sum += Area(r);
  return sum;
}

std::vector<RectInt> CoverRegions(std::vector<RectInt> rects, size_t maxRects, long long passCost) {
  std::erase_if(rects, [](const RectInt& r) { return r.width <= 0 || r.height <= 0; });
  // Many small ones (a shower of particles): one rectangle round them all is as good.
  constexpr size_t kMany = 64;
  if (rects.size() > kMany) {
    RectInt all = rects.front();
    for (const RectInt& r : rects) all = Union(all, r);
    return {all};
  }
  maxRects = std::max<size_t>(maxRects, 1);
  for (;;) {
    size_t bestI = 0, bestJ = 0;
    long long bestAdded = std::numeric_limits<long long>::max();
    for (size_t i = 0; i < rects.size(); ++i)
      for (size_t j = i + 1; j < rects.size(); ++j) {
        const long long added = Area(Union(rects[i], rects[j])) - Area(rects[i]) - Area(rects[j]);
        if (added < bestAdded) bestAdded = added, bestI = i, bestJ = j;
      }
    if (rects.size() < 2 || (bestAdded >= passCost && rects.size() <= maxRects)) return rects;
    rects[bestI] = Union(rects[bestI], rects[bestJ]);
    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bestJ));
  }
}

}  // namespace engine
