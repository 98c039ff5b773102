// CircleCollider2D: a circle of `radius` around `offset` in its object's space. Under a
// non-uniform scale it stays a circle, scaled by the larger of the two scale factors.
#pragma once

#include "engine/physics/Collider2D.h"

namespace engine {

class CircleCollider2D : public Collider2D {
 public:
  float Radius() const { return _radius; }
  void SetRadius(float radius);

  void Geometry(ColliderGeometry& out) const override;

  static void Describe(TypeDescription<CircleCollider2D>& t) {
    t.Base<Collider2D>();
    t.Property("radius", &CircleCollider2D::Radius, &CircleCollider2D::SetRadius);
  }

 private:
  float _radius = 0.5f;
};

}  // namespace engine
