#include "engine/physics/PolygonCollider2D.h"

namespace engine {

void PolygonCollider2D::SetPoints(std::vector<Vector2> points) {
  if (points == _points) return;
  _points = std::move(points);
  ShapeChanged();
}

void PolygonCollider2D::Geometry(ColliderGeometry& out) const {
  out.kind = ColliderGeometry::Kind::Polygon;
  out.points.resize(_points.size());
  Vector2 o = Offset();
  for (size_t i = 0; i < _points.size(); ++i) out.points[i] = _points[i] + o;
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::PolygonCollider2D, "PolygonCollider2D")
