#include "engine/physics/BoxCollider2D.h"

namespace engine {

void BoxCollider2D::SetSize(Vector2 size) {
  if (size == _size) return;
  _size = size;
  ShapeChanged();
}

void BoxCollider2D::Geometry(ColliderGeometry& out) const {
  Vector2 h = _size * 0.5f;
  Vector2 o = Offset();
  out.kind = ColliderGeometry::Kind::Polygon;
  out.points = {{o.x - h.x, o.y - h.y}, {o.x + h.x, o.y - h.y}, {o.x + h.x, o.y + h.y}, {o.x - h.x, o.y + h.y}};
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::BoxCollider2D, "BoxCollider2D")
