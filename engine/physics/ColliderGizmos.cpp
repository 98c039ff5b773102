// The colliders' gizmos: solid colliders in green, triggers in yellow, each outline where the
// physics world places it (the object's position, rotation and scale, the offset included).
#include "engine/physics/Collider2D.h"
#include "engine/core/Transform.h"
#include "engine/render/gui/Gizmos.h"

namespace engine {
namespace {

constexpr Color kSolidColor{0.2f, 1.0f, 0.3f, 0.9f};
constexpr Color kTriggerColor{1.0f, 0.85f, 0.1f, 0.9f};

void DrawColliderGizmo(const Collider2D& collider, GizmoCanvas& canvas) {
  ColliderGeometry geometry;
  collider.Geometry(geometry);
  const Transform& t = collider.GetTransform();
  const Color color = collider.IsTrigger() ? kTriggerColor : kSolidColor;
  if (geometry.kind == ColliderGeometry::Kind::Circle) {
    const Vector3 center = t.TransformPoint({geometry.center.x, geometry.center.y, 0});
    const Vector3 rim = t.TransformPoint({geometry.center.x + geometry.radius, geometry.center.y, 0});
    canvas.WireCircle(center, (rim - center).Magnitude(), color);
    return;
  }
  std::vector<Vector3> points;
  points.reserve(geometry.points.size());
  for (Vector2 p : geometry.points) points.push_back(t.TransformPoint({p.x, p.y, 0}));
  canvas.Polyline(std::move(points), true, color);
}

}  // namespace
}  // namespace engine

ENGINE_REGISTER_GIZMO(engine::Collider2D, engine::DrawColliderGizmo)
