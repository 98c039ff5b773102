/*
 * Supplies a circle as centre and radius, and reports radius changes through ShapeChanged.
 */
#include "engine/physics/CircleCollider2D.h"

namespace engine {

void CircleCollider2D::SetRadius(float radius) {
  if (radius == radius_) return;
  radius_ = radius;
  ShapeChanged();
}

void CircleCollider2D::Geometry(ColliderGeometry& out) const {
  out.kind = ColliderGeometry::Kind::Circle;
  out.center = Offset();
  out.radius = radius_;
  // A reused out may still hold a polygon's points.
  out.points.clear();
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::CircleCollider2D, "CircleCollider2D")
