// The puzzle's gizmos: the place of every piece still waiting in the side panel or under the
// finger, as a cross on the place and the circle of its snap distance around it.
#include "engine/render/gui/Gizmos.h"
#include "game/devtools/LevelGizmoColors.h"
#include "game/level/Puzzle.h"

namespace plumwick {
namespace {

void DrawPuzzleTargets(const Puzzle& puzzle, engine::GizmoCanvas& canvas) {
  for (const engine::Ref<DragPuzzleItem>& slot : puzzle.ActivePuzzleButtons()) {
    // A piece in flight to its place, or landed there, needs no more aiming.
    if (!slot || !slot->GetDragged() || slot->State() == DragPuzzleItem::ItemState::ToTarget) continue;
    const engine::Vector3 at = slot->DragTarget();
    const float catchDistance = slot->MaxDistanceToItem();
    const float arm = catchDistance / 3;
    canvas.WireCircle(at, catchDistance, gizmo_colors::kPuzzleTarget);
    canvas.Line({at.x - arm, at.y, at.z}, {at.x + arm, at.y, at.z}, gizmo_colors::kPuzzleTarget);
    canvas.Line({at.x, at.y - arm, at.z}, {at.x, at.y + arm, at.z}, gizmo_colors::kPuzzleTarget);
  }
}

}  // namespace
}  // namespace plumwick

ENGINE_REGISTER_GIZMO(plumwick::Puzzle, plumwick::DrawPuzzleTargets)
