#include "engine/ui/UiDrawContext.h"

#include <algorithm>

namespace engine {

Rect IntersectRects(Rect a, Rect b) {
  float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
  float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
  return {x0, y0, x1 - x0, y1 - y0};
}

// Reads the first point unconditionally, so count must be at least 1.
Rect BoundsOf(const Vector3* points, int count) {
  float x0 = points[0].x, x1 = points[0].x, y0 = points[0].y, y1 = points[0].y;
  for (int i = 1; i < count; ++i) {
    x0 = std::min(x0, points[i].x);
    x1 = std::max(x1, points[i].x);
    y0 = std::min(y0, points[i].y);
    y1 = std::max(y1, points[i].y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

const Material& UiDrawContext::DefaultMaterial() {
  static const Material material("UI/Default");
  return material;
}

const Material& UiDrawContext::TextMaterial() {
  static const Material material("UI/Text");
  return material;
}

void UiDrawContext::Submit(Quad quad) {
  if (!_clip) {
    _out.Submit(quad);
    return;
  }
  const Rect clip = *_clip;
  const Rect bounds = BoundsOf(quad.corners.data(), 4);
  const Rect kept = IntersectRects(bounds, clip);
  if (kept.width <= 0 || kept.height <= 0) return;
  const auto& c = quad.corners;
  bool axisAligned = c[0].y == c[1].y && c[2].y == c[3].y && c[0].x == c[3].x && c[1].x == c[2].x &&
                     c[1].x > c[0].x && c[3].y > c[0].y;
  if (!axisAligned) {
    _out.Submit(quad);
    return;
  }
  if (kept == bounds) {
    _out.Submit(quad);
    return;
  }
  // Cut the texture coordinates in the same proportions as the rectangle.
  float u0 = (kept.xMin() - bounds.xMin()) / bounds.width, u1 = (kept.xMax() - bounds.xMin()) / bounds.width;
  float v0 = (kept.yMin() - bounds.yMin()) / bounds.height, v1 = (kept.yMax() - bounds.yMin()) / bounds.height;
  Rect uv = quad.uv;
  quad.uv = {uv.x + uv.width * u0, uv.y + uv.height * v0, uv.width * (u1 - u0), uv.height * (v1 - v0)};
  float z = c[0].z;
  quad.corners = {Vector3{kept.xMin(), kept.yMin(), z}, Vector3{kept.xMax(), kept.yMin(), z},
                  Vector3{kept.xMax(), kept.yMax(), z}, Vector3{kept.xMin(), kept.yMax(), z}};
  _out.Submit(quad);
}

}  // namespace engine
