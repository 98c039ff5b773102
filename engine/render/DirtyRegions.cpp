#include "engine/render/DirtyRegions.h"

#include <algorithm>
#include <limits>

namespace engine {
namespace {

// Widened before multiplying, so that large rectangles do not overflow int.
long long Area(const RectInt& r) { return static_cast<long long>(r.width) * r.height; }

RectInt Union(const RectInt& a, const RectInt& b) {
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const int x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

Vector2 PixelBounds::ToPixels(Vector3 world) const {
  const Vector3 c = _viewProjection.MultiplyPoint(world);
  return {_viewport.x + (c.x * 0.5f + 0.5f) * _viewport.width, _viewport.y + (c.y * 0.5f + 0.5f) * _viewport.height};
}

void PixelBounds::Add(Vector3 world) {
  const auto [x, y] = ToPixels(world);
  if (std::isnan(x) || std::isnan(y)) _broken = true;
  _x0 = std::min(_x0, x), _y0 = std::min(_y0, y), _x1 = std::max(_x1, x), _y1 = std::max(_y1, y);
}

RectInt PixelBounds::Result() const {
  if (_broken) return _viewport;
  if (!(_x1 >= _x0 && _y1 >= _y0)) return {};
  const auto clampX = [&](float v) {
    return static_cast<int>(std::clamp(v, float(_viewport.x), float(_viewport.x + _viewport.width)));
  };
  const auto clampY = [&](float v) {
    return static_cast<int>(std::clamp(v, float(_viewport.y), float(_viewport.y + _viewport.height)));
  };
  const int left = clampX(std::floor(_x0) - 1), right = clampX(std::ceil(_x1) + 1);
  const int bottom = clampY(std::floor(_y0) - 1), top = clampY(std::ceil(_y1) + 1);
  if (right <= left || top <= bottom) return {};
  return {left, bottom, right - left, top - bottom};
}

bool Overlap(const RectInt& a, const RectInt& b) {
  // Rectangles that only share an edge do not overlap.
  return a.width > 0 && a.height > 0 && b.width > 0 && b.height > 0 && a.x < b.x + b.width && b.x < a.x + a.width &&
         a.y < b.y + b.height && b.y < a.y + a.height;
}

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
        // Negative for overlaps: two 10 x 10 squares 5 apart in x give 150 - 200 = -50.
        const long long added = Area(Union(rects[i], rects[j])) - Area(rects[i]) - Area(rects[j]);
        if (added < bestAdded) bestAdded = added, bestI = i, bestJ = j;
      }
    // Above maxRects the cheapest pair is merged whatever it costs. Each round removes one
    // rectangle, so the loop ends.
    if (rects.size() < 2 || (bestAdded >= passCost && rects.size() <= maxRects)) return rects;
    rects[bestI] = Union(rects[bestI], rects[bestJ]);
    // bestJ is greater than bestI, so erasing it leaves the merged rectangle in place.
    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bestJ));
  }
}

}  // namespace engine
