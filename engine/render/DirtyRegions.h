// DirtyRegions: the few rectangles a partial redraw of the window goes through — the places that
// changed, merged where one rectangle costs little more than two (each rectangle is one more
// pass over the frame's drawing, each pixel one more pixel drawn).
#pragma once

#include <cmath>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/gpu/GpuTypes.h"

namespace engine {

// The window pixels that drawing through `viewProjection` into `viewport` may touch with the
// points added: their bounding box, a pixel wider on each side (the rounding of the rasteriser
// and of bilinear filtering), inside the viewport.
class PixelBounds {
 public:
  PixelBounds(const Matrix4x4& viewProjection, RectInt viewport) : _viewProjection(viewProjection), _viewport(viewport) {}
  // Where `world` falls on the window, in pixels from the bottom-left (not limited to the viewport).
  Vector2 ToPixels(Vector3 world) const;
  void Add(Vector3 world);
  // Empty when nothing added falls inside the viewport; the whole viewport when a point is not
  // a number.
  RectInt Result() const;

 private:
  Matrix4x4 _viewProjection;
  RectInt _viewport;
  float _x0 = INFINITY, _y0 = INFINITY, _x1 = -INFINITY, _y1 = -INFINITY;
  bool _broken = false;
};

bool Overlap(const RectInt& a, const RectInt& b);

// Rectangles covering every one of `rects` (none: none), at most `maxRects` of them: overlapping
// ones are merged, then those whose merged rectangle adds fewest pixels, until no merge adds
// fewer than `passCost` pixels and at most `maxRects` are left.
std::vector<RectInt> CoverRegions(std::vector<RectInt> rects, size_t maxRects = 8, long long passCost = 16384);

// The pixels the rectangles cover together, counting overlaps once per rectangle.
long long AreaOf(const std::vector<RectInt>& rects);

}  // namespace engine
