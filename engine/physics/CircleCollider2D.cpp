#include "engine/physics/CircleCollider2D.h"

namespace engine {

void CircleCollider2D::SetRadius(float radius) {
  if (radius == _radius) return;
  _radius = radius;
  ShapeChanged();
}

void CircleCollider2D::Geometry(ColliderGeometry& out) const {
  out.kind = ColliderGeometry::Kind::Circle;
  out.center = Offset();
  out.radius = _radius;
  out.points.clear();
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::CircleCollider2D, "CircleCollider2D")
