// The drag targets' gizmos: around each target of an awake drag controller the drop circle (a
// release inside it lands the object) and the magnet circle inside it, and a line from the
// object to be carried to its target.
#include "engine/render/gui/Gizmos.h"
#include "game/devtools/LevelGizmoColors.h"
#include "game/interactions/DragActionController.h"

namespace plumwick {
namespace {

void DrawDragTarget(const DragActionController& drag, engine::GizmoCanvas& canvas) {
  const engine::Transform* target = drag.Target();
  if (!target) return;
  const engine::Vector3 at = target->Position();
  canvas.WireCircle(at, drag.MaxDistanceToItem(), gizmo_colors::kDragSnap);
  canvas.WireCircle(at, drag.MagnetDistance(), gizmo_colors::kDragMagnet);
  if (const engine::Transform* dragged = drag.Dragged()) canvas.Line(dragged->Position(), at, gizmo_colors::kDragPath);
}

}  // namespace
}  // namespace plumwick

ENGINE_REGISTER_GIZMO(plumwick::DragActionController, plumwick::DrawDragTarget)
