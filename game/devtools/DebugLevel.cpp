#include "game/devtools/DebugLevel.h"

#include "engine/core/Transform.h"
#include "engine/render/gui/Gizmos.h"

namespace plumwick {

void DebugLevel::DrawGizmos(engine::GizmoCanvas& canvas) const {
  if (!show) return;
  engine::Vector3 p = GetTransform().Position();
  p.z = 0;
  canvas.WireBox(p, {12.8f, 9.6f}, {0.5f, 1, 0.5f, 1});
  canvas.WireBox(p, {12.8f, 7.2f}, {1, 0.5f, 0.5f, 1});
  // Centre -5.45 and width 1.9 span -6.4 to -4.5, so the strip begins at the frames' left edge,
  // -12.8 / 2.
  canvas.FilledBox({p.x - 5.45f, p.y, 0}, {1.9f, 9.6f}, {0.3f, 0.3f, 0.9f, 0.5f});
  canvas.WireBox({p.x + 0.96f, p.y, 0}, {10.23f, 7.03f}, {1, 0.2f, 0.2f, 0.5f});
}

namespace {
void DrawDebugLevel(const DebugLevel& level, engine::GizmoCanvas& canvas) { level.DrawGizmos(canvas); }
}  // namespace

ENGINE_REGISTER_COMPONENT(DebugLevel, "DebugLevel")
ENGINE_REGISTER_GIZMO(DebugLevel, DrawDebugLevel)

}  // namespace plumwick
