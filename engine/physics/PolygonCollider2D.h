// PolygonCollider2D: an outline of `points` (moved by `offset`) in its object's space. The
// outline may be concave and in either winding; the world cuts it into convex pieces. An outline
// that crosses itself is replaced by its convex hull, with a warning.
#pragma once

#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

class PolygonCollider2D : public Collider2D {
 public:
  std::vector<Vector2> Points() const { return _points; }
  void SetPoints(std::vector<Vector2> points);

  void Geometry(ColliderGeometry& out) const override;

  static void Describe(TypeDescription<PolygonCollider2D>& t) {
    t.Base<Collider2D>();
    t.Property("points", &PolygonCollider2D::Points, &PolygonCollider2D::SetPoints);
  }

 private:
  std::vector<Vector2> _points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

}  // namespace engine
