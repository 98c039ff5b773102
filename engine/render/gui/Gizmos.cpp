#include "engine/render/gui/Gizmos.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {

struct GizmoRegistry {
  bool enabled = false;
  std::vector<std::pair<std::type_index, Gizmos::Drawer>> drawers;
};

// Built on first use, because ENGINE_REGISTER_GIZMO calls this during static initialisation, whose
// order across source files is not fixed.
GizmoRegistry& Registry() {
  static GizmoRegistry registry;
  return registry;
}

// Goes round the outline so neighbouring points share an edge: size (2, 1) at the origin gives
// (-1, -0.5), (1, -0.5), (1, 0.5), (-1, 0.5).
std::vector<Vector3> BoxCorners(Vector3 c, Vector2 size) {
  const float hx = size.x / 2, hy = size.y / 2;
  return {{c.x - hx, c.y - hy, c.z}, {c.x + hx, c.y - hy, c.z}, {c.x + hx, c.y + hy, c.z}, {c.x - hx, c.y + hy, c.z}};
}

}  // namespace

void GizmoCanvas::WireBox(Vector3 center, Vector2 size, Color color) {
  _shapes.push_back({BoxCorners(center, size), color, true, false});
}

void GizmoCanvas::FilledBox(Vector3 center, Vector2 size, Color color) {
  _shapes.push_back({BoxCorners(center, size), color, true, true});
}

void GizmoCanvas::WireCircle(Vector3 center, float radius, Color color, int segments) {
  std::vector<Vector3> points;
  points.reserve(segments);
  for (int i = 0; i < segments; ++i) {
    const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
    points.push_back({center.x + radius * std::cos(a), center.y + radius * std::sin(a), center.z});
  }
  _shapes.push_back({std::move(points), color, true, false});
}

void GizmoCanvas::Line(Vector3 from, Vector3 to, Color color) { _shapes.push_back({{from, to}, color, false, false}); }

void GizmoCanvas::Polyline(std::vector<Vector3> points, bool closed, Color color) {
  _shapes.push_back({std::move(points), color, closed, false});
}

bool Gizmos::Enabled() { return Registry().enabled; }
void Gizmos::SetEnabled(bool enabled) { Registry().enabled = enabled; }

void Gizmos::RegisterDrawer(std::type_index type, Drawer drawer) {
  for (auto& [t, d] : Registry().drawers)
    if (t == type) {
      d = std::move(drawer);
      return;
    }
  Registry().drawers.emplace_back(type, std::move(drawer));
}

void Gizmos::Unregister(std::type_index type) {
  std::erase_if(Registry().drawers, [&](const auto& entry) { return entry.first == type; });
}

void Gizmos::DrawAll(GizmoCanvas& canvas) {
  // A drawer registered during the walk first runs at the next DrawAll.
  const auto drawers = Registry().drawers;  // a drawer may register another
  if (drawers.empty()) return;
  for (SceneObject* object : Engine::Current().AllObjects(false))
    for (const auto& component : object->Components()) {
      if (!component->IsAlive() || !component->IsActiveAndEnabled()) continue;
      for (const auto& [type, draw] : drawers) draw(*component, canvas);
    }
}

}  // namespace engine
